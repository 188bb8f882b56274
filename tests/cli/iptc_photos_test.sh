#!/usr/bin/env bash
# IPTC of real photos on the pages of a batch run: a Canon 5DS R photo as a
# photo program writes it and five press and agency photos, each of which
# declares its character set (UTF-8) in the envelope record before its texts.
# Every page shows the count, the datasets in file order and the title,
# caption, keywords, byline, copyright and city, and each must agree with
# Debian's exiftool; a dataset exiftool does not report shows as @error. A
# shipped profile shows title, caption and keywords in place of the file name.
source "$(dirname "$0")/batch_support.sh" "$1"
testdata=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
command -v exiftool >/dev/null || { echo "FAILED: exiftool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
# fontconfig keeps its caches to the end; the shipped profile's text stamp loads it.
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"

photos=$tmp/photos
mkdir -p "$photos"
names="canon-5dsr press1 press2 press3 press4 press5 press-no-iptc"
for name in $names; do
  f=$name.jpg
  if [ ! -f "$testdata/iptc-npm/$f" ]; then
    echo "FAILED: $testdata/iptc-npm/$f is missing (scripts/fetch-testdata.sh fetches it)"
    exit 1
  fi
  cp "$testdata/iptc-npm/$f" "$photos/"
done

footer='<pre class="iptc">
count={iptccount()}
tags={t = ""; for (i = 1; i <= iptccount(); i = i + 1) t = t + iptctag(i) + " "; t}
title={iptc(5)}
caption={iptc(120)}
keywords={iptc("Stichwörter")}
byline={iptc(80)}
copyright={iptc(116)}
city={iptc(90)}
</pre>'
"$galvora" /Profile=Voreinstellung "/Basedir=$photos" /Level=0 "/HTML_PIC_FOOTER=$footer" >"$tmp/out" 2>"$tmp/err"
rc=$?
check "run: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'

# line <page> <key>: the value the page shows for the key.
line() { tr -d '\r' <"$1" | sed -n "s/^$2=//p"; }
# What exiftool reports of one photo's IPTC (it reads the character set of
# the envelope as well): "ID Name: value" lines, repeated datasets joined
# with ",". The envelope's datasets and the record version are no texts of
# the picture.
reported() {
  exiftool -a -q -q -s -D -sep , -IPTC:all "$1" |
    grep -Ev '^ *[0-9]+ (CodedCharacterSet|EnvelopeRecordVersion|ApplicationRecordVersion) '
}
want_value() {  # photo tag-name
  local v
  v=$(reported "$1" | sed -n "s/^ *[0-9]* $2 *: //p" | head -n 1)
  echo "${v:-@error}"
}

pages=$photos/html
seen_captions=0
for name in $names; do
  photo=$photos/$name.jpg file=$name.jpg page=$pages/$name.html
  check "$file: page" '[ -f "$page" ]' || continue
  # The datasets in the order of the file, each number once.
  ids=$(reported "$photo" | awk '{ if (!seen[$1]++) printf "%s ", $1 }')
  count=$(reported "$photo" | awk '!seen[$1]++' | wc -l)
  got=$(line "$page" count)
  check "$file: iptccount() $got is $count" '[ "$got" = "$count" ]'
  got=$(line "$page" tags)
  check "$file: the datasets '$got' are '$ids'" '[ "$got" = "$ids" ]'
  for pair in title:ObjectName caption:Caption-Abstract keywords:Keywords byline:By-line \
              copyright:CopyrightNotice city:City; do
    key=${pair%%:*} want=$(want_value "$photo" "${pair#*:}") got=$(line "$page" "${pair%%:*}")
    check "$file: $key '$got' is '$want'" '[ "$got" = "$want" ]'
  done
  [ "$(line "$page" caption)" != "@error" ] && seen_captions=$((seen_captions + 1))
done
# The comparison had something to compare: captions of four photos, and the
# values exiftool gives for the Canon photo.
check "captions were read" '[ $seen_captions -eq 4 ]'
canon_page=$pages/canon-5dsr.html
check "the Canon photo's keywords" \
  '[ "$(line "$canon_page" keywords | tr "," "\n" | wc -l)" -eq 13 ] && line "$canon_page" keywords | grep -q "^20170824,arizona,arizona cardinals,"'
check "the Canon photo's copyright in UTF-8" \
  '[ "$(line "$canon_page" copyright)" = "Copyright © Mike Olbinski Photography" ]'
check "no IPTC: count 0, caption @error" \
  '[ "$(line "$pages/press-no-iptc.html" count)" = 0 ] && [ "$(line "$pages/press-no-iptc.html" caption)" = @error ]'

# A shipped profile: its picture page is titled with the object name and
# shows the caption and the keywords.
mkdir -p "$tmp/shipped"
cp "$photos/canon-5dsr.jpg" "$tmp/shipped/"
"$galvora" /Profile=gallery-english "/Basedir=$tmp/shipped" /Level=0 >"$tmp/out" 2>"$tmp/err"
rc=$?
check "shipped profile: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
shipped_page=$(find "$tmp/shipped" -name 'canon-5dsr.html' | head -n 1)
check "shipped profile: the picture page" '[ -n "$shipped_page" ]'
if [ -n "$shipped_page" ]; then
  check "shipped profile: titled 'Go Cardinals', not with the file name" 'grep -q "<h1>Go Cardinals</h1>" "$shipped_page"'
  check "shipped profile: the caption" \
    'grep -q "<p class=\"text\">Stopped briefly at the Cardinals stadium hoping for some lightning behind it and got lucky!</p>" "$shipped_page"'
  check "shipped profile: the keywords" \
    'grep -q "<li>arizona cardinals</li>" "$shipped_page" && grep -q "<li>thunderstorm</li>" "$shipped_page"'
fi

exit $fail
