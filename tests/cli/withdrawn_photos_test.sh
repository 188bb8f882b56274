#!/usr/bin/env bash
# A photo or a folder withdrawn from the base folder leaves the gallery at the
# next clean-up, however deep its clone, thumbnail and page folders lie, and
# a file or an empty folder of the user's in a folder of the gallery neither
# goes nor stops the next run, nor does a folder of the user's at a name a
# record lists. A gallery of a version that wrote no record in
# the folders where it put only folders, and no proof in its records, is
# updated and cleaned without the user's word: a withdrawn photo's files go
# to the trash, those of a withdrawn folder, which the run no longer sets up,
# stay; a folder of the user's shaped like one is still not taken over, and a
# clean-up does not reach through it, nor into a second gallery written into
# a folder of the output.
source "$(dirname "$0")/batch_support.sh" "$1"

W=$tmp/w
run() {  # output base level switches...; status in rc, messages in $tmp/out.txt
  local out=$1 base=$2 level=$3
  shift 3
  "$galvora" /Profile=Voreinstellung "/Basedir=$base" "/Level=$level" /GENERATE_CLONES=1 "/CLONE_PATH=$out" "$@" \
    >"$tmp/out.txt" 2>&1
  rc=$?
}
cleans=(/CLONE_DIRCLEAN=1 /THUMBDIR_CLEAN=1 /HTML_DIRCLEAN=1)
listing() { (cd "$1" && find . ! -name .galvora-record | LC_ALL=C sort); }
folders_without_record() { find "$1" -type d ! -exec test -f '{}/.galvora-record' ';' -print; }
# The photos: a/one.jpg, a/two.jpg and b/three.jpg, at level 2 in the group y.
group() { [ "$1" = 2 ] && echo y/ || true; }
photos() {  # base level
  local g; g=$(group "$2")
  jpeg "$1/${g}a/one.jpg"; jpeg "$1/${g}a/two.jpg"; jpeg "$1/${g}b/three.jpg"
}
withdraw() {  # base level: two.jpg and the folder b go
  local g; g=$(group "$2")
  rm "$1/${g}a/two.jpg"; rm -r "$1/${g}b"
}
# What the gallery is to hold after the clean-up: what a gallery of the photos
# left holds, made afresh elsewhere, and the user's files ($keep) and what is
# to stay besides ($stays), with their folders.
expected() {  # level switches...
  rm -rf "$W/ref" "$W/ref-b"; cp -r "$W/b" "$W/ref-b"
  run "$W/ref" "$W/ref-b" "$@"
  {
    listing "$W/ref"
    local f
    for f in "${keep[@]}" ${stays[@]+"${stays[@]}"}; do
      while [ "$f" != . ]; do echo "$f"; f=$(dirname "$f"); done
    done
  } | LC_ALL=C sort -u
}
keep_unchanged() {
  local f
  for f in "${keep[@]}"; do [ "$(cat "$W/out/$f")" = "$f" ] || { echo "changed or gone: $f"; return 1; }; done
}
cleaned_checks() {  # row level switches...
  local row=$1; shift
  local want; want=$(expected "$@")
  run "$W/out" "$W/b" "$@" "${cleans[@]}"
  check "$row: status 0" '[ $rc -eq 0 ] || { tail -6 "$tmp/out.txt"; false; }'
  check "$row: no clone, thumbnail or page of what was withdrawn is left, and nothing else of the gallery is missing" \
    '[ "$(listing "$W/out")" = "$want" ] || { diff <(echo "$want") <(listing "$W/out"); false; }'
  check "$row: the user's files are as they were" keep_unchanged
}

# --- a gallery of this version, with a file of the user's in each of its
# folders: the clean-up runs (the files do not stop it) and takes everything
# of the withdrawn photo and folder, at level 1 and at level 2.
stays=()
for level in 1 2; do
  rm -rf "$W"
  photos "$W/b" $level
  run "$W/out" "$W/b" $level
  check "level $level: the gallery is made" '[ $rc -eq 0 ]'
  keep=()
  while IFS= read -r folder; do
    echo "$folder/keep.txt" >"$W/out/$folder/keep.txt"
    keep+=("$folder/keep.txt")
  done < <(cd "$W/out" && find . -type d)
  # Folders of the user's, empty, in the output and in the thumbnail folder.
  stays=("./my empty folder" "./thumbs/for later")
  mkdir "$W/out/my empty folder" "$W/out/thumbs/for later"
  withdraw "$W/b" $level
  cleaned_checks "level $level, the user's files in every folder" $level
  check "level $level, the user's files in every folder: every folder was emptied of the program's files" \
    '! grep -q "Nicht geleert" "$tmp/out.txt"'
  check "level $level, the user's files in every folder: every folder of the gallery has its record" \
    '[ -z "$(folders_without_record "$W/out" | grep -v "/my empty folder$\|/for later$")" ]'
  check "level $level, the user's files in every folder: the user's empty folders stay" \
    '[ -d "$W/out/my empty folder" ] && [ -d "$W/out/thumbs/for later" ]'
done
stays=()

# --- a folder of the user's at a name a record lists (the clone of a photo
# withdrawn since: the user took the clone away and made a folder of that
# name in its place, with a note in it): a clean-up takes no folder for the
# file its record names, in the clone folder and in the thumbnail folder,
# with proof or without; the folder stays whole, nothing of it in the trash.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
photos "$W/b" 1
run "$W/out" "$W/b" 1
for place in "$W/out/a/two.jpg" "$W/out/thumbs/a/two.jpg"; do
  rm "$place"; mkdir "$place"; echo mine >"$place/note.txt"
done
sed -i '/^#= .* two\.jpg$/d' "$W/out/thumbs/a/.galvora-record"
rm "$W/b/a/two.jpg"
run "$W/out" "$W/b" 1 "${cleans[@]}"
check "a folder of the user's at a name a record lists: the clean-up leaves it whole (status 0)" \
  '[ $rc -eq 0 ] && [ "$(cat "$W/out/a/two.jpg/note.txt")" = mine ] && [ "$(cat "$W/out/thumbs/a/two.jpg/note.txt")" = mine ] &&
   [ -z "$(find "$XDG_DATA_HOME/Trash" -name note.txt 2>/dev/null)" ] || { tail -4 "$tmp/out.txt"; false; }'

# --- a withdrawn album whose folders this version made, holding a clone the
# user retouched: the clean-up takes what the program wrote there and still
# is as it wrote it, the thumbnail and the page; the retouched clone, whose
# name its record no longer proves, stays in its place (it neither goes nor
# is moved to the trash: the run no longer sets that folder up), and so does
# its folder.
trash_holds() {  # file: a file of these bytes lies in the trash
  local f
  for f in "$XDG_DATA_HOME"/Trash/files/*; do cmp -s "$f" "$1" && return 0; done
  return 1
}
for level in 1 2; do
  g=$(group $level)
  rm -rf "$W" "$XDG_DATA_HOME/Trash"
  photos "$W/b" $level
  run "$W/out" "$W/b" $level
  retouched=$W/out/${g}b/three.jpg
  convert "$retouched" -negate "$tmp/retouched.jpg" && cp "$tmp/retouched.jpg" "$retouched"
  withdraw "$W/b" $level
  run "$W/out" "$W/b" $level "${cleans[@]}"
  check "level $level, a retouched clone in a withdrawn album's folder: status 0" '[ $rc -eq 0 ] || { tail -6 "$tmp/out.txt"; false; }'
  check "level $level, a retouched clone in a withdrawn album's folder: it stays in its place, no copy in the trash" \
    'cmp -s "$retouched" "$tmp/retouched.jpg" && ! trash_holds "$tmp/retouched.jpg"'
  check "level $level, a retouched clone in a withdrawn album's folder: the album's thumbnail and page are gone" \
    '[ ! -e "$W/out/thumbs/${g}b" ] && [ ! -e "$W/out/html/${g}b" ] && [ "$(ls -A "$W/out/${g}b")" = "$(printf ".galvora-record\nthree.jpg")" ]'
done

# --- a second gallery written into a folder of the output (out/other), with
# records of its own: a clean-up of the first gallery goes into the folders
# the program made for the first only, so the second stays whole and nothing
# of it goes to the trash, while the first loses its withdrawn album.
rm -rf "$W" "$XDG_DATA_HOME/Trash"
photos "$W/b" 1
photos "$W/b2" 1
run "$W/out" "$W/b" 1
run "$W/out/other" "$W/b2" 1
check "a second gallery in the output: made" '[ $rc -eq 0 ] && [ -s "$W/out/other/a/one.jpg" ] && [ -s "$W/out/other/.galvora-record" ]'
other() { (cd "$W/out/other" && find . -printf '%y %p\n' | LC_ALL=C sort &&
  find . -type f ! -name .galvora-record -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
other_before=$(other)
withdraw "$W/b" 1
run "$W/out" "$W/b" 1 "${cleans[@]}"
check "a second gallery in the output, the first cleaned: status 0" '[ $rc -eq 0 ] || { tail -6 "$tmp/out.txt"; false; }'
check "a second gallery in the output, the first cleaned: the first's withdrawn album is gone" \
  '[ ! -e "$W/out/b" ] && [ ! -e "$W/out/thumbs/b" ] && [ ! -e "$W/out/html/b" ] && [ ! -e "$W/out/a/two.jpg" ]'
check "a second gallery in the output, the first cleaned: the second stays whole, nothing of it in the trash" \
  '[ "$(other)" = "$other_before" ] && ! grep -rqF "Path=$W/out/other/" "$XDG_DATA_HOME/Trash/info" 2>/dev/null ||
   { diff <(echo "$other_before") <(other) | head -5; false; }'

# --- a gallery as an older Galvora leaves it at level 2: a record only
# in the folders it wrote files into, none in the output folder, the
# thumbnail and page folders and the group folders y, which hold only
# folders, and no proof of any file in them. The records and the names in
# them, as a run of that Galvora on these photos wrote them:
older_records() {
  cat <<'RECORDS'
./html/y: a.html b.html
./html/y/a: one.html two.html
./html/y/b: three.html
./thumbs/y/a: one.jpg two.jpg
./thumbs/y/b: three.jpg
./y/a: one.jpg two.jpg
./y/b: three.jpg
RECORDS
}
records() {  # folder: its records, each with the names it holds
  (cd "$1" && find . -name .galvora-record | LC_ALL=C sort | while IFS= read -r record; do
    echo "$(dirname "$record"): $(grep -v '^#' "$record" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
  done)
}
old=(/DECO_COPY=0)
rm -rf "$W"
photos "$W/b" 2
run "$W/out" "$W/b" 2 "${old[@]}"
kept=$(older_records | cut -d: -f1)
find "$W/out" -name .galvora-record | while IFS= read -r record; do
  if grep -qxF "./$(realpath --relative-to="$W/out" "$(dirname "$record")")" <<<"$kept"; then
    sed -i '/^#[=/~*] /d' "$record"
  else
    rm "$record"
  fi
done
check "earlier gallery: the shape an older Galvora leaves" \
  '[ "$(records "$W/out")" = "$(older_records)" ] || { diff <(older_records) <(records "$W/out"); false; }'
echo ./keep.txt >"$W/out/keep.txt"
keep=(./keep.txt)
# Named without proof, in folders the run no longer sets up once b is
# withdrawn: the files of b stay; two.jpg's in the folders of a go to the
# trash.
mapfile -t stays < <(cd "$W/out" && find ./y/b ./thumbs/y/b ./html/y/b -type f ! -name .galvora-record)
withdraw "$W/b" 2
cleaned_checks "earlier gallery, without the word" 2 "${old[@]}"
named_into_trash() {
  local f
  for f in "$@"; do grep -qF "In den Papierkorb: $W/out/$f " "$tmp/out.txt" || { echo "  $f"; return 1; }; done
}
check "earlier gallery, without the word: the withdrawn photo's files are named on stderr, into the trash" \
  'named_into_trash y/a/two.jpg thumbs/y/a/two.jpg html/y/a/two.html html/y/b.html'
stays=()

# --- a folder of the user's shaped like such a gallery, with records someone
# put into it: where the run would replace a file of the user's (a photo
# where a thumbnail goes), it stops without the word, and changes nothing.
world() { (cd "$W" && find . -printf '%y %p %l\n' | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum); }
planted() {  # folder names...: a record as the program begins one
  local folder=$1; shift
  mkdir -p "$folder"
  { echo "# Galvora: the files this program wrote into this folder"; printf '%s\n' "$@"; } >"$folder/.galvora-record"
}
rm -rf "$W"
photos "$W/b" 2
planted "$W/out/html/y" a.html
planted "$W/out/y/a"
mkdir -p "$W/out/thumbs/y/a"; convert -size 40x30 xc:red "$W/out/thumbs/y/a/one.jpg"
before=$(world)
run "$W/out" "$W/b" 2
check "a folder of the user's shaped like a gallery: status 1" '[ $rc -eq 1 ] || { tail -4 "$tmp/out.txt"; false; }'
check "a folder of the user's shaped like a gallery: the message names the switch" \
  'grep -qxF "/Takeover=$W/out" "$tmp/out.txt"'
check "a folder of the user's shaped like a gallery: nothing changed" \
  '[ "$(world)" = "$before" ] || { diff <(echo "$before") <(world) | head -5; false; }'

# --- a clean-up of a folder of the user's as the gallery reaches no record
# below a folder of the user's: not below one with a file of its own, nor
# below one with a folder that shows no sign of the program, nor through a
# link.
rm -rf "$W"
photos "$W/b" 2
docs=$W/docs
mkdir -p "$docs/letters" "$docs/archive/2020"
echo mine >"$docs/letters/letter.txt"
planted "$docs/letters/old" draft.txt; echo draft >"$docs/letters/old/draft.txt"
planted "$docs/archive/2019" draft.txt; echo draft >"$docs/archive/2019/draft.txt"
echo notes >"$docs/archive/2020/notes.txt"
planted "$W/elsewhere" mine.txt; echo mine >"$W/elsewhere/mine.txt"
ln -s "$W/elsewhere" "$docs/linked"
users() { (cd "$W" && find docs/letters docs/archive docs/linked elsewhere -printf '%y %p %l\n' | LC_ALL=C sort &&
  find docs/letters docs/archive elsewhere -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum); }
before=$(users)
run "$docs" "$W/b" 2 "${cleans[@]}"
check "records below folders of the user's: status 0" '[ $rc -eq 0 ] || { tail -4 "$tmp/out.txt"; false; }'
check "records below folders of the user's: every file and folder of the user's is as it was" \
  '[ "$(users)" = "$before" ] || { diff <(echo "$before") <(users) | head -5; false; }'
check "records below folders of the user's: the log says the folder was not emptied" \
  'grep -qF "Nicht geleert: $docs " "$tmp/out.txt"'

exit $fail
