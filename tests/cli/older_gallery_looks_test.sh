#!/usr/bin/env bash
# A gallery an older Galvora leaves, whose reading took every picture's
# stored colours as they are (a photo in Adobe RGB or as a print file in its
# own colours, a transparent picture black where it is clear), takes the look of
# a gallery made from scratch in one run: the clones and thumbnails of the
# pictures whose look a read changes (a colour profile turned into sRGB,
# transparency laid over white: a logo clear around a half-transparent box as
# PNG, GIF, TIFF, TGA, PSD and BMP) are made anew, equal to those of a
# gallery made from scratch, while those of ordinary photos (without a
# profile, or with an sRGB one) and of the logo without its transparency (as
# PNG and TIFF) are kept with their times. The run after changes nothing.
# With album-english, whose settings made the clones as that version did,
# and gallery-english, whose clones run scripts.
#
# Such a gallery is this program's gallery as that version left it: its
# records say nothing of how a picture's look was read, and the clones and
# thumbnails of those pictures hold their stored colours.
source "$(dirname "$0")/batch_support.sh" "$1"
source "$(dirname "$0")/colour_support.sh"

base=$tmp/base
mkdir -p "$base"
adobe_photo "$base/adobe.jpg"
print_file "$base/cmyk.jpg"
convert -size 200x100 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'rectangle 50,25 149,74' "$base/logo.png"
for ext in gif tif tga psd bmp; do convert "$base/logo.png" "$base/logo-$ext.$ext"; done
for ext in png tif; do convert "$base/logo.png" -background white -alpha remove -alpha off "$base/opaque-$ext.$ext"; done
cp "$photo" "$base/plain.jpg"
convert "$photo" -flop "$base/srgb.jpg"
exiftool -q -q -overwrite_original "-icc_profile<=$icc/sRGB.icc" "$base/srgb.jpg"
touch -d '2020-01-01 12:00' "$base"/*
changed=(adobe cmyk logo logo-gif logo-tif logo-tga logo-psd logo-bmp)
ordinary=(plain srgb opaque-png opaque-tif)

# The clone or thumbnail of a picture: the one file of that name in a folder.
made() { find "$1" -maxdepth 1 -type f -name "$2.*" | head -n 1; }
# Every file of a gallery with its time and size.
times_of() { (cd "$1" && find . -type f -printf '%p %T@ %s\n' | LC_ALL=C sort); }
# A picture as that version read it, in the size and with the time of the
# file it takes the place of: its stored colours taken as they are, black
# where it is clear.
older_look() {  # original file
  local size
  size=$(identify -format '%wx%h' "$2")
  case $1 in
    *.jpg) convert "$1" +profile '*' -set colorspace sRGB -colorspace sRGB -resize "$size!" "$tmp/older.jpg" ;;
    *) convert "$1[0]" -background black -alpha remove -alpha off -resize "$size!" "$tmp/older.jpg" ;;
  esac
  cp "$tmp/older.jpg" "$2.new" && touch -r "$2" "$2.new" && mv "$2.new" "$2"
}
run() {  # base profile
  "$galvora" "/Profile=$2" "/Basedir=$1" /Level=0 /PNG=1 /GIF=1 /TIF=1 /TGA=1 /PSD=1 /BMP=1 >"$tmp/out" 2>"$tmp/err"
}
rmse() {
  compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
close_to() { awk -v d="$(rmse "$1" "$2")" 'BEGIN { exit !(d < 0.002) }'; }

# Fontconfig keeps a little of its parsed configuration for good when the
# first text stamp looks for its font; that is the library's, not ours.
printf 'leak:libfontconfig.so\n' >"$tmp/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp"

for profile in album-english gallery-english; do
  scratch=$tmp/$profile/scratch older=$tmp/$profile/older
  mkdir -p "$scratch" "$older"
  cp -a "$base/." "$scratch/"
  cp -a "$base/." "$older/"
  run "$scratch" $profile
  rc=$?
  check "$profile: the gallery from scratch, status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  run "$older" $profile
  rc=$?
  check "$profile: the gallery to be aged, status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  gallery=$older/$profile
  for name in "${changed[@]}"; do
    original=$(made "$older" $name)
    older_look "$original" "$(made "$gallery" $name)"
    older_look "$original" "$(made "$gallery/thumbs" $name)"
  done
  find "$gallery" -name .galvora-record -exec sed -i '/ looks made with /d' {} +
  check "$profile: the aged gallery's records say what that version's say" \
    '[ -n "$(grep -l "^# clones made with " "$gallery/.galvora-record")" ] &&
     [ -n "$(grep -l "^# thumbnails made with " "$gallery/thumbs/.galvora-record")" ] &&
     ! grep -rq "looks made with" "$gallery" --include=.galvora-record'
  for name in "${changed[@]}"; do
    check "$profile, $name: the aged gallery shows the older look" \
      '! close_to "$(made "$gallery" $name)" "$(made "$scratch/$profile" $name)" &&
       ! close_to "$(made "$gallery/thumbs" $name)" "$(made "$scratch/$profile/thumbs" $name)"'
  done
  before=$(times_of "$gallery")
  # A second later, so that a file written again has another time.
  sleep 1.1
  run "$older" $profile
  rc=$?
  check "$profile: the run over the aged gallery, status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  after=$(times_of "$gallery")
  for name in "${changed[@]}"; do
    for folder in "" /thumbs; do
      check "$profile, $name${folder:+ ($folder)}: made anew, as the gallery from scratch has it" \
        'mine=$(made "$gallery$folder" $name) theirs=$(made "$scratch/$profile$folder" $name) &&
         close_to "$mine" "$theirs" || { echo "  $(rmse "$mine" "$theirs")"; false; }'
    done
  done
  for name in "${ordinary[@]}"; do
    for folder in "" /thumbs; do
      check "$profile, $name${folder:+ ($folder)}: kept with its time" \
        'file=./${folder#/}${folder:+/}$(basename "$(made "$gallery$folder" $name)") &&
         [ "$(grep -F "$file " <<<"$before")" = "$(grep -F "$file " <<<"$after")" ] &&
         [ -n "$(grep -F "$file " <<<"$after")" ]'
    done
  done
  check "$profile: no other clone or thumbnail written" \
    '[ "$(diff <(grep -E "^\./(thumbs/)?[a-z-]+\.jpg " <<<"$before") <(grep -E "^\./(thumbs/)?[a-z-]+\.jpg " <<<"$after") |
          grep -c "^>")" = $((2 * ${#changed[@]})) ]'
  # Made anew once: the next run keeps every file.
  before=$(times_of "$gallery")
  sleep 1.1
  run "$older" $profile
  rc=$?
  check "$profile: the run after changes nothing" \
    '[ $rc -eq 0 ] && [ "$(times_of "$gallery")" = "$before" ] ||
     { diff <(echo "$before") <(times_of "$gallery") | head -5; false; }'
done

exit $fail
