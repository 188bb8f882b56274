#!/usr/bin/env bash
# GPS positions and numbers on the pages of a batch run over real phone and
# camera photos:
# - decimal degrees (exifnice mode 2) are unsigned, like the degree forms:
#   the hemisphere is the reference tag's (1 beside the latitude, 3 beside the
#   longitude), and a script that applies it as the help shows gets the
#   signed degrees exiftool gives, so that a map link made from them lands
#   where the photo was taken;
# - the degree forms (exifnice modes 0, 1 and 3) show what exiftool shows: a
#   part that shows as a whole minute or degree, stored so (exiftool writes
#   22.9 degrees as 22 53' 60") or rounded up to it, carries it into the
#   part before it;
# - a double becomes text with at most 15 significant digits wherever a
#   script writes one (a page, string(), a text sum), so 37.885 prints as
#   37.885 and not as the binary value's 37.884999999999998.
source "$(dirname "$0")/batch_support.sh" "$1"
testdata=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }

base=$tmp/base
mkdir -p "$base"
# Three iPhone photos of the San Francisco bay (north, west), a Nikon photo
# of Beijing (north, east).
for f in exif-npm/test1.jpg exif-npm/test2.jpg exif-npm/test3.jpg goexif/sample1.jpg; do
  [ -f "$testdata/$f" ] || { echo "FAILED: $testdata/$f is missing (scripts/fetch-testdata.sh fetches it)"; exit 1; }
  cp "$testdata/$f" "$base/"
done
# The first of them moved to the southern and eastern halves, and to the
# southern and western, by its reference tags alone, as exiftool writes them;
# and Sydney, 33 52' 10" S, 151 12' 30" E.
cp "$base/test1.jpg" "$base/south-east.jpg"
exiftool -q -q -overwrite_original -GPSLatitudeRef=S -GPSLongitudeRef=E "$base/south-east.jpg"
cp "$base/test1.jpg" "$base/south-west.jpg"
exiftool -q -q -overwrite_original -GPSLatitudeRef=S "$base/south-west.jpg"
cp "$base/test1.jpg" "$base/sydney.jpg"
exiftool -q -q -overwrite_original '-GPSLatitude=33 52 10' -GPSLatitudeRef=S '-GPSLongitude=151 12 30' \
  -GPSLongitudeRef=E "$base/sydney.jpg"
# 22.9 degrees north, as exiftool stores them (22 53' 60"), and seconds that
# round up to a whole degree (113 59' 59.999" east).
cp "$base/test1.jpg" "$base/carried.jpg"
exiftool -q -q -overwrite_original -GPSLatitude=22.9 -GPSLatitudeRef=N '-GPSLongitude=113 59 59.999' \
  -GPSLongitudeRef=E "$base/carried.jpg"
check "carried: exiftool stores the seconds as they are" \
  'exiftool -v3 "$base/carried.jpg" | grep -qF "(22/1 53/1 60/1)" && exiftool -v3 "$base/carried.jpg" | grep -qF "(113/1 59/1 59999/1000)"'

footer='<pre class="values">
lat={exifnice(2, 0, 2, @GPS)}
lon={exifnice(4, 0, 2, @GPS)}
slat={b = exifnice(2, 0, 2, @GPS); if (exif(1, @GPS) == "S") b = -b; b;}
slon={l = exifnice(4, 0, 2, @GPS); if (exif(3, @GPS) == "W") l = -l; l;}
latdeg={exifnice(2, 0, 0, @GPS)}|{exifnice(1, @GPS)}
londeg={exifnice(4, 0, 1, @GPS)}|{exifnice(3, @GPS)}
dms={exifnice(2, 0, 1, @GPS)}|{exifnice(4, 0, 1, @GPS)}
dm={exifnice(2, 0, 3, @GPS)}|{exifnice(4, 0, 3, @GPS)}
numbers={37.885}|{string(37.885)}|{"at " + 37.885}|{0.1 + 0.2}|{-122.6225}|{1.0 / 3}|{2.5 * 2}|{100000000000.0 * 1000000000}|{1.0 / 1000000}
</pre>'
"$galvora" /Profile=Voreinstellung "/Basedir=$base" /Level=0 "/HTML_PIC_FOOTER=$footer" >"$tmp/out" 2>"$tmp/err"
rc=$?
check "run: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'

line() { tr -d '\r' <"$base/html/$1.html" | sed -n "s/^$2=//p"; }
for photo in test1 test2 test3 sample1 south-east south-west sydney carried; do
  # exiftool's signed decimal degrees (-n), 15 significant digits as it
  # prints them; mode 2 gives them without the sign, the help's way with it.
  read -r want_lat want_lon < <(exiftool -q -q -n -s -s -s -p '$GPSLatitude $GPSLongitude' "$base/$photo.jpg")
  for pair in lat:${want_lat#-} lon:${want_lon#-} slat:$want_lat slon:$want_lon; do
    key=${pair%%:*} want=${pair#*:} got=$(line "$photo" "${pair%%:*}")
    check "$photo: $key '$got' is exiftool's '$want'" '[ "$got" = "$want" ]'
  done
  ref_lat=$(exiftool -q -q -s -s -s -GPSLatitudeRef# "$base/$photo.jpg")
  ref_lon=$(exiftool -q -q -s -s -s -GPSLongitudeRef# "$base/$photo.jpg")
  check "$photo: the degree forms have no sign, the letters stand beside them" \
    '[[ "$(line "$photo" latdeg)" =~ ^[0-9][^-]*\|$ref_lat$ ]] && [[ "$(line "$photo" londeg)" =~ ^[0-9][^-]*\|$ref_lon$ ]]'
  # Degrees, minutes and seconds as exiftool prints them, "deg" written as
  # the page writes it and without the hemisphere's letter.
  want=$(exiftool -q -q -s -s -s -p '$GPSLatitude|$GPSLongitude' "$base/$photo.jpg" | sed 's/ deg/\&deg;/g; s/ [NSEW]\(|\|$\)/\1/g')
  got=$(line "$photo" dms)
  check "$photo: degrees, minutes and seconds '$got' are exiftool's '$want'" '[ "$got" = "$want" ]'
done
# The photos span three halves of the globe, and test1's position is the one
# whose binary value shows float noise at 17 digits.
signed() { echo "$(line "$1" lat)|$(line "$1" lon)|$(line "$1" slat)|$(line "$1" slon)"; }
check "test1: 37.885 west of Greenwich" '[ "$(signed test1)" = "37.885|122.6225|37.885|-122.6225" ]'
check "south-east: south of the equator" '[ "$(signed south-east)" = "37.885|122.6225|-37.885|122.6225" ]'
check "south-west: south and west" '[ "$(signed south-west)" = "37.885|122.6225|-37.885|-122.6225" ]'
check "sample1: north and east" '[ "$(signed sample1)" = "39.9155555555556|116.390833333333|39.9155555555556|116.390833333333" ]'
check "sydney: south and east" '[ "$(signed sydney)" = "33.8694444444444|151.208333333333|-33.8694444444444|151.208333333333" ]'

check "carried: degrees and minutes carry the minute and the degree" \
  '[ "$(line carried dm)" = "22&deg; 54.0'"'"'|113&deg; 59.999983333333333'"'"'" ]'

want='37.885|37.885|at 37.885|0.3|-122.6225|0.333333333333333|5.0|100000000000000000000.0|0.000001'
got=$(line test1 numbers)
check "numbers '$got' are '$want'" '[ "$got" = "$want" ]'

exit $fail
