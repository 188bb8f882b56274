#!/usr/bin/env bash
# A small photo looks like a large one in the shipped galleries that frame
# and stamp their clones (galerie, gallery-english). Frame and stamp are
# sized for a clone of 1600 pixels; the clone of a smaller photo keeps the
# photo's size, since these profiles do not enlarge (CLONE_ENLARGE=0), and
# gets them in its proportion:
# - at most 10 % of the pixels of the clone of a 180 x 135, a 480 x 360 and a
#   2400 x 1800 photo differ by more than 10 % (ImageMagick's fuzz) from
#   album's clone of the same photo, which has neither; the frame is there;
# - a user's copy of galerie an older Galvora saved gets the same clones;
# - enlarging on, every clone is 1600 pixels long with frame and stamp at
#   their size, and the large photo's clone is the same as without;
# - frame and stamp at their size on a small photo's own size cover much
#   more of it; a gallery an older Galvora left so has its clones made anew
#   once, and album's gallery of such a version keeps its clones.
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

# Every clone of a clone folder: time to the nanosecond, inode and name.
clones_of() { find "$1" -maxdepth 1 -name '*.jpg' -printf '%T@ %i %P\n' | sort -k3; }
# The line of the clone folder $1's record that says what its clones were
# made with.
made_with() { grep '^# clones made with ' "$1/.galvora-record"; }

# A user's copy of galerie as an older Galvora saved it: the same clones.
mkdir -p "$XDG_DATA_HOME/galvora/profiles"
sed 's/^VERSION=.*/VERSION=2.11.02/' "$(dirname "$galvora")/profiles/galerie.qvp" \
  >"$XDG_DATA_HOME/galvora/profiles/own-galerie.qvp"
run own-galerie /CLONE_PATH=own
check "own copy: status 0" status_ok
for size in "${sizes[@]}"; do
  check "own copy, $size: the clone is the shipped profile's" 'cmp -s "$base/own/p$size.jpg" "$base/galerie/p$size.jpg"'
done

# Enlarging on: each clone is 1600 pixels long, framed by the frame's
# 14 pixels; the large photo's clone is the one made without enlarging.
run galerie /CLONE_ENLARGE=1 /CLONE_PATH=enlarged
check "enlarged: status 0" status_ok
check "enlarged: the large photo's clone is the shipped profile's" \
  'cmp -s "$base/enlarged/p2400x1800.jpg" "$base/galerie/p2400x1800.jpg"'
# The least of every pixel's channels over the 12 columns at the left edge.
left_band() { convert "$1" -crop 12x1200+0+0 -separate -evaluate-sequence min -format '%[fx:int(255*minima)]' info:; }
for size in 180x135 480x360; do
  clone=$base/enlarged/p$size.jpg
  check "enlarged, $size: a clone of 1600 x 1200 whose frame is white over 12 pixels and more" \
    '[ "$(identify -format %wx%h "$clone")" = 1600x1200 ] && [ "$(left_band "$clone")" -ge 230 ]'
done

# Frame and stamp at their size on the photo's own size (the clones of a
# clone folder that keeps every size) cover much more of a small photo.
run galerie /CLONE_SELECTED_SIDE=0 /CLONE_PATH=older
check "at their size: status 0" status_ok
share=$(differ "$base/older/p180x135.jpg")
check "at their size: ${share:-?} per mille of the small photo's clone differ from album's, more than 200" \
  '[ -n "$share" ] && [ "$share" -gt 200 ]'

# A gallery an older Galvora left, which drew frame and stamp at their size
# on every clone: those clones, the large photo's as it is today, and the
# record of a run that enlarges, which says what the clones were made with
# as such a version said it for this profile (enlarging itself does not
# count among what shapes clones: a clone's size tells it).
cp -p "$base/galerie/p2400x1800.jpg" "$base/older/"
older=$(made_with "$base/enlarged")
sed -i "s/^# clones made with .*/$older/" "$base/older/.galvora-record"
check "older gallery: its record says what the clones were made with" '[ "$(made_with "$base/older")" = "$older" ]'
run galerie /CLONE_PATH=older
check "older gallery taken over: status 0" status_ok
for size in "${sizes[@]}"; do
  check "older gallery taken over, $size: the clone is the shipped profile's" \
    'cmp -s "$base/older/p$size.jpg" "$base/galerie/p$size.jpg"'
done
before=$(clones_of "$base/older")
run galerie /CLONE_PATH=older
check "older gallery, once more: status 0" status_ok
check "older gallery, once more: every clone is kept" '[ "$(clones_of "$base/older")" = "$before" ]'

# album's gallery of an older Galvora: its list draws no frame and no stamp,
# so it keeps every clone.
run album /CLONE_ENLARGE=1 /CLONE_PATH=album-enlarged
check "album enlarged: status 0" status_ok
sed -i "s/^# clones made with .*/$(made_with "$base/album-enlarged")/" "$base/album/.galvora-record"
before=$(clones_of "$base/album")
run album
check "album's older gallery: status 0" status_ok
check "album's older gallery: every clone is kept" '[ "$(clones_of "$base/album")" = "$before" ]'

exit $fail
