#!/usr/bin/env bash
# A small photo looks like a large one in the shipped galleries that frame
# and stamp their clones (galerie, gallery-english). Frame and stamp are
# sized for a clone of 1600 pixels; the clone of a smaller photo keeps the
# photo's size, and they shrink with it:
# - at most 10 % of the pixels of the clone of a 180 x 135, a 480 x 360 and a
#   2400 x 1800 photo differ by more than 10 % (ImageMagick's fuzz) from
#   album's clone of the same photo, which has neither; the frame is there;
# - the large photo's clone is the very one frame and stamp at their size
#   give it;
# - a user's copy of galerie without the setting gets frame and stamp at
#   their size on every photo (and so covers much more of a small one), and
#   a gallery made so is made anew by the shipped profile.
source "$(dirname "$0")/batch_support.sh" "$1"
testdata=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
photo=$testdata/exif-npm/short-ascii-II.jpg
[ -f "$photo" ] || { echo "FAILED: $photo is missing (scripts/fetch-testdata.sh fetches it)"; exit 1; }
# fontconfig keeps its caches to the end; the gallery's text stamp loads it.
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"

# One camera photo at three sizes, with a date and a photographer, so that
# the gallery stamps "© 2019 Jana Weiß" on it.
base=$tmp/base
mkdir -p "$base"
sizes=(180x135 480x360 2400x1800)
for size in "${sizes[@]}"; do
  convert "$photo" -auto-orient -strip -resize "$size^" -gravity center -extent "$size" -quality 92 "$base/p$size.jpg"
done
exiftool -q -q -overwrite_original '-EXIF:Copyright=Jana Weiß' '-EXIF:DateTimeOriginal=2019:05:04 10:00:00' \
  "$base"/p*.jpg

run() {  # profile [switches]: status in $rc
  "$galvora" "/Profile=$1" "/Basedir=$base" /Level=0 "${@:2}" >"$tmp/out" 2>"$tmp/err"
  rc=$?
}
status_ok() { [ "$rc" -eq 0 ] || { echo "  status $rc"; tail -5 "$tmp/err"; false; }; }
# The share of the pixels of clone $1 that differ by more than 10 % from
# album's clone of the same photo, in per mille.
differ() {
  local name ae pixels
  name=$(basename "$1")
  ae=$(compare -metric AE -fuzz 10% "$base/album/$name" "$1" null: 2>&1)
  pixels=$(identify -format '%[fx:w*h]' "$1")
  awk -v ae="$ae" -v n="$pixels" 'BEGIN { if (ae !~ /^[0-9.e+]+$/ || n < 1) exit 1; printf "%d\n", ae * 1000 / n }'
}
# True when the top-left pixel of $1 is white: the frame is drawn.
framed() { [ "$(convert "$1" -crop 1x1+0+0 -format '%[fx:int(255*min(r,min(g,b)))]' info:)" -ge 240 ]; }

run album
check "album: status 0" status_ok
for profile in galerie gallery-english; do
  run "$profile"
  check "$profile: status 0" status_ok
  for size in "${sizes[@]}"; do
    clone=$base/$profile/p$size.jpg
    share=$(differ "$clone")
    check "$profile, $size: ${share:-?} per mille of the clone differ from album's, at most 100" \
      '[ -n "$share" ] && [ "$share" -le 100 ]'
    check "$profile, $size: the clone is framed and of the photo's size, at most 1600" \
      'framed "$clone" && [ "$(identify -format %wx%h "$clone")" = "$(identify -format %wx%h "$base/album/p$size.jpg")" ]'
  done
done

# Frame and stamp at their size: the large photo's clone is the same, a
# small photo's is covered much more. A user's copy of galerie without the
# setting draws them so.
run galerie /CLONE_EFFECTS_PROPORTIONAL=0 /CLONE_PATH=full-size
check "full size: status 0" status_ok
check "full size: the large photo's clone is the shipped profile's" \
  'cmp -s "$base/full-size/p2400x1800.jpg" "$base/galerie/p2400x1800.jpg"'
share=$(differ "$base/full-size/p180x135.jpg")
check "full size: ${share:-?} per mille of the small photo's clone differ from album's, more than 200" \
  '[ -n "$share" ] && [ "$share" -gt 200 ]'
mkdir -p "$XDG_DATA_HOME/galvora/profiles"
grep -v '^CLONE_EFFECTS_PROPORTIONAL=' "$(dirname "$galvora")/profiles/galerie.qvp" \
  >"$XDG_DATA_HOME/galvora/profiles/own-galerie.qvp"
run own-galerie /CLONE_PATH=own
check "own copy: status 0" status_ok
for size in "${sizes[@]}"; do
  check "own copy, $size: frame and stamp at their size" 'cmp -s "$base/own/p$size.jpg" "$base/full-size/p$size.jpg"'
done

# The gallery the copy made, taken over by the shipped profile: the clones
# of the small photos are made anew, with frame and stamp in proportion.
run galerie /CLONE_PATH=own
check "own gallery taken over: status 0" status_ok
for size in 180x135 480x360; do
  check "own gallery taken over, $size: the clone is the shipped profile's" \
    'cmp -s "$base/own/p$size.jpg" "$base/galerie/p$size.jpg"'
done

exit $fail
