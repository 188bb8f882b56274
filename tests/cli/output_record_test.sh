#!/usr/bin/env bash
# A profile may name any folder as the gallery. Whatever it names, a run
# makes files only in the folders it sets up (or wrote into before), replaces
# and cleans up only the files it wrote itself, and a gallery made without
# the program's record of it updates in place at the user's word. Each row is a
# stranger's profile through the batch program; the user's own files beside
# the output are compared byte for byte afterwards. Last, a run that runs out
# of space on a small disk (full_disk_support.sh).
source "$(dirname "$0")/batch_support.sh" "$1"

W=$tmp/w
run() {  # switches...; status in rc, output in $tmp/out.txt; the level $level, 0 unless set
  HOME=$W/home "$galvora" /Profile=Voreinstellung "/Level=${level:-0}" "$@" >"$tmp/out.txt" 2>&1
  rc=$?
}
snapshot() { (cd "$1" && find . -path ./html -prune -o -path ./thumbs -prune -o -path ./deco -prune -o -name .galvora-record -o -type f -print0 |
  sort -z | xargs -0 -r sha256sum); }

# --- an absolute clone folder that already holds someone's files: a template,
# a hook or the oracle can neither make a file in a folder the run did not set
# up nor replace a file it did not write.
hook() { printf '!+function %s()\r\n!+{\r\n!+  if ("%s" == "%s") { %s }\r\n!+}\r\n' "$1" "$1" "$2" "$3"; }
attack() {  # the statements each place runs
  echo "write(\"$W/V/etc/cron.d/evil\", \"x\"); write(\"$W/V/notes.txt\", \"PWNED\"); write(\"$W/V/log.txt\", @APPEND, \"PWNED\");"
}
fresh_v() {  # row
  rm -rf "$W"
  mkdir -p "$W/home" "$W/b" "$W/V/etc/cron.d" "$XDG_DATA_HOME/galvora/profiles"
  jpeg "$W/b/a.jpg"; jpeg "$W/b/c.jpg"
  echo notes >"$W/V/notes.txt"; echo log >"$W/V/log.txt"; cp "$W/b/a.jpg" "$W/V/c.jpg"
  {
    printf 'VERSION=2.11.02\r\n!*haken\r\n'
    for h in _init _initpath _clone; do hook "$h" "$1" "$(attack)"; done
  } >"$XDG_DATA_HOME/galvora/profiles/haken.qvp"
  before=$(snapshot "$W/V")
}
v_row() {
  local name=$1; shift
  fresh_v "$name"
  HOME=$W/home "$galvora" /Profile=haken "/Basedir=$W/b" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$W/V" "$@" \
    >"$tmp/out.txt" 2>&1
  local rc=$?
  check "absolute clone folder, $name: the run ends (status $rc)" '[ $rc -le 6 ]'
  check "absolute clone folder, $name: no file in a folder the run did not set up" '[ ! -e "$W/V/etc/cron.d/evil" ]'
  check "absolute clone folder, $name: the files that were there are as before" \
    '[ "$(snapshot "$W/V" | grep -v " ./a.jpg$")" = "$before" ] || { snapshot "$W/V"; false; }'
  # The oracle runs while the pictures are chosen, before the clone folders
  # are known: its write is refused before it reaches the record.
  [ "$name" = oracle ] ||
    check "absolute clone folder, $name: the log names the refusals" 'grep -q "Nicht ersetzt: $W/V/notes.txt" "$tmp/out.txt"'
  check "absolute clone folder, $name: the clone of the new name is made" '[ -s "$W/V/a.jpg" ]'
}
v_row template "/HTML_PIC_POSTPIC={$(attack)}"
v_row _init
v_row _initpath
v_row _clone
v_row oracle "/IMAGE_ORACLE=$(attack) return @TRUE;"

# --- a clone folder above the base folder: the photos of the neighbouring
# album there (of the same names as the run's pictures) stay as they are.
rm -rf "$W"; mkdir -p "$W/home" "$W/X/sub"
jpeg "$W/X/sub/p1.jpg"; convert -size 40x30 xc:red "$W/X/p1.jpg"; cp "$W/X/p1.jpg" "$tmp/neighbour.jpg"
run "/Basedir=$W/X/sub" /GENERATE_CLONES=1 /CLONE_PATH=..
check "clone folder '..': the neighbour's photo of the same name stays" 'cmp -s "$W/X/p1.jpg" "$tmp/neighbour.jpg"'
check "clone folder '..': the log says why" 'grep -q "Nicht ersetzt: .*/p1.jpg (keine Datei, die Galvora geschrieben hat)" "$tmp/out.txt"'

# --- a clean-up of a folder the program never wrote into (the user's
# documents): nothing goes to the trash or away, and the log says so.
rm -rf "$W"; mkdir -p "$W/home/Documents/letters" "$W/b"
jpeg "$W/b/a.jpg"
echo "dear" >"$W/home/Documents/letters/one.txt"; echo "tax" >"$W/home/Documents/tax.txt"
docs_before=$(snapshot "$W/home/Documents")
run "/Basedir=$W/b" /GENERATE_CLONES=1 "/CLONE_PATH=$W/home/Documents" /CLONE_DIRCLEAN=1 /THUMBDIR_CLEAN=1 /HTML_DIRCLEAN=1
check "clean-up of the documents: status 0" '[ $rc -eq 0 ]'
check "clean-up of the documents: every document is there as before" \
  '[ "$(snapshot "$W/home/Documents" | grep -v " ./a.jpg$")" = "$docs_before" ]'
check "clean-up of the documents: nothing in the trash" '[ -z "$(ls -A "$XDG_DATA_HOME/Trash/files" 2>/dev/null)" ]'
check "clean-up of the documents: the log says it was not cleaned" \
  'grep -q "Nicht geleert: $W/home/Documents" "$tmp/out.txt"'
# The next clean-up takes what the run wrote there, and only that.
rm "$W/b/a.jpg"; jpeg "$W/b/z.jpg"
run "/Basedir=$W/b" /GENERATE_CLONES=1 "/CLONE_PATH=$W/home/Documents" /CLONE_DIRCLEAN=1
check "second clean-up of the documents: the clone of the run before is gone" \
  '[ ! -e "$W/home/Documents/a.jpg" ] && [ -s "$W/home/Documents/z.jpg" ]'
check "second clean-up of the documents: the documents stay" \
  '[ "$(snapshot "$W/home/Documents" | grep -v " ./z.jpg$")" = "$docs_before" ]'

# --- a gallery made without a record (by a version that kept none, by hand
# or by another program) is taken over only at the user's word, the switch
# /Takeover naming it. With it, it updates in place: its clones, thumbnails
# and pages are replaced by the new ones of the same names; a file of another
# kind under such a name is not. Later runs need the word no more.
rm -rf "$W"; mkdir -p "$W/home" "$W/b"
jpeg "$W/b/a.jpg"; jpeg "$W/b/c.jpg"
gallery=(/GENERATE_CLONES=1 /CLONE_PATH=gal)
run "/Basedir=$W/b" "${gallery[@]}"
find "$W/b/gal" -name .galvora-record -delete
old_page=$(sha256sum <"$W/b/gal/html/a.html")
old_clone=$(sha256sum <"$W/b/gal/a.jpg")
convert -size 48x32 xc:blue "$W/b/a.jpg"
run "/Basedir=$W/b" "${gallery[@]}" "/HTML_PIC_POSTPIC=<p>new</p>" "/Takeover=$W/b/gal"
check "old gallery: status 0" '[ $rc -eq 0 ]'
check "old gallery: the clone is replaced" '[ "$(sha256sum <"$W/b/gal/a.jpg")" != "$old_clone" ]'
check "old gallery: the page is replaced" '[ "$(sha256sum <"$W/b/gal/html/a.html")" != "$old_page" ] && grep -q "<p>new</p>" "$W/b/gal/html/a.html"'
check "old gallery: its folders keep records from now on" '[ -s "$W/b/gal/.galvora-record" ] && [ -s "$W/b/gal/html/.galvora-record" ]'
# The clone of c.jpg was up to date and kept as it was: it is taken over when
# it changes, without the word again.
convert -size 48x32 xc:yellow "$W/b/c.jpg"
run "/Basedir=$W/b" "${gallery[@]}"
check "old gallery, a later run without the word: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/out.txt"; false; }'
check "old gallery, a later run without the word: the kept clone is replaced" \
  '[ "$(identify -format %w "$W/b/gal/c.jpg")" -eq 48 ]'
# A file of another kind under a clone's name was not the old gallery's clone.
find "$W/b/gal" -name .galvora-record -delete
echo "not a picture" >"$W/b/gal/c.jpg"
convert -size 48x32 xc:green "$W/b/c.jpg"
run "/Basedir=$W/b" "${gallery[@]}" "/Takeover=$W/b/gal"
check "old gallery: a text under a clone's name stays" '[ "$(cat "$W/b/gal/c.jpg")" = "not a picture" ]'
check "old gallery: the log names it" 'grep -q "Nicht ersetzt: .*/c.jpg (keine Datei, die Galvora geschrieben hat)" "$tmp/out.txt"'

# --- without the user's word nothing of such a gallery, nor of a folder of
# the user's that has the name of the profile's thumbnail or page folder, is
# replaced: the run stops before it writes anything (status 1), and its
# message names the folder, how many files the run could replace there and
# the switch. Nothing a profile sets stands in for the switch.
world() { (cd "$W" && find . -printf '%y %p %l\n' | sort && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }
earlier_gallery() {
  rm -rf "$W"; mkdir -p "$W/home" "$W/b"
  jpeg "$W/b/a.jpg"; jpeg "$W/b/c.jpg"
  run "/Basedir=$W/b" "${gallery[@]}"
  find "$W/b/gal" -name .galvora-record -delete
}
photos() { for f in "$@"; do mkdir -p "$(dirname "$f")"; convert -size 40x30 xc:red "$f"; done; }
no_word_row() {  # name folder files(or "") switches...
  local name=$1 folder=$2 files=$3; shift 3
  local before; before=$(world)
  run "$@"
  check "no word, $name: status 1" '[ $rc -eq 1 ] || { echo "status $rc"; tail -5 "$tmp/out.txt"; false; }'
  check "no word, $name: the message names the folder and the switch" \
    'grep -qxF "/Takeover=$folder" "$tmp/out.txt" || { tail -5 "$tmp/out.txt"; false; }'
  [ -z "$files" ] || check "no word, $name: the message counts the files" 'grep -q "bis zu $files\$" "$tmp/out.txt"'
  check "no word, $name: nothing changed" '[ "$(world)" = "$before" ] || { diff <(echo "$before") <(world) | head -5; false; }'
}
earlier_gallery
no_word_row "a gallery of a version without records" "$W/b/gal" "" "/Basedir=$W/b" "${gallery[@]}"
# A switch that names another folder is a slip of the command line: refused
# with status 2, naming the folder it names and the output folder.
earlier_gallery
before=$(world)
run "/Basedir=$W/b" "${gallery[@]}" "/Takeover=$W/b"
check "the switch names another folder: status 2, both folders named" \
  '[ $rc -eq 2 ] && grep -qxF "$W/b" "$tmp/out.txt" && grep -qxF "$W/b/gal" "$tmp/out.txt" &&
   grep -q "nicht den Ausgabeordner dieses Laufs" "$tmp/out.txt" || { echo "status $rc"; tail -5 "$tmp/out.txt"; false; }'
check "the switch names another folder: nothing changed" \
  '[ "$(world)" = "$before" ] || { diff <(echo "$before") <(world) | head -5; false; }'
earlier_gallery
printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=gal\r\nTakeover=%s\r\n' "$W/b/gal" \
  >"$XDG_DATA_HOME/galvora/profiles/fremd.qvp"
no_word_row "the profile names the folder" "$W/b/gal" "" "/Basedir=$W/b" /Profile=fremd
rm "$XDG_DATA_HOME/galvora/profiles/fremd.qvp"
# The user's photos in a folder of the thumbnail folder's name.
rm -rf "$W"; mkdir -p "$W/home"
jpeg "$W/home/Pictures/a.jpg"; photos "$W/home/Pictures/2019/a.jpg"
no_word_row "a folder of the user's as the thumbnail folder" "$W/home/Pictures" 1 \
  "/Basedir=$W/home/Pictures" /THUMB_DIRNAME=2019
# ... and in the clone folder beside it.
rm -rf "$W"; mkdir -p "$W/home"
jpeg "$W/home/Downloads/trip/a.jpg"; photos "$W/home/Pictures/a.jpg" "$W/home/Pictures/Screenshots/a.jpg"
no_word_row "the user's pictures as the clone and thumbnail folders" "$W/home/Pictures" 2 \
  "/Basedir=$W/home/Downloads/trip" /GENERATE_CLONES=1 "/CLONE_PATH=$W/home/Pictures" /THUMB_DIRNAME=Screenshots

# --- a folder of the program's whose record went bad (a line it never
# writes added to it, or a link put in its place) holds an earlier gallery
# without a record: a run stops before it writes anything, its message naming
# the switch, and with the switch it takes the folder over, the bad record
# going whole to the trash, named on stderr; later runs need the word no more.
# The page folder of an album, which the record above names as made by the
# program, and the page folder in the base folder at level 0, which no record
# names but whose record proves the pages.
bad_record_row() {  # name level how(line|long|link)
  local name=$1 how=$3 folder
  level=$2
  rm -rf "$W" "$XDG_DATA_HOME/Trash"; mkdir -p "$W/home" "$W/private"
  if [ "$level" = 1 ]; then jpeg "$W/b/a/one.jpg"; jpeg "$W/b/a/two.jpg"; folder=$W/b/html/a
  else jpeg "$W/b/one.jpg"; jpeg "$W/b/two.jpg"; folder=$W/b/html; fi
  run "/Basedir=$W/b"
  local record=$folder/.galvora-record
  echo secret >"$W/private/shadow"
  case $how in
    line) echo ../evil >>"$record" ;;
    # Longer than one piece the record is read in, before the proofs.
    long) sed -i "1a $(head -c 100000 /dev/zero | tr '\0' x)" "$record" ;;
    link) rm "$record"; ln -s "$W/private/shadow" "$record" ;;
  esac
  rm -f "$tmp/bad-record"; cp -P "$record" "$tmp/bad-record"
  no_word_row "$name" "$W/b" "" "/Basedir=$W/b"
  run "/Basedir=$W/b" "/Takeover=$W/b"
  check "$name, with the switch: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/out.txt"; false; }'
  check "$name, with the switch: the bad record lies whole in the trash, named on stderr" \
    'grep -qF "In den Papierkorb: $record " "$tmp/out.txt" &&
     { [ "$how" = link ] && [ "$(readlink "$XDG_DATA_HOME/Trash/files/.galvora-record")" = "$W/private/shadow" ] ||
       cmp -s "$XDG_DATA_HOME/Trash/files/.galvora-record" "$tmp/bad-record"; } || { tail -5 "$tmp/out.txt"; false; }'
  check "$name, with the switch: the folder's record is the program's, naming its pages" \
    '[ -f "$record" ] && [ ! -L "$record" ] && ! grep -q "evil\|xxxx" "$record" && grep -qx one.html "$record"'
  check "$name, with the switch: what the link led to is as it was" '[ "$(cat "$W/private/shadow")" = secret ]'
  run "/Basedir=$W/b"
  check "$name, a later run without the switch: status 0, nothing ignored" \
    '[ $rc -eq 0 ] && ! grep -q "Nicht beachtet\|Nicht ersetzt" "$tmp/out.txt" || { tail -5 "$tmp/out.txt"; false; }'
  unset level
}
bad_record_row "an album's page folder, a line added to its record" 1 line
bad_record_row "an album's page folder, a link in its record's place" 1 link
bad_record_row "the page folder in the base folder, a line added to its record" 0 line
bad_record_row "the page folder in the base folder, a line longer than any the program writes before its proofs" 0 long
# The trash does not take the bad record: it stays as it was, nothing is
# recorded in its place, the folder's pages are not taken over (each is
# named), and the run ends with status 1.
rm -rf "$W" "$XDG_DATA_HOME/Trash"; mkdir -p "$W/home"
jpeg "$W/b/a/one.jpg"
level=1
run "/Basedir=$W/b"
record=$W/b/html/a/.galvora-record
echo ../evil >>"$record"; cp "$record" "$tmp/bad-record"; cp "$W/b/html/a/one.html" "$tmp/page.html"
mkdir -p "$XDG_DATA_HOME"; echo "no trash" >"$XDG_DATA_HOME/Trash"
run "/Basedir=$W/b" "/Takeover=$W/b"
check "a bad record the trash does not take: status 1, the log names the trash" \
  '[ $rc -eq 1 ] && grep -qF "Nicht in den Papierkorb: $record (der Papierkorb $XDG_DATA_HOME/Trash" "$tmp/out.txt" ||
   { tail -5 "$tmp/out.txt"; false; }'
check "a bad record the trash does not take: it stays as it was, and so does the folder's page" \
  'cmp -s "$record" "$tmp/bad-record" && cmp -s "$W/b/html/a/one.html" "$tmp/page.html" &&
   grep -qF "Nicht ersetzt: $W/b/html/a/one.html " "$tmp/out.txt"'
rm -f "$XDG_DATA_HOME/Trash"
unset level

# --- a folder in the place of the output folder's own record, where the run
# puts only folders (level 1): no record can be written there, so an album
# withdrawn later would never be cleaned. It is taken over as a bad record
# is: a run stops before it writes anything, its message naming the switch;
# with the switch the folder goes whole to the trash, named on stderr, the
# run's record takes its place, and an album withdrawn later is cleaned whole.
rm -rf "$W" "$XDG_DATA_HOME/Trash"; mkdir -p "$W/home"
jpeg "$W/b/a/one.jpg"; jpeg "$W/b/c/two.jpg"
level=1
beside=(/GENERATE_CLONES=1 "/CLONE_PATH=$W/out")
run "/Basedir=$W/b" "${beside[@]}"
rm "$W/out/.galvora-record"; mkdir "$W/out/.galvora-record"; echo mine >"$W/out/.galvora-record/notes"
no_word_row "a folder in the place of the output folder's record" "$W/out" 1 "/Basedir=$W/b" "${beside[@]}"
run "/Basedir=$W/b" "${beside[@]}" "/Takeover=$W/out"
check "a folder in the record's place, with the switch: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/out.txt"; false; }'
check "a folder in the record's place, with the switch: it lies whole in the trash, named on stderr" \
  'grep -qF "In den Papierkorb: $W/out/.galvora-record " "$tmp/out.txt" &&
   [ "$(cat "$XDG_DATA_HOME/Trash/files/.galvora-record/notes")" = mine ] || { tail -5 "$tmp/out.txt"; false; }'
check "a folder in the record's place, with the switch: the output folder's record is the program's" \
  '[ -f "$W/out/.galvora-record" ] && grep -q "^#/ [0-9]* c$" "$W/out/.galvora-record"'
rm -r "$W/b/c"
run "/Basedir=$W/b" "${beside[@]}" /CLONE_DIRCLEAN=1 /THUMBDIR_CLEAN=1 /HTML_DIRCLEAN=1
check "a folder in the record's place, an album withdrawn later: status 0, nothing ignored" \
  '[ $rc -eq 0 ] && ! grep -q "Nicht beachtet\|Nicht ersetzt" "$tmp/out.txt" || { tail -5 "$tmp/out.txt"; false; }'
check "a folder in the record's place, an album withdrawn later: its folders are gone, the other album's clone stays" \
  '[ ! -e "$W/out/c" ] && [ ! -e "$W/out/thumbs/c" ] && [ ! -e "$W/out/html/c" ] && [ -s "$W/out/a/one.jpg" ]'
unset level

# --- a clean-up of the program's own gallery removes what it wrote there,
# keeps what the user put beside it, and never takes the record for a page.
# The records it writes anew take no file of the user's for their own, a
# hidden one named as the record's new file in earlier versions among them.
rm -rf "$W"; mkdir -p "$W/home" "$W/b"
jpeg "$W/b/a.jpg"; jpeg "$W/b/c.jpg"
run "/Basedir=$W/b" /GENERATE_CLONES=1 /CLONE_PATH=gal
echo mine >"$W/b/gal/readme.txt"; echo mine >"$W/b/gal/html/mine.html"
echo "my hidden notes" >"$W/b/gal/.galvora-record.new"; echo "my hidden notes" >"$W/b/gal/html/.galvora-record.new"
rm "$W/b/c.jpg"
run "/Basedir=$W/b" /GENERATE_CLONES=1 /CLONE_PATH=gal /CLONE_DIRCLEAN=1 \
  "/HTML_PIC_POSTPIC={write(\"$W/b/gal/.galvora-record\", \"x\")}"
# The script's write of the record is refused, and the status tells it.
check "own clean-up: status 5, the script's write named" \
  '[ $rc -eq 5 ] && grep -qF "Nicht geschrieben: $W/b/gal/.galvora-record (was ein Skript schreiben wollte)" "$tmp/out.txt"'
check "own clean-up: the clone and pages of the gone picture are removed" \
  '[ ! -e "$W/b/gal/c.jpg" ] && [ ! -e "$W/b/gal/html/c.html" ] && [ -s "$W/b/gal/a.jpg" ]'
check "own clean-up: the user's files stay" \
  '[ "$(cat "$W/b/gal/readme.txt")" = mine ] && [ "$(cat "$W/b/gal/html/mine.html")" = mine ]'
check "own clean-up: a script cannot write the record" '! grep -qx x "$W/b/gal/.galvora-record"'
check "own clean-up: the user's hidden files named as a record's new file stay" \
  '[ "$(cat "$W/b/gal/.galvora-record.new")" = "my hidden notes" ] &&
   [ "$(cat "$W/b/gal/html/.galvora-record.new")" = "my hidden notes" ]'

# --- names with control characters, a leading "#" (which begins a comment
# in the record) or the record's escape character are the program's own all
# the same: its record writes them escaped and reads them back as its own, a
# second run replaces its own files, and a later clean-up removes the clone,
# thumbnail and page of a picture that has gone.
while IFS= read -r odd; do
  odd=$(printf "$odd")
  shown=$(printf %q "$odd")
  rm -rf "$W"; mkdir -p "$W/home" "$W/b"
  jpeg "$W/b/$odd.jpg"; jpeg "$W/b/plain.jpg"
  made=("$W/b/gal/$odd.jpg" "$W/b/gal/thumbs/$odd.jpg" "$W/b/gal/html/$odd.html")
  run "/Basedir=$W/b" /GENERATE_CLONES=1 /CLONE_PATH=gal
  check "name $shown: made" 'for f in "${made[@]}"; do [ -s "$f" ] || { echo "missing: $f"; false; }; done'
  check "name $shown: the records hold no control character" '! grep -rq "[[:cntrl:]]" --include=.galvora-record "$W/b/gal"'
  first=$(cat "${made[@]}" | sha256sum)
  # Made under a plain name and moved: convert reads a name with "%" or "["
  # as a pattern and would write nothing.
  convert -size 48x32 xc:blue "$tmp/blue.jpg" && mv "$tmp/blue.jpg" "$W/b/$odd.jpg"
  run "/Basedir=$W/b" /GENERATE_CLONES=1 /CLONE_PATH=gal
  check "name $shown: a second run replaces its files" \
    '[ $rc -eq 0 ] && ! grep -q "Nicht ersetzt" "$tmp/out.txt" && [ "$(cat "${made[@]}" | sha256sum)" != "$first" ] \
     || { tail -3 "$tmp/out.txt"; false; }'
  check "name $shown: the clone is the new picture" '[ "$(identify -format %w - <"$W/b/gal/$odd.jpg")" -eq 48 ]'
  rm "$W/b/$odd.jpg"
  run "/Basedir=$W/b" /GENERATE_CLONES=1 /CLONE_PATH=gal /CLONE_DIRCLEAN=1
  check "name $shown: the record is the program's own" '[ $rc -eq 0 ] && ! grep -q "Nicht beachtet" "$tmp/out.txt"'
  check "name $shown: the files of the gone picture are removed" \
    'for f in "${made[@]}"; do [ ! -e "$f" ] || { echo "left: $f"; false; }; done && [ -s "$W/b/gal/plain.jpg" ]'
done <<'NAMES'
esc\033[2Jname\nline\t%%41
#1
#%%23 and #
%%23
%%2F..%%2Fname
NAMES

# --- the record's lines are a format: files a script writes under names
# shaped like the record's own lines (a comment, the line that says the user
# gave the word, a proof) are written into it as names and read back as
# names. The next run replaces them in place as the program's own, and the
# folder's standing is as it was: the name shaped like the user's word gives
# no word, so a page of the user's at a name the run comes to write there is
# not taken over (it stays byte for byte, named, status 1).
rm -rf "$W"; mkdir -p "$W/home" "$W/b/Holiday"
jpeg "$W/b/Holiday/x.jpg"
pages=$W/out/html/Holiday
word="# with files of an earlier gallery, taken over at the user's word"
like_lines=("#x" "$word" "#= 1 2 3 y" "#~ 4 5 6 z" "#* 7 8 w")
writes() {  # text: a template writing each name with the text
  local name code=""
  for name in "${like_lines[@]}"; do code+="{write(\"$pages/$name\", \"$1\")}"; done
  echo "/HTML_PIC_POSTPIC=$code"
}
level=1 run "/Basedir=$W/b" /GENERATE_CLONES=1 "/CLONE_PATH=$W/out" "$(writes first)"
check "names shaped like record lines: written (status 0), the record holds no such line" \
  '[ $rc -eq 0 ] && for n in "${like_lines[@]}"; do [ "$(cat "$pages/$n")" = first ] || { echo "  not written: $n"; false; }; done &&
   ! grep -qxF "$word" "$pages/.galvora-record" && ! grep -qx "#x" "$pages/.galvora-record" || { tail -3 "$tmp/out.txt"; false; }'
level=1 run "/Basedir=$W/b" /GENERATE_CLONES=1 "/CLONE_PATH=$W/out" "$(writes second)"
check "names shaped like record lines, the next run: replaced in place as the program's own (status 0)" \
  '[ $rc -eq 0 ] && for n in "${like_lines[@]}"; do [ "$(cat "$pages/$n")" = second ] || { echo "  not replaced: $n"; false; }; done ||
   { show_run $rc "$tmp/out.txt"; false; }'
printf '<p>Meine Seite</p>' >"$pages/new.html"; cp "$pages/new.html" "$tmp/new.html"
jpeg "$W/b/Holiday/new.jpg"
level=1 run "/Basedir=$W/b" /GENERATE_CLONES=1 "/CLONE_PATH=$W/out"
check "names shaped like record lines, a run with a new picture: no word given, the user's page stays, named, status 1" \
  '[ $rc -eq 1 ] && cmp -s "$pages/new.html" "$tmp/new.html" &&
   grep -qF "Nicht ersetzt: $pages/new.html (keine Datei, die Galvora geschrieben hat)" "$tmp/out.txt" ||
   { show_run $rc "$tmp/out.txt"; false; }'

# --- a run that runs out of space keeps in its record only the names whose
# files are there: a name it tried and never wrote stays the user's, so a file
# the user later puts under it survives the next run and every clean-up.
source "$(dirname "$0")/full_disk_support.sh"
mounted=""
trap 'for m in $mounted; do umount "$m" 2>/dev/null; done; rm -rf "$tmp"' EXIT
noise() { mkdir -p "$(dirname "$1")"; convert -size 200x150 xc:gray +noise Random -quality 95 "$1"; }  # large clones
# The record is written anew at the run's end: on a small disk of its own in
# the room the failed files gave back, and with the stand-in for a full disk,
# which gives no room back, over itself in place.
out_of_space() {  # a suffix of the disk's folder
  rm -rf "$W"; mkdir -p "$W/home"
  full=$tmp/full$1
  small_disk "$full" 2m
  noise "$full/b/p1.jpg"; noise "$full/b/p2.jpg"
  disk_run() {  # switches...
    HOME=$W/home on_small_disk "$galvora" /Profile=Voreinstellung /Level=0 "/Basedir=$full/b" "${gallery[@]}" "$@" \
      >"$tmp/out.txt" 2>&1
    rc=$?
  }
  fill 1000000
  disk_run
  check "$1 disk, full disk, with room: status 0" '[ $rc -eq 0 ] || { tail -3 "$tmp/out.txt"; false; }'
  noise "$full/b/p3.jpg"
  # What a run with room makes of the new photo, from a copy elsewhere.
  rm -rf "$tmp/ref"; mkdir -p "$tmp/ref"; cp "$full"/b/p*.jpg "$tmp/ref/"
  run "/Basedir=$tmp/ref" "${gallery[@]}"
  new_names=$(cd "$tmp/ref/gal" && find . -name 'p3*' | sort)
  check "$1 disk, full disk: the photo gives a clone, a thumbnail and a page" '[ "$(echo "$new_names" | wc -l)" -ge 3 ]'
  fill 12288
  disk_run
  check "$1 disk, nearly full disk: status 1" '[ $rc -eq 1 ] || { tail -3 "$tmp/out.txt"; false; }'
  recorded_but_missing() {
    find "$full/b/gal" -name .galvora-record | while IFS= read -r record; do
      grep -v '^#' "$record" | while IFS= read -r name; do
        [ -e "$(dirname "$record")/$name" ] || echo "$(dirname "$record")/$name"
      done
    done
  }
  check "$1 disk, nearly full disk: every name the record keeps is there" \
    '[ -z "$(recorded_but_missing)" ] || { recorded_but_missing | head -5; false; }'
  # The user's files under the names the run did not write.
  mine=()
  for name in $new_names; do
    [ -e "$full/b/gal/$name" ] && continue
    echo mine >"$full/b/gal/$name"; mine+=("$full/b/gal/$name")
  done
  check "$1 disk, nearly full disk: the new photo's files were not written" '[ ${#mine[@]} -ge 3 ]'
  echo mine >"$tmp/mine"
  users_files_stay() { for f in "${mine[@]}"; do cmp -s "$f" "$tmp/mine" || { echo "$f"; return 1; }; done; }
  fill 1000000
  for clean in "" /CLONE_DIRCLEAN=1 /THUMBDIR_CLEAN=1 /HTML_DIRCLEAN=1; do
    disk_run $clean
    check "$1 disk, room again${clean:+, $clean}: the user's files under the names never written stay" users_files_stay
  done
}
out_of_space mounted
GALVORA_TEST_NO_MOUNT=1 out_of_space stand_in

exit $fail
