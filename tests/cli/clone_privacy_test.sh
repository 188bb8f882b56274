#!/usr/bin/env bash
# "Keep Exif/IPTC information and comments" off (CLONE_METADATA=0, the
# default) publishes nothing of the photo's own data, also where a clone is
# copied from its original (the size unchanged, the default): camera photos
# with their GPS position, an author, IPTC, XMP and a comment (a turned one
# with a colour profile, a progressive one, a CMYK print file with Adobe's
# marker) and a PNG with texts and EXIF lose all of it; their pixels as
# decoded are those of the original, a photo stored turned still has its
# orientation, the colour profile stays, and a thumbnail made from the clone
# stands as the original is shown. A PNG turned by its EXIF, whose turn
# browsers draw differently, is made from its pixels, upright, without a
# tag. A second run rewrites nothing; a clone
# copied with the data (metadata kept, or a copy put there) is made again
# without it; kept on, the clone is the original byte for byte. A JPEG whose
# segments cannot be walked (bytes between them) is made from its pixels
# instead, without the data; one that cannot be read either (a length past
# the end) is named as a picture that could not be made, without a crash.
source "$(dirname "$0")/batch_support.sh" "$1"
source "$(dirname "$0")/colour_support.sh"
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }

b=$tmp/b
mkdir -p "$b"
private=(-q -q -overwrite_original -Artist='Ann Example' -Copyright='Ann Example' -IPTC:By-line='Ann Example'
  -IPTC:City='Secret Town' -IPTC:Keywords=home -XMP-dc:Creator='Ann Example' -Comment='taken at home'
  -GPSLatitude=39.9155 -GPSLatitudeRef=N -GPSLongitude=116.39 -GPSLongitudeRef=E)
cp "$photo" "$b/turned.jpg"
exiftool "${private[@]}" -Orientation#=6 "-ICC_Profile<=$icc/compatibleWithAdobeRGB1998.icc" "$b/turned.jpg"
convert "$photo" -interlace JPEG -quality 90 "$b/progressive.jpg"
exiftool "${private[@]}" -Orientation#=3 "$b/progressive.jpg"
print_file "$b/print.jpg"
exiftool "${private[@]}" "$b/print.jpg"
convert "$photo" -resize 200x150 "$b/shot.png"
exiftool "${private[@]}" -PNG:Author='Ann Example' "$b/shot.png"
convert "$photo" -resize 200x150 "$b/flipped.png"
exiftool "${private[@]}" -Orientation#=8 -PNG:Author='Ann Example' "$b/flipped.png"
photos="turned.jpg progressive.jpg print.jpg shot.png"
for f in $photos flipped.png; do
  check "$f: the photo carries the private data" \
    '[ -n "$(exiftool -s3 -GPSLatitude "$b/$f")" ] && exiftool -a "$b/$f" | grep -q "Secret Town"'
done
originals=$(sha256sum "$b"/*)

# Everything of the photo's own data that a clone may not carry.
told() { exiftool -a -G1 -s -gps:all -Artist -Copyright -iptc:all -xmp:all -Comment -UserComment -Author \
  -Make -Model -DateTimeOriginal -MakerNotes:all "$1"; }
pixels() { convert "$1" -depth 8 rgb:- | sha256sum; }
orientation() {  # no tag is upright
  local o
  o=$(exiftool -s3 -n -Orientation "$1")
  echo "${o:-1}"
}
profile_name() { exiftool -s3 -ICC_Profile:ProfileDescription "$1"; }
run() {  # output folder, switches...
  local out=$1
  shift
  "$galvora" /Profile=Voreinstellung "/Basedir=$b" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$out" /CLONE_CONVERT=0 \
    /THUMB_CLONE=1 /JPG=1 /PNG=1 "$@" >"$tmp/out" 2>"$tmp/err"; rc=$?
}
stat_line() { grep -c "^$2 $1 wurden erstellt" "$tmp/err"; }
private_gone() {  # clone, original's name
  local clone=$1 name=$2
  check "$name: nothing of the photo's data in $clone" \
    '[ -z "$(told "$clone")" ] && ! grep -aq "Ann Example\|Secret Town" "$clone" || { told "$clone" | head -5; false; }'
  check "$name: its pixels as decoded are the original's" '[ "$(pixels "$clone")" = "$(pixels "$b/$name")" ]'
  check "$name: its orientation is the original's" '[ "$(orientation "$clone")" = "$(orientation "$b/$name")" ]'
}

out=$tmp/out-off
run "$out"
check "off: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
for f in $photos; do
  private_gone "$out/$f" "$f"
  check "$f: the clone is smaller than its original, not made anew" \
    '[ "$(stat -c %s "$out/$f")" -lt "$(stat -c %s "$b/$f")" ]'
done
check "turned.jpg: the colour profile stays" \
  '[ -n "$(profile_name "$b/turned.jpg")" ] && [ "$(profile_name "$out/turned.jpg")" = "$(profile_name "$b/turned.jpg")" ]'
# The PNG stored turned: made from its pixels, upright, with nothing left
# that turns it or tells of the photo.
check "flipped.png: made upright from its pixels, without a tag or the photo's data" \
  '[ -z "$(told "$out/flipped.png")" ] && ! grep -aq "Ann Example\|Secret Town" "$out/flipped.png" &&
   [ "$(orientation "$out/flipped.png")" = 1 ] &&
   [ "$(convert "$out/flipped.png" -depth 8 rgb:- | sha256sum)" = "$(convert "$b/flipped.png" -rotate 270 -depth 8 rgb:- | sha256sum)" ]'
check "print.jpg: the CMYK print file stays one" '[ "$(identify -format %[colorspace] "$out/print.jpg")" = CMYK ]'
# The thumbnail made from the turned clone stands as the original is shown.
convert "$b/turned.jpg" -profile "$icc/sRGB.icc" -auto-orient -resize 90x120! "$tmp/turned-ref.png"
check "turned.jpg: its thumbnail from the clone stands upright" \
  '[ "$(identify -format %wx%h "$out/thumbs/turned.jpg")" = 90x120 ] &&
   [ "$(compare -metric RMSE "$out/thumbs/turned.jpg" "$tmp/turned-ref.png" null: 2>&1 | sed "s/.*(\(.*\))/\1/" |
        awk "{ print (\$1 < 0.06) }")" = 1 ]'
check "off: the originals stay as they were" '[ "$(sha256sum "$b"/*)" = "$originals" ]'

run "$out"
check "off, second run: no clone made again" '[ $rc -eq 0 ] && [ "$(stat_line Clones 0)" = 1 ] || show_run $rc "$tmp/err"'

# A copy of the original with its data in the clone's place, as the copy of
# an earlier version left it (the original's date and size): made again.
cp -p "$b/turned.jpg" "$out/turned.jpg"
run "$out"
check "a clone copied with the data: made again" \
  '[ $rc -eq 0 ] && [ "$(grep -c "^1 Clone wurde erstellt" "$tmp/err")" = 1 ] || show_run $rc "$tmp/err"'
private_gone "$out/turned.jpg" turned.jpg

# Kept on: the clone is the original, byte for byte; off again: without.
out=$tmp/out-on
run "$out" /CLONE_METADATA=1
check "on: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
for f in $photos; do
  check "on, $f: the clone is the original byte for byte" 'cmp -s "$out/$f" "$b/$f"'
done
run "$out" /CLONE_METADATA=0
check "on, then off: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
for f in $photos; do private_gone "$out/$f" "$f"; done

# Hostile JPEGs, each ending in an end marker: bytes between two segments
# that no segment holds (a decoder passes over them), and a segment whose
# length runs past the end.
h=$tmp/hostile
mkdir -p "$h/b"
python3 - "$b/progressive.jpg" "$h/b" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
dqt = data.index(b"\xff\xdb")
open(sys.argv[2] + "/junk.jpg", "wb").write(data[:dqt] + b"\x00junk\x00" + data[dqt:])
app1 = data.index(b"\xff\xe1")
open(sys.argv[2] + "/past.jpg", "wb").write(data[:app1 + 2] + b"\xff\xf0" + data[app1 + 4:])
EOF
"$galvora" /Profile=Voreinstellung "/Basedir=$h/b" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$h/out" /THUMB_CLONE=1 \
  >"$tmp/out" 2>"$tmp/err"; rc=$?
# Made anew, the clone stands upright as the original is shown.
convert "$b/progressive.jpg" -auto-orient "$tmp/progressive-upright.png"
check "hostile: status 4, not a signal" '[ $rc -eq 4 ] || show_run $rc "$tmp/err"'
check "hostile, junk.jpg: its clone made from its pixels, without the photo's data" \
  '[ -z "$(told "$h/out/junk.jpg")" ] && ! grep -aq "Ann Example\|Secret Town" "$h/out/junk.jpg" &&
   [ "$(identify -format %wx%h "$h/out/junk.jpg")" = 500x375 ] &&
   [ "$(compare -metric RMSE "$h/out/junk.jpg" "$tmp/progressive-upright.png" null: 2>&1 | sed "s/.*(\(.*\))/\1/" |
        awk "{ print (\$1 < 0.06) }")" = 1 ]'
check "hostile, past.jpg: named as a picture not made" 'grep -q "^Image-Error .*$h/b/past.jpg" "$tmp/err"'
check "hostile, past.jpg: no clone" '[ ! -e "$h/out/past.jpg" ]'

exit $fail
