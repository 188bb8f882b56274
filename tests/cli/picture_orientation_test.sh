#!/usr/bin/env bash
# Photos taken upright or mirrored (EXIF orientation 1 to 8) get thumbnails
# and clones that stand as browsers show the original: the goexif letters
# f1..f8 all look like f1, and copies of a real camera photo with each
# orientation set by exiftool look like ImageMagick's -auto-orient of it.
# Processed clones carry the metadata with the orientation reset to 1; clones
# copied unchanged keep theirs (alone, where the metadata is not kept), and
# thumbnails made from them stand upright too. A second run over the same
# photos rewrites nothing. A photo whose EXIF holds the orientation alone,
# its entry ending where the block ends, stands upright the same way, and its
# copied clone keeps the tag. (Deliberately so: taken as stored, a photo shot
# with the camera turned would lie on its side in the gallery while browsers
# show the original upright.) The scripts see
# a photo stood upright as it stands: orientation 1, the upright size.
# A profile whose _clone hook turns photos by exif(274) itself gets them as
# stored, with the stored orientation and size, and its clones are turned
# once, not twice; the shipped profiles' clones and thumbnails stand upright.
source "$(dirname "$0")/batch_support.sh" "$1"
testdata=$(cd "$(dirname "$galvora")/.." && pwd)/testdata

photos=$tmp/photos
mkdir -p "$photos"
for n in 1 2 3 4 5 6 7 8; do
  f=$testdata/goexif/samples/f$n-exif.jpg
  [ -f "$f" ] || { echo "FAILED: $f is missing (scripts/fetch-testdata.sh fetches it)"; exit 1; }
  cp "$f" "$photos/"
  cp "$testdata/exif-npm/test1.jpg" "$photos/photo-$n.jpg"
  exiftool -q -q -overwrite_original "-Orientation#=$n" "$photos/photo-$n.jpg"
done

# Root mean square difference of two pictures, 0 to 1.
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
similar() { awk -v d="$(rmse "$1" "$2")" 'BEGIN { exit !(d < 0.06) }'; }
size() { identify -format '%wx%h' "$1"; }
stat_line() { grep -c "^0 $1 wurden erstellt" "$tmp/err"; }

run() {  # output folder, switches...
  local out=$1
  shift
  "$galvora" /Profile=Voreinstellung "/Basedir=$photos" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$out" \
    /THUMB_SIZE=60 "$@" >"$tmp/out" 2>"$tmp/err"; rc=$?
}

# --- processed clones (resized, metadata copied) and thumbnails from the originals
out=$tmp/processed
run "$out" /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=160 /CLONE_METADATA=1
check "processed: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
convert "$photos/f1-exif.jpg" -resize '30x60!' "$tmp/f-upright.png"
for n in 1 2 3 4 5 6 7 8; do
  thumb=$out/thumbs/./f$n-exif.jpg
  check "f$n: thumbnail 30x60" '[ "$(size "$thumb")" = 30x60 ]'
  check "f$n: thumbnail looks like f1" 'similar "$thumb" "$tmp/f-upright.png"'
  check "f$n: clone 80x160" '[ "$(size "$out/f$n-exif.jpg")" = 80x160 ]'

  photo=$photos/photo-$n.jpg
  if [ $n -ge 5 ]; then thumb_size=45x60 clone_size=120x160; else thumb_size=60x45 clone_size=160x120; fi
  convert "$photo" -auto-orient -resize "$thumb_size!" "$tmp/thumb-ref.png"
  convert "$photo" -auto-orient -resize "$clone_size!" "$tmp/clone-ref.png"
  thumb=$out/thumbs/./photo-$n.jpg clone=$out/photo-$n.jpg
  check "photo $n: thumbnail $thumb_size" '[ "$(size "$thumb")" = "$thumb_size" ]'
  check "photo $n: thumbnail stands as the original is shown" 'similar "$thumb" "$tmp/thumb-ref.png"'
  check "photo $n: clone $clone_size" '[ "$(size "$clone")" = "$clone_size" ]'
  check "photo $n: clone stands as the original is shown" 'similar "$clone" "$tmp/clone-ref.png"'
  check "photo $n: clone's metadata says upright" '[ "$(exiftool -s3 -n -Orientation "$clone")" = 1 ]'
  check "photo $n: clone keeps the camera's metadata" '[ "$(exiftool -s3 -Model "$clone")" = "iPhone 4S" ]'
  w=${thumb_size%x*} h=${thumb_size#*x}
  check "photo $n: its cell gives the upright size" \
    'tr -d "\r" <"$out/html/default.html" | grep -q "photo-$n.jpg\" style=\"border-style:none\" width=\"$w\" height=\"$h\""'
done
run "$out" /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=160 /CLONE_METADATA=1
check "processed, second run: status 0" '[ $rc -eq 0 ]'
check "processed, second run: no clone and no thumbnail rewritten" \
  '[ "$(stat_line Clones)" = 1 ] && [ "$(stat_line Thumbnails)" = 1 ]'

# --- clones copied unchanged (with the metadata, and without it but for the
# orientation), thumbnails made from the clones
for metadata in 1 0; do
  out=$tmp/copied-$metadata
  run "$out" /CLONE_SELECTED_SIDE=0 /THUMB_CLONE=1 /CLONE_METADATA=$metadata
  check "copied ($metadata): status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  for n in 1 2 3 4 5 6 7 8; do
    if [ $metadata = 1 ]; then
      check "photo $n: clone is the original, byte for byte" 'cmp -s "$out/photo-$n.jpg" "$photos/photo-$n.jpg"'
    else
      check "photo $n: clone keeps the orientation alone" \
        'o=$(exiftool -s3 -n -Orientation "$out/photo-$n.jpg"); [ "${o:-1}" = $n ] &&
         [ -z "$(exiftool -s3 -Model "$out/photo-$n.jpg")" ]'
    fi
    if [ $n -ge 5 ]; then thumb_size=45x60; else thumb_size=60x45; fi
    convert "$photos/photo-$n.jpg" -auto-orient -resize "$thumb_size!" "$tmp/thumb-ref.png"
    check "photo $n ($metadata): thumbnail from the copied clone stands upright" \
      '[ "$(size "$out/thumbs/./photo-$n.jpg")" = "$thumb_size" ] && similar "$out/thumbs/./photo-$n.jpg" "$tmp/thumb-ref.png"'
  done
  run "$out" /CLONE_SELECTED_SIDE=0 /THUMB_CLONE=1 /CLONE_METADATA=$metadata
  check "copied ($metadata), second run: no clone and no thumbnail rewritten" \
    '[ $rc -eq 0 ] && [ "$(stat_line Clones)" = 1 ] && [ "$(stat_line Thumbnails)" = 1 ]'
done

# --- a photo whose EXIF is the smallest a camera writes: one entry, the
# orientation 6, which ends where the block ends (no pointer to a next
# directory). It stands upright in its thumbnail and clone, and a clone
# copied without the metadata keeps the tag.
small=$tmp/smallest
mkdir -p "$small"
python3 - "$photos/photo-6.jpg" "$small/side.jpg" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
out, at = bytearray(data[:2]), 2
while data[at] == 0xFF and data[at + 1] != 0xDA:
    length = struct.unpack('>H', data[at + 2:at + 4])[0]
    if data[at + 1] != 0xE1:  # every EXIF and XMP segment left out
        out += data[at:at + 2 + length]
    at += 2 + length
tiff = b'II*\0' + struct.pack('<IH', 8, 1) + struct.pack('<HHIHH', 274, 3, 1, 6, 0)
exif = b'Exif\0\0' + tiff
out[2:2] = b'\xff\xe1' + struct.pack('>H', len(exif) + 2) + exif
open(sys.argv[2], 'wb').write(out + data[at:])
PY
check "smallest EXIF: the photo says orientation 6 and nothing else" \
  '[ "$(exiftool -s3 -n -Orientation "$small/side.jpg")" = 6 ] && [ -z "$(exiftool -s3 -Model "$small/side.jpg")" ]'
convert "$photos/photo-6.jpg" -auto-orient -resize '45x60!' "$tmp/thumb-ref.png"
convert "$photos/photo-6.jpg" -auto-orient -resize '120x160!' "$tmp/clone-ref.png"
for how in processed copied; do
  out=$tmp/smallest-$how
  if [ $how = processed ]; then sw=(/CLONE_SELECTED_SIDE=1 /CLONE_SIZE=160); else sw=(/CLONE_SELECTED_SIDE=0 /THUMB_CLONE=1); fi
  "$galvora" /Profile=Voreinstellung "/Basedir=$small" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$out" /THUMB_SIZE=60 \
    /CLONE_METADATA=0 "${sw[@]}" >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "smallest EXIF, $how: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  check "smallest EXIF, $how: thumbnail 45x60 as the original is shown" \
    '[ "$(size "$out/thumbs/side.jpg")" = 45x60 ] && similar "$out/thumbs/side.jpg" "$tmp/thumb-ref.png"'
done
check "smallest EXIF, processed: clone 120x160 as the original is shown" \
  '[ "$(size "$tmp/smallest-processed/side.jpg")" = 120x160 ] && similar "$tmp/smallest-processed/side.jpg" "$tmp/clone-ref.png"'
check "smallest EXIF, copied: the clone keeps the orientation" \
  '[ "$(exiftool -s3 -n -Orientation "$tmp/smallest-copied/side.jpg")" = 6 ]'

# --- what the scripts see of a photo stood upright: orientation 1 (also as
# text) and the upright size, in the hook and on the pages
out=$tmp/seen
"$galvora" /Profile=Voreinstellung "/Basedir=$photos" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$out" \
  /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=160 /THUMB_SIZE=60 \
  '/HTML_THUMB_PIC_TAG=<p>[{file}|{exif(274)}|{exifnice(274)}|{dimx_original}x{dimy_original}]</p>' \
  >"$tmp/out" 2>"$tmp/err"; rc=$?
check "seen: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
for n in 1 3 6 8; do
  if [ $n -ge 5 ]; then upright=135x180; else upright=180x135; fi
  check "photo $n: its page sees orientation 1 and the upright size $upright" \
    'grep -q "\[photo-$n|1|Normal|$upright\]" "$out/html/default.html" ||
     { grep -o "\[photo-$n|[^]]*\]" "$out/html/default.html"; false; }'
done

# --- a profile whose _clone hook turns photos by their orientation itself
turning_hook_profile
turned=$tmp/turned
mkdir -p "$turned"
cp "$photos"/photo-*.jpg "$turned/"
hook_run() {  # output folder, thumbnails from the clone (0 or 1)
  "$galvora" /Profile=drehen "/Basedir=$turned" /Level=0 /GENERATE_CLONES=1 "/CLONE_PATH=$1" /CLONE_SELECTED_SIDE=1 \
    /CLONE_SIZE=160 /CLONE_METADATA=1 /CLONE_ONLY_IF_NEWER=1 /THUMB_SIZE=60 /THUMB_CLONE=$2 \
    '/HTML_THUMB_FOOTER=<p>[{seen}]</p>' >"$tmp/out" 2>"$tmp/err"; rc=$?
}
for from in original clone; do
  out=$tmp/hook-$from
  thumb_clone=0; [ $from = clone ] && thumb_clone=1
  hook_run "$out" $thumb_clone
  check "hook, thumbnails from the $from: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  seen=$(sed -n 's/.*<p>\[\(.*\)\]<\/p>.*/\1/p' "$out/html/default.html" 2>/dev/null)
  for n in 1 2 3 4 5 6 7 8; do
    photo=$turned/photo-$n.jpg clone=$out/photo-$n.jpg thumb=$out/thumbs/photo-$n.jpg
    if [ $n -ge 5 ]; then thumb_size=45x60 clone_size=120x160; else thumb_size=60x45 clone_size=160x120; fi
    convert "$photo" -auto-orient -resize "$thumb_size!" "$tmp/thumb-ref.png"
    convert "$photo" -auto-orient -resize "$clone_size!" "$tmp/clone-ref.png"
    check "hook, photo $n: the hook sees the stored orientation and size ($seen)" '[[ "$seen" == *"photo-$n:$n:180x135;"* ]]'
    check "hook, photo $n: clone $clone_size, turned once" \
      '[ "$(size "$clone")" = "$clone_size" ] && similar "$clone" "$tmp/clone-ref.png"'
    check "hook, photo $n: clone's metadata says upright" '[ "$(exiftool -s3 -n -Orientation "$clone")" = 1 ]'
    check "hook, photo $n: thumbnail from the $from stands upright" \
      '[ "$(size "$thumb")" = "$thumb_size" ] && similar "$thumb" "$tmp/thumb-ref.png"'
  done
  hook_run "$out" $thumb_clone
  check "hook, thumbnails from the $from, second run: no clone and no thumbnail rewritten" \
    '[ $rc -eq 0 ] && [ "$(stat_line Clones)" = 1 ] && [ "$(stat_line Thumbnails)" = 1 ]'
done

# --- the shipped profiles, as they come; their clones may have a frame, so
# they are compared coarsely, and by which side is the longer. The photos
# are small: enlarged to the profile's clone size (which the shipped profiles
# leave off), the frame and the stamp stay small beside the photo.
alike() {
  convert "$1" -resize '24x24!' "$tmp/a.png" && convert "$2" -auto-orient -resize '24x24!' "$tmp/b.png" &&
    awk -v d="$(rmse "$tmp/a.png" "$tmp/b.png")" 'BEGIN { exit !(d < 0.12) }'
}
portrait() { identify -format '%[fx:h>w]' "$1"; }
# Fontconfig keeps a little of its parsed configuration for good when the
# first text stamp looks for its font; that is the library's, not ours.
printf 'leak:libfontconfig.so\n' >"$tmp/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp"
for profile in album album-english galerie gallery-english; do
  base=$tmp/shipped-$profile
  mkdir -p "$base"
  cp "$photos"/photo-*.jpg "$base/"
  "$galvora" /Profile=$profile "/Basedir=$base" /Level=0 /CLONE_ENLARGE=1 >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "$profile: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  for n in 1 2 3 4 5 6 7 8; do
    photo=$base/photo-$n.jpg clone=$base/$profile/photo-$n.jpg thumb=$base/$profile/thumbs/photo-$n.jpg
    if [ $n -ge 5 ]; then shape=1; else shape=0; fi
    check "$profile, photo $n: clone and thumbnail stand upright" \
      '[ "$(portrait "$clone")" = $shape ] && [ "$(portrait "$thumb")" = $shape ] &&
       alike "$clone" "$photo" && alike "$thumb" "$photo"'
  done
done

exit $fail
