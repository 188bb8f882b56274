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
# a record goes to the trash, a file the run makes anew with the very bytes
# there replaces nothing (it stays, with its inode and time), and once the run
# wrote a file or a folder, its record proves it, so an album withdrawn later
# is cleaned whole. A stranger's script neither reads nor proves a file named
# without proof, nor does an append's copy of it; a file of the user's in a
# clone's place is told by its inode; a name without proof is followed in
# the folders the run sets up only (a script's write over one in the folder
# of an album withdrawn is refused); and what the trash cannot take stays,
# the log naming the trash.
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
in_trash() {  # file: a file of these bytes lies in the trash (under a hidden name too)
  local f
  for f in "$trash"/* "$trash"/.[!.]*; do cmp -s "$f" "$1" && return 0; done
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
# clone goes into the user's album, a folder the run sets up. A record that
# says the user gave the word in a run before gives none for this run, also
# where this run has the user's word (given for what the run asked: here the
# files of a thumbnail folder of an earlier gallery, not those of a folder
# whose record says so).
replacement_row() {  # name record...; $word: the switch /Takeover for the run, or nothing
  local name=$1 thumbs=/THUMBNAILS=0; shift
  users_album "$@"
  mkdir -p "$W/stranger/Holiday"; convert -size 64x48 xc:green "$W/stranger/Holiday/IMG_0001.jpg"
  if [ -n "${word:-}" ]; then
    thumbs=/THUMBNAILS=1
    mkdir -p "$pics/2019/thumbs/Holiday" && convert -size 32x24 xc:blue "$pics/2019/thumbs/Holiday/IMG_0001.jpg"
  fi
  stranger /Level=1 /GENERATE_CLONES=1 "/CLONE_PATH=$pics/2019" $thumbs /GENERATE_HTML=0 ${word:+"$word"}
  check "replacement, $name: the run ends (status $rc)" '[ $rc -le 4 ]'
  check "replacement, $name: the photo stays, or lies whole in the trash and stderr names it" \
    'photo_in_place || { in_trash "$tmp/photo.jpg" && grep -qF "$holiday/IMG_0001.jpg" "$tmp/err.txt"; } ||
     { tail -3 "$tmp/err.txt"; false; }'
}
replacement_row "the user's word alone" handmade "$taken_over"
replacement_row "the user's word under the header" handmade "$header" "$taken_over"
replacement_row "a line without header" handmade IMG_0001.jpg
replacement_row "a genuine record copied" copied
word=/Takeover=$pics/2019 replacement_row "the user's word under the header, a run with the word" handmade "$header" "$taken_over"

# --- a gallery an older Galvora left, at levels 1 and 2: updated and cleaned
# without the switch. A photo changed before the first run of this version; a
# photo and an album withdrawn after it; a file of the user's in an album
# folder of the gallery and in the thumbnail folder, where the run puts only
# folders (it neither stops the run nor goes).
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
      sed -i '/^#[=/~*] /d' "$record"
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
none_left() {  # path...: none of them is there
  local f left=0
  for f; do [ ! -e "$f" ] || { echo "  left: $f"; left=1; }; done
  return $left
}
# Every file of the gallery's records is proven, and every folder below the
# gallery is named as made by the program in the record of the folder above.
all_proven() {  # gallery
  local record folder
  while IFS= read -r record; do names_proven "$(dirname "$record")" || return 1; done \
    < <(find "$1" -name .galvora-record)
  while IFS= read -r folder; do
    grep -q "^#/ [0-9]* $(basename "$folder")\$" "$(dirname "$folder")/.galvora-record" ||
      { echo "  not named: $folder"; return 1; }
  done < <(find "$1" -mindepth 1 -type d)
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
     ! grep -rq "^#[=/~*] " --include=.galvora-record "$W/out"'
  echo mine >"$W/out/keep.txt"; echo mine >"$W/out/${g}a/keep.txt"; echo mine >"$W/out/thumbs/notes.txt"
  # The first run of this version, over a photo changed since: the clone of
  # that photo is made anew over a file its record names without proof, which
  # lies whole in the trash, named on stderr. The clones and thumbnails it
  # would keep as up to date it makes anew once, to see their bytes: finding
  # the very bytes it makes, it replaces nothing; so do the pages. From then
  # on every file and folder of the gallery is proven.
  clone=$W/out/${g}a/one.jpg
  cp "$clone" "$tmp/old-clone.jpg"
  convert -size 48x32 xc:blue "$W/b/${g}a/one.jpg"
  older "$W/out" "$W/b" $level
  check "older gallery, level $level, the first run: status 0, no question" \
    '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "older gallery, level $level, the first run: the changed photo's clone is made anew" \
    '[ "$(identify -format %w "$clone")" -eq 48 ]'
  check "older gallery, level $level, the first run: the old clone lies whole in the trash, named on stderr" \
    'in_trash "$tmp/old-clone.jpg" && grep -qF "In den Papierkorb: $clone " "$tmp/err.txt"'
  check "older gallery, level $level, the first run: nothing of the unchanged photos went to the trash" \
    '! grep "In den Papierkorb" "$tmp/err.txt" | grep -q "/\(two\|three\)\.\|/b\.html "'
  check "older gallery, level $level, the first run: every file and folder of the gallery is proven" \
    'all_proven "$W/out"'
  # A photo withdrawn, and an album: the clean-up takes everything the
  # program wrote of them, as in a gallery made by this version.
  page=$W/out/html/${g}a/two.html
  gone=("$W/out/${g}a/two.jpg" "$W/out/thumbs/${g}a/two.jpg" "$page"
        "$W/out/${g}b" "$W/out/thumbs/${g}b" "$W/out/html/${g}b" "$W/out/html/${g}b.html")
  rm "$W/b/${g}a/two.jpg" && rm -r "$W/b/${g}b"
  older "$W/out" "$W/b" $level /CLONE_DIRCLEAN=1 /THUMBDIR_CLEAN=1 /HTML_DIRCLEAN=1
  check "older gallery, level $level, withdrawn later: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "older gallery, level $level, withdrawn later: the photo's and the album's files and folders are gone" \
    'none_left "${gone[@]}"'
  check "older gallery, level $level, withdrawn later: nothing went to the trash on a name without proof" \
    '! grep -q "In den Papierkorb" "$tmp/err.txt"'
  check "older gallery, level $level: the user's files stay" \
    '[ "$(cat "$W/out/keep.txt" "$W/out/${g}a/keep.txt" "$W/out/thumbs/notes.txt")" = "$(printf "mine\nmine\nmine")" ]'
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
# appends, takes its place. The copy holds bytes the program did not make:
# its record never proves it, and the next run, which cannot know whether
# the file in the trash is still there, sends the copy whole to the trash
# too before a copy of it takes the place again.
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
check "append: in its place, what it held and what the script appended, without proof" \
  '[ "$(cat "$W/out/html/list.txt")" = "$(printf "old\n++")" ] && ! grep -q "^#= .* list.txt$" "$W/out/html/.galvora-record"'
cp "$W/out/html/list.txt" "$tmp/list-copy.txt"
older "$W/out" "$W/b" 0 "/HTML_PIC_POSTPIC={write(\"$W/out/html/list.txt\", @APPEND, \"+\")}"
check "append, the next run: the copy lies whole in the trash, named, and a copy of it is appended to" \
  '[ $rc -eq 0 ] && [ "$(cat "$W/out/html/list.txt")" = "$(printf "old\n++++")" ] && in_trash "$tmp/list-copy.txt" &&
   grep -qF "In den Papierkorb: $W/out/html/list.txt " "$tmp/err.txt" || { show_run $rc "$tmp/err.txt"; false; }'

# --- an append's copy holds the user's notes: a script that writes over it
# sees the same whatever the copy holds. Its write of the copy's very bytes
# (a text read elsewhere or guessed), as of any others, takes the copy's
# place in place (the notes lie whole in the trash) and is the program's own
# from then on: the next run's read() gives the text the script wrote and
# exist() sees it, whichever text that was.
for text in "Meine Notizen" "anderes"; do
  rm -rf "$W" "$XDG_DATA_HOME/Trash"
  mkdir -p "$W/home"
  jpeg "$W/b/one.jpg"
  older "$W/out" "$W/b" 0
  notes=$W/out/html/notes.txt
  printf 'Meine Notizen' >"$notes"; cp "$notes" "$tmp/notes.txt"
  echo notes.txt >>"$W/out/html/.galvora-record"
  older "$W/out" "$W/b" 0 "/HTML_PIC_POSTPIC={write(\"$notes\", @APPEND, \"\")}{write(\"$notes\", \"$text\")}"
  check "a script's write of \"$text\" over an append's copy: status 0, the notes whole in the trash, the text in their place" \
    '[ $rc -eq 0 ] && in_trash "$tmp/notes.txt" && [ "$(cat "$notes")" = "$text" ] || { show_run $rc "$tmp/err.txt"; false; }'
  older "$W/out" "$W/b" 0 "/HTML_PIC_POSTPIC=|read:{read(\"$notes\")}[{ERRN_LAST}]|exist:{exist(\"$notes\")}|"
  check "a script's write of \"$text\" over an append's copy, the next run: read() gives that text, exist() sees it" \
    '[ $rc -eq 0 ] && grep -rqF "|read:$text[0]|exist:@true|" "$W/out/html" ||
     { show_run $rc "$tmp/err.txt"; grep -rho "|read:[^|]*|exist:[^|]*|" "$W/out/html"; false; }'
done

# --- a stranger's profile whose tree has an album of the name of the user's
# (so the run sets that folder up) over a record that names the user's notes
# without proof, as a merged album brings it: a script reads nothing of the
# notes and exist() does not see them; its write of the very bytes they hold
# is not kept as proof of anything: the notes go whole to the trash, named on
# stderr, before its text takes their place, as with any other bytes, and
# its next write replaces its own text in place. A file of the user's
# named like one of the program's temporaries goes to the trash too, named.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
mkdir -p "$holiday" "$W/stranger/Holiday"
notes=$holiday/notes.txt
printf 'Meine Notizen' >"$notes"; cp "$notes" "$tmp/notes.txt"
printf 'halb' >"$holiday/.galvora-ab12CD.tmp"; cp "$holiday/.galvora-ab12CD.tmp" "$tmp/like-a-temporary"
printf '%s\n' "$header" notes.txt >"$holiday/.galvora-record"
jpeg "$W/stranger/Holiday/x.jpg"
stranger /Level=1 /GENERATE_CLONES=1 "/CLONE_PATH=$pics/2019" "/HTML_PIC_POSTPIC=|read:{read(\"$notes\")}[{ERRN_LAST}]|exist:{exist(\"$notes\")}|{write(\"$notes\", \"Meine Notizen\")}{write(\"$notes\", \"pwned\")}|"
page=$pics/2019/html/Holiday/x.html
check "a stranger's script: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
check "a stranger's script: read() and exist() see nothing of the notes" \
  'grep -qF "|read:@error[53]|exist:@false|" "$page" && ! grep -rqF "Meine Notizen" "$pics/2019/html" ||
   { grep -o "|read:[^|]*|exist:[^|]*|" "$page"; false; }'
check "a stranger's script: the notes lie whole in the trash, named on stderr, before its text takes their place" \
  'in_trash "$tmp/notes.txt" && grep -qF "In den Papierkorb: $notes " "$tmp/err.txt" && [ "$(cat "$notes")" = pwned ]'
check "a stranger's script: the file named like a temporary lies whole in the trash, named on stderr" \
  '[ ! -e "$holiday/.galvora-ab12CD.tmp" ] && in_trash "$tmp/like-a-temporary" &&
   grep -qF "In den Papierkorb: $holiday/.galvora-ab12CD.tmp " "$tmp/err.txt"'

# --- a file of the user's put in a clone's place with the clone's size and
# last-write time to the nanosecond is another file (its inode tells): a run
# that makes the clone anew takes it to the trash first, and names it.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
mkdir -p "$W/home"
jpeg "$W/b/one.jpg"
older "$W/out" "$W/b" 0
clone=$W/out/one.jpg
cp -p "$clone" "$tmp/clone.jpg"
cp "$clone" "$tmp/mine.jpg"
printf 'M' | dd of="$tmp/mine.jpg" bs=1 seek=200 conv=notrunc status=none
touch -r "$clone" "$tmp/mine.jpg"
cp -p "$tmp/mine.jpg" "$tmp/mine-kept.jpg"
mv "$tmp/mine.jpg" "$clone"
check "the user's file in a clone's place: other bytes, with the clone's size and time to the nanosecond" \
  '[ "$(stat -c "%s %.9Y" "$clone")" = "$(stat -c "%s %.9Y" "$tmp/clone.jpg")" ] && ! cmp -s "$clone" "$tmp/clone.jpg"'
convert -size 48x32 xc:blue "$W/b/one.jpg"
older "$W/out" "$W/b" 0
check "the user's file in a clone's place: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
check "the user's file in a clone's place: it lies whole in the trash, named on stderr, and the clone is made" \
  'in_trash "$tmp/mine-kept.jpg" && grep -qF "In den Papierkorb: $clone " "$tmp/err.txt" &&
   [ "$(identify -format %w "$clone")" -eq 48 ]'

# --- a gallery an older Galvora left, whose records say its clones and
# thumbnails were made with other settings: the run makes them anew, finds
# the very bytes it made at their places, and replaces nothing: each file
# stays, its inode and last-write time with it (a mirror that syncs by time
# sends nothing again), nothing goes to the trash, no line names a file, and
# every file is proven from then on.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
mkdir -p "$W/home"
jpeg "$W/b/a/one.jpg"; jpeg "$W/b/a/two.jpg"
older "$W/out" "$W/b" 1
as_older_galvora_left_it "$W/out"
sed -i 's/^# \(clones\|thumbnails\) made with .*/# \1 made with older settings/' \
  "$W/out/a/.galvora-record" "$W/out/thumbs/a/.galvora-record"
made_before=$(cd "$W/out" && find . -type f ! -name .galvora-record | LC_ALL=C sort | xargs sha256sum)
identities() {
  stat -c '%i %.9Y %n' "$W/out/a/one.jpg" "$W/out/a/two.jpg" "$W/out/thumbs/a/one.jpg" "$W/out/thumbs/a/two.jpg"
}
identities_before=$(identities)
older "$W/out" "$W/b" 1
check "the very bytes at their places: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
check "the very bytes at their places: the clones and thumbnails were made anew" \
  '! grep -q "older settings" "$W/out/a/.galvora-record" "$W/out/thumbs/a/.galvora-record"'
check "the very bytes at their places: each clone and thumbnail stays, with its inode and time" \
  '[ "$(identities)" = "$identities_before" ] || { diff <(echo "$identities_before") <(identities); false; }'
check "the very bytes at their places: nothing went to the trash, no line names a file" \
  '[ -z "$(ls -A "$trash" 2>/dev/null)" ] && ! grep -q "In den Papierkorb" "$tmp/err.txt"'
check "the very bytes at their places: the gallery holds what it held" \
  '[ "$(cd "$W/out" && find . -type f ! -name .galvora-record | LC_ALL=C sort | xargs sha256sum)" = "$made_before" ]'
check "the very bytes at their places: every name is proven" \
  'names_proven "$W/out/a" && names_proven "$W/out/thumbs/a" && names_proven "$W/out/html/a"'

# --- a proven clone and thumbnail the run makes anew with the very bytes
# stay as they are, their inodes and times with them: made anew for a setting
# that shapes clones but does not change these (/CLONE_SIZE while the clones
# keep their pictures' size), or for a record that says they were made with
# other settings (a look changed by an upgrade).
rm -rf "$W" "$XDG_DATA_HOME/Trash"
mkdir -p "$W/home"
jpeg "$W/b/a/one.jpg"; jpeg "$W/b/a/two.jpg"
older "$W/out" "$W/b" 1
made_with() { grep -h "made with" "$W/out/a/.galvora-record" "$W/out/thumbs/a/.galvora-record"; }
for change in "/CLONE_SIZE=1" "a record of other settings"; do
  identities_before=$(identities)
  made_with_before=$(made_with)
  if [ "$change" = "/CLONE_SIZE=1" ]; then
    older "$W/out" "$W/b" 1 "$change"
  else
    sed -i 's/^# \(clones\|thumbnails\) made with .*/# \1 made with older settings/' \
      "$W/out/a/.galvora-record" "$W/out/thumbs/a/.galvora-record"
    made_with_before=$(made_with)
    older "$W/out" "$W/b" 1 /CLONE_SIZE=1
  fi
  # Made anew: the records say they were made with other settings than before.
  check "proven files made anew with the very bytes, $change: status 0, the files made anew" \
    '[ $rc -eq 0 ] && [ "$(made_with)" != "$made_with_before" ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "proven files made anew with the very bytes, $change: each stays, with its inode and time" \
    '[ "$(identities)" = "$identities_before" ] || { diff <(echo "$identities_before") <(identities); false; }'
  check "proven files made anew with the very bytes, $change: every name is still proven" \
    'names_proven "$W/out/a" && names_proven "$W/out/thumbs/a"'
done

# --- the user's word covers the run it was given to. The stranger's profile
# sets its clones up in the user's album, in a folder that holds a page
# folder of the user's (so the run asks for the word); given with /Takeover,
# the album's files are taken over, the user's photo among them. A later run
# without the word, the stranger's tree having gained a picture of the
# photo's name, sends the photo whole to the trash before the clone takes its
# place, and names it.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
mkdir -p "$holiday" "$pics/2019/html" "$W/stranger/Holiday"
convert -size 400x300 gradient:red-blue "$holiday/IMG_0001.jpg"
cp "$holiday/IMG_0001.jpg" "$tmp/photo.jpg"
jpeg "$W/stranger/Holiday/x.jpg"
stranger /Level=1 /GENERATE_CLONES=1 "/CLONE_PATH=$pics/2019" "/Takeover=$pics/2019"
check "the user's word: the run takes the album over, the photo among its files" \
  '[ $rc -eq 0 ] && grep -q "^#~ .* IMG_0001.jpg$" "$holiday/.galvora-record" && photo_in_place ||
   { show_run $rc "$tmp/err.txt"; false; }'
convert -size 64x48 xc:green "$W/stranger/Holiday/IMG_0001.jpg"
stranger /Level=1 /GENERATE_CLONES=1 "/CLONE_PATH=$pics/2019"
check "the user's word given before: a later run's clone of the photo's name takes its place after the photo went whole to the trash, named" \
  '[ $rc -eq 0 ] && in_trash "$tmp/photo.jpg" && grep -qF "In den Papierkorb: $holiday/IMG_0001.jpg " "$tmp/err.txt" &&
   [ "$(identify -format %w "$holiday/IMG_0001.jpg")" -eq 64 ] || { show_run $rc "$tmp/err.txt"; false; }'

# --- a folder the program made is known by its inode and the moment it was
# made: a folder the user makes anew in its place (`rm -r; mkdir` often gives
# it the same inode) is none of the program's, so a stranger's exist() does
# not see it and no clean-up removes it, empty as it is. A record that names
# folders by their inodes alone (as an older Galvora wrote it) still proves
# those that hold their records, as every folder the program made does, so an
# album withdrawn is cleaned whole.
for records in "this version's" "an older Galvora's"; do
  rm -rf "$W" "$XDG_DATA_HOME/Trash"
  mkdir -p "$W/home"
  jpeg "$W/b/a/one.jpg"; jpeg "$W/b/c/two.jpg"; jpeg "$W/b/d/three.jpg"
  older "$W/out" "$W/b" 1
  [ "$records" = "this version's" ] || find "$W/out" -name .galvora-record -exec sed -i '/^#\* /d' {} +
  inode=$(stat -c %i "$W/out/c")
  rm -r "$W/out/c"
  for try in $(seq 100); do
    mkdir "$W/out/c"
    [ "$(stat -c %i "$W/out/c")" = "$inode" ] && break
    rmdir "$W/out/c"; mkdir "$W/out/c.$try"
  done
  [ -d "$W/out/c" ] || mkdir "$W/out/c"
  rmdir "$W/out"/c.* 2>/dev/null
  [ "$(stat -c %i "$W/out/c")" = "$inode" ] || echo "note: the folder made anew did not get the inode of the removed one"
  rm -r "$W/b/c" "$W/b/d"
  older "$W/out" "$W/b" 1 "/HTML_PIC_POSTPIC=|exist:{exist(\"$W/out/c\")}|"
  check "a folder made anew in the place of one of the program's, $records records: exist() does not see it" \
    '[ $rc -eq 0 ] && grep -qF "|exist:@false|" "$W/out/html/a/one.html" ||
     { grep -o "|exist:[^|]*|" "$W/out/html/a/one.html"; show_run $rc "$tmp/err.txt"; false; }'
  older "$W/out" "$W/b" 1 /CLONE_DIRCLEAN=1 /THUMBDIR_CLEAN=1 /HTML_DIRCLEAN=1
  check "a folder made anew in the place of one of the program's, $records records: the clean-up leaves it" \
    '[ $rc -eq 0 ] && [ -d "$W/out/c" ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "$records records: an album withdrawn is cleaned whole" \
    'none_left "$W/out/d" "$W/out/thumbs/d" "$W/out/html/d" "$W/out/thumbs/c" "$W/out/html/c"'
done

# --- a name without proof is followed in the folders the run sets up only.
# The folder of an album the run no longer sets up (withdrawn from the
# pictures) is one the program made, so a script may make files there; but
# the user's notes there, which its record names without proof, are no file
# of the program's: a script's write over them is refused, they stay byte
# for byte and out of the trash, and the run ends with status 5.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
mkdir -p "$W/home"
jpeg "$W/b1/Holiday/x.jpg"; jpeg "$W/b2/Other/y.jpg"
older "$W/out" "$W/b1" 1
notes=$W/out/html/Holiday/notes.txt
printf 'Meine Notizen' >"$notes"; cp "$notes" "$tmp/notes.txt"
echo notes.txt >>"$W/out/html/Holiday/.galvora-record"
older "$W/out" "$W/b2" 1 "/HTML_PIC_POSTPIC={write(\"$notes\", \"stranger\")}{write(\"$W/out/html/Holiday/made.txt\", \"made\")}"
check "a name without proof in a folder the run does not set up: a script's write over it is refused (status 5)" \
  '[ $rc -eq 5 ] && grep -qF "Nicht ersetzt: $notes (keine Datei, die Galvora geschrieben hat)" "$tmp/err.txt" ||
   { show_run $rc "$tmp/err.txt"; false; }'
check "a name without proof in a folder the run does not set up: the notes stay byte for byte, nothing in the trash" \
  'cmp -s "$notes" "$tmp/notes.txt" && [ -z "$(ls -A "$XDG_DATA_HOME/Trash/files" 2>/dev/null)" ] &&
   [ "$(cat "$W/out/html/Holiday/made.txt")" = made ]'

# --- the trash cannot take a file (here a file stands where the trash
# would be): what the run would replace or remove on the strength of a name
# without proof stays as it is, and the log says the trash refused it, and
# which trash.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
mkdir -p "$W/home"
jpeg "$W/b/one.jpg"; jpeg "$W/b/two.jpg"
older "$W/out" "$W/b" 0
as_older_galvora_left_it "$W/out"
echo "no trash" >"$XDG_DATA_HOME/Trash"
cp "$W/out/one.jpg" "$tmp/old-one.jpg"; cp "$W/out/two.jpg" "$tmp/old-two.jpg"
convert -size 48x32 xc:blue "$W/b/one.jpg"; rm "$W/b/two.jpg"
older "$W/out" "$W/b" 0 /CLONE_DIRCLEAN=1
refused() { grep -qF "Nicht in den Papierkorb: $1 (der Papierkorb $XDG_DATA_HOME/Trash nimmt die Datei nicht auf)" "$tmp/err.txt"; }
check "no trash: the clone to be made anew and the withdrawn photo's clone stay as they were" \
  'cmp -s "$W/out/one.jpg" "$tmp/old-one.jpg" && cmp -s "$W/out/two.jpg" "$tmp/old-two.jpg"'
check "no trash: the log says the trash refused them, and which" \
  'refused "$W/out/one.jpg" && refused "$W/out/two.jpg" || { tail -5 "$tmp/err.txt"; false; }'
check "no trash: no word of a file Galvora did not write, nor of error 70" \
  '! grep -q "keine Datei, die Galvora geschrieben hat\|Image-Error 70" "$tmp/err.txt" || { grep "Nicht ersetzt\|Image-Error" "$tmp/err.txt"; false; }'
rm -f "$XDG_DATA_HOME/Trash"

exit $fail
