#!/usr/bin/env bash
# A picture tree that changes while a run reads it: a picture, or a whole
# picture folder, swapped for a link after the scan has taken it and before
# the picture is made. A link that leads out of the base folder fails at the
# open: the picture is named in the log and left out (status 4), and nothing
# of what the link reaches gets into the gallery. A link that stays inside
# the base folder, relative or absolute, is read as before.
#
# The swap comes at a fixed point of the run, whatever the machine's speed:
# the profile's _init hook (after the scan, before any picture is made)
# leaves a mark in the output and waits until the test has swapped and
# created the file "go" in the base folder.
#
# A picture written over while the run makes the pictures before it is made
# from what its file holds in its turn, also where the run made its pixels
# ahead (a profile whose clones run a script): here a picture of the same
# size, length and date, so that only the file's change time tells, written
# while the scripted stamp of the picture before it waits.
#
# An output folder swapped, while that stamp waits, for a link to another
# folder of the gallery that holds a file the program did not write under
# the name of a thumbnail the run makes anew (the run resolves each output
# folder once, and anew when the folder is another): the file stays as it
# was.
source "$(dirname "$0")/batch_support.sh" "$1"

W=$tmp/w
out=$W/b/web  # the gallery: clones, and the thumbnail and page folders
profiles=$XDG_DATA_HOME/galvora/profiles
mkdir -p "$profiles"
{
  printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=web\r\n!*warten\r\n'
  printf '!+function _init()\r\n!+{\r\n'
  printf '!+  write("%s", "x");\r\n' "$out/html/begun.txt"
  printf '!+  while (!exist("%s"));\r\n' "$W/b/go"
  printf '!+}\r\n'
} >"$profiles/warten.qvp"

# The private pictures are magenta; the tree's own are not.
magenta() { convert -size 24x16 xc:'#ff00ff' "$1"; }
fresh() {
  rm -rf "$W"
  mkdir -p "$W/private/pics"
  jpeg "$W/b/alb/a.jpg"; jpeg "$W/b/alb/s.jpg"
  jpeg "$W/b/beta/p.jpg"; jpeg "$W/b/beta/q.jpg"
  magenta "$W/private/s.jpg"; magenta "$W/private/pics/p.jpg"; magenta "$W/private/pics/q.jpg"
}

# Every picture the run made (thumbnails and clones) whose middle is magenta.
magenta_made() {
  local f
  for f in $(find "$out" -name '*.jpg' 2>/dev/null); do
    [ "$(convert "$f" -format '%[fx:(p{w/2,h/2}.r>0.7 && p{w/2,h/2}.b>0.7 && p{w/2,h/2}.g<0.3)]' info:)" = 1 ] && echo "$f"
  done
}

# name | swap done between the scan and the making | status | pictures named in the log | pictures published
rows=(
  "a picture becomes a link out of the base|rm alb/s.jpg; ln -s \"$W/private/s.jpg\" alb/s.jpg|4|alb/s.jpg|alb/a beta/p beta/q"
  "a folder becomes a link out of the base|rm -r beta; ln -s \"$W/private/pics\" beta|4|beta/p.jpg beta/q.jpg|alb/a alb/s"
  "a picture becomes a relative link inside|rm alb/s.jpg; ln -s a.jpg alb/s.jpg|0||alb/a alb/s beta/p beta/q"
  "a picture becomes an absolute link inside|rm alb/s.jpg; ln -s \"$W/b/alb/a.jpg\" alb/s.jpg|0||alb/a alb/s beta/p beta/q"
  "a folder becomes a link inside|mv beta gamma; ln -s gamma beta|0||alb/a alb/s beta/p beta/q"
)
for line in "${rows[@]}"; do
  IFS='|' read -r name swap expect named published <<<"$line"
  fresh
  "$galvora" /Profile=warten "/Basedir=$W/b" /Level=1 >"$tmp/out.txt" 2>"$tmp/err.txt" &
  pid=$!
  if wait_until '[ -e "$out/html/begun.txt" ]' "$pid"; then
    (cd "$W/b" && eval "$swap")
    touch "$W/b/go"
  fi
  wait "$pid"; rc=$?
  check "$name: status $expect" '[ "$rc" -eq "$expect" ] || { show_run "$rc" "$tmp/err.txt"; false; }'
  for picture in $named; do
    check "$name: the log names $picture" 'grep -q "^Image-Error .*: $W/b/$picture$" "$tmp/err.txt" || { grep "Image-Error" "$tmp/err.txt"; false; }'
  done
  [ -n "$named" ] || check "$name: no picture failed" '! grep -q "Image-Error" "$tmp/err.txt"'
  for picture in alb/a alb/s beta/p beta/q; do
    if [[ " $published " == *" $picture "* ]]; then
      check "$name: $picture has its page, thumbnail and clone" \
        '[ -f "$out/html/$picture.html" ] && [ -f "$out/thumbs/$picture.jpg" ] && [ -f "$out/$picture.jpg" ]'
    else
      check "$name: $picture is left out" \
        '[ ! -e "$out/html/$picture.html" ] && [ ! -e "$out/thumbs/$picture.jpg" ] && [ ! -e "$out/$picture.jpg" ]'
    fi
  done
  made=$(magenta_made)
  check "$name: nothing private in the gallery ($made)" '[ -z "$made" ]'
  check "$name: every link of the pages reaches its file" 'python3 "$(dirname "$0")/check_pages.py" "$out/html"'
done

# --- written over in place before its turn, its pixels made ahead
{
  printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=web\r\n'
  printf 'STAMP_TEXT_DESCRIPTION=Wait\r\nSTAMP_TEXT={warten()}\r\nSTAMP_TEXT_FONT=DejaVu Sans\r\n'
  printf 'STAMP_TEXT_HEIGHT=8\r\nSTAMP_TEXT_OPACITY=100\r\n'
  printf '!*warten\r\n!+function warten()\r\n!+{\r\n!+  global file;\r\n!+  if (file == "a")\r\n!+  {\r\n'
  printf '!+    write("%s", "x");\r\n' "$out/html/stamped.txt"
  printf '!+    while (!exist("%s"));\r\n' "$W/b/go"
  printf '!+  }\r\n!+  return "";\r\n!+}\r\n'
} >"$profiles/stempelwarten.qvp"
# fontconfig keeps its caches to the end of the process (text stamps).
echo 'leak:libfontconfig.so' >"$tmp/lsan-suppressions"
export LSAN_OPTIONS="suppressions=$tmp/lsan-suppressions:print_suppressions=0"
rm -rf "$W"
jpeg "$W/b/alb/a.jpg"
convert -size 24x16 xc:'#ff0000' "BMP3:$W/b/alb/s.bmp"
convert -size 24x16 xc:'#0000ff' "BMP3:$W/blue.bmp"
touch -r "$W/b/alb/s.bmp" "$W/when"
# Worker threads even where the machine gives this test one processor.
GALVORA_THREADS=4 "$galvora" /Profile=stempelwarten "/Basedir=$W/b" /Level=1 /BMP=1 >"$tmp/out.txt" 2>"$tmp/err.txt" &
pid=$!
if wait_until '[ -e "$out/html/stamped.txt" ]' "$pid"; then
  dd if="$W/blue.bmp" of="$W/b/alb/s.bmp" conv=notrunc status=none
  touch -r "$W/when" "$W/b/alb/s.bmp"
  touch "$W/b/go"
fi
wait "$pid"; rc=$?
check "written over in its turn: status 0" '[ "$rc" -eq 0 ] || { show_run "$rc" "$tmp/err.txt"; false; }'
middle() { convert "$1" -format '%[fx:p{w/2,h/2}.b>0.7 && p{w/2,h/2}.r<0.3]' info: 2>/dev/null; }
for made in "$out/alb/s".* "$out/thumbs/alb/s".*; do
  check "written over in its turn: ${made#"$out/"} shows what the file holds then" '[ "$(middle "$made")" = 1 ]'
done

# --- an output folder swapped for a link to another folder of the gallery
rm -rf "$W"
jpeg "$W/b/alb/a.jpg"
jpeg "$W/b/alb/z.jpg"
touch "$W/b/go"
"$galvora" /Profile=stempelwarten "/Basedir=$W/b" /Level=1 >"$tmp/out.txt" 2>"$tmp/err.txt"
check "swapped output folder: the first run makes the thumbnails" '[ -f "$out/thumbs/alb/a.jpg" ]'
mkdir -p "$out/other"
echo "not the program's" >"$out/other/a.jpg"
rm -f "$W/b/go" "$out/html/stamped.txt"
# Thumbnails of another size: each is made anew.
GALVORA_THREADS=4 "$galvora" /Profile=stempelwarten "/Basedir=$W/b" /Level=1 /THUMB_SIZE=60 >"$tmp/out.txt" 2>"$tmp/err.txt" &
pid=$!
if wait_until '[ -e "$out/html/stamped.txt" ]' "$pid"; then
  mv "$out/thumbs/alb" "$out/thumbs/alb-before"
  ln -s ../other "$out/thumbs/alb"
  touch "$W/b/go"
fi
wait "$pid"
check "swapped output folder: the other folder's file stays as it was" \
  '[ "$(cat "$out/other/a.jpg")" = "not the program'"'"'s" ] || { show_run "?" "$tmp/err.txt"; false; }'
check "swapped output folder: the link stays" '[ -L "$out/thumbs/alb" ]'
# The folder is judged as the link now leads, as if resolved for every file:
# the first picture's thumbnail, measured before the swap, is judged after it
# by the other folder, whose record says nothing against it, and kept; the
# second one's cannot be written through the link.
check "swapped output folder: the run names the thumbnail it could not write, and only that" \
  'grep -q "^nicht geschrieben, ein symbolischer Link auf dem Weg, dem nicht gefolgt wird: .*thumbs/alb/z.jpg (Image-Error .*)$" "$tmp/err.txt" &&
   ! grep -q "thumbs/alb/a.jpg" "$tmp/err.txt" ||
   { show_run "?" "$tmp/err.txt"; false; }'

exit $fail
