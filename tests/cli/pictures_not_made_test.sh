#!/usr/bin/env bash
# Pictures whose files cannot be made although their heads read well: a JPEG
# with one byte of its scan data changed and a PNG with a damaged IDAT chunk.
# Each is named, the run ends with status 4, and the gallery is as if the
# picture were not there: no page names or links it, every link reaches a
# file, and the counts of the pages and the statistics agree with what was
# made. A table over the levels 0 to 2, with and without clones, thumbnail
# pages split one picture each or not, and every shipped profile.
source "$(dirname "$0")/batch_support.sh" "$1"
data=${GALVORA_TESTDATA:-$(dirname "$galvora")/../testdata}
exif=$data/images/pkg/exif/package/test
[ -f "$exif/down-mirrored.jpg" ] || { echo "FAILED: test picture missing (run scripts/fetch-testdata.sh)"; exit 1; }
pages_check=$(dirname "$0")/check_pages.py
# fontconfig keeps its caches to the end of the process (text stamps).
echo 'leak:libfontconfig.so' >"$tmp/lsan-suppressions"
export LSAN_OPTIONS="suppressions=$tmp/lsan-suppressions:print_suppressions=0"

# The damaged pictures: "kaputt" in every name, to look for in the pages.
broken_jpeg() {  # path
  mkdir -p "$(dirname "$1")"
  cp "$exif/down-mirrored.jpg" "$1"
  printf '\xff' | dd of="$1" bs=1 seek=3341 conv=notrunc status=none
}
broken_png() {  # path
  mkdir -p "$(dirname "$1")"
  convert -size 96x64 gradient:red-blue "$1"
  python3 - "$1" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[data.find(b'IDAT') + 24] ^= 0xFF
open(sys.argv[1], 'wb').write(data)
EOF
}
png() { mkdir -p "$(dirname "$1")"; convert -size 48x32 gradient:green-yellow "$1"; }

# One album tree: the first picture of one directory, the last of another,
# the only picture of a third and the last picture of the run are broken.
# Sound pictures per directory: alpha 2, beta 1, gamma 0, delta 1.
album_tree() {  # folder of the albums
  broken_jpeg "$1/alpha/0kaputt.jpg"; jpeg "$1/alpha/a1.jpg"; png "$1/alpha/a2.png"
  jpeg "$1/beta/b1.jpg"; broken_png "$1/beta/zkaputt.png"
  broken_jpeg "$1/gamma/kaputt.jpg"
  jpeg "$1/delta/d1.jpg"; broken_jpeg "$1/delta/zkaputt.jpg"
}
make_tree() {  # level
  rm -rf "$tmp/w"
  case $1 in
    0) broken_jpeg "$tmp/w/b/0kaputt.jpg"; jpeg "$tmp/w/b/a1.jpg"; png "$tmp/w/b/a2.png"
       broken_png "$tmp/w/b/m-kaputt.png"; jpeg "$tmp/w/b/m1.jpg"; broken_jpeg "$tmp/w/b/zkaputt.jpg" ;;
    1) album_tree "$tmp/w/b" ;;
    2) album_tree "$tmp/w/b/g1"; mkdir -p "$tmp/w/b/g2"; mv "$tmp/w/b/g1/gamma" "$tmp/w/b/g1/delta" "$tmp/w/b/g2" ;;
  esac
}
# The sound pictures of a directory at a level, and of the run.
sound() { case $1 in 0) echo 3 ;; *) echo 4 ;; esac; }

# Every page tells what it counts: the thumbnail pages their directory's
# pictures and pages, every page the run's pictures.
marks=('/HTML_THUMB_FOOTER=<p class="n">{path}:{count_files}:{count_pages}:{count_all_files}</p>'
       '/HTML_PIC_FOOTER=<p class="n">{path}:{count_files}:-:{count_all_files}</p>')

check_gallery() {  # label level clones split output-root
  local label=$1 level=$2 clones=$3 split=$4 root=$5 html total
  html=$root/html
  total=$(sound "$level")
  check "$label: status 4" '[ "$rc" -eq 4 ] || { show_run "$rc" "$tmp/err"; false; }'
  check "$label: each broken picture is named" \
    '[ "$(grep -c "^Image-Error .*kaputt" "$tmp/err")" -eq "$(find "$tmp/w/b" -name "*kaputt*" | wc -l)" ]'
  # (A clone copied unchanged before the picture failed may stay: nothing
  # names it.)
  check "$label: no page or thumbnail of a broken picture, no page names one" \
    '[ -z "$(find "$html" "$root/thumbs" -name "*kaputt*")" ] && ! grep -rqi kaputt "$html"'
  check "$label: every page whole, every link reaches its file" 'python3 "$pages_check" "$html" >"$tmp/pages" || { head -5 "$tmp/pages"; false; }'
  check "$label: statistics count what was made" \
    '[ "$(stat_count Bilder)" = "$total" ] && [ "$(stat_count Thumbnails)" = "$total" ] &&
     [ "$(stat_count Clones)" = "$([ "$clones" = 1 ] && echo "$total" || echo 0)" ] &&
     [ "$(stat_count HTML-Dateien)" = "$(find "$root" -name "*.html" | wc -l)" ] || { tail -9 "$tmp/err"; false; }'
  # The counts the pages show: per directory its sound pictures (and as many
  # thumbnail pages when split one each), the run's sound pictures.
  local wrong
  wrong=$(grep -rho '<p class="n">[^<]*</p>' "$html" | sed 's/<[^>]*>//g' | sort -u | while IFS=: read -r dir files pages all; do
    case $dir in alpha) want=2 ;; beta | delta) want=1 ;; *) want=$total ;; esac
    [ "$files" = "$want" ] && [ "$all" = "$total" ] || echo "$dir:$files:$pages:$all"
    [ "$pages" = - ] || [ "$pages" = "$([ "$split" = 1 ] && echo "$want" || echo 1)" ] || echo "$dir:$files:$pages:$all"
  done)
  check "$label: the pages count the sound pictures ($wrong)" '[ -z "$wrong" ] && grep -rq "class=\"n\"" "$html"'
}

for level in 0 1 2; do
  for clones in 0 1; do
    for split in 0 1; do
      label="level $level, clones $clones, split $split"
      make_tree "$level"
      root=$tmp/w/b
      sw=("/Level=$level" /JPG=1 /PNG=1 /LAUNCH_BROWSER=0 /GENERATE_INDEX=1 "/GENERATE_CLONES=$clones" "${marks[@]}")
      if [ "$clones" = 1 ]; then root=$tmp/w/out; sw+=("/CLONE_PATH=$root"); fi
      [ "$split" = 1 ] && sw+=(/HTML_SPLIT=1 /LINES_PER_PAGE=1 /THUMBS_PER_LINE=1)
      "$galvora" /Profile=Voreinstellung "/Basedir=$tmp/w/b" "${sw[@]}" >"$tmp/out" 2>"$tmp/err"
      rc=$?
      check_gallery "$label" "$level" "$clones" "$split" "$root"
    done
  done
done

# The shipped gallery profile makes its clones with a scripted text stamp, so
# its pictures are made one after the other, each with its script.
make_tree 1
"$galvora" /Profile=galerie "/Basedir=$tmp/w/b" /Level=1 /PNG=1 /LAUNCH_BROWSER=0 "${marks[@]}" >"$tmp/out" 2>"$tmp/err"
rc=$?
check_gallery "galerie profile" 1 1 0 "$tmp/w/b/galerie"

# Every shipped profile leaves them out the same way, those whose text stamp
# runs a script (their pictures made one by one between the pages) as well
# as those that make every picture before the pages, also with the clones
# keeping their originals' kinds.
for profile in galerie gallery-english album album-english; do
  make_tree 1
  "$galvora" "/Profile=$profile" "/Basedir=$tmp/w/b" /Level=1 /PNG=1 /CLONE_CONVERT=0 /LAUNCH_BROWSER=0 \
    "${marks[@]}" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  check_gallery "$profile, clones in their own kinds" 1 1 0 "$tmp/w/b/$profile"
  check "$profile, clones in their own kinds: no image of no size" '! grep -rq "width=\"0\"" "$tmp/w/b/$profile/html"'
done

exit $fail
