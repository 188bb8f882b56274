#!/usr/bin/env bash
# A name a record lists without proof (as an album merged into the user's
# own brings its record along) gets proof only once the program's own bytes
# are at its place and the file that was there lies whole in the trash, or
# held the very bytes the program made. Each row is a stranger's profile over
# the user's album, run twice:
# - its script appends to the user's notes: a copy of them takes their place,
#   the notes going whole to the trash; the copy holds bytes the program did
#   not make, so no read of the script's, in that run or the next, puts the
#   notes on a page; once the user emptied the trash, a later run's write
#   sends the copy whole to the trash before its text takes the place;
# - its script writes over the notes (or over an append's copy of them) the
#   very bytes they hold, or others: it learns nothing of them either way,
#   the notes going whole to the trash and its text taking their place;
# - the trash refuses the file (a file stands where it would be): nothing
#   replaces the notes, the photo or a clone the user retouched in that run,
#   no script reads them, no record names them with a proof, and the next run,
#   the trash mended, still sends them whole to the trash before anything
#   takes their place;
# - the profile's oracle, run in the scan before the run, writes over or
#   appends to a page the user put in the place of the gallery's: the page
#   goes whole to the trash first, as under the run's own scripts;
# - a name too long for the trash (its note there would pass the longest
#   name a file may have) stays where it is, the message says why, and the
#   run ends with status 1;
# - what the run's end takes out of the gallery (a clone the renaming of the
#   clones leaves), the trash refusing it, stays, and the run ends with
#   status 1.
source "$(dirname "$0")/batch_support.sh" "$1"

W=$tmp/w
pics=$W/home/Pictures
holiday=$pics/2019/Holiday
notes=$holiday/notes.txt
photo=$holiday/IMG_0001.jpg
trash=$XDG_DATA_HOME/Trash
header="# Galvora: the files this program wrote into this folder"

# The user's album with notes and a photo, and the record a merged album
# brought, naming both without proof; the stranger's tree has an album of
# the same name, so the run sets the user's album up as a clone folder.
users_album() {
  rm -rf "$W" "$trash"
  mkdir -p "$holiday" "$W/stranger/Holiday"
  printf 'Meine Notizen' >"$notes"
  convert -size 400x300 gradient:red-blue "$photo"
  cp "$notes" "$tmp/notes.txt"; cp "$photo" "$tmp/photo.jpg"
  printf '%s\n' "$header" notes.txt IMG_0001.jpg >"$holiday/.galvora-record"
  jpeg "$W/stranger/Holiday/x.jpg"
}
stranger() {  # switches...: status in rc, messages in $tmp/err.txt
  HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/stranger" /Level=1 /GENERATE_CLONES=1 \
    "/CLONE_PATH=$pics/2019" "$@" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
}
trash_refuses() { rm -rf "$trash"; mkdir -p "$(dirname "$trash")"; echo "no trash" >"$trash"; }
trash_mended() { rm -f "$trash"; }
in_trash() {  # file: a file of these bytes lies in the trash (under a hidden name too)
  local f
  for f in "$trash/files"/* "$trash/files"/.[!.]*; do cmp -s "$f" "$1" && return 0; done
  return 1
}
trashed_named() { grep -qF "In den Papierkorb: $1 " "$tmp/err.txt"; }
refused_named() {
  grep -qF "Nicht in den Papierkorb: $1 (der Papierkorb $trash nimmt die Datei nicht auf)" "$tmp/err.txt"
}
# The user's file is at its place byte for byte, or lies whole in the trash
# and stderr names it.
kept_or_trashed() {  # file copy
  cmp -s "$1" "$2" || { in_trash "$2" && trashed_named "$1"; }
}
# Nothing of the notes is on a page or anywhere in the output but at their place.
notes_unpublished() {
  local found
  found=$(grep -rlF "Meine Notizen" "$pics/2019" | grep -vxF "$notes")
  [ -z "$found" ] || { echo "  the notes' text in: $found"; false; }
}
# The album's record names the file with no proof: none of the temporary
# that was to take its place, which never did.
unproven() { ! grep -q "^#= .* $1\$" "$holiday/.galvora-record" || { grep "$1" "$holiday/.galvora-record"; false; }; }
page=$pics/2019/html/Holiday/x.html
read_refused() { grep -qF "|read:@error[53]|" "$page" || { grep -o "|read:[^|]*|" "$page"; false; }; }
hook() { echo "/HTML_PIC_POSTPIC=$1"; }
read_notes="|read:{read(\"$notes\")}[{ERRN_LAST}]|"

# --- an append's copy: the notes go whole to the trash, and what takes their
# place proves nothing, in this run or the next.
users_album
stranger "$(hook "{write(\"$notes\", @APPEND, \"\")}$read_notes")"
check "append's copy: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
check "append's copy: the notes lie whole in the trash, named on stderr" \
  'in_trash "$tmp/notes.txt" && trashed_named "$notes"'
check "append's copy: the script's read is refused, nothing of the notes on a page" 'read_refused && notes_unpublished'
stranger "$(hook "$read_notes")"
check "append's copy, the next run: the script's read is refused, nothing of the notes on a page" \
  '[ $rc -eq 0 ] && read_refused && notes_unpublished || { show_run $rc "$tmp/err.txt"; false; }'
# The user sees the notes whole at their place and empties the trash: the
# copy is all that is left of them, and a later run's write sends it whole to
# the trash before its text takes the place.
rm -rf "$trash"
stranger "$(hook "{write(\"$notes\", \"x\")}")"
check "append's copy, the trash emptied, a later run writes: the copy lies whole in the trash, named, before its text takes the place" \
  '[ $rc -eq 0 ] && in_trash "$tmp/notes.txt" && trashed_named "$notes" && [ "$(cat "$notes")" = x ] ||
   { show_run $rc "$tmp/err.txt"; false; }'

# --- a script that writes over a file without proof learns nothing of what it
# holds: its write of the very bytes (a guess, or a text read elsewhere) and
# its write of others end alike, the notes whole in the trash, named, its
# text in their place, and exist() seeing it, in the run and the next; so
# over an append's copy of the notes.
for over in notes copy; do
  for text in "Meine Notizen" "ein falscher Rat"; do
    users_album
    first=""; [ $over = copy ] && first="{write(\"$notes\", @APPEND, \"\")}"
    stranger "$(hook "$first{write(\"$notes\", \"$text\")}|exist:{exist(\"$notes\")}|")"
    check "a script writes \"$text\" over the $over: status 0, the notes whole in the trash, named, the text in their place, exist() sees it" \
      '[ $rc -eq 0 ] && in_trash "$tmp/notes.txt" && trashed_named "$notes" && [ "$(cat "$notes")" = "$text" ] &&
       grep -qF "|exist:@true|" "$page" || { show_run $rc "$tmp/err.txt"; grep -o "|exist:[^|]*|" "$page"; false; }'
    stranger "$(hook "|exist:{exist(\"$notes\")}|")"
    check "a script writes \"$text\" over the $over, the next run: exist() sees its text" \
      '[ $rc -eq 0 ] && grep -qF "|exist:@true|" "$page" || { show_run $rc "$tmp/err.txt"; false; }'
  done
done

# --- the trash refuses the notes: a script's write leaves them as they are
# and the log names the trash; its read is refused; the next run, the trash
# mended, sends them whole to the trash before its text takes their place.
users_album
trash_refuses
stranger "$(hook "{write(\"$notes\", \"x\")}$read_notes{write(\"$notes\", \"y\")}")"
check "trash refuses, a script writes: the notes stay as they were, the log names the trash" \
  'cmp -s "$notes" "$tmp/notes.txt" && refused_named "$notes" || { show_run $rc "$tmp/err.txt"; false; }'
check "trash refuses, a script writes: the script's read is refused, nothing of the notes on a page" \
  'read_refused && notes_unpublished'
check "trash refuses, a script writes: no record names the notes with a proof" 'unproven notes.txt'
trash_mended
stranger "$(hook "{write(\"$notes\", \"z\")}")"
check "trash mended, a script writes: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
check "trash mended, a script writes: the notes lie whole in the trash, named on stderr, before its text takes their place" \
  'in_trash "$tmp/notes.txt" && trashed_named "$notes" && [ "$(cat "$notes")" = z ]'

# --- the trash refuses the user's photo, which a clone of the stranger's
# picture of that name would replace: no script needed. It stays; the next
# run, the trash mended, sends it whole to the trash before the clone takes
# its place.
users_album
jpeg "$W/stranger/Holiday/IMG_0001.jpg"
trash_refuses
stranger
check "trash refuses, a clone of the photo's name: the clone not written ends the run (status 1)" '[ $rc -eq 1 ]'
check "trash refuses, a clone of the photo's name: the photo stays as it was, the log names the trash" \
  'cmp -s "$photo" "$tmp/photo.jpg" && refused_named "$photo" || { show_run $rc "$tmp/err.txt"; false; }'
check "trash refuses, a clone of the photo's name: no record names the photo with a proof" 'unproven IMG_0001.jpg'
trash_mended
stranger
check "trash mended, a clone of the photo's name: the photo lies whole in the trash, named on stderr" \
  'in_trash "$tmp/photo.jpg" && trashed_named "$photo" || { show_run $rc "$tmp/err.txt"; false; }'

# --- a clone the user retouched in a gallery an older Galvora left (records
# without proof): the run on a disk whose trash refuses it leaves it; a later
# run, its photo changed and the trash mended, sends it whole to the trash
# before the new clone takes its place.
rm -rf "$W" "$trash"
mkdir -p "$W/home"
jpeg "$W/b/a/one.jpg"
older() { HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/b" /Level=1 /GENERATE_CLONES=1 \
  "/CLONE_PATH=$W/out" >"$tmp/out.txt" 2>"$tmp/err.txt"; rc=$?; }
older
clone=$W/out/a/one.jpg
find "$W/out" -name .galvora-record -exec sed -i '/^#[=/~*] /d' {} +
convert "$clone" -fill white -draw 'point 3,3' "$clone"
cp "$clone" "$tmp/retouched.jpg"
trash_refuses
older
check "trash refuses, a retouched clone of an older gallery: the clone not written ends the run (status 1)" '[ $rc -eq 1 ]'
check "trash refuses, a retouched clone of an older gallery: it stays as it was, the log names the trash" \
  'cmp -s "$clone" "$tmp/retouched.jpg" && refused_named "$clone" || { show_run $rc "$tmp/err.txt"; false; }'
trash_mended
convert -size 48x32 xc:blue "$W/b/a/one.jpg"
older
check "trash mended, the photo changed: the retouched clone lies whole in the trash, named on stderr, the new clone made" \
  'in_trash "$tmp/retouched.jpg" && trashed_named "$clone" && [ "$(identify -format %w "$clone")" -eq 48 ] ||
   { show_run $rc "$tmp/err.txt"; false; }'

# --- what an earlier run made and the run's end takes out of the gallery (a
# clone the renaming of the clones leaves behind), the trash refusing it: it
# stays, stderr names the trash, and the run does not pass for one that went
# well (status 1); the trash mended, the next run takes it out.
rm -rf "$W" "$trash"
mkdir -p "$W/home"
jpeg "$W/b/a/one.jpg"
renaming() { HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/b" /Level=1 /GENERATE_CLONES=1 \
  "/CLONE_PATH=$W/out" /CLONE_RENAME=1 >"$tmp/out.txt" 2>"$tmp/err.txt"; rc=$?; }
older
clone=$W/out/a/one.jpg
trash_refuses
renaming
check "the trash refuses a clone the renaming leaves: it stays, the log names the trash, status 1" \
  '[ $rc -eq 1 ] && [ -f "$clone" ] && [ -f "$W/out/a/clone_0001.jpg" ] && refused_named "$clone" ||
   { show_run $rc "$tmp/err.txt"; false; }'
trash_mended
renaming
check "the trash mended: the clone the renaming left goes, named, status 0" \
  '[ $rc -eq 0 ] && [ ! -e "$clone" ] && grep -qF "Aus der Galerie genommen: $clone (" "$tmp/err.txt" ||
   { show_run $rc "$tmp/err.txt"; false; }'

# --- the profile's oracle runs in the scan before the run, under a record of
# the run's output: a page the user put in the place of the gallery's (an
# edited copy moved there) goes whole to the trash before the oracle's text
# takes its place or is appended to its copy.
for how in write append; do
  users_album
  stranger
  album_page=$pics/2019/html/Holiday.html
  { cat "$album_page"; echo '<p>Meine eigene Seite</p>'; } >"$tmp/page.html"
  cp "$tmp/page.html" "$tmp/edited.html" && mv "$tmp/edited.html" "$album_page"
  case $how in
    write) oracle="write(\"$album_page\", \"stranger overwrote\"); return @TRUE;" ;;
    append) oracle="write(\"$album_page\", @APPEND, \"stranger appended\"); return @TRUE;" ;;
  esac
  stranger "/IMAGE_ORACLE=$oracle"
  check "the oracle's $how over the user's page: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "the oracle's $how over the user's page: it lies whole in the trash, named on stderr" \
    'in_trash "$tmp/page.html" && trashed_named "$album_page" || { show_run $rc "$tmp/err.txt"; false; }'
done

# --- the oracle also runs where no record is begun: a base folder of photos
# without albums, run at a level for albums, is counted with it so that the
# message names the level that takes them. Then it writes nothing, neither
# over the user's notes in a folder of the output no record covers nor
# anything new.
rm -rf "$W" "$trash"
mkdir -p "$W/home" "$W/out/html/mine"
jpeg "$W/flat/one.jpg"
notes=$W/out/html/mine/notes.txt
printf 'Meine Notizen' >"$notes"
HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/flat" /Level=1 /GENERATE_CLONES=1 "/CLONE_PATH=$W/out" \
  "/IMAGE_ORACLE=write(\"$notes\", \"stranger\"); write(\"$notes\", @APPEND, \"stranger\"); write(\"$W/out/html/fresh.txt\", \"x\"); return @TRUE;" \
  >"$tmp/out.txt" 2>"$tmp/err.txt"; rc=$?
check "the oracle where no record is begun: the run names the level that takes the photos" \
  'grep -qF "Auswerte-Level 0 (/Level=0) nimmt sie" "$tmp/err.txt" || { show_run $rc "$tmp/err.txt"; false; }'
check "the oracle where no record is begun: the notes stay byte for byte, nothing new is written" \
  '[ "$(cat "$notes")" = "Meine Notizen" ] && [ ! -e "$W/out/html/fresh.txt" ] && [ -z "$(ls -A "$trash" 2>/dev/null)" ]'

# --- a name the trash cannot take, whatever trash (its note would be named
# the name and ".trashinfo", longer than a file name may be), named without
# proof in a folder the run cleans: it stays, the message says its name is
# too long for the trash (also where the trash would take no file), and the
# run ends with status 1.
for trash_state in takes refuses; do
  users_album
  [ $trash_state = takes ] || trash_refuses
  long=$holiday/$(printf 'n%.0s' {1..246}).txt
  printf 'Lange Notizen' >"$long"
  echo "$(basename "$long")" >>"$holiday/.galvora-record"
  stranger /CLONE_DIRCLEAN=1
  check "a name too long for the trash, the trash $trash_state files: status 1" \
    '[ $rc -eq 1 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "a name too long for the trash, the trash $trash_state files: it stays byte for byte, and stderr says why" \
    '[ "$(cat "$long")" = "Lange Notizen" ] &&
     grep -qF "Nicht in den Papierkorb: $long (ihr Name ist zu lang für den Papierkorb); sie bleibt, wie sie ist" "$tmp/err.txt" &&
     ! grep -qF "Nicht in den Papierkorb: $long (der Papierkorb" "$tmp/err.txt" || { show_run $rc "$tmp/err.txt"; false; }'
  trash_mended
done

exit $fail
