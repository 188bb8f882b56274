#!/usr/bin/env bash
# Pictures keep their look in their clones and thumbnails, with the built-in
# profile and with every shipped one. A logo, clear around a half-transparent
# red box, as PNG, GIF, TIFF, TGA, PSD and BMP, shows white where it is clear,
# never the colour stored under it: clone and thumbnail look like
# ImageMagick's flattening of it onto white; a BMP and a TGA whose alpha is
# zero throughout (writers that leave the fourth byte empty) keep their
# colours. A camera photo turned into
# Adobe RGB (as JPEG, PNG, TIFF and PSD, with the profiles of
# icc-profiles-free) keeps its colours: clone and thumbnail look like
# ImageMagick's conversion of it into sRGB through lcms, and a clone that
# keeps the metadata carries no profile that would turn its colours again.
# The photo with an sRGB profile gives the very bytes the photo without one
# gives. The photo as a print file (CMYK with a printer's profile, stored
# inverted with Adobe's marker, as ImageMagick and Photoshop write it) and as
# a grey photo with a linear grey profile: clone and thumbnail within 3 %
# mean error of ImageMagick's conversion into sRGB, and a clone that keeps
# the metadata carries neither profile. A photo whose profile claims tables
# it does not hold is made in its stored colours, with a line in the log.
source "$(dirname "$0")/batch_support.sh" "$1"
source "$(dirname "$0")/colour_support.sh"

base=$tmp/base
mkdir -p "$base"
convert -size 200x100 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'rectangle 50,25 149,74' "$base/logo.png"
for ext in gif tif tga psd bmp; do convert "$base/logo.png" "$base/logo-$ext.$ext"; done
convert -size 20x10 'xc:rgb(200,40,40)' "$tmp/red-ref.png"
for ext in bmp tga; do convert "$tmp/red-ref.png" -alpha set -channel A -evaluate set 0 +channel "$base/zero-$ext.$ext"; done
cp "$photo" "$base/twin.jpg"
adobe_photo "$base/adobe.jpg"
for ext in png tif psd; do convert "$base/adobe.jpg" "$base/adobe-$ext.$ext"; done
cp "$photo" "$base/srgb.jpg"
exiftool -q -q -overwrite_original "-icc_profile<=$icc/sRGB.icc" "$base/srgb.jpg"
print_file "$base/cmyk.jpg"
convert "$photo" -colorspace Gray -quality 95 "$base/grey.jpg"
exiftool -q -q -overwrite_original "-icc_profile<=$icc/Gray.icc" "$base/grey.jpg"
convert -size 40x30 'xc:rgb(90,140,200)' -quality 95 "$tmp/flat.jpg"
python3 "$(dirname "$0")/profile_claiming_tables.py" "$tmp/flat.jpg" "$base/claiming.jpg"
check "the print file is CMYK, stored inverted, with its profile" \
  '[ "$(exiftool -s3 -ColorComponents -ICC_Profile:ColorSpaceData "$base/cmyk.jpg" | tr "\n" " ")" = "4 CMYK " ] &&
   [ -n "$(exiftool -s3 -APP14:ColorTransform "$base/cmyk.jpg")" ]'
check "the grey photo is grey, with a linear grey profile" \
  '[ "$(exiftool -s3 -ColorComponents -ICC_Profile:ColorSpaceData "$base/grey.jpg" | tr "\n" " ")" = "1 GRAY " ]' 
check "the Adobe RGB photo carries its profile" \
  '[ "$(exiftool -s3 -ICC_Profile:ProfileDescription "$base/adobe.jpg")" = "Compatible with Adobe RGB (1998)" ]'
# What a colour-managed tool shows of them. The GIF's box is opaque (GIF has
# no half transparency); the other files hold the PNG's picture.
convert "$base/logo.png" -background white -flatten "$tmp/logo-ref.png"
convert "$base/logo-gif.gif" -background white -flatten "$tmp/logo-gif-ref.png"
convert "$base/adobe.jpg" -profile "$icc/sRGB.icc" "$tmp/adobe-ref.png"
for name in cmyk grey; do convert "$base/$name.jpg" -profile "$icc/sRGB.icc" "$tmp/$name-ref.png"; done

# Root mean square difference of two pictures, 0 to 1, both reduced to the
# same small size (a frame a profile draws round its clones cut off first),
# so that resampling and JPEG noise stay small beside what is compared.
rmse() {
  convert "$1" -gravity center -crop 94%x94%+0+0 +repage -resize '48x36!' "$tmp/a.png" &&
    convert "$2" -gravity center -crop 94%x94%+0+0 +repage -resize '48x36!' "$tmp/b.png" &&
    compare -metric RMSE "$tmp/a.png" "$tmp/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
looks_like() { awk -v d="$(rmse "$1" "$2")" -v most="$3" 'BEGIN { exit !(d < most) }'; }
# The mean error of two pictures, 0 to 1, compared as rmse compares them.
mean_error() {
  convert "$1" -strip -gravity center -crop 94%x94%+0+0 +repage -resize '48x36!' "$tmp/a.png" &&
    convert "$2" -strip -gravity center -crop 94%x94%+0+0 +repage -resize '48x36!' "$tmp/b.png" &&
    compare -metric MAE "$tmp/a.png" "$tmp/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
within_mean_error() { awk -v d="$(mean_error "$1" "$2")" -v most="$3" 'BEGIN { exit !(d < most) }'; }
# The clone or thumbnail of a picture: the one file of that name in a folder.
made() { find "$1" -maxdepth 1 -type f -name "$2.*" | head -n 1; }

# Fontconfig keeps a little of its parsed configuration for good when the
# first text stamp looks for its font; that is the library's, not ours.
printf 'leak:libfontconfig.so\n' >"$tmp/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp"

every_type=(/PNG=1 /GIF=1 /TIF=1 /TGA=1 /PSD=1 /BMP=1)
for profile in Voreinstellung album album-english galerie gallery-english; do
  if [ $profile = Voreinstellung ]; then
    out=$tmp/built-in
    switches=(/GENERATE_CLONES=1 "/CLONE_PATH=$out" /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=400 /THUMB_SIZE=100)
  else
    # The pictures are small: enlarged to the profile's clone size (which
    # the shipped profiles leave off), the frame and the stamp a profile
    # puts on its clones stay small beside the picture compared.
    out=$base/$profile
    switches=(/CLONE_ENLARGE=1)
  fi
  "$galvora" /Profile=$profile "/Basedir=$base" /Level=0 "${every_type[@]}" "${switches[@]}" "/Logfile=$tmp/$profile.log" \
    >"$tmp/out" 2>"$tmp/err"
  rc=$?
  check "$profile: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  for name in logo logo-gif logo-tif logo-tga logo-psd logo-bmp; do
    clone=$(made "$out" $name) thumb=$(made "$out/thumbs" $name)
    check "$profile, $name: clone and thumbnail white where it is clear" \
      '[ -n "$clone" ] && [ -n "$thumb" ] && ref=$tmp/logo-ref.png && { [ $name != logo-gif ] || ref=$tmp/logo-gif-ref.png; } &&
       looks_like "$clone" "$ref" 0.1 && looks_like "$thumb" "$ref" 0.1'
  done
  # Thumbnails are small and of a low quality: each is compared with the
  # thumbnail of the photo's sRGB twin as well.
  for name in zero-bmp zero-tga; do
    check "$profile, $name: alpha zero throughout is no transparency" \
      'looks_like "$(made "$out" $name)" "$tmp/red-ref.png" 0.1 && looks_like "$(made "$out/thumbs" $name)" "$tmp/red-ref.png" 0.1'
  done
  for name in adobe adobe-png adobe-tif adobe-psd; do
    clone=$(made "$out" $name) thumb=$(made "$out/thumbs" $name)
    check "$profile, $name: clone and thumbnail in the photo's colours" \
      'looks_like "$clone" "$tmp/adobe-ref.png" 0.02 && looks_like "$thumb" "$tmp/adobe-ref.png" 0.04 &&
       looks_like "$thumb" "$(made "$out/thumbs" twin)" 0.02 || {
         echo "  $(rmse "$clone" "$tmp/adobe-ref.png") $(rmse "$thumb" "$tmp/adobe-ref.png") $(rmse "$thumb" "$(made "$out/thumbs" twin)")"
         false
       }'
  done
  for name in cmyk grey; do
    clone=$(made "$out" $name) thumb=$(made "$out/thumbs" $name)
    check "$profile, $name: clone and thumbnail within 3 % of the colour-managed conversion" \
      '[ -n "$clone" ] && [ -n "$thumb" ] &&
       within_mean_error "$clone" "$tmp/$name-ref.png" 0.03 && within_mean_error "$thumb" "$tmp/$name-ref.png" 0.03 || {
         echo "  $(mean_error "$clone" "$tmp/$name-ref.png") $(mean_error "$thumb" "$tmp/$name-ref.png")"
         false
       }'
  done
  check "$profile: the photo whose profile claims tables it does not hold, in its stored colours and named" \
    'looks_like "$(made "$out" claiming)" "$tmp/flat.jpg" 0.02 && looks_like "$(made "$out/thumbs" claiming)" "$tmp/flat.jpg" 0.02 &&
     [ "$(grep -c " Farbprofil nicht verwendet: .*/claiming\.jpg (" "$tmp/$profile.log")" = 1 ] &&
     [ "$(grep -c "Farbprofil nicht verwendet: " "$tmp/$profile.log")" = 1 ] || { grep -i farbprofil "$tmp/$profile.log"; false; }'
  check "$profile: the photo with an sRGB profile gives the bytes of the photo without one" \
    'cmp -s "$(made "$out" srgb)" "$(made "$out" twin)" && cmp -s "$(made "$out/thumbs" srgb)" "$(made "$out/thumbs" twin)"'
done

# A clone that keeps the metadata: the Adobe RGB photo's clone is in sRGB and
# carries no profile, the sRGB photo's keeps its own.
out=$tmp/metadata
"$galvora" /Profile=Voreinstellung "/Basedir=$base" /Level=0 "${every_type[@]}" /GENERATE_CLONES=1 "/CLONE_PATH=$out" \
  /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=400 /CLONE_METADATA=1 >"$tmp/out" 2>"$tmp/err"
rc=$?
check "metadata kept: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
check "metadata kept: the Adobe RGB photo's clone has no profile and the photo's colours" \
  '[ -z "$(exiftool -s3 -ICC_Profile:ProfileDescription "$out/adobe.jpg")" ] &&
   [ -n "$(exiftool -s3 -EXIF:Model "$out/adobe.jpg")" ] && looks_like "$out/adobe.jpg" "$tmp/adobe-ref.png" 0.02'
check "metadata kept: the print file's and the grey photo's clones carry no profile" \
  '[ -z "$(exiftool -s3 -ICC_Profile:ProfileDescription "$out/cmyk.jpg")" ] &&
   [ -z "$(exiftool -s3 -ICC_Profile:ProfileDescription "$out/grey.jpg")" ] &&
   [ -n "$(exiftool -s3 -EXIF:Model "$out/cmyk.jpg")" ] && within_mean_error "$out/cmyk.jpg" "$tmp/cmyk-ref.png" 0.03'
check "metadata kept: the sRGB photo's clone keeps its profile" \
  '[ "$(exiftool -s3 -ICC_Profile:ProfileDescription "$out/srgb.jpg")" = sRGB ]'

exit $fail
