#!/usr/bin/env bash
# A second run over an unchanged tree leaves every file of the gallery as it
# was: its time and its inode, so that a copy of the gallery kept up to date
# by file times sends nothing again. That holds for the pages (also with the
# default profile, which writes every page anew), the decoration files (the
# profiles copy them on every run) and the files a profile's script writes;
# and the run says it made no clone, thumbnail or page.
# The record of the output stays right: after a photo has gone, a run that
# clears the page folder removes its page and the file its script wrote; a
# caption a script writes beside a clone, of the clone's name with another
# extension, is no clone of an earlier run's and stays through every run.
source "$(dirname "$0")/batch_support.sh" "$1"
testdata=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
# fontconfig keeps its caches to the end; the shipped gallery's text stamp loads it.
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"

photos=(exif-npm/short-ascii-MM.jpg goexif/sample1.jpg exif-npm/test1.jpg iptc-npm/press1.jpg)
for f in "${photos[@]}"; do
  [ -f "$testdata/$f" ] || { echo "FAILED: $testdata/$f is missing (scripts/fetch-testdata.sh fetches it)"; exit 1; }
done

# Every picture page's script writes a note beside the page.
note='/HTML_PIC_FOOTER$={ok = write(html_absolute + "/" + doc + ".txt", "Notiz zu " + file);}'

# Every file below the folder: time to the nanosecond, inode, size, path.
files() { find "$1" -type f -printf '%T@ %i %s %P\n' | sort -k4; }

for profile in Voreinstellung album album-english galerie gallery-english; do
  base=$tmp/$profile
  rm -rf "$base"
  mkdir -p "$base/Reise" "$base/Strand"
  cp "$testdata/${photos[0]}" "$base/Reise/kanu.jpg"
  cp "$testdata/${photos[1]}" "$base/Reise/peking.jpg"
  cp "$testdata/${photos[2]}" "$base/Strand/bucht.jpg"
  cp "$testdata/${photos[3]}" "$base/Strand/presse.jpg"
  run() { "$galvora" "/Profile=$profile" "/Basedir=$base" /Level=1 "$note" "$@" >"$tmp/out" 2>"$tmp/err"; }

  # The default profile dates its pages: two runs on either side of
  # midnight write different pages, so such a pair is made again.
  for attempt in 1 2; do
    day=$(date +%F)
    run; rc1=$?
    before=$(files "$base")
    run; rc2=$?
    after=$(files "$base")
    [ "$day" = "$(date +%F)" ] && break
  done
  check "$profile: both runs end with status 0" \
    '[ $rc1 -eq 0 ] && [ $rc2 -eq 0 ] || { echo "status $rc1, $rc2"; tail -5 "$tmp/err"; false; }'
  # What is compared is there: pages, decoration files and the notes.
  check "$profile: the gallery has pages, decoration files and the scripts' notes" \
    'grep -q "Strand/presse\.html$" <<<"$before" && grep -q "Strand/presse\.txt$" <<<"$before" &&
     grep -qE "[ /]deco/[^/]+$" <<<"$before" && grep -q "^Notiz zu presse$" "$(find "$base" -name presse.txt)"'
  check "$profile: the second run leaves every file as it was" \
    '[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") | head -8; false; }'
  check "$profile: the second run counts no file made" \
    '[ "$(stat_count HTML-Dateien)/$(stat_count Clones)/$(stat_count Thumbnails)" = 0/0/0 ] || { tail -4 "$tmp/err"; false; }'

  # The record still names what the second run kept: clearing the page
  # folder removes the page and the note of a photo that has gone.
  rm "$base/Strand/presse.jpg"
  run /HTML_DIRCLEAN=1; rc3=$?
  check "$profile: a run clearing the pages without one photo ends with status 0" \
    '[ $rc3 -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  check "$profile: its page and its note are gone, the others are there" \
    '[ -z "$(find "$base" -name "presse.html" -o -name "presse.txt")" ] && [ -n "$(find "$base" -name bucht.txt)" ]'
done

# --- a caption a template writes beside a clone, of the clone's name with
# another extension (x.txt beside x.jpg): no clone an earlier run made for
# the picture under another name (those have a picture's extension), so no
# run takes it out of the gallery; each leaves it as it was.
g=$tmp/captions
mkdir -p "$g/b/Holiday"
jpeg "$g/b/Holiday/x.jpg"
caption="/HTML_PIC_POSTPIC={write(\"$g/out/Holiday/x.txt\", \"Bildunterschrift\")}"
for n in 1 2 3; do
  "$galvora" /Profile=Voreinstellung "/Basedir=$g/b" /Level=1 /GENERATE_CLONES=1 "/CLONE_PATH=$g/out" "$caption" \
    >"$tmp/out" 2>"$tmp/err"
  rc=$?
  [ $n -eq 1 ] && first=$(files "$g/out")
done
check "a caption beside its clone: every run leaves it as it was, none takes it out of the gallery" \
  '[ $rc -eq 0 ] && [ "$(cat "$g/out/Holiday/x.txt")" = Bildunterschrift ] && [ "$(files "$g/out")" = "$first" ] &&
   ! grep -q "Aus der Galerie genommen" "$tmp/err" || { tail -5 "$tmp/err"; false; }'

exit $fail
