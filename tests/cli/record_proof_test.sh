#!/usr/bin/env bash
# A record proves what the program wrote. A record it did not write (written
# by hand, or a genuine one copied from another gallery, as an album merged
# into the user's own brings it along) makes a stranger's profile neither
# remove nor replace the user's photo: where it lies in a folder the run does
# not set up, the photo and its folders stay as they are; where it lies in one
# the run sets up, the photo stays or goes whole to the trash, named on
# stderr. A gallery as an older Galvora leaves it (records without proof, and
# none where it put only folders) is updated and cleaned without the switch,
# at levels 1 and 2: what is replaced or removed there on the strength of such
# a record goes to the trash, and once the run wrote a file, its record proves
# it.
source "$(dirname "$0")/batch_support.sh" "$1"

W=$tmp/w
pics=$W/home/Pictures
holiday=$pics/2019/Holiday
trash=$XDG_DATA_HOME/Trash/files
header="# Galvora: the files this program wrote into this folder"
taken_over="# with files of an earlier gallery, taken over at the user's word"

stranger() {  # switches...: the built-in profile over the stranger's tree; status in rc
  HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/stranger" "$@" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
}
# The user's album: a 400 x 300 photo, and a record beside it.
users_album() {  # how the record comes: handmade LINES... | copied
  rm -rf "$W" "$XDG_DATA_HOME/Trash"
  mkdir -p "$holiday" "$W/stranger"
  convert -size 400x300 gradient:red-blue "$holiday/IMG_0001.jpg"
  cp "$holiday/IMG_0001.jpg" "$tmp/photo.jpg"
  if [ "$1" = copied ]; then
    # A genuine record of a gallery made elsewhere of a photo of that name.
    jpeg "$W/elsewhere/Holiday/IMG_0001.jpg"
    HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/elsewhere" /Level=1 /GENERATE_CLONES=1 \
      /CLONE_PATH=gal >/dev/null 2>&1
    cp "$W/elsewhere/gal/Holiday/.galvora-record" "$holiday/"
  else
    shift
    printf '%s\n' "$@" >"$holiday/.galvora-record"
  fi
  before=$(cd "$pics" && find ./2019/Holiday -printf '%y %p\n' | LC_ALL=C sort)
}
photo_in_place() { cmp -s "$holiday/IMG_0001.jpg" "$tmp/photo.jpg"; }
in_trash() {  # file: a file of these bytes lies in the trash
  local f
  for f in "$trash"/*; do cmp -s "$f" "$1" && return 0; done
  return 1
}

# --- removal: a clean-up of the folder above that a stranger's profile names
# as its clone folder, over a tree of its own; also where the run's own
# clones go into a folder beside the album (the year's folder on their way).
removal_row() {  # name level tree-folder record...
  local name=$1 level=$2 folder=$3; shift 3
  users_album "$@"
  jpeg "$W/stranger/$folder/x.jpg"
  stranger "/Level=$level" /GENERATE_CLONES=1 "/CLONE_PATH=$pics" /CLONE_DIRCLEAN=1 /THUMBDIR_CLEAN=1 /HTML_DIRCLEAN=1
  check "removal, $name: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "removal, $name: the photo stays byte for byte" 'photo_in_place'
  check "removal, $name: its folders stay, with all they held" \
    '[ -d "$pics/2019" ] && [ "$(cd "$pics" && find ./2019/Holiday -printf "%y %p\n" | LC_ALL=C sort)" = "$before" ]'
  check "removal, $name: nothing went to the trash" '[ -z "$(ls -A "$trash" 2>/dev/null)" ]'
  check "removal, $name: the stranger's clone is made" '[ -s "$pics/$folder/x.jpg" ]'
}
removal_row "a line without header" 1 trip handmade IMG_0001.jpg
removal_row "the program's header" 1 trip handmade "$header" IMG_0001.jpg
removal_row "the user's word" 1 trip handmade "$header" "$taken_over" IMG_0001.jpg
removal_row "a genuine record copied" 1 trip copied
removal_row "the year's folder on the run's way" 2 2019/Other handmade "$header" IMG_0001.jpg
removal_row "a genuine record copied, the year's folder on the run's way" 2 2019/Other copied

# --- replacement: the stranger's tree holds a photo of the same name, so its
# clone goes into the user's album, a folder the run sets up.
replacement_row() {  # name record...
  local name=$1; shift
  users_album "$@"
  mkdir -p "$W/stranger/Holiday"; convert -size 64x48 xc:green "$W/stranger/Holiday/IMG_0001.jpg"
  stranger /Level=1 /GENERATE_CLONES=1 "/CLONE_PATH=$pics/2019" /THUMBNAILS=0 /GENERATE_HTML=0
  check "replacement, $name: the run ends (status $rc)" '[ $rc -le 4 ]'
  check "replacement, $name: the photo stays, or lies whole in the trash and stderr names it" \
    'photo_in_place || { in_trash "$tmp/photo.jpg" && grep -qF "$holiday/IMG_0001.jpg" "$tmp/err.txt"; } ||
     { tail -3 "$tmp/err.txt"; false; }'
}
replacement_row "the user's word alone" handmade "$taken_over"
replacement_row "the user's word under the header" handmade "$header" "$taken_over"
replacement_row "a line without header" handmade IMG_0001.jpg
replacement_row "a genuine record copied" copied

# --- a gallery an older Galvora left, at levels 1 and 2: updated and cleaned
# without the switch. A photo changed and one withdrawn; a file of the user's
# in an album folder of the gallery and in the thumbnail folder, where the run
# puts only folders (it neither stops the run nor goes).
group() { [ "$1" = 2 ] && echo y/ || true; }
older() {  # out base level switches...: a run over the older gallery
  local out=$1 base=$2 level=$3; shift 3
  HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$base" "/Level=$level" /GENERATE_CLONES=1 \
    "/CLONE_PATH=$out" "$@" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
}
# That Galvora wrote a record only into the folders it wrote files into, and
# no proof: each line names a file, and nothing more.
as_older_galvora_left_it() {  # out
  find "$1" -name .galvora-record | while IFS= read -r record; do
    if [ -z "$(find "$(dirname "$record")" -maxdepth 1 -type f ! -name .galvora-record)" ]; then
      rm "$record"
    else
      sed -i '/^#[=/~] /d' "$record"
    fi
  done
}
# Every name of the folder's record comes with its proof.
names_proven() {  # folder
  local name
  while IFS= read -r name; do
    grep -q "^#= [0-9]* [0-9]* [0-9]* $name\$" "$1/.galvora-record" || { echo "  $1/$name"; return 1; }
  done < <(grep -v '^#' "$1/.galvora-record")
}
# Each file gone from its place lies whole in the trash, and stderr names it.
trashed_and_named() {  # file copy...
  while [ $# -gt 0 ]; do
    [ ! -e "$1" ] && in_trash "$2" && grep -qF "In den Papierkorb: $1 " "$tmp/err.txt" || { echo "  $1"; return 1; }
    shift 2
  done
}
for level in 1 2; do
  g=$(group $level)
  rm -rf "$W" "$XDG_DATA_HOME/Trash"
  mkdir -p "$W/home"
  jpeg "$W/b/${g}a/one.jpg"; jpeg "$W/b/${g}a/two.jpg"; jpeg "$W/b/${g}b/three.jpg"
  older "$W/out" "$W/b" $level
  as_older_galvora_left_it "$W/out"
  check "older gallery, level $level: no folder-only folder has a record, no record a proof" \
    '[ ! -e "$W/out/thumbs/.galvora-record" ] && [ ! -e "$W/out/.galvora-record" ] &&
     ! grep -rq "^#[=/~] " --include=.galvora-record "$W/out"'
  echo mine >"$W/out/keep.txt"; echo mine >"$W/out/${g}a/keep.txt"; echo mine >"$W/out/thumbs/notes.txt"
  # A run that changes nothing: the pages it finds holding the very bytes it
  # makes are its own from now on.
  older "$W/out" "$W/b" $level
  check "older gallery, level $level, a run without changes: status 0, no question" \
    '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "older gallery, level $level, a run without changes: the pages are proven, nothing went to the trash" \
    'names_proven "$W/out/html/${g}a" && [ -z "$(ls -A "$trash" 2>/dev/null)" ]'
  clone=$W/out/${g}a/one.jpg
  cp "$clone" "$tmp/old-clone.jpg"
  # The withdrawn photo's clone and thumbnail, kept as up to date, still
  # without proof; its page, proven since the run before.
  page=$W/out/html/${g}a/two.html
  gone=()
  for f in "$W/out/${g}a/two.jpg" "$W/out/thumbs/${g}a/two.jpg"; do
    cp "$f" "$tmp/gone-${#gone[@]}"
    gone+=("$f" "$tmp/gone-${#gone[@]}")
  done
  withdrawn=$(cd "$W/out" && find "./${g}b" "./thumbs/${g}b" "./html/${g}b" -type f | LC_ALL=C sort | xargs sha256sum)
  convert -size 48x32 xc:blue "$W/b/${g}a/one.jpg"
  rm "$W/b/${g}a/two.jpg" && rm -r "$W/b/${g}b"
  older "$W/out" "$W/b" $level /CLONE_DIRCLEAN=1 /THUMBDIR_CLEAN=1 /HTML_DIRCLEAN=1
  check "older gallery, level $level: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "older gallery, level $level: the changed photo's clone is made anew" \
    '[ "$(identify -format %w "$clone")" -eq 48 ]'
  check "older gallery, level $level: the old clone lies whole in the trash, named on stderr" \
    'in_trash "$tmp/old-clone.jpg" && grep -qF "In den Papierkorb: $clone " "$tmp/err.txt"'
  check "older gallery, level $level: the withdrawn photo's clone and thumbnail are gone, into the trash" \
    'trashed_and_named "${gone[@]}"'
  check "older gallery, level $level: the withdrawn photo's page is gone" '[ ! -e "$page" ]'
  check "older gallery, level $level: the user's files stay" \
    '[ "$(cat "$W/out/keep.txt" "$W/out/${g}a/keep.txt" "$W/out/thumbs/notes.txt")" = "$(printf "mine\nmine\nmine")" ]'
  # The withdrawn folder's files are named without proof in folders this run
  # no longer sets up: nothing there is followed.
  check "older gallery, level $level: the withdrawn folder's files stay where they are" \
    '[ "$(cd "$W/out" && find "./${g}b" "./thumbs/${g}b" "./html/${g}b" -type f | LC_ALL=C sort | xargs sha256sum)" = "$withdrawn" ]'
  # What the run wrote, its records now prove: a later change replaces the
  # clone, and nothing more goes to the trash.
  in_trash=$(ls -A "$trash" | wc -l)
  convert -size 50x30 xc:red "$W/b/${g}a/one.jpg"
  older "$W/out" "$W/b" $level
  check "older gallery, level $level, the next run: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "older gallery, level $level, the next run: the clone is replaced in place, nothing into the trash" \
    '[ "$(identify -format %w "$clone")" -eq 50 ] && [ "$(ls -A "$trash" | wc -l)" -eq "$in_trash" ] &&
     ! grep -q "In den Papierkorb" "$tmp/err.txt"'
done

# --- a file a script appends to, named without proof in a folder the run
# sets up: it goes whole to the trash, and a copy of it, with what the script
# appends, takes its place.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
mkdir -p "$W/home"
jpeg "$W/b/one.jpg"; jpeg "$W/b/two.jpg"
older "$W/out" "$W/b" 0
printf 'old\n' >"$W/out/html/list.txt"
cp "$W/out/html/list.txt" "$tmp/list.txt"
echo list.txt >>"$W/out/html/.galvora-record"
older "$W/out" "$W/b" 0 "/HTML_PIC_POSTPIC={write(\"$W/out/html/list.txt\", @APPEND, \"+\")}"
check "append: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
check "append: the file as it was lies whole in the trash, named on stderr" \
  'in_trash "$tmp/list.txt" && grep -qF "In den Papierkorb: $W/out/html/list.txt " "$tmp/err.txt"'
check "append: in its place, what it held and what the script appended" \
  '[ "$(cat "$W/out/html/list.txt")" = "$(printf "old\n++")" ] && names_proven "$W/out/html"'

exit $fail
