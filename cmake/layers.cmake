if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The layers of the program, lowest first. Each line names a library (the
# folder of that name below src/, built as galvora_<name>) and, after the
# colon, the libraries directly below it. A library sees the headers of its
# own folder and of every library below it, directly or through another, and
# no others: an include of a higher layer's header does not compile. A line
# may name only libraries of earlier lines, so no layer sees upwards.
set(GALVORA_LAYERS
  "platform:"
  "foundation: platform"
  "script: foundation"
  "image: foundation"
  "profile: script image"
  "effects: profile"
  "picture: effects"
  "generation: picture"
  "app: generation"
  "options: app"
  "gui: options")

# Reads the list above into GALVORA_LAYER_NAMES (lowest first) and, per
# layer, GALVORA_LAYER_<name>_BELOW (the libraries directly below) and
# GALVORA_LAYER_<name>_SEES (every library below, lowest first).
macro(galvora_read_layers)
  set(GALVORA_LAYER_NAMES)
  foreach(line IN LISTS GALVORA_LAYERS)
    string(REGEX MATCH "^([a-z]+):(.*)$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "layers.cmake: \"${line}\" is not \"name: names below\"")
    endif()
    set(layer_name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" layer_below)
    separate_arguments(layer_below UNIX_COMMAND "${layer_below}")
    set(layer_sees)
    foreach(below IN LISTS layer_below)
      if(NOT below IN_LIST GALVORA_LAYER_NAMES)
        message(FATAL_ERROR "layers.cmake: ${layer_name} names ${below}, which is not a layer of an earlier line")
      endif()
      list(APPEND layer_sees ${GALVORA_LAYER_${below}_SEES} ${below})
    endforeach()
    # Lowest first: the layers in the order of their lines.
    set(GALVORA_LAYER_${layer_name}_SEES)
    foreach(other IN LISTS GALVORA_LAYER_NAMES)
      if(other IN_LIST layer_sees)
        list(APPEND GALVORA_LAYER_${layer_name}_SEES ${other})
      endif()
    endforeach()
    set(GALVORA_LAYER_${layer_name}_BELOW ${layer_below})
    list(APPEND GALVORA_LAYER_NAMES ${layer_name})
  endforeach()
endmacro()
galvora_read_layers()

# galvora_make_layer_root(<layer> <tree> <root>): makes <root> the include root
# of <layer> for the sources of <tree> (the src/ or tests/ folder): a folder
# with a link to <tree>/<name> for the layer and each layer it sees, so that
# "<name>/file.h" is found there and nowhere else. Headers at the top of
# <tree> (the tests' shared ones) are linked into each root. Links of layers
# it no longer sees are taken away; only links are ever removed.
function(galvora_make_layer_root layer tree root)
  if(NOT layer IN_LIST GALVORA_LAYER_NAMES)
    message(FATAL_ERROR "layers.cmake: ${layer} is not a layer")
  endif()
  set(wanted)
  foreach(name IN LISTS GALVORA_LAYER_${layer}_SEES layer)
    if(IS_DIRECTORY ${tree}/${name})
      list(APPEND wanted ${name})
    endif()
  endforeach()
  file(GLOB shared RELATIVE ${tree} ${tree}/*.h)
  list(APPEND wanted ${shared})
  file(MAKE_DIRECTORY ${root})
  file(GLOB present RELATIVE ${root} ${root}/*)
  foreach(name IN LISTS present)
    if(IS_SYMLINK ${root}/${name})
      file(READ_SYMLINK ${root}/${name} target)
      if(name IN_LIST wanted AND target STREQUAL "${tree}/${name}")
        continue()
      endif()
      file(REMOVE ${root}/${name})
    endif()
  endforeach()
  foreach(name IN LISTS wanted)
    if(NOT IS_SYMLINK ${root}/${name})
      file(CREATE_LINK ${tree}/${name} ${root}/${name} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# What follows needs a project: run as a script (cmake -P), this file only
# makes the root of -DLAYER=<name> for -DTREE=<folder> at -DROOT=<folder>,
# for a build made outside CMake (the fuzzing runs).
if(CMAKE_SCRIPT_MODE_FILE)
  if(DEFINED LAYER)
    galvora_make_layer_root(${LAYER} ${TREE} ${ROOT})
  endif()
  return()
endif()

# galvora_layer_sees(<target> <layer> [TESTS]): compiles <target> with the
# include root of <layer> below the build folder; with TESTS also with the
# root of the tests' own headers of that layer and those below.
function(galvora_layer_sees target layer)
  set(root ${CMAKE_BINARY_DIR}/layers/src/${layer})
  galvora_make_layer_root(${layer} ${CMAKE_SOURCE_DIR}/src ${root})
  target_include_directories(${target} PRIVATE ${root})
  if("TESTS" IN_LIST ARGN)
    set(root ${CMAKE_BINARY_DIR}/layers/tests/${layer})
    galvora_make_layer_root(${layer} ${CMAKE_SOURCE_DIR}/tests ${root})
    target_include_directories(${target} PRIVATE ${root})
  endif()
endfunction()

# galvora_layer_library(<layer> <sources...>): the static library
# galvora_<layer>, which sees its layer and links the libraries directly
# below it (and through them every lower one).
function(galvora_layer_library layer)
  add_library(galvora_${layer} STATIC ${ARGN})
  galvora_layer_sees(galvora_${layer} ${layer})
  foreach(below IN LISTS GALVORA_LAYER_${layer}_BELOW)
    target_link_libraries(galvora_${layer} PUBLIC galvora_${below})
  endforeach()
endfunction()

# The check that the layers hold reads what each layer sees from here.
set(layer_lines)
foreach(layer IN LISTS GALVORA_LAYER_NAMES)
  string(JOIN " " sees ${GALVORA_LAYER_${layer}_SEES})
  string(APPEND layer_lines "${layer}: ${sees}\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layers/layers.txt CONTENT "${layer_lines}")
