#!/usr/bin/env bash
# Every kind of picture that carries an orientation stands upright in the
# gallery, as a JPEG turned by its EXIF does: TIFFs (the tag), PNGs (their
# eXIf chunk), PSDs (their EXIF resource) and JPEGs whose orientation is in
# their XMP alone, each stored in the eight ways that the orientations 1 to 8
# stand upright. Their clones resized in their own kind (a JPEG for a TIFF
# and a PSD, which no browser shows), converted to JPEG and copied, and the
# thumbnails made from the original and from a copied clone, all show the
# upright picture; the pages and the scripts get its upright size. A PNG and
# a JPEG turned by its XMP, whose turn browsers draw differently, are made
# from their pixels, turned, without a tag, and so are the JPEG clones of
# the TIFFs and PSDs. A profile whose _clone hook turns photos itself gets
# them as stored, and its clones stand upright once. A second run rewrites
# nothing.
source "$(dirname "$0")/batch_support.sh" "$1"
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }

# The upright picture, 64 x 40, with a coloured block in three of its
# corners: any turn or mirror moves one.
convert -size 64x40 gradient:white-gray70 -fill red -draw 'rectangle 0,0 21,13' \
  -fill blue -draw 'rectangle 42,26 63,39' -fill green -draw 'rectangle 0,28 9,39' "$tmp/upright.png"
# What turns the upright picture into the one stored with orientation n, and
# what stands a picture stored so upright (as the orientation says).
to_stored=('' '' -flop '-rotate 180' -flip -transpose '-rotate 270' -transverse '-rotate 90')
to_upright=('' '' -flop '-rotate 180' -flip -transpose '-rotate 90' -transverse '-rotate 270')

b=$tmp/b
mkdir -p "$b"
# Each kind stored in each orientation, named kind-n.
pictures=$(for kind in tif png psd xmp; do
  for n in 1 2 3 4 5 6 7 8; do
    case $kind in xmp) echo "xmp-$n.jpg" ;; *) echo "$kind-$n.$kind" ;; esac
  done
done)
for n in 1 2 3 4 5 6 7 8; do
  # shellcheck disable=SC2086
  convert "$tmp/upright.png" ${to_stored[$n]} "$tmp/stored-$n.png"
  convert "$tmp/stored-$n.png" -compress none "$b/tif-$n.tif"
  cp "$tmp/stored-$n.png" "$b/png-$n.png"
  convert "$tmp/stored-$n.png" "$b/psd-$n.psd"
  exiftool -q -q -overwrite_original "-Orientation#=$n" "$b/tif-$n.tif" "$b/png-$n.png" "$b/psd-$n.psd"
  convert "$tmp/stored-$n.png" -quality 95 "$b/xmp-$n.jpg"
  exiftool -q -q -overwrite_original "-XMP-tiff:Orientation#=$n" "$b/xmp-$n.jpg"
done
for f in tif-6.tif png-6.png psd-6.psd; do
  check "$f carries its orientation in its EXIF" '[ "$(exiftool -s3 -n -EXIF:Orientation "$b/$f")" = 6 ]'
done
check "xmp-6.jpg carries its orientation in its XMP alone" \
  '[ "$(exiftool -s3 -n -XMP:Orientation "$b/xmp-6.jpg")" = 6 ] && [ -z "$(exiftool -s3 -EXIF:Orientation "$b/xmp-6.jpg")" ]'
originals=$(sha256sum "$b"/*)

kind_of() { echo "${1%%-*}"; }
# The clone of a picture while "Clone as JPG" is off: a TIFF's and a PSD's is
# a JPEG, as no browser shows their kinds.
clone_of() {  # name
  case $(kind_of "$1") in tif | psd) echo "${1%.*}.jpg" ;; *) echo "$1" ;; esac
}
orientation_of() { local n=${1#*-}; echo "${n%%.*}"; }
size() { identify -format '%wx%h' "$1[0]"; }
# The picture a file shows: its pixels stood upright by its own orientation
# tag (EXIF, else XMP), as a viewer that follows it shows it.
shown() {  # file output
  local o
  o=$(exiftool -s3 -n -EXIF:Orientation "$1")
  [ -n "$o" ] || o=$(exiftool -s3 -n -XMP:Orientation "$1")
  # shellcheck disable=SC2086
  convert "$1[0]" ${to_upright[${o:-1}]} "$2"
}
# The file shows the upright picture (resized to its size), within what
# resampling and JPEG coding change (a thumbnail's coding of the sharp
# coloured edges some 0.07; any turn or mirror moves a block: 0.4 and more).
upright() {  # file
  local s
  shown "$1" "$tmp/shown.png" || return 1
  s=$(size "$tmp/shown.png")
  convert "$tmp/upright.png" -resize "$s!" "$tmp/ref.png"
  awk -v d="$(compare -metric RMSE "$tmp/shown.png" "$tmp/ref.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')" \
    'BEGIN { exit !(d < 0.12) }'
}
stat_line() { grep -c "^0 $1 wurden erstellt" "$tmp/err"; }
run() {  # output folder, switches...
  local out=$1
  shift
  "$galvora" /Profile=Voreinstellung "/Basedir=$b" /Level=0 /JPG=1 /TIF=1 /PNG=1 /PSD=1 /GENERATE_CLONES=1 \
    "/CLONE_PATH=$out" /THUMB_SIZE=32 \
    '/HTML_THUMB_PIC_TAG=<p>[{file}|{dimx_original}x{dimy_original}|{thumb_dimx}x{thumb_dimy}]</p>' "$@" \
    >"$tmp/out" 2>"$tmp/err"; rc=$?
}
# What the scripts see of the picture on its page: the upright size, and
# the thumbnail's upright size that its cell gives.
page_sizes() {  # output folder, picture
  local page=$1/html/default.html name=$2
  check "$name: the page sees the upright size 64x40 and the thumbnail's 32x20" \
    'grep -q "\[${name%.*}|64x40|32x20\]" "$page" || { grep -o "\[${name%.*}|[^]]*\]" "$page"; false; }'
}

# --- clones resized in their own kind, thumbnails from the originals
out=$tmp/resized
run "$out" /CLONE_CONVERT=0 /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=48
check "resized: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
for name in $pictures; do
  clone=$out/$(clone_of "$name") thumb=$out/thumbs/${name%.*}.jpg
  check "resized $name: clone 48x30, upright" '[ "$(size "$clone")" = 48x30 ] && upright "$clone"'
  check "resized $name: thumbnail 32x20, upright" '[ "$(size "$thumb")" = 32x20 ] && upright "$thumb"'
  page_sizes "$out" "$name"
done
run "$out" /CLONE_CONVERT=0 /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=48
check "resized, second run: no clone and no thumbnail rewritten" \
  '[ $rc -eq 0 ] && [ "$(stat_line Clones)" = 1 ] && [ "$(stat_line Thumbnails)" = 1 ] || show_run $rc "$tmp/err"'

# --- clones converted to JPEG at their own size
out=$tmp/converted
run "$out" /CLONE_CONVERT=1
check "converted: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
for name in $pictures; do
  check "converted $name: clone 64x40, upright" '[ "$(size "$out/${name%.*}.jpg")" = 64x40 ] && upright "$out/${name%.*}.jpg"'
done

# --- clones copied (with the metadata and without), thumbnails from them
for metadata in 0 1; do
  out=$tmp/copied-$metadata
  run "$out" /CLONE_CONVERT=0 /THUMB_CLONE=1 /CLONE_METADATA=$metadata
  check "copied ($metadata): status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
  for name in $pictures; do
    clone=$out/$(clone_of "$name") thumb=$out/thumbs/${name%.*}.jpg n=$(orientation_of "$name")
    check "copied ($metadata) $name: the clone shows the upright picture" 'upright "$clone"'
    check "copied ($metadata) $name: thumbnail 32x20 from the clone, upright" \
      '[ "$(size "$thumb")" = 32x20 ] && upright "$thumb"'
    # A copy (a PNG or JPEG stored upright) stays as it is; every other
    # clone is made upright, the TIFFs' and PSDs' as JPEGs.
    [ $n = 1 ] && [ "$clone" = "$out/$name" ] ||
      check "copied ($metadata) $name: the clone is made upright, with no turn left in it" \
        '[ "$(size "$clone")" = 64x40 ] &&
         o=$(exiftool -s3 -n -Orientation "$clone") && [ "${o:-1}" = 1 ] &&
         o=$(exiftool -s3 -n -XMP:Orientation "$clone") && [ "${o:-1}" = 1 ]' 
  done
  page_sizes "$out" tif-6.tif
  page_sizes "$out" png-7.png
  run "$out" /CLONE_CONVERT=0 /THUMB_CLONE=1 /CLONE_METADATA=$metadata
  check "copied ($metadata), second run: no clone and no thumbnail rewritten" \
    '[ $rc -eq 0 ] && [ "$(stat_line Clones)" = 1 ] && [ "$(stat_line Thumbnails)" = 1 ] || show_run $rc "$tmp/err"'
done

# --- a profile whose _clone hook turns photos by their orientation itself
# gets them as stored; it reads no tag of these kinds, so it turns none of
# them, and each is stood upright after it, once.
turning_hook_profile
out=$tmp/hook
"$galvora" /Profile=drehen "/Basedir=$b" /Level=0 /JPG=1 /TIF=1 /PNG=1 /PSD=1 /GENERATE_CLONES=1 "/CLONE_PATH=$out" \
  /CLONE_CONVERT=0 /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=48 /THUMB_SIZE=32 '/HTML_THUMB_FOOTER=<p>[{seen}]</p>' \
  >"$tmp/out" 2>"$tmp/err"; rc=$?
check "hook: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
seen=$(sed -n 's/.*<p>\[\(.*\)\]<\/p>.*/\1/p' "$out/html/default.html" 2>/dev/null)
for name in $pictures; do
  if [ "$(orientation_of "$name")" -ge 5 ]; then stored=40x64; else stored=64x40; fi
  entry=$(tr ';' '\n' <<<"$seen" | grep "^${name%.*}:")
  check "hook $name: the hook sees the stored size $stored ($entry)" '[ "${entry##*:}" = $stored ]'
  check "hook $name: clone 48x30 and thumbnail 32x20, upright" \
    '[ "$(size "$out/$(clone_of "$name")")" = 48x30 ] && upright "$out/$(clone_of "$name")" &&
     [ "$(size "$out/thumbs/${name%.*}.jpg")" = 32x20 ] && upright "$out/thumbs/${name%.*}.jpg"'
done

check "the originals stay as they were" '[ "$(sha256sum "$b"/*)" = "$originals" ]'
exit $fail
