#!/usr/bin/env bash
# What the shipped profiles show of a photo, over real camera, phone and
# agency photos and copies of them that exiftool gave other metadata:
# - the picture page of each profile shows what exiftool reads: the date
#   taken (from EXIF, else from the IPTC date and time), camera,
#   photographer (IPTC by-line, else EXIF artist), copyright, and each
#   keyword as one item, also one that holds a comma
#   (scripts/gallery-browser.py details), and the place as signed
#   coordinates linking to a map (in each half of the globe: the profiles
#   apply the reference tags to exifnice's unsigned degrees) only with the
#   photo's data kept (/CLONE_METADATA=1), no place without;
# - the camera names its maker without the legal form, never cut at a comma;
# - the gallery's "©" stamp takes the year the photo was taken (EXIF, else
#   IPTC), none without a date, no second year where the notice names one,
#   and there is no stamp without year and name: the clone equals the clone
#   of the same profile stamping that text literally;
# - an album's cover is its first landscape picture that is not much smaller
#   than the album's largest photos, else its first such picture.
source "$(dirname "$0")/batch_support.sh" "$1"
root=${GALVORA_SOURCE_DIR:?the test runs from CTest}
testdata=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
# fontconfig keeps its caches to the end; the gallery's text stamp loads it.
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"

photo() {  # name in the test data -> path
  local f
  f=$(find "$testdata/exif-npm" "$testdata/goexif" "$testdata/iptc-npm" "$testdata/images/pkg/libsdl2-image-tests" \
        -name "$1" -print -quit 2>/dev/null)
  [ -n "$f" ] || { echo "FAILED: test picture $1 missing (scripts/fetch-testdata.sh fetches it)" >&2; return 1; }
  echo "$f"
}
put() {  # test-data name, target, exiftool arguments that change its copy
  local from target=$2
  from=$(photo "$1") || exit 1
  mkdir -p "$(dirname "$target")" && cp "$from" "$target"
  shift 2
  [ $# -eq 0 ] || exiftool -q -q -overwrite_original -charset iptc=UTF8 "$@" "$target" ||
    { echo "FAILED: exiftool could not change $target"; exit 1; }
}
no_exif_date=(-EXIF:DateTimeOriginal= -EXIF:CreateDate= -EXIF:ModifyDate=)
run() {  # profile base level [switches]: status in $rc
  "$galvora" "/Profile=$1" "/Basedir=$2" "/Level=$3" "${@:4}" >"$tmp/out" 2>"$tmp/err"
  rc=$?
}
status_ok() { [ "$rc" -eq 0 ] || { echo "  status $rc"; tail -5 "$tmp/err"; false; }; }
profiles=(album album-english galerie gallery-english)

# --- The details of the picture pages against exiftool.
d=$tmp/details
for f in canon-5dsr.jpg press1.jpg press2.jpg press3.jpg press4.jpg press5.jpg press-no-iptc.jpg \
         test1.jpg test2.jpg sample1.jpg has-lens-info.jpg; do
  put "$f" "$d/$f"
done
# Keywords, one of them holding a comma.
put short-ascii-MM.jpg "$d/stichwoerter.jpg" '-IPTC:Keywords=Zürich, Schweiz' -IPTC:Keywords=Meer -IPTC:Keywords=Düne
# An agency photo whose date is kept only in IPTC.
put press3.jpg "$d/iptc-datum.jpg" "${no_exif_date[@]}"
# A phone photo moved to the southern and eastern halves by its reference
# tags, and to the southern and western; Sydney, 33 52' 10" S, 151 12' 30" E.
put test1.jpg "$d/sued-ost.jpg" -GPSLatitudeRef=S -GPSLongitudeRef=E
put test1.jpg "$d/sued-west.jpg" -GPSLatitudeRef=S
put test1.jpg "$d/sydney.jpg" '-GPSLatitude=33 52 10' -GPSLatitudeRef=S '-GPSLongitude=151 12 30' -GPSLongitudeRef=E
# Makers, with and without a legal form, and what the camera line shows.
cameras=("CASIO COMPUTER CO.,LTD|EX-Z750|CASIO COMPUTER EX-Z750" "Minolta Co., Ltd.|DiMAGE X|Minolta DiMAGE X"
         "OLYMPUS IMAGING CORP.|E-M5|OLYMPUS E-M5" "NIKON CORPORATION|NIKON D70|NIKON D70"
         "EASTMAN KODAK COMPANY|KODAK DX6490|KODAK DX6490")
for i in "${!cameras[@]}"; do
  IFS='|' read -r make model shown <<<"${cameras[$i]}"
  put short-ascii-MM.jpg "$d/kamera-$i.jpg" "-EXIF:Make=$make" "-EXIF:Model=$model"
done
# The photos that hold where they were taken.
places=$tmp/places
mkdir -p "$places"
cp "$d/sued-ost.jpg" "$d/sued-west.jpg" "$d/sydney.jpg" "$d/test1.jpg" "$places/"
for profile in "${profiles[@]}"; do
  run "$profile" "$d" 0
  check "$profile: details run ends with status 0" status_ok
  out=$d/$profile
  "$root/scripts/gallery-browser.py" details "$d" "$out" 0 >"$tmp/details.out" 2>&1
  dc=$?
  check "$profile: every picture page shows the details exiftool reads, but for the place" \
    '[ $dc -eq 0 ] || { sed "s/^/  /" "$tmp/details.out"; false; }'
  check "$profile: the pages of all photos were compared" \
    'grep -qE "^(CHECKED|FAILED) $(find "$d" -maxdepth 1 -name "*.jpg" | wc -l) picture pages" "$tmp/details.out"'
  for i in "${!cameras[@]}"; do
    IFS='|' read -r make model shown <<<"${cameras[$i]}"
    check "$profile: maker '$make' and model '$model' show as '$shown'" \
      'grep -qF "<li>$shown</li>" "$out/html/kamera-$i.html" || { grep -o "<ul class=\"exif\">.*</ul>" "$out/html/kamera-$i.html"; false; }'
  done
  # With the photos' data kept, the pages show where they were taken.
  run "$profile" "$places" 0 /CLONE_METADATA=1
  check "$profile: the run keeping the data ends with status 0" status_ok
  out=$places/$profile
  "$root/scripts/gallery-browser.py" details --place "$places" "$out" 0 >"$tmp/details.out" 2>&1
  dc=$?
  check "$profile, data kept: every picture page shows the details exiftool reads, the place among them" \
    '[ $dc -eq 0 ] && grep -q "^CHECKED 4 picture pages" "$tmp/details.out" || { sed "s/^/  /" "$tmp/details.out"; false; }'
  check "$profile: the southern and eastern place links to its map" \
    'grep -qF "?mlat=-37.885&amp;mlon=122.6225#map=15/-37.885/122.6225\"" "$out/html/sued-ost.html"'
  check "$profile: the southern and western place links to its map" \
    'grep -qF "?mlat=-37.885&amp;mlon=-122.6225#map=15/-37.885/-122.6225\"" "$out/html/sued-west.html"'
  check "$profile: Sydney links to its map" \
    'grep -qF "?mlat=-33.869444&amp;mlon=151.208333#map=15/-33.869444/151.208333\"" "$out/html/sydney.html"'
done

# A user's copy of a shipped profile that an older Galvora saved while the
# decimal degrees came signed: its place helper takes them as they come. Read
# again, it signs them by their hemisphere like the shipped one, also where
# the user changed the helper (here its number of decimals, in the copy of
# album-english). Its helper shows the place whatever the switch says, as it
# did: the user's copy does what it did before.
mkdir -p "$XDG_DATA_HOME/galvora/profiles"
for profile in album gallery-english album-english; do
  edit=(-e 's/^VERSION=.*/VERSION=2.11.02/') sydney=-33.869444/151.208333
  [ "$profile" = album-english ] && edit+=(-e 's/format("%.6!", x)/format("%.5!", x)/') sydney=-33.86944/151.20833
  grep -v -e '^!+  r = ' -e '^!+  if (has_gps(tag - 1)) r = ' -e '^!+  if (type(r) != @STRING) r = ' \
          -e '^!+  if (r == "s" || r == "w") x = -x;' -e '^!+  global clone_metadata;' \
          -e '^!+  if (clone_metadata != 1) return "";' "$root/resources/profiles/$profile.qvp" |
    sed "${edit[@]}" >"$XDG_DATA_HOME/galvora/profiles/saved-$profile.qvp"
  check "saved-$profile: the copy holds the place helper without its signs and the switch" \
    '! grep -q "x = -x\|clone_metadata" "$XDG_DATA_HOME/galvora/profiles/saved-$profile.qvp" &&
     { [ "$profile" != album-english ] || grep -qF "format(\"%.5!\", x)" "$XDG_DATA_HOME/galvora/profiles/saved-$profile.qvp"; }'
  run "saved-$profile" "$d" 0 "/CLONE_PATH=saved-$profile"
  check "saved-$profile: status 0" status_ok
  check "saved-$profile: the southern and western place links to its map" \
    'grep -qF "?mlat=-37.885&amp;mlon=-122.6225#map=15/-37.885/-122.6225\"" "$d/saved-$profile/html/sued-west.html"'
  check "saved-$profile: Sydney links to its map" \
    'grep -qF "?mlat=${sydney%/*}&amp;mlon=${sydney#*/}#map=15/$sydney\"" "$d/saved-$profile/html/sydney.html"'
done

# A user's copy of album-english that this Galvora saved, whose place helper
# signs the degrees in its own words: read as it was saved, its map links
# keep their signs (shown, as this version's helper shows them, with the
# photos' data kept).
IFS=. read -r major minor revision < <("$galvora" --version | sed -n '1s/^Galvora //p')
version=$(printf '%d.%02d.%02d' "$major" "$minor" "$revision")
sed -e "s/^VERSION=.*/VERSION=$version/" -e 's/x = -x;/x = 0 - x;/' "$root/resources/profiles/album-english.qvp" \
  >"$XDG_DATA_HOME/galvora/profiles/own-words.qvp"
check "own-words: the copy is this version's ($version) and signs in its own words" \
  'grep -q "^VERSION=$version" "$XDG_DATA_HOME/galvora/profiles/own-words.qvp" &&
   grep -q "x = 0 - x;" "$XDG_DATA_HOME/galvora/profiles/own-words.qvp" &&
   ! grep -q "x = -x" "$XDG_DATA_HOME/galvora/profiles/own-words.qvp"'
run own-words "$d" 0 /CLONE_PATH=own-words /CLONE_METADATA=1
check "own-words: status 0" status_ok
check "own-words: the southern and western place links to its map" \
  'grep -qF "?mlat=-37.885&amp;mlon=-122.6225#map=15/-37.885/-122.6225\"" "$d/own-words/html/sued-west.html"'
check "own-words: Sydney links to its map south of the equator" \
  'grep -qF "?mlat=-33.869444&amp;mlon=151.208333#map=15/-33.869444/151.208333\"" "$d/own-words/html/sydney.html"'

# --- The stamp of the gallery: each clone equals the clone of the same
# profile with the expected text as its stamp.
s=$tmp/stamp
stamps=(
  "iptc-datum|press1.jpg|${no_exif_date[*]}| © 2011 Ralf Roletschek "
  "ohne-datum|press1.jpg|${no_exif_date[*]} -IPTC:DateCreated= -IPTC:TimeCreated=| © Ralf Roletschek "
  "jahr-im-vermerk|press5.jpg|| © Angus McIntyre 2014 "
  "anderes-jahr|short-ascii-MM.jpg|-EXIF:Copyright=Copyright 2009 Jana Weiß| © 2009 Jana Weiß "
  "vermerk-mit-zeichen|canon-5dsr.jpg|| © 2017 Mike Olbinski Photography "
  "ohne-alles|sample.jpg||"
)
for row in "${stamps[@]}"; do
  IFS='|' read -r name from changes text <<<"$row"
  # The changes hold no blanks but the one in the copyright notice.
  if [[ $changes == -EXIF:Copyright=* ]]; then args=("$changes"); else read -ra args <<<"$changes"; fi
  put "$from" "$s/shipped/$name.jpg" "${args[@]}"
done
for profile in galerie gallery-english; do
  run "$profile" "$s/shipped" 0
  check "$profile: stamp run ends with status 0" status_ok
  for row in "${stamps[@]}"; do
    IFS='|' read -r name from changes text <<<"$row"
    # The same profile with the text as it should read, over that photo alone.
    mkdir -p "$XDG_DATA_HOME/galvora/profiles" "$s/$profile-$name"
    sed "s/^STAMP_TEXT=.*/STAMP_TEXT=$text/" "$(dirname "$galvora")/profiles/$profile.qvp" \
      >"$XDG_DATA_HOME/galvora/profiles/probe.qvp"
    cp "$s/shipped/$name.jpg" "$s/$profile-$name/"
    run probe "$s/$profile-$name" 0
    check "$profile, $name: the stamp reads '$text'" \
      '[ $rc -eq 0 ] && cmp -s "$s/shipped/$profile/$name.jpg" "$s/$profile-$name/$profile/$name.jpg"'
  done
done

# --- Covers of the albums.
c=$tmp/covers
#        album         pictures in their order          cover
covers=("klein-zuerst  press3.jpg:a sample1.jpg:b           b"
        "hochformat    test1.jpg:a down-mirrored.jpg:b      b"
        "alle-klein    press1.jpg:a press3.jpg:b            b")
for row in "${covers[@]}"; do
  read -r album first second want <<<"$row"
  put "${first%%:*}" "$c/$album/${first#*:}.jpg"
  put "${second%%:*}" "$c/$album/${second#*:}.jpg"
done
for profile in album galerie; do
  run "$profile" "$c" 1
  check "$profile: cover run ends with status 0" status_ok
  index=$(find "$c/$profile" -name index.html | head -n 1)
  for row in "${covers[@]}"; do
    read -r album first second want <<<"$row"
    got=$(sed -nE "s|.*<img src=\"[^\"]*thumbs/$album/([^\"/]*)\.jpg\".*|\1|p" "$index")
    check "$profile: the cover of $album is $want.jpg, not '$got'" '[ "$got" = "$want" ]'
  done
done

exit $fail
