#!/usr/bin/env bash
# An album that is one of the run's output folders, or lies in one, is no
# picture directory of the run: its pictures are left out of the gallery, and
# the run says so on stderr and in the log, naming the album. Each row is one
# batch run whose profile makes an album of the base folder the page,
# thumbnail, clone or decoration folder; the album's photos stay as they were.
# A gallery's own folders, which hold its thumbnails and clones, are never
# taken for such an album, also at level 2 and in a second run; nor are the
# folders another gallery wrote among the albums, which are named, but never
# an album of the user's that holds a record beside its photos.
source "$(dirname "$0")/batch_support.sh" "$1"
# fontconfig keeps a little of its configuration to the end (galerie's text stamp).
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp

W=$tmp/w
fresh() {
  rm -rf "$W"
  mkdir -p "$W/home"
  jpeg "$W/b/alpha/one.jpg"; jpeg "$W/b/alpha/two.jpg"
  jpeg "$W/b/beta/three.jpg"
  photos_before=$(sha256sum "$W/b/alpha/"*.jpg)
}
left_out() {  # the album named in the message, the setting that takes its pictures
  expect=0 message="^Nicht übernommen: $W/b/$1 \(die Galerie schreibt in diesen Ordner, seine Bilder bleiben draußen\); ein anderer Name in /$2= oder ein anderer Name des Ordners nimmt sie$"
  album=$1
}

row_pages_into_an_album() {
  sw=(/Level=1 /HTML_BASE=alpha "/Logfile=$tmp/run.log")
  outputs="b/thumbs b/alpha b/deco"
  left_out alpha HTML_BASE
}
# The album holds the record of the pages the row wrote into it, beside the
# user's photos, which the record does not name: a run with the default page
# folder makes the album's pictures, and no line calls it a folder another
# gallery wrote.
check_pages_into_an_album() {
  HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/b" /Level=1 >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
  check "$row, then a run with the default page folder: status 0, the album's pictures made" \
    '[ $rc -eq 0 ] && [ -f "$W/b/html/alpha/one.html" ] && [ -f "$W/b/thumbs/alpha/two.jpg" ] ||
     { show_run $rc "$tmp/err.txt"; false; }'
  check "$row, then a run with the default page folder: the album is not called another gallery's folder" \
    '! grep -F "Nicht übernommen: $W/b/alpha " "$tmp/err.txt"'
}
row_thumbnails_into_an_album() {
  sw=(/Level=1 /THUMB_DIRNAME=alpha "/Logfile=$tmp/run.log")
  outputs="b/alpha b/html b/deco"
  left_out alpha THUMB_DIRNAME
}
row_clones_into_an_album() {
  sw=(/Level=1 /GENERATE_CLONES=1 /CLONE_PATH=alpha "/Logfile=$tmp/run.log")
  outputs="b/alpha"
  left_out alpha CLONE_PATH
}
row_decoration_into_an_album() {
  sw=(/Level=1 /DECO_COPY=1 /DECO_PATH=alpha "/Logfile=$tmp/run.log")
  outputs="b/thumbs b/html b/alpha"
  left_out alpha DECO_PATH
}
row_pages_into_a_group_at_level_2() {
  rm -rf "$W/b"
  jpeg "$W/b/g1/alpha/one.jpg"; jpeg "$W/b/g1/alpha/two.jpg"
  jpeg "$W/b/g2/beta/three.jpg"
  photos_before=$(sha256sum "$W/b/g1/alpha/"*.jpg)
  sw=(/Level=2 /HTML_BASE=g1 "/Logfile=$tmp/run.log")
  outputs="b/thumbs b/g1 b/deco"
  left_out g1/alpha HTML_BASE
}

every_row_checks() {
  local photos=${album%/*}
  check "$row: the log names the album too" 'grep -qF "Nicht übernommen: $W/b/$album (die Galerie" "$tmp/run.log"'
  check "$row: its photos stay" '[ "$(sha256sum "$W/b/$album/"*.jpg)" = "$photos_before" ]'
  check "$row: the other album is in the gallery, the left-out one not" \
    '[ -n "$(find "$W/b" -name "three.html")" ] && [ -z "$(find "$W/b" -name "one.html" -o -name "two.html")" ]'
}
run_rows

# A gallery's own folders hold its own pictures: with GIF pictures taken, the
# decoration folder beside the albums holds the navigation icons the run
# copied there; it is no album of the user's, in the first run or a second.
rm -rf "$W"
mkdir -p "$W/home"
jpeg "$W/b/alpha/one.jpg"; jpeg "$W/b/beta/three.jpg"
for run in first second; do
  HOME=$W/home "$galvora" /Profile=Voreinstellung "/Basedir=$W/b" /Level=1 /GIF=1 >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
  check "own folders, $run run: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "own folders, $run run: no album left out" '! grep -q "Nicht übernommen" "$tmp/err.txt"'
done
check "own folders: the decoration folder holds pictures" '[ -n "$(find "$W/b/deco" -name "*.gif")" ]'

# Another gallery's folders among the albums hold its own pictures (its
# thumbnails) and the program's record: no album of any run, named on stderr
# and in the log. A level-0 run of the built-in profile leaves thumbs/ in the
# photo folder: the album profile at level 1 makes no album of it, and with
# no other album says that level 0 takes the base folder's own photos. A
# level-1 run leaves thumbs/alpha: galerie at level 2 makes no album of it.
gallery_folder() { echo "Nicht übernommen: $1 (ein Ordner, den Galvora für eine Galerie geschrieben hat, kein Album)"; }
over() {  # profile level: a run over the base folder with a log, its status in rc
  HOME=$W/home "$galvora" "/Profile=$1" "/Basedir=$W/b" "/Level=$2" "/Logfile=$tmp/run.log" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
}
named() {  # folder: named on stderr and in the log as another gallery's
  grep -qxF "$(gallery_folder "$1")" "$tmp/err.txt" && grep -qF "$(gallery_folder "$1")" "$tmp/run.log"
}
rm -rf "$W"
mkdir -p "$W/home"
jpeg "$W/b/one.jpg"; jpeg "$W/b/two.jpg"
over Voreinstellung 0
check "flat folder, level 0: status 0" '[ $rc -eq 0 ] && [ -n "$(find "$W/b/thumbs" -name "*.jpg")" ]'
over album 1
check "flat folder, album at level 1: status 1, nothing to do" '[ $rc -eq 1 ] || show_run $rc "$tmp/err.txt"'
check "flat folder, album at level 1: thumbs named on stderr and in the log" 'named "$W/b/thumbs"'
check "flat folder, album at level 1: level 0 named for the photos of the base folder" \
  'tr "\n" " " <"$tmp/err.txt" | grep -qF "Das Basisverzeichnis $W/b enthält selbst Bilder: Auswerte-Level 0 (/Level=0) nimmt sie"'
check "flat folder, album at level 1: no album made" '[ ! -e "$W/b/album/html/thumbs.html" ]'
jpeg "$W/b/alpha/three.jpg"
over album 1
check "beside an album, album at level 1: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err.txt"'
check "beside an album, album at level 1: thumbs named, not made an album" \
  'named "$W/b/thumbs" && [ -e "$W/b/album/html/alpha.html" ] &&
   [ -z "$(find "$W/b/album" -name "thumbs.html" -o -name "thumbs" -path "*/html/*")" ]'

rm -rf "$W"
mkdir -p "$W/home"
jpeg "$W/b/alpha/one.jpg"; jpeg "$W/b/g/beta/two.jpg"
over Voreinstellung 1
check "albums, level 1: status 0" '[ $rc -eq 0 ] && [ -n "$(find "$W/b/thumbs/alpha" -name "*.jpg")" ]'
over galerie 2
check "galerie at level 2: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err.txt"'
check "galerie at level 2: thumbs/alpha named on stderr and in the log" 'named "$W/b/thumbs/alpha"'
check "galerie at level 2: no album of the thumbnails, the album beta made" \
  '[ -z "$(find "$W/b/galerie" -path "*thumbs*" -name "*.html")" ] && [ -n "$(find "$W/b/galerie" -name "two.html")" ]'

exit $fail
