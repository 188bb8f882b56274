#!/usr/bin/env bash
# What a clone carries of the photo's data while "Keep Exif/IPTC
# information and comments" is on (CLONE_METADATA=1), and a gallery an older
# Galvora made with it on:
# - a clone made from the photo's pixels keeps the EXIF, IPTC and XMP, but
#   none of the previews of the photo as it was taken: not the camera's
#   (IFD1), not the multi-picture index (MPF) of a camera's photo, whose
#   pictures would lie past the clone's end, not Photoshop's thumbnail
#   (APP13 0x040C) of a press photo, also under galerie, which stamps and
#   frames its clones;
# - a JPEG clone of a TIFF carries the TIFF's own texts byte for byte, odd
#   lengths and all (an author, a copyright, a comment of the camera's);
# - a gallery an older Galvora left (clones with the camera's preview, a
#   TIFF's clone without the EXIF, the record's fingerprint of that
#   version) has its clones made anew once: they are those of a fresh
#   gallery, and a second run makes none and keeps every clone as it is.
source "$(dirname "$0")/batch_support.sh" "$1"
data=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
# fontconfig keeps its caches to the end of the process (galerie's stamp).
echo 'leak:libfontconfig.so' >"$tmp/lsan-suppressions"
export LSAN_OPTIONS="suppressions=$tmp/lsan-suppressions:print_suppressions=0"
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
sony=$data/exif-npm/sony-alpha-6000.jpg press=$data/iptc-npm/press1.jpg camera=$data/goexif/sample1.jpg
for f in "$sony" "$press" "$camera"; do
  [ -f "$f" ] || { echo "FAILED: test picture missing: $f (scripts/fetch-testdata.sh fetches it)"; exit 1; }
done

b=$tmp/b
mkdir -p "$b/A"
cp "$sony" "$b/A/sony.jpg"
cp "$press" "$b/A/press.jpg"
cp "$camera" "$b/A/camera.jpg"
# A scan whose texts are of odd lengths with their closing zero ("Jane
# Doe", "(c) Jane D") beside even ones, in its first directory and in its
# EXIF, with a GPS position.
convert "$camera" -resize 200x150 -compress lzw "$b/A/scan.tif"
exiftool -q -q -overwrite_original -Artist='Jane Doe' -Copyright='(c) Jane D' -ImageDescription='at the lake' \
  -Software='Scan 1' -EXIF:OwnerName='Jane D' -EXIF:LensModel='Lens 24-70' -GPSLatitude=39.9155 -GPSLatitudeRef=N \
  -GPSLongitude=116.39 -GPSLongitudeRef=E "$b/A/scan.tif"
for f in sony press camera; do [ "$(exiftool -s3 -ThumbnailImage -MPImageLength -PhotoshopThumbnail "$b/A/$f.jpg")" ]; done ||
  { echo "FAILED: the test photos carry no preview"; exit 1; }

run() {  # profile output switches...
  local profile=$1 out=$2
  shift 2
  "$galvora" "/Profile=$profile" "/Basedir=$b" /Level=1 /CLONE_METADATA=1 /TIF=1 "/CLONE_PATH=$out" "$@" \
    >"$tmp/out" 2>"$tmp/err"
  rc=$?
}
previews() { exiftool -s3 -ThumbnailImage -MPImageLength -MPFVersion -PhotoshopThumbnail "$1"; }

for profile in album galerie; do
  run $profile "fresh-$profile"
  check "$profile: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
  for f in sony press camera scan; do
    check "$profile, $f: the clone carries no preview of the photo" \
      '[ -z "$(previews "$b/fresh-$profile/A/$f.jpg")" ] || { previews "$b/fresh-$profile/A/$f.jpg" | head -3; false; }'
  done
  check "$profile: the camera's photo keeps its EXIF" \
    '[ "$(exiftool -s3 -Model "$b/fresh-$profile/A/sony.jpg")" = "$(exiftool -s3 -Model "$b/A/sony.jpg")" ]'
  check "$profile: the press photo keeps its IPTC" \
    '[ -n "$(exiftool -s3 -IPTC:By-line "$b/A/press.jpg")" ] &&
     [ "$(exiftool -s3 -IPTC:all "$b/fresh-$profile/A/press.jpg")" = "$(exiftool -s3 -IPTC:all "$b/A/press.jpg")" ]'
  # Byte for byte, with their closing zeros: what follows an odd-length
  # value comes through as it was.
  for tag in Artist Copyright ImageDescription Software OwnerName LensModel GPSLatitude; do
    check "$profile, the scan's $tag: byte for byte" \
      'cmp -s <(exiftool -b "-$tag" "$b/A/scan.tif") <(exiftool -b "-$tag" "$b/fresh-$profile/A/scan.jpg") ||
       { echo "  $(exiftool -b "-$tag" "$b/fresh-$profile/A/scan.jpg" | od -c | head -2)"; false; }'
  done
  check "$profile: exiftool finds no fault in any clone" \
    '! exiftool -warning -error -s3 "$b/fresh-$profile/A/"*.jpg 2>&1 | grep -iq "error\|warning" ||
     { exiftool -warning -error "$b/fresh-$profile/A/"*.jpg; false; }'
done

# --- a gallery an older Galvora made with the data kept: its clones kept the
# camera's preview, its JPEG of the scan had no EXIF, and its records say
# what it made the clones with (the line that version wrote for album over
# these settings). Each record names its clone with the clone's proof.
older=$b/older
cp -a "$b/fresh-album" "$older"
thumbnail=$tmp/thumbnail.jpg
convert "$camera" -resize 160x120 "$thumbnail"
for f in press camera; do
  exiftool -q -q -overwrite_original "-ThumbnailImage<=$thumbnail" "$older/A/$f.jpg"
done
exiftool -q -q -overwrite_original -EXIF:all= "$older/A/scan.jpg"
python3 - "$older/A" <<'PYEOF'
import os, re, sys
folder = sys.argv[1]
path = os.path.join(folder, '.galvora-record')
text = open(path).read()
text = re.sub(r'^# clones made with .*$', '# clones made with 4b95229381550bda', text, flags=re.M)
def proof(m):
    name = m.group(1)
    st = os.stat(os.path.join(folder, name))
    return f'#= {st.st_ino} {st.st_size} {st.st_mtime_ns} {name}'
text = re.sub(r'^#= \d+ \d+ \d+ (.*)$', proof, text, flags=re.M)
open(path, 'w').write(text)
PYEOF
check "older gallery: its clones carry the camera's preview, the scan's none of its EXIF" \
  '[ -n "$(exiftool -s3 -ThumbnailImage "$older/A/press.jpg")" ] && [ -z "$(exiftool -s3 -Artist "$older/A/scan.jpg")" ]'
clones_of() { find "$1" -maxdepth 1 -name '*.jpg' -printf '%T@ %i %P\n' | sort -k3; }
run album older
check "older gallery: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
check "older gallery: every clone made anew" '[ "$(stat_count Clones)" = 4 ] || show_run $rc "$tmp/err"'
for f in sony press camera scan; do
  check "older gallery, $f: the clone is a fresh gallery's" 'cmp -s "$older/A/$f.jpg" "$b/fresh-album/A/$f.jpg"'
done
check "older gallery: the record says what this version makes clones with" \
  '[ "$(grep "^# clones made with" "$older/A/.galvora-record")" = "$(grep "^# clones made with" "$b/fresh-album/A/.galvora-record")" ]'
before=$(clones_of "$older/A")
run album older
check "older gallery, once more: status 0, no clone made" \
  '[ $rc -eq 0 ] && [ "$(stat_count Clones)" = 0 ] || show_run $rc "$tmp/err"'
check "older gallery, once more: every clone kept as it was" '[ "$(clones_of "$older/A")" = "$before" ]'
# Without the data kept a clone carries nothing of it, and what clones
# carry is not in the fingerprint: album over these settings makes the
# fingerprint 50af7ddc275db495, so a gallery made without the data keeps its
# clones.
run album plain /CLONE_METADATA=0
check "data not kept: status 0, the fingerprint without what clones carry" \
  '[ $rc -eq 0 ] && [ "$(grep "^# clones made with" "$b/plain/A/.galvora-record")" = "# clones made with 50af7ddc275db495" ]'

exit $fail
