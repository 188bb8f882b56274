#!/usr/bin/env bash
# With "make a clone only when the picture is new or changed" on, a clone is
# kept only while what shaped it is the same: each row runs a profile, changes
# one thing that shapes the clones or the thumbnails (a stamp added, an
# effect, the quality, a frame, the stamp picture's content, the module a
# text stamp or a "_clone" hook calls, the thumbnails' quality) or one that
# does not (the stamp picture's file name, a module no clone script calls),
# and runs again. What changed is made anew; what did not keep their files
# and their times. An unchanged rerun rewrites nothing, also over the record
# of a version that did not note the modules.
source "$(dirname "$0")/batch_support.sh" "$1"
# fontconfig keeps a little of its configuration to the end (text stamps).
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"
command -v convert >/dev/null || { echo "FAILED: ImageMagick's convert is missing"; exit 1; }

base=$tmp/base
profiles=$XDG_DATA_HOME/galvora/profiles
mkdir -p "$profiles"

# The profile "folge": clones into "gal", kept while up to date, with the
# clone-effect list given as lines.
profile() {
  printf '%s\r\n' VERSION=2.11.02 GENERATE_CLONES=1 CLONE_PATH=gal CLONE_ONLY_IF_NEWER=1 "$@" >"$profiles/folge.qvp"
}
text_stamp() {  # text
  printf '%s\n' STAMP_TEXT_DESCRIPTION=Marke "STAMP_TEXT=$1" "STAMP_TEXT_FONT=DejaVu Sans" STAMP_TEXT_COLOR=255 \
    STAMP_TEXT_HEIGHT=14 STAMP_TEXT_POSITION=5 STAMP_TEXT_OPACITY=100
}
frame() {  # colour
  printf '%s\n' BORDER_DESCRIPTION=Rand BORDER_TYPE=0 BORDER_POSITION=15 BORDER_WIDTH=6 BORDER_OPACITY=100 \
    "BORDER_COLOR=$1"
}
effect() {  # kind
  printf '%s\n' IMAGE_EFFECT_DESCRIPTION=Wirkung "IMAGE_EFFECT_TYPE=$1"
}
module() {  # what its function mark() gives
  printf '%s\n' '!*marke' '!+function mark()' '!+{' "!+  return $1;" '!+}'
}
stamp_calling_the_module() {  # what mark() gives
  text_stamp '{mark()}'; module "\"$1\""
}
hook_calling_the_module() {  # the colour mark() gives
  module "$1"; printf '%s\n' '!*haken' '!+function _clone()' '!+{' '!+  drawrectangle(mark(), 2, 2, 30, 20, 100);' '!+}'
}
image_stamp() {  # [the picture's file in the logo folder]
  printf '%s\n' STAMP_IMAGE_DESCRIPTION=Logo "STAMP_IMAGE=$base/logo/${1:-logo.png}" STAMP_IMAGE_POSITION=1 \
    STAMP_IMAGE_OFFSETX=0 STAMP_IMAGE_OFFSETY=0 STAMP_IMAGE_OPACITY=100
}

run() {  # switches...
  "$galvora" /Profile=folge "/Basedir=$base" /Level=0 "$@" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
}
# Name, content and time of every clone and thumbnail.
files_of() {  # folder
  (cd "$1" && find . -maxdepth 1 -name '*.jpg' -printf '%p %T@ ' -exec sha256sum {} \; | sort)
}

# Each row: the first run's clone-effect list and modules (a command that
# writes their lines) and switches, then the second's; the clones and the
# thumbnails either made anew ("new") or kept ("kept"); and what changes
# between the runs besides.
both() { text_stamp Gleich; frame 255; }
# A record that does not note the modules.
record_before_the_modules() { sed -i '/^# clone scripts /d' "$base/gal/.galvora-record"; }
rows=(
  "a text stamp added|:||text_stamp Neu||new|kept"
  "an effect changed|effect 11||effect 17||new|kept"
  "the quality changed|text_stamp Q|/CLONE_QUALITY=95|text_stamp Q|/CLONE_QUALITY=20|new|kept"
  "a frame changed|frame 16777215||frame 0||new|kept"
  "the stamp picture's content changed|image_stamp||image_stamp||new|kept|convert -size 12x12 xc:'#0000ff' \"\$base/logo/logo.png\""
  "the stamp picture moved, its content the same|image_stamp||image_stamp moved.png||kept|kept"
  "the module a text stamp calls changed|stamp_calling_the_module Alt||stamp_calling_the_module Neu||new|kept"
  "the module a _clone hook calls changed|hook_calling_the_module 255||hook_calling_the_module 16711680||new|kept"
  "a module changed that no clone script calls|text_stamp Fest; module 1||text_stamp Fest; module 2||kept|kept"
  "the thumbnails' quality changed|:|/THUMB_QUALITY=90|:|/THUMB_QUALITY=15|kept|new"
  "nothing changed|both||both||kept|kept"
  "nothing changed, with a stamp that calls a module|stamp_calling_the_module A||stamp_calling_the_module A||kept|kept"
  "nothing changed, over a record that does not note the modules|stamp_calling_the_module A||stamp_calling_the_module A||kept|kept|record_before_the_modules"
)
# One run of a row: the profile with the effect list the command writes, and
# the switches.
run_row() {  # which command switches...
  local which=$1 effects=$2
  shift 2
  mapfile -t lines < <(eval "$effects")
  profile "${lines[@]}"
  run "$@"
  check "$name: the $which run ends well" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
}
for row in "${rows[@]}"; do
  IFS='|' read -r name first first_switch second second_switch clones thumbs between <<<"$row"
  rm -rf "$base"
  mkdir -p "$base/logo"
  convert -size 64x48 gradient:'#3060c0-#f0d080' "$base/a.jpg"
  convert -size 64x48 gradient:'#20a040-#e0e0ff' "$base/b.jpg"
  convert -size 12x12 xc:'#ff0000' "$base/logo/logo.png"
  cp "$base/logo/logo.png" "$base/logo/moved.png"
  # The originals older than anything a run makes.
  touch -d '2020-01-01 12:00' "$base/a.jpg" "$base/b.jpg"
  run_row first "$first" $first_switch
  clones_before=$(files_of "$base/gal")
  thumbs_before=$(files_of "$base/gal/thumbs")
  record_before=$(cat "$base/gal/.galvora-record")
  eval "${between:-:}"
  # A second later, so that a file written again has another time.
  sleep 1.1
  run_row second "$second" $second_switch
  clones_after=$(files_of "$base/gal")
  thumbs_after=$(files_of "$base/gal/thumbs")
  check "$name: two clones and two thumbnails" \
    '[ "$(echo "$clones_after" | wc -l)" -eq 2 ] && [ "$(echo "$thumbs_after" | wc -l)" -eq 2 ]'
  for kind in clones thumbs; do
    before=${kind}_before after=${kind}_after
    if [ "${!kind}" = new ]; then
      # Every file written again, each with another content.
      check "$name: the $kind are made anew" \
        'diff <(echo "${!before}" | cut -d" " -f1,3) <(echo "${!after}" | cut -d" " -f1,3) | grep -c "^>" | grep -qx 2'
    else
      check "$name: the $kind are kept, with their times" '[ "${!before}" = "${!after}" ]'
    fi
  done
  if [[ $name == "nothing changed"* ]]; then
    check "$name: the clone folder's record is as it was" '[ "$(cat "$base/gal/.galvora-record")" = "$record_before" ]'
  fi
done

# A run stopped while it makes the clones anew leaves the rest to be made
# anew by the next run, also when the settings go back to those before: the
# clones of the stopped run are no longer those of the first settings. While
# the file "stall" is there, the "_clone" hook of the second picture waits
# for the stop, so that it comes after the run's first clone and before its
# last, however slowly the machine gets there.
slow_profile() {  # frame colour
  profile $(frame "$1") '!*langsam' '!+function _clone()' '!+{' '!+  global count_cur_all_files;' \
    "!+  if (count_cur_all_files == 2 && exist(\"$base/stall\")) while (!exist(\"$tmp/never\"));" '!+}'
}
rm -rf "$base"
mkdir -p "$base"
for i in $(seq 1 12); do convert -size 64x48 gradient:'#3060c0-#f0d080' "$base/p$i.jpg"; done
touch -d '2020-01-01 12:00' "$base"/p*.jpg
slow_profile 16777215
run
clones_first=$(files_of "$base/gal" | cut -d" " -f1,3)
slow_profile 0
touch "$base/stall"
"$galvora" /Profile=folge "/Basedir=$base" /Level=0 >"$tmp/out.txt" 2>"$tmp/err.txt" &
stopped=$!
# Stopped once the first clone of the new settings is written.
wait_until '[ "$(files_of "$base/gal" | cut -d" " -f1,3)" != "$clones_first" ]' "$stopped"
kill -TERM "$stopped"
wait "$stopped"
rm "$base/stall"
check "a stopped run: it was stopped before its end" \
  '[ "$(files_of "$base/gal" | cut -d" " -f1,3 | comm -12 - <(echo "$clones_first") | wc -l)" -gt 0 ]'
slow_profile 16777215
run
check "a stopped run: the next one ends well" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
check "a stopped run: every clone has the look of the settings back again" \
  '[ "$(files_of "$base/gal" | cut -d" " -f1,3)" = "$clones_first" ]'

exit $fail
