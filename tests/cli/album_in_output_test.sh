#!/usr/bin/env bash
# An album that is one of the run's output folders, or lies in one, is no
# picture directory of the run: its pictures are left out of the gallery, and
# the run says so on stderr and in the log, naming the album. Each row is one
# batch run whose profile makes an album of the base folder the page,
# thumbnail, clone or decoration folder; the album's photos stay as they were.
# A gallery's own folders, which hold its thumbnails and clones, are never
# taken for such an album, also at level 2 and in a second run.
source "$(dirname "$0")/batch_support.sh" "$1"

W=$tmp/w
fresh() {
  rm -rf "$W"
  mkdir -p "$W/home"
  jpeg "$W/b/alpha/one.jpg"; jpeg "$W/b/alpha/two.jpg"
  jpeg "$W/b/beta/three.jpg"
  photos_before=$(sha256sum "$W/b/alpha/"*.jpg)
}
left_out() {  # the album named in the message
  expect=0 message="^Nicht übernommen: $W/b/$1 \(die Galerie schreibt in diesen Ordner, seine Bilder bleiben draußen\)$"
  album=$1
}

row_pages_into_an_album() {
  sw=(/Level=1 /HTML_BASE=alpha "/Logfile=$tmp/run.log")
  outputs="b/thumbs b/alpha b/deco"
  left_out alpha
}
row_thumbnails_into_an_album() {
  sw=(/Level=1 /THUMB_DIRNAME=alpha "/Logfile=$tmp/run.log")
  outputs="b/alpha b/html b/deco"
  left_out alpha
}
row_clones_into_an_album() {
  sw=(/Level=1 /GENERATE_CLONES=1 /CLONE_PATH=alpha "/Logfile=$tmp/run.log")
  outputs="b/alpha"
  left_out alpha
}
row_decoration_into_an_album() {
  sw=(/Level=1 /DECO_COPY=1 /DECO_PATH=alpha "/Logfile=$tmp/run.log")
  outputs="b/thumbs b/html b/alpha"
  left_out alpha
}
row_pages_into_a_group_at_level_2() {
  rm -rf "$W/b"
  jpeg "$W/b/g1/alpha/one.jpg"; jpeg "$W/b/g1/alpha/two.jpg"
  jpeg "$W/b/g2/beta/three.jpg"
  photos_before=$(sha256sum "$W/b/g1/alpha/"*.jpg)
  sw=(/Level=2 /HTML_BASE=g1 "/Logfile=$tmp/run.log")
  outputs="b/thumbs b/g1 b/deco"
  left_out g1/alpha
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

exit $fail
