#!/usr/bin/env bash
# What a profile's scripts see, in the order a run calls them: per folder
# `_initpath`, then per picture its clone with the `_clone` hook and a text
# stamp, `_initpic` and its pages. Each hook and the stamp write a line of
# what they see into a trace beside the pages; the trace and the pages are
# held against what that order gives. A picture whose pixel data is damaged
# is left out before any script sees it, in a profile whose clones run
# scripts and in one whose clones run none. A run stopped while its pictures
# are made keeps the pages of the pictures it made.
source "$(dirname "$0")/batch_support.sh" "$1"
# fontconfig keeps its caches to the end of the process (text stamps).
echo 'leak:libfontconfig.so' >"$tmp/lsan-suppressions"
export LSAN_OPTIONS="suppressions=$tmp/lsan-suppressions:print_suppressions=0"
profiles=$XDG_DATA_HOME/galvora/profiles
mkdir -p "$profiles"
pages_check=$(dirname "$0")/check_pages.py

# A JPEG whose head reads well and whose scan data is damaged.
broken_jpeg() {
  convert -size 96x64 gradient:red-blue -quality 90 "$1"
  python3 - "$1" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
sos = data.find(b'\xff\xda')
for i in range(sos + 20, len(data) - 2, 7):
    data[i] = 0xff
open(sys.argv[1], 'wb').write(data)
EOF
}

# Two folders with a caption each; the first holds a picture that cannot be
# made between its two sound ones.
make_tree() {
  rm -rf "$tmp/b"
  jpeg "$tmp/b/alpha/a1.jpg"; broken_jpeg "$tmp/b/alpha/a2kaputt.jpg"; jpeg "$tmp/b/alpha/a3.jpg"
  jpeg "$tmp/b/beta/b1.jpg"; jpeg "$tmp/b/beta/b2.jpg"
  printf 'Alpha notes' >"$tmp/b/alpha/caption.txt"
  printf 'Beta notes' >"$tmp/b/beta/caption.txt"
}

# The hooks: `_init` and `_initpath` set the caption and the list, `_initpic`
# counts; `_clone` appends its picture to the list and the stamp draws the
# caption. Each writes what it sees into the trace.
hooks() {
  cat <<'EOF'
!+function note(t)
!+{
!+  global clone_absolute, html_path;
!+  x = write(clone_absolute + "/" + html_path + "/seen.txt", @APPEND, t + "%\");
!+}
!+function _init()
!+{
!+  global caption, list, n;
!+  caption = "INIT"; list = ""; n = 0;
!+  note("init");
!+}
!+function _initpath()
!+{
!+  global caption, list, path, path_absolute_original;
!+  caption = read(path_absolute_original + "/caption.txt");
!+  if (type(caption) != @STRING) caption = "(no notes)";
!+  list = "";
!+  note("initpath " + path + " " + caption);
!+}
!+function _initpic()
!+{
!+  global n, file;
!+  note("initpic " + file + " n=" + n);
!+  n = n + 1;
!+}
EOF
}
clone_hooks() {
  cat <<'EOF'
!+function _clone()
!+{
!+  global n, list, file;
!+  list = list + file + ",";
!+  note("clone " + file + " n=" + n);
!+}
!+function stamp()
!+{
!+  global caption, file, count_cur_page, count_pages, doc, count_cur_all_files, count_all_files, count_files;
!+  note("stamp " + file + " " + caption + " page " + count_cur_page + "/" + count_pages + " doc=" + doc +
!+       " picture " + count_cur_all_files + "/" + count_all_files + " in folder " + count_files);
!+  return caption;
!+}
EOF
}
stamp_item() {
  cat <<'EOF'
STAMP_TEXT_DESCRIPTION=Caption
STAMP_TEXT={stamp()}
STAMP_TEXT_FONT=DejaVu Sans
STAMP_TEXT_COLOR=16777215
STAMP_TEXT_COLORREADABLE=0
STAMP_TEXT_HEIGHT=8
STAMP_TEXT_POSITION=9
STAMP_TEXT_OFFSETX=0
STAMP_TEXT_OFFSETY=0
STAMP_TEXT_DIRECTION=0
STAMP_TEXT_ALIGNMENT=0
STAMP_TEXT_WEIGHT=400
STAMP_TEXT_ITALIC=0
STAMP_TEXT_UNDERLINE=0
STAMP_TEXT_STRIKEOUT=0
STAMP_TEXT_OPACITY=90
STAMP_TEXT_BACKGROUND=0
STAMP_TEXT_BACKGROUND_COLOR=0
STAMP_TEXT_BACKGROUND_OPACITY=0
STAMP_TEXT_BORDER=0
STAMP_TEXT_BORDER_COLOR=0
STAMP_TEXT_BORDER_WIDTH=0
EOF
}
# "scripted": clones with the hook and the stamp; "plain": the same hooks
# without those two, so no script runs while a clone is made.
{ printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=out\r\n'; stamp_item | sed 's/$/\r/'
  printf '!*order\r\n'; { hooks; clone_hooks; } | sed 's/$/\r/'; } >"$profiles/scripted.qvp"
{ printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=out\r\n'
  printf '!*order\r\n'; hooks | sed 's/$/\r/'; } >"$profiles/plain.qvp"

# Thumbnail pages of one picture each; the thumbnail pages show the list as
# the last picture left it, the picture pages the counts and the clone width
# of the next picture, which is not made before its turn, and whether the
# last picture's clone exists yet: made in its turn where the clones run
# scripts, before the first folder where they run none (as the help says).
switches=("/Basedir=$tmp/b" /Level=1 /LAUNCH_BROWSER=0 /GENERATE_INDEX=1 /HTML_SPLIT=1 /THUMBS_PER_LINE=1
  /LINES_PER_PAGE=1 '/HTML_THUMB_FOOTER=<p class="list">{list}</p>'
  '/HTML_PIC_FOOTER=<p class="count">{file} {count_cur_all_files}/{count_all_files}</p><p class="next">{imageinfo(count_cur_path, count_cur_file + 1, @DIMX)}</p><p class="ahead">{exist(clone_absolute + "/beta/b2.jpg")}</p>')
out=$tmp/b/out
html=$out/html
seen=$html/seen.txt
stat_count() { tr -d '\r' <"$tmp/err" | sed -n "s/^\([0-9,]*\) $1 wurden .*/\1/p" | tail -1; }
# The text of the element of class $2 on page $1 (a path below html/).
shown() { sed -n "s/.*<p class=\"$2\">\([^<]*\)<\/p>.*/\1/p" "$html/$1" 2>/dev/null; }

# --- the scripted profile: the trace in the order of one picture after the other
make_tree
"$galvora" /Profile=scripted "${switches[@]}" >"$tmp/out" 2>"$tmp/err"
rc=$?
check "scripted: status 4 for the damaged picture" '[ $rc -eq 4 ] || { show_run $rc "$tmp/err"; false; }'
expected_trace='init
initpath alpha Alpha notes
clone a1 n=0
stamp a1 Alpha notes page 1/2 doc=alpha-1 picture 1/4 in folder 2
initpic a1 n=0
clone a3 n=1
stamp a3 Alpha notes page 2/2 doc=alpha-2 picture 2/4 in folder 2
initpic a3 n=1
initpath beta Beta notes
clone b1 n=2
stamp b1 Beta notes page 1/2 doc=beta-1 picture 3/4 in folder 2
initpic b1 n=2
clone b2 n=3
stamp b2 Beta notes page 2/2 doc=beta-2 picture 4/4 in folder 2
initpic b2 n=3'
trace=$(tr -d '\r' <"$seen" 2>/dev/null)
check "scripted: the hooks and the stamp in turn, each seeing what the order gives" \
  '[ "$trace" = "$expected_trace" ] || diff <(echo "$expected_trace") <(echo "$trace")'
# The same, one symptom at a time (a row each, so that a failure names it).
rows=(
  "the stamp draws the caption its folder's _initpath read|stamp b1 Beta notes "
  "_clone sees the counter _initpic advanced for the pictures before|clone b2 n=3"
  "a stamp of the second folder sees its thumbnail page|stamp b1 Beta notes page 1/2 doc=beta-1 "
  "the stamp counts the pictures that are made, not the damaged one|stamp b2 .* picture 4/4 in folder 2$"
)
for row in "${rows[@]}"; do
  check "scripted: ${row%%|*}" 'grep -q -- "${row#*|}" <<<"$trace"'
done
check "scripted: a value _initpath resets holds only its folder's pictures" \
  '[ "$(shown beta-2.html list)" = "b1,b2," ] && [ "$(shown alpha-2.html list)" = "a1,a3," ]'
check "scripted: the pages count as the stamp did" '[ "$(shown beta/b2.html count)" = "b2 4/4" ]'
check "scripted: a page finds the next picture as not made yet" '[ "$(shown alpha/a1.html next)" = 0 ]'
check "scripted: the last picture's clone is made only in its turn" '[ "$(shown alpha/a1.html ahead)" = @false ] && [ "$(shown beta/b2.html ahead)" = @true ]'
check "scripted: the damaged picture is on no page, every link reaches its file" \
  '! grep -rqi kaputt "$html" && [ -z "$(find "$html" "$out/thumbs" -name "*kaputt*")" ] && python3 "$pages_check" "$html"'
check "scripted: the statistics count the four pictures made" \
  '[ "$(stat_count Bilder)" = 4 ] && [ "$(stat_count Clones)" = 4 ]'

# --- the plain profile: no script runs while a picture is made
make_tree
"$galvora" /Profile=plain "${switches[@]}" >"$tmp/out" 2>"$tmp/err"
rc=$?
check "plain: status 4 for the damaged picture" '[ $rc -eq 4 ] || { show_run $rc "$tmp/err"; false; }'
trace=$(tr -d '\r' <"$seen" 2>/dev/null)
check "plain: the hooks in turn" '[ "$trace" = "$(grep -v "^clone \|^stamp " <<<"$expected_trace")" ] || { echo "$trace"; false; }'
check "plain: the pages count the pictures made" '[ "$(shown beta/b2.html count)" = "b2 4/4" ]'
check "plain: a page finds the next picture as not made yet" \
  '[ "$(shown alpha/a1.html next)" = 0 ] && [ "$(shown beta/b1.html next)" = 0 ]'
check "plain: every clone is made before the first folder's pages" '[ "$(shown alpha/a1.html ahead)" = @true ]'
# (Its clone, copied unchanged before its thumbnail failed, may stay: nothing names it.)
check "plain: the damaged picture is on no page, every link reaches its file" \
  '! grep -rqi kaputt "$html" && [ -z "$(find "$html" "$out/thumbs" -name "*kaputt*")" ] && python3 "$pages_check" "$html"'
check "plain: the statistics count the four pictures made" \
  '[ "$(stat_count Bilder)" = 4 ] && [ "$(stat_count Clones)" = 4 ]'

# --- a run stopped while its pictures are made keeps the pages of the pictures
# made. With scripts: the clone hook of the first picture of beta never ends.
make_tree
sed 's/^!+  note("clone " + file + " n=" + n);/&\r\n!+  while (file == "b1");/' "$profiles/scripted.qvp" >"$profiles/stall.qvp"
rm -f "$tmp/err"
"$galvora" /Profile=stall "${switches[@]}" >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait_until 'grep -qs "^clone b1" "$seen"' "$pid"
kill -TERM "$pid"
wait "$pid"; rc=$?
check "stopped with scripts: status 1" '[ $rc -eq 1 ] || { show_run $rc "$tmp/err"; false; }'
check "stopped with scripts: the pages of the first folder's pictures are kept" \
  '[ -f "$html/alpha/a1.html" ] && [ -f "$html/alpha/a3.html" ] && [ -f "$html/alpha-1.html" ] && [ -f "$html/alpha-2.html" ]'
check "stopped with scripts: no page of the folder it stopped in" '[ -z "$(find "$html" -name "b*.html")" ]'

# Without scripts: the three pictures after the first are large, so the run
# is still making them when the first one is shown; whatever it made by the
# stop has its pages.
make_tree
convert -size 3000x3000 gradient:yellow-blue "$tmp/b/alpha/a1b.png"
cp "$tmp/b/alpha/a1b.png" "$tmp/b/alpha/a1c.png"; cp "$tmp/b/alpha/a1b.png" "$tmp/b/alpha/a1d.png"
rm -f "$tmp/err"
GALVORA_SERIAL=1 "$galvora" /Profile=plain "${switches[@]}" /PNG=1 >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait_until 'grep -qs " Bytes$" "$tmp/err"' "$pid"
kill -TERM "$pid"
wait "$pid"; rc=$?
made=$(stat_count Bilder)
check "stopped without scripts: status 1" '[ $rc -eq 1 ] || { show_run $rc "$tmp/err"; false; }'
# The pages are those of the pictures made, as the window's stop keeps them:
# each page's picture has its clone, the run counts as many pictures made as
# there are pages, and only the picture whose making the stop cut short (the
# last clone written) may have a clone without a page.
named() { sed 's/\.[^./]*$//' | LC_ALL=C sort; }
pages=$(cd "$html" && find alpha beta -name "*.html" 2>/dev/null | named)
# (The damaged picture's clone, copied before its thumbnail failed, may stay.)
clones=$(cd "$out" && find alpha beta -type f ! -name ".*" ! -name "*kaputt*" 2>/dev/null | named)
check "stopped without scripts: pages of pictures made ($(echo $pages))" \
  '[ -n "$pages" ] && [ "$(echo "$pages" | wc -l)" -eq "${made:-0}" ]'
check "stopped without scripts: every page's picture has its clone" '[ -z "$(comm -23 <(echo "$pages") <(echo "$clones"))" ]'
without_page=$(comm -13 <(echo "$pages") <(echo "$clones"))
check "stopped without scripts: no clone without its page but the one cut short ($(echo $without_page))" \
  '[ -z "$without_page" ] || [ "$without_page" = "$(echo "$clones" | tail -n 1)" ]'

exit $fail
