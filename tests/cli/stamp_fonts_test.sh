#!/usr/bin/env bash
# Text stamps in the batch run are drawn in the family the profile names: the
# serif families whose regular face is called "Roman" or "Light" draw their
# own glyphs, not the sans-serif that stands in for a font not found, and a
# font that is not installed (Arial) is drawn in the family fontconfig puts
# in its place, the one the options dialog's font list then shows.
source "$(dirname "$0")/batch_support.sh" "$1"
mkdir -p "$tmp/base/album" "$XDG_DATA_HOME/galvora/profiles"
convert -size 360x120 xc:gray60 "$tmp/base/album/photo.jpg"

stamped() {  # stamped <font>: the clone's checksum
  cat >"$XDG_DATA_HOME/galvora/profiles/schrift.qvp" <<PROFILE
VERSION=2.11.02
DIR_LEVEL=1
GENERATE_HTML=0
GENERATE_CLONES=1
CLONE_PATH=$tmp/out
STAMP_TEXT_DESCRIPTION=font
STAMP_TEXT=Galvora Roman
STAMP_TEXT_FONT=$1
STAMP_TEXT_COLOR=0
STAMP_TEXT_HEIGHT=48
STAMP_TEXT_POSITION=5
STAMP_TEXT_WEIGHT=400
STAMP_TEXT_OPACITY=100
PROFILE
  rm -rf "$tmp/out"
  "$galvora" /Profile=schrift "/Basedir=$tmp/base" /Level=1 >"$tmp/run.txt" 2>&1
  local rc=$?
  [ $rc -eq 0 ] || show_run $rc "$tmp/run.txt" >&2
  sha256sum <"$tmp/out/album/photo.jpg" | cut -d' ' -f1
}

sans=$(stamped sans-serif)
declare -A clone
for font in C059 P052 "URW Bookman" Arial "Liberation Sans"; do
  clone[$font]=$(stamped "$font")
  check "a clone stamped in $font is made" '[ -n "${clone[$font]}" ]'
done
for font in C059 P052 "URW Bookman"; do
  check "$font is drawn in itself, not in the sans-serif stand-in" '[ "${clone[$font]}" != "$sans" ]'
done
check "C059 and P052 draw different glyphs" '[ "${clone[C059]}" != "${clone[P052]}" ]'
check "Arial, not installed, is drawn in Liberation Sans" '[ "${clone[Arial]}" = "${clone[Liberation Sans]}" ]'
exit $fail
