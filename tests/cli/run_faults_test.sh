#!/usr/bin/env bash
# Faults a photographer meets in the first batch runs, each through the real
# program: a relative base folder, the program's own output taken for
# pictures, clones with frames and effects remade on every run, a side choice
# that gives no scale factor, unreadable pictures (also named on stderr by a
# run in the window), overrides that name no
# setting or give a switch no number, pictures sharing a base name, the page
# reference of a renamed page, script modules that begin with empty lines,
# month and weekday names of the user's locale, a mosaic cell larger than 99,
# and the default profile's name and a script's limit after a change of
# language.
source "$(dirname "$0")/batch_support.sh" "$1"
galvora=$(realpath "$galvora")
testdata=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
# glibc keeps the locale path list it builds for LOCPATH for the life of the process
printf 'leak:libfontconfig.so\nleak:__argz_add_sep\n' >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"

run() {  # switches...; status in rc, messages in $tmp/err
  "$galvora" "$@" >"$tmp/out" 2>"$tmp/err"; rc=$?
}
picture() {  # path width height colour
  mkdir -p "$(dirname "$1")"
  convert -size "$2x$3" "xc:$4" -fill white -draw "circle 6,6 9,9" "$1"
}
profile() {  # name; the profile text on stdin
  mkdir -p "$XDG_DATA_HOME/galvora/profiles"
  cat >"$XDG_DATA_HOME/galvora/profiles/$1.qvp"
}

# --- a relative base folder is taken from the current folder
for given in R1 ./R1 R1/; do
  rm -rf "$tmp/R1"
  jpeg "$tmp/R1/a.jpg"
  (cd "$tmp" && "$galvora" /Profile=Voreinstellung "/Basedir=$given" /Level=0 >"$tmp/out" 2>"$tmp/err"); rc=$?
  check "base folder '$given': status 0" '[ $rc -eq 0 ] || { tail -3 "$tmp/err"; false; }'
  check "base folder '$given': the gallery is in R1" '[ -f "$tmp/R1/html/a.html" ] && [ -f "$tmp/R1/thumbs/a.jpg" ]'
done

# --- the program's output folders are never picture directories, at any
# level and with the output inside the base folder or the base folder itself
# as the output; the navigation icons (GIF) would match the file filter.
outputs() {  # level base switches...
  local level=$1 base=$2
  shift 2
  run /Profile=Voreinstellung "/Basedir=$base" "/Level=$level" /GIF=1 "$@"
  first=$(stat_count Verzeichnisse)/$(stat_count Bilder)/$(pages_in "$base")
  first_rc=$rc
  cp "$tmp/err" "$tmp/err.first"
  run /Profile=Voreinstellung "/Basedir=$base" "/Level=$level" /GIF=1 "$@"
  second=$(stat_count Verzeichnisse)/$(stat_count Bilder)/$(pages_in "$base")
}
level1_base() {
  rm -rf "$tmp/o"
  jpeg "$tmp/o/top.jpg"; jpeg "$tmp/o/alpha/a1.jpg"; jpeg "$tmp/o/alpha/a2.jpg"; jpeg "$tmp/o/beta/b1.jpg"
}
level1_base
outputs 1 "$tmp/o"
check "level 1, output in the base folder: the second run takes the same 2 folders, 3 pictures ($first, then $second)" \
  '[ "$rc" -eq 0 ] && [ "$first" = "$second" ] && [ "${first%/*}" = 2/3 ]'
# A level-0 run puts clones into web/ itself; a level-1 run then must not take web/ for an album.
level1_base
run /Profile=Voreinstellung "/Basedir=$tmp/o" /Level=0 /GIF=1 /GENERATE_CLONES=1 /CLONE_PATH=web
outputs 1 "$tmp/o" /GENERATE_CLONES=1 /CLONE_PATH=web
check "level 1, clones in web/: only alpha and beta ($first, then $second)" \
  '[ "$rc" -eq 0 ] && [ "$first" = "$second" ] && [ "${first%/*}" = 2/3 ]'
check "level 1, clones in web/: no album of the clone folder or the icons" \
  '[ ! -e "$tmp/o/web/html/web.html" ] && [ ! -e "$tmp/o/web/html/deco.html" ] && [ ! -e "$tmp/o/web/web" ]'
rm -rf "$tmp/o"
jpeg "$tmp/o/2024/sommer/s1.jpg"; jpeg "$tmp/o/2024/sommer/s2.jpg"; jpeg "$tmp/o/2024/winter/w1.jpg"
outputs 2 "$tmp/o" /GENERATE_CLONES=1 /CLONE_PATH=web
# On a failure the runs' own messages say which picture was not counted.
check "level 2, clones in web/: the second run takes the same 2 folders, 3 pictures ($first, then $second)" \
  '[ "$rc" -eq 0 ] && [ "$first" = "$second" ] && [ "${first%/*}" = 2/3 ] ||
   { echo "  status $first_rc, then $rc"; tr -d "\r" <"$tmp/err.first" | grep -v "wurden" | tail -8
     tr -d "\r" <"$tmp/err" | grep -v "wurden" | tail -8; false; }'
check "level 2, clones in web/: no page for web/deco, web/thumbs or web/html" \
  '[ "$(ls "$tmp/o/web/html")" = 2024 ] && [ "$(ls "$tmp/o/web/html/2024" | tr "\n" " ")" = "sommer sommer.html winter winter.html " ]'

# --- "only if newer": a second run over unchanged originals rewrites no clone
# and no thumbnail, with frames, drop shadow, a quarter turn and stamps
# (deliberately: the design compares a clone with the size before frames,
# shadows and turns, finds it wrong every time and makes every clone again)
# The stamp lies in the user's own decoration pool: stamps come from a pool
# or the base folder.
pool=$XDG_DATA_HOME/galvora/decopool
mkdir -p "$pool"
picture "$pool/stamp.png" 16 16 '#ff0000'
profile effekte <<EOF
VERSION=2.11.02
GENERATE_CLONES=1
CLONE_PATH=web
CLONE_ONLY_IF_NEWER=1
CLONE_SELECTED_SIDE=1
CLONE_SIZE=120
THUMB_CLONE=1
BORDER_DESCRIPTION=Rahmen
BORDER_TYPE=1
BORDER_POSITION=15
BORDER_COLOR=16777215
BORDER_WIDTH=6
BORDER_OPACITY=100
IMAGE_EFFECT_DESCRIPTION=Schatten
IMAGE_EFFECT_TYPE=15
IMAGE_EFFECT_LONGVALUE_01=8
IMAGE_EFFECT_LONGVALUE_02=135
IMAGE_EFFECT_LONGVALUE_03=16777215
IMAGE_EFFECT_LONGVALUE_05=0
IMAGE_EFFECT_LONGVALUE_06=5
IMAGE_EFFECT_DESCRIPTION=Drehen
IMAGE_EFFECT_TYPE=13
IMAGE_EFFECT_LONGVALUE_01=0
STAMP_TEXT_DESCRIPTION=Schriftzug
STAMP_TEXT={file}
STAMP_TEXT_FONT=DejaVu Sans
STAMP_TEXT_HEIGHT=10
STAMP_TEXT_POSITION=9
STAMP_TEXT_OPACITY=60
STAMP_IMAGE_DESCRIPTION=Marke
STAMP_IMAGE=$pool/stamp.png
STAMP_IMAGE_POSITION=1
STAMP_IMAGE_OPACITY=50
EOF
for case in "galerie" "effekte"; do
  rm -rf "$tmp/e"
  picture "$tmp/e/wide.jpg" 300 200 '#3366aa'; picture "$tmp/e/tall.jpg" 200 300 '#aa6633'
  touch -d '2020-01-01 12:00' "$tmp/e"/*.jpg
  run "/Profile=$case" "/Basedir=$tmp/e" /Level=0 /GENERATE_CLONES=1 /CLONE_PATH=web /CLONE_ONLY_IF_NEWER=1 /THUMB_CLONE=1
  made=$(stat_count Clones)/$(stat_count Thumbnails)
  before=$(stat -c '%n %Y %i' "$tmp/e/web"/*.jpg "$tmp/e/web/thumbs"/*.jpg)
  sleep 1
  run "/Profile=$case" "/Basedir=$tmp/e" /Level=0 /GENERATE_CLONES=1 /CLONE_PATH=web /CLONE_ONLY_IF_NEWER=1 /THUMB_CLONE=1
  check "$case: first run makes 2 clones and 2 thumbnails ($made)" '[ "$made" = 2/2 ]'
  check "$case: the second run makes none" '[ $rc -eq 0 ] && [ "$(stat_count Clones)/$(stat_count Thumbnails)" = 0/0 ]'
  check "$case: no file rewritten" '[ "$before" = "$(stat -c "%n %Y %i" "$tmp/e/web"/*.jpg "$tmp/e/web/thumbs"/*.jpg)" ]'
  touch "$tmp/e/wide.jpg"
  run "/Profile=$case" "/Basedir=$tmp/e" /Level=0 /GENERATE_CLONES=1 /CLONE_PATH=web /CLONE_ONLY_IF_NEWER=1 /THUMB_CLONE=1
  check "$case: a newer original is made again" '[ "$(stat_count Clones)" = 1 ]'
  run "/Profile=$case" "/Basedir=$tmp/e" /Level=0 /GENERATE_CLONES=1 /CLONE_PATH=web /CLONE_ONLY_IF_NEWER=1 /THUMB_CLONE=1 /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=150
  check "$case: another clone size makes every clone again" '[ "$(stat_count Clones)" = 2 ]'
done
check "effekte: frame, shadow and quarter turn give the clone its size" \
  '[ "$(identify -format %wx%h "$tmp/e/web/wide.jpg")" = "$(identify -format %wx%h "$tmp/e/web/tall.jpg" | awk -Fx "{print \$2 \"x\" \$1}")" ]'

# --- a side choice that gives no scale factor (a 5 in a profile edited by
# hand) keeps the picture's size (deliberately: multiplied by the factor 0,
# as the design does, the clone and the thumbnail would be 0 x 0 pixels)
rm -rf "$tmp/z"
picture "$tmp/z/a.jpg" 60 40 '#3366aa'
run /Profile=Voreinstellung "/Basedir=$tmp/z" /Level=0 /GENERATE_CLONES=1 /CLONE_PATH=web \
  /CLONE_SELECTED_SIDE=5 /THUMB_SELECTED_SIDE=5
check "side choice 5: status 0, clone and thumbnail of the picture's size" \
  '[ $rc -eq 0 ] && [ "$(identify -format %wx%h "$tmp/z/web/a.jpg")" = 60x40 ] &&
   [ "$(identify -format %wx%h "$tmp/z/web/thumbs/a.jpg")" = 60x40 ] || { echo "status $rc"; tail -3 "$tmp/err"; false; }'

# --- pictures that cannot be read are left out of pages and counts, named on
# stderr and in the log, and the run ends with status 4 (deliberately: a page
# for them would show a broken picture and count a photo that is not there)
rm -rf "$tmp/u"
mkdir -p "$tmp/u"
cp "$testdata/exif-npm/test1.jpg" "$testdata/exif-npm/test3.jpg" "$tmp/u/"
cp "$testdata/goexif/samples/2004-01-11-22-45-15-sep-2004-01-11-22-45-15a.jpg" "$tmp/u/exif-only.jpg"
: >"$tmp/u/empty.jpg"
echo "no picture" >"$tmp/u/text.jpg"
head -c 1000 "$testdata/exif-npm/test2.jpg" >"$tmp/u/cut-head.jpg"
head -c 3000000 "$testdata/exif-npm/sony-alpha-6000.jpg" >"$tmp/u/cut-data.jpg"
# Damaged data inside a complete file shows only while it is decoded: named
# and counted as failed, not as made.
cp "$testdata/exif-npm/test2.jpg" "$tmp/u/damaged.jpg"
printf '\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377' | dd of="$tmp/u/damaged.jpg" bs=1 seek=8000 conv=notrunc 2>/dev/null
run /Profile=Voreinstellung "/Basedir=$tmp/u" /Level=0 "/Logfile=$tmp/u.log"
check "unreadable: status 4" '[ $rc -eq 4 ]'
# Named by its path as it is, without the "." of the level-0 folder.
for bad in exif-only empty text cut-head cut-data; do
  check "unreadable: $bad named on stderr and in the log, as left out" \
    'grep -q "^Image-Error .*: ausgelassen, keine Seite zeigt das Bild: $tmp/u/$bad.jpg$" "$tmp/err" &&
     grep -q "Image-Error .*: ausgelassen, keine Seite zeigt das Bild: $tmp/u/$bad.jpg" "$tmp/u.log"'
  check "unreadable: $bad has no page, no thumbnail and no cell" \
    '[ ! -e "$tmp/u/html/$bad.html" ] && [ ! -e "$tmp/u/thumbs/$bad.jpg" ] && ! grep -q "$bad\.jpg" "$tmp/u/html/default.html"'
done
check "unreadable: damaged named on stderr and in the log" \
  'grep -q "Image-Error .*: $tmp/u/damaged.jpg$" "$tmp/err" && grep -q "Image-Error .*: $tmp/u/damaged.jpg" "$tmp/u.log"'
check "unreadable: no path with /./ on stderr or in the log" '! grep -q "/\./" "$tmp/err" "$tmp/u.log"'
check "unreadable: 2 pictures counted as made, 2 thumbnails" '[ "$(stat_count Bilder)" = 2 ] && [ "$(stat_count Thumbnails)" = 2 ]'
check "unreadable: the good pictures have their pages" '[ -f "$tmp/u/html/test1.html" ] && [ -f "$tmp/u/html/test3.html" ]'
check "the README names status 4" \
  'grep -q "^| 4 | the gallery is complete, but some pictures are not shown: .* could not be read or made" "$(dirname "$0")/../../README.md"'

# --- a batch run on a desktop takes place in the main window, which closes at
# the end: stderr names the picture not made and the template stopped there
# too, as it does without a display, and the status tells which
endless='/HTML_PIC_FOOTER={s="x"; n=0; while (n<40) {s=s+s; n=n+1;} s}'
for row in "picture|4|text" "template|5|" "picture and template|6|text"; do
  IFS='|' read -r name want bad <<<"$row"
  rm -rf "$tmp/d"
  jpeg "$tmp/d/good.jpg"
  [ -z "$bad" ] || echo "no picture" >"$tmp/d/$bad.jpg"
  switches=(/Profile=Voreinstellung "/Basedir=$tmp/d" /Level=0 /LAUNCH_BROWSER=0)
  [ "$want" = 4 ] || switches+=("$endless")
  DISPLAY=:99 QT_QPA_PLATFORM=offscreen "$galvora" "${switches[@]}" >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "on a desktop, $name: status $want" '[ $rc -eq "$want" ] || { show_run $rc "$tmp/err"; false; }'
  if [ -n "$bad" ]; then
    check "on a desktop, $name: stderr names the picture" 'grep -q "Image-Error .*: $tmp/d/$bad.jpg$" "$tmp/err"'
  fi
  if [ "$want" != 4 ]; then
    check "on a desktop, $name: stderr names the template" 'grep -q "^ZantoScript html_pic_footer: " "$tmp/err"'
  fi
  check "on a desktop, $name: the good picture has its page" '[ -f "$tmp/d/html/good.html" ]'
done

# --- overrides that name no setting, or give a setting that holds a number
# something else: a message naming the key and what it wants, in the user's
# words on one line (no inner routine's name), status 2, nothing written
# (deliberately refused: a mistyped switch would otherwise be ignored without
# a word, or a number setting taken as 0)
make_base
for case in "/THUMB_SIZ=200|THUMB_SIZ" "/PNG=abc|Galvora: Einstellung PNG verlangt eine Zahl, nicht „abc“" \
            "/JPG=|Galvora: Einstellung JPG verlangt eine Zahl, der Wert ist leer" \
            "/GENERATE_CLONES=yes|Galvora: Einstellung GENERATE_CLONES verlangt eine Zahl, nicht „yes“" \
            "/THUMB_SIZE=abc|Galvora: Einstellung THUMB_SIZE verlangt eine Zahl, nicht „abc“" \
            "/\$THUMB_SIZE=x|Galvora: Einstellung THUMB_SIZE verlangt eine Zahl, nicht „x120“" \
            "/THUMB_SIZE=2147483648|Galvora: Einstellung THUMB_SIZE: 2147483648 ist zu groß, höchstens 2147483647"; do
  switch=${case%%|*} message=${case#*|}
  run /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 "$switch"
  check "$switch: status 2" '[ $rc -eq 2 ]'
  [ "$switch" = /THUMB_SIZ=200 ] || check "$switch: message, one line" 'tr -d "\r" <"$tmp/err" | grep -qxF "$message"'
  check "$switch: no inner routine's name" '! grep -q "Form_Load\|Type mismatch" "$tmp/err"'
  check "$switch: nothing written" '[ "$(pages_in "$tmp/base")" -eq 0 ] && [ ! -e "$tmp/base/thumbs" ]'
done
run /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 /THUMB_SIZ=200
check "unknown key: the message names it, one line" \
  'tr -d "\r" <"$tmp/err" | grep -qxF "Galvora: Einstellung THUMB_SIZ gibt es im Profil nicht"'

# --- originals sharing a base name each get their own thumbnail and page
# (deliberately: named by the base name alone, as the design names them,
# a.jpg, a.bmp and a.tif would write one page and one thumbnail over another,
# and every page would show the last picture)
rm -rf "$tmp/s"
picture "$tmp/s/a.jpg" 40 30 '#ff0000'; picture "$tmp/s/a.bmp" 40 30 '#00ff00'; picture "$tmp/s/a.tif" 40 30 '#0000ff'
picture "$tmp/s/a_bmp.jpg" 40 30 '#ffff00'
red() { convert "$1" -format '%[fx:int(255*mean.r)],%[fx:int(255*mean.g)],%[fx:int(255*mean.b)]' info:; }
dominant() { red "$1" | awk -F, '{ if ($1 > 150 && $2 > 150) print "yellow"; else if ($1 > 150) print "red"; else if ($2 > 150) print "green"; else print "blue" }'; }
for clones in "/GENERATE_CLONES=0" "/GENERATE_CLONES=1 /CLONE_PATH=web /CLONE_CONVERT=1"; do
  root=$tmp/s
  [ "${clones#*CLONE_PATH}" != "$clones" ] && root=$tmp/s/web
  # shellcheck disable=SC2086
  run /Profile=Voreinstellung "/Basedir=$tmp/s" /Level=0 /BMP=1 /TIF=1 $clones
  # Without clones the TIFF's page shows the original, which no browser
  # shows: named, status 4.
  if [ "$root" = "$tmp/s" ]; then
    check "$clones: status 4, the TIFF named as shown by no browser" \
      '[ $rc -eq 4 ] && [ "$(grep -c "^Zeigt kein Browser: $tmp/s/a.tif " "$tmp/err")" -eq 1 ] || { tail -3 "$tmp/err"; false; }'
  else
    check "$clones: status 0" '[ $rc -eq 0 ] || { tail -3 "$tmp/err"; false; }'
  fi
  colours=""
  for page in "$root"/html/*.html; do
    [ "$(basename "$page")" = default.html ] && continue
    src=$(tr -d '\r' <"$page" | grep -o '<img src="[^"]*"' | grep -v '\.gif"$' | head -1 | sed 's/<img src="\([^"]*\)"/\1/')
    colours="$colours $(dominant "$(dirname "$page")/$src")"
  done
  thumbs=""
  for t in "$root"/thumbs/*.jpg; do thumbs="$thumbs $(dominant "$t")"; done
  check "$clones: four pages, each showing its own picture ($colours)" \
    '[ "$(echo $colours | tr " " "\n" | sort | tr "\n" " ")" = "blue green red yellow " ]'
  check "$clones: four thumbnails of four colours ($thumbs)" \
    '[ "$(echo $thumbs | tr " " "\n" | sort | tr "\n" " ")" = "blue green red yellow " ]'
  check "$clones: the thumbnail page links four pages and four thumbnails" \
    '[ "$(tr -d "\r" <"$root/html/default.html" | grep -o "href=\"[^\"]*\.html\"" | sort -u | wc -l)" -ge 4 ] &&
     [ "$(tr -d "\r" <"$root/html/default.html" | grep -o "src=\"[^\"]*thumbs/[^\"]*\"" | sort -u | wc -l)" -eq 4 ]'
done

# --- @DOCREF names the page as it was written, also with the "_pic" suffix a
# clash with the thumbnail page's name gives it at level 0
rm -rf "$tmp/d"
jpeg "$tmp/d/default.jpg"; jpeg "$tmp/d/other.jpg"
run /Profile=Voreinstellung "/Basedir=$tmp/d" /Level=0 \
  '/HTML_THUMB_PIC_TAG=<a class="docref" href="{imageinfo(0, count_cur_all_files, @DOCREF)}">{file}</a>'
check "docref: status 0" '[ $rc -eq 0 ]'
refs=$(tr -d '\r' <"$tmp/d/html/default.html" | grep -o 'class="docref" href="[^"]*"' | sed 's/.*href="\(.*\)"/\1/')
check "docref: two references" '[ "$(echo "$refs" | wc -l)" -eq 2 ]'
check "docref: the clashing picture's page is default_pic.html" 'echo "$refs" | grep -q "default_pic.html$"'
for ref in $refs; do check "docref: $ref reaches its page" '[ -f "$tmp/d/html/$ref" ]'; done

# --- a script module that begins with empty lines keeps them, in a profile
# and in a script file alike, so a compile error names the line the file
# shows (deliberately: dropped, every later line would move up and the
# message point at a line above the faulty one)
make_base
profile fuehrend <<'EOF'
VERSION=2.11.02
!*eigen
!+
!+
!+function g( {
EOF
run /Profile=fuehrend "/Basedir=$tmp/base" /Level=1
check "profile module with leading empty lines: the error is on line 3" \
  'tr -d "\r" <"$tmp/err" | grep -qx "in Zeile: 3" || { tr -d "\r" <"$tmp/err" | grep -B3 "Zeile"; false; }'
printf '!*werkzeug\r\n!+\r\n!+\r\n!+function f( {\r\n' >"$tmp/fuehrend.zsf"
run /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 "/ZANTOSCRIPT_FILE=$tmp/fuehrend.zsf"
check "script-file module with leading empty lines: the error is on line 3" \
  'tr -d "\r" <"$tmp/err" | grep -q "werkzeug" && tr -d "\r" <"$tmp/err" | grep -qx "in Zeile: 3" ||
   { tr -d "\r" <"$tmp/err" | grep -B3 "Zeile"; false; }'

# --- month and weekday names follow the user's regional settings
mkdir -p "$tmp/locale"
localedef -i de_DE -f UTF-8 "$tmp/locale/de_DE.UTF-8" 2>/dev/null
check "a German locale can be built (packages libc-bin, locales)" '[ -d "$tmp/locale/de_DE.UTF-8" ]'
rm -rf "$tmp/t"
jpeg "$tmp/t/a.jpg"
for case in "de_DE.UTF-8|Donnerstag 4. Januar 2024, Do, Jan" "C|Thursday 4. January 2024, Thu, Jan"; do
  env -u LC_ALL LOCPATH="$tmp/locale" LC_TIME="${case%%|*}" "$galvora" /Profile=Voreinstellung "/Basedir=$tmp/t" /Level=0 \
    '/HTML_PIC_PIC=<p class="tag">{datepart(date("2024-01-04"), "dddd d. mmmm yyyy, ddd, mmm")}</p>' \
    >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "LC_TIME=${case%%|*}: ${case#*|}" \
    '[ $rc -eq 0 ] && grep -q "<p class=\"tag\">${case#*|}</p>" "$tmp/t/html/a.html"'
done

# --- the closing counts in the numbers of the user's locale (LC_NUMERIC):
# the bytes grouped by its thousands separator, the seconds with its decimal
# sign; where the environment names no locale of the user's (C.UTF-8) or one
# that is not installed, in those of the texts' language: German words with
# German numbers, English words with English numbers
rm -rf "$tmp/n"
mkdir -p "$tmp/n"
convert -size 120x90 xc:gray +noise Random "$tmp/n/a.jpg"
numbers_run() {  # name locale language
  mkdir -p "$tmp/numbers-$3/galvora"
  printf '[Administration]\r\nlanguage=%s\r\n' "$3" >"$tmp/numbers-$3/galvora/registry.ini"
  env -u LC_ALL -u LANG XDG_CONFIG_HOME="$tmp/numbers-$3" LOCPATH="$tmp/locale" LC_NUMERIC=$2 \
    "$galvora" /Profile=Voreinstellung "/Basedir=$tmp/n" /Level=0 >"$tmp/out" 2>"$tmp/err.$1"; rc=$?
  check "$1: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.$1"; false; }'
}
counts() { tr -d '\r' <"$tmp/err.$1" | sed -n "s/^\([0-9.,]*\) $2.*/\1/p"; }
numbers_run locale de_DE.UTF-8 en
numbers_run german C.UTF-8 de
numbers_run german-missing xx_YY.UTF-8 de
numbers_run english C.UTF-8 en
plain=$(counts english "bytes in the processed")
check "C.UTF-8, English: the bytes grouped with \",\" ($plain)" '[[ "$plain" =~ ^[0-9]{1,3}(,[0-9]{3})+$ ]]'
check "C.UTF-8, English: the seconds with a decimal point" \
  'tr -d "\r" <"$tmp/err.english" | grep -qE "^[0-9]+\.[0-9] seconds run time$"'
for row in "locale|bytes in the processed|seconds run time" "german|Bytes umfassen|Sekunden Laufzeit" \
  "german-missing|Bytes umfassen|Sekunden Laufzeit"; do
  IFS='|' read -r name bytes seconds <<<"$row"
  grouped=$(counts "$name" "$bytes")
  check "$name: the bytes grouped with \".\" ($grouped)" \
    '[[ "$grouped" =~ ^[0-9]{1,3}(\.[0-9]{3})+$ ]] && [ "${grouped//./}" = "${plain//,/}" ]'
  check "$name: the seconds with a decimal comma" \
    'tr -d "\r" <"$tmp/err.$name" | grep -qE "^[0-9]+,[0-9] $seconds$"'
done

# --- a mosaic cell larger than 99 pixels: 150 x 150 cells on 300 x 200 give two
rm -rf "$tmp/m"
mkdir -p "$tmp/m"
convert -size 200x300 gradient:blue-yellow -rotate 90 "$tmp/m/src.png"
profile mosaik <<EOF
VERSION=2.11.02
PNG=1
JPG=0
GENERATE_CLONES=1
CLONE_PATH=web
CLONE_CONVERT=0
IMAGE_EFFECT_DESCRIPTION=Mosaik
IMAGE_EFFECT_TYPE=12
IMAGE_EFFECT_LONGVALUE_01=150
IMAGE_EFFECT_LONGVALUE_02=150
EOF
run /Profile=mosaik "/Basedir=$tmp/m" /Level=0
check "mosaic: status 0" '[ $rc -eq 0 ] || { tail -3 "$tmp/err"; false; }'
check "mosaic: 150-pixel cells give two colours" \
  '[ "$(identify -format %wx%h "$tmp/m/web/src.png")" = 300x200 ] && [ "$(convert "$tmp/m/web/src.png" -unique-colors -format %w info:)" = 2 ]'

# --- an interrupted run says so, and its statistics count what it made: the
# clone hook of the second picture never ends; its input box (answered with
# its preset without a window) says on stderr that the hook has begun
make_base
profile stall <<EOF
VERSION=2.11.02
GENERATE_CLONES=1
CLONE_PATH=out
!*stall
!+function _clone()
!+{
!+  global count_cur_all_files;
!+  if (count_cur_all_files == 2) {
!+    input("Haken des zweiten Bildes", 1);
!+    while (!exist("$tmp/never"));
!+  }
!+}
EOF
# The messages of the row before go first: until the new run has opened the
# file, the wait below could find a line of theirs and interrupt the run
# before it has begun.
rm -f "$tmp/err"
"$galvora" /Profile=stall "/Basedir=$tmp/base" /Level=1 >"$tmp/out" 2>"$tmp/err" &
pid=$!
# The interrupt comes while the second picture's hook runs, however slowly
# the machine got there.
wait_until 'grep -qs "^Haken des zweiten Bildes: 1" "$tmp/err"' "$pid"
kill -TERM "$pid"
wait "$pid"; rc=$?
stopped_bytes=$(tr -d '\r' <"$tmp/err" | sed -n 's/^\([0-9.,]*\) Bytes umfassen .*/\1/p' | tail -1 | tr -d ',.')
check "interrupted: status 1" '[ $rc -eq 1 ]'
check "interrupted: the statistics say that the run stopped" 'grep -q "^Der Lauf wurde vor seinem Ende angehalten." "$tmp/err"'
# The interrupt stops the hook; its picture is still made, the next one not.
check "interrupted: two pictures of one directory counted" \
  '[ "$(stat_count Bilder)" = 2 ] && [ "$(stat_count Verzeichnisse)" = 1 ] && [ "$(stat_count Thumbnails)" = 2 ]'
check "interrupted: the bytes of those pictures" \
  '[ "$stopped_bytes" = "$(( $(stat -c %s "$tmp/base/alpha/one.jpg") + $(stat -c %s "$tmp/base/alpha/two.jpg") ))" ]'
[ $rc -eq 1 ] || show_run "$rc" "$tmp/err"
# The same run to its end counts every chosen picture and says nothing of a stop.
make_base
run /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1
check "whole run: status 0, four pictures of two directories" \
  '[ $rc -eq 0 ] && [ "$(stat_count Bilder)" = 4 ] && [ "$(stat_count Verzeichnisse)" = 2 ]'
check "whole run: no word of a stop" '! grep -q "angehalten" "$tmp/err"'

# --- an index over thumbnail pages split one picture each: a run that makes no
# thumbnail pages links only those the run before left in place
index_links() { grep -o 'href="[^"]*"' "$1" | sed 's/^href="//; s/"$//' | sort -u; }
missing_links() {  # index page; prints each link that reaches no file
  local ref
  for ref in $(index_links "$1"); do [ -f "$(dirname "$1")/$ref" ] || echo "$ref"; done
}
split=(/Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 /GENERATE_INDEX=1 /HTML_SPLIT=1 /THUMBS_PER_LINE=1 /LINES_PER_PAGE=1)
make_base
rm -rf "$tmp/base/html"
run "${split[@]}" /GENERATE_THUMBPAGES=0
index=$(find "$tmp/base" -name 'index.html' | head -1)
check "index, no thumbnail pages made or left: status 0, an index" '[ $rc -eq 0 ] && [ -n "$index" ]'
check "index, no thumbnail pages made or left: no link to a missing page" '[ -z "$(missing_links "$index")" ] || { missing_links "$index"; false; }'
run "${split[@]}"
check "index, thumbnail pages made: four of them linked" '[ "$(index_links "$index" | grep -c -- "-[0-9]*\.html$")" -eq 4 ] && [ -z "$(missing_links "$index")" ]'
run "${split[@]}" /GENERATE_THUMBPAGES=0
check "index, thumbnail pages of the run before: still linked" '[ "$(index_links "$index" | grep -c -- "-[0-9]*\.html$")" -eq 4 ]'

# --- GPS coordinates with the shipped metadata definitions: one part of a
# coordinate alone is a format error (13), whatever display mode the
# definitions give that part; the whole coordinate in degrees
make_base
exiftool -q -q -overwrite_original -GPSLatitude=39.5 -GPSLatitudeRef=N "$tmp/base/alpha/one.jpg"
run /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 \
  '/HTML_PIC_FOOTER=GPS {exifnice(2, 1, @GPS)}|{ERRN_LAST}|{format("%.4!", exifnice(2, 0, 2, @GPS))} Ende'
gps_line=$(grep -rh -o "GPS [^<]* Ende" "$tmp/base" --include="one*.html" | head -1)
check "GPS latitude: one part is error 13, the whole in degrees" \
  '[ "$gps_line" = "GPS @error|13|39.5000 Ende" ] || { echo "got: $gps_line"; false; }'

# --- a gallery of more pages than the program may hold files open: pages
# wait for their places until the run's end without holding a descriptor each
rm -rf "$tmp/many"
for i in $(seq 1 120); do jpeg "$tmp/many/p$i.jpg"; done
(ulimit -n 48; exec "$galvora" /Profile=Voreinstellung "/Basedir=$tmp/many" /Level=0 >"$tmp/out" 2>"$tmp/err"); rc=$?
check "more pages than open files: status 0, a page for each picture" \
  '[ $rc -eq 0 ] && [ "$(find "$tmp/many/html" -name "p*.html" | wc -l)" -eq 120 ] || { echo "status $rc"; tail -3 "$tmp/err"; false; }'

# --- a script's input box without a window answers with its preset, as every
# box of a batch run takes its default answer
make_base
run /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 '/HTML_PIC_FOOTER=Antwort {input("Frage", 42)} Ende'
check "input without a window: status 0" '[ $rc -eq 0 ]'
check "input without a window: the question is shown with its preset" 'grep -q "Frage: 42" "$tmp/err"'
check "input without a window: the page holds the preset" 'grep -rq "Antwort 42 Ende" "$tmp/base" --include="*.html"'

# --- the built-in default profile answers to its name in every language
make_base
mkdir -p "$XDG_CONFIG_HOME/galvora"
printf '[Administration]\r\nlanguage=en\r\n' >"$XDG_CONFIG_HOME/galvora/registry.ini"
for name in Voreinstellung Default; do
  make_base
  run "/Profile=$name" "/Basedir=$tmp/base" /Level=1
  check "English, /Profile=$name: status 0, no message" \
    '[ $rc -eq 0 ] && ! grep -q "profile list" "$tmp/err" && [ "$(pages_in "$tmp/base")" -ge 4 ]'
  check "English, /Profile=$name: the run speaks English" 'grep -q "pictures processed" "$tmp/err"'
done
# A script stopped at a limit is named in the run's language too.
make_base
run /Profile=Default "/Basedir=$tmp/base" /Level=1 '/HTML_PIC_FOOTER={s="x"; n=0; while (n<40) {s=s+s; n=n+1;} s}'
check "English, a script at its memory limit: status 5, the message in English" \
  '[ $rc -eq 5 ] && grep -q "html_pic_footer.*Script stopped: out of memory" "$tmp/err" || { echo "status $rc"; grep -i "script\|skript" "$tmp/err" | head -3; false; }'

# --- a folder of pictures of kinds the profile leaves out (the built-in
# profile takes JPEGs alone): the run names each kind with the switch that
# takes it, also when nothing is left to do; a kind switched on is not named.
# A kind no browser shows (TIFF) is named with the switches that make clones
# of it as well, since the built-in profile's pages show the originals; kinds
# Galvora does not read (HEIC, WebP) are named with how they are taken. A
# Windows metafile is named by its own kind (WMF), with the switch that takes
# both kinds of metafile (EMF).
rm -rf "$tmp/k"
picture "$tmp/k/tiffs/a.tif" 40 30 '#ff0000'
picture "$tmp/k/mixed/c.png" 40 30 '#0000ff'; picture "$tmp/k/mixed/d.jpg" 40 30 '#ffff00'
printf 'ftypheic' >"$tmp/k/mixed/e.heic"; printf 'RIFF\0\0\0\0WEBP' >"$tmp/k/mixed/f.WebP"
printf 'metafile' >"$tmp/k/mixed/g.wmf"
kinds_named() { tr -d '\r' <"$tmp/err" | grep '^Nicht genommen: Bilder der Art' | sort; }
# In German, whatever the rows before chose.
export XDG_CONFIG_HOME=$tmp/kinds-config
run /Profile=Voreinstellung "/Basedir=$tmp/k/tiffs" /Level=0
check "TIFFs alone: nothing to do, status 1" '[ $rc -eq 1 ] && grep -q "kein Bild umzusetzen" "$tmp/err"'
check "TIFFs alone: the switches that take them and show them" \
  '[ "$(kinds_named)" = "Nicht genommen: Bilder der Art TIF, die das Profil auslässt (etwa $tmp/k/tiffs/a.tif); /TIF=1 /GENERATE_CLONES=1 /CLONE_PATH=clones nimmt sie, mit Clones, die ein Browser zeigt" ] ||
   { kinds_named; false; }'
run /Profile=Voreinstellung "/Basedir=$tmp/k" /Level=1 /LAUNCH_BROWSER=0
check "TIFFs, a PNG, a HEIC, a WebP and a WMF beside JPEGs: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err"; false; }'
check "TIFFs, a PNG, a HEIC, a WebP and a WMF beside JPEGs: each kind named once" \
  '[ "$(kinds_named | sed "s/ (etwa .*;/;/")" = "$(printf "%s\n" \
     "Nicht genommen: Bilder der Art HEIC, die Galvora nicht liest; als JPG gespeichert nimmt das Profil sie" \
     "Nicht genommen: Bilder der Art PNG, die das Profil auslässt; /PNG=1 nimmt sie" \
     "Nicht genommen: Bilder der Art TIF, die das Profil auslässt; /TIF=1 /GENERATE_CLONES=1 /CLONE_PATH=clones nimmt sie, mit Clones, die ein Browser zeigt" \
     "Nicht genommen: Bilder der Art WEBP, die Galvora nicht liest; als JPG gespeichert nimmt das Profil sie" \
     "Nicht genommen: Bilder der Art WMF, die das Profil auslässt; /EMF=1 /GENERATE_CLONES=1 /CLONE_PATH=clones nimmt sie, mit Clones, die ein Browser zeigt")" ] ||
   { kinds_named; false; }'
run /Profile=Voreinstellung "/Basedir=$tmp/k" /Level=1 /LAUNCH_BROWSER=0 /TIF=1
check "TIFFs taken: the PNG, the HEIC, the WebP and the WMF named, the TIFF as shown by no browser (status 4)" \
  '[ $rc -eq 4 ] && [ "$(kinds_named | grep -c .)" -eq 4 ] && kinds_named | grep -q "/PNG=1 nimmt sie" &&
   grep -q "^Zeigt kein Browser: $tmp/k/tiffs/a.tif (ein Bild der Art TIF, .*); /GENERATE_CLONES=1 /CLONE_PATH=clones macht" "$tmp/err" ||
   { show_run $rc "$tmp/err"; false; }'
run /Profile=Voreinstellung "/Basedir=$tmp/k" /Level=1 /LAUNCH_BROWSER=0 /TIF=1 /GENERATE_CLONES=1 /CLONE_PATH=clones
check "TIFFs taken with the clones the message names: status 0, a JPEG clone" \
  '[ $rc -eq 0 ] && [ -f "$tmp/k/clones/tiffs/a.jpg" ] && ! grep -q "^Zeigt kein Browser" "$tmp/err" || { show_run $rc "$tmp/err"; false; }'
# An album the user unticked (their selection kept, the folders they left out
# in the base folder's file of the profile) is not looked into: its PNG is
# not named, the TIFFs of an album they left ticked still are.
mkdir -p "$XDG_CONFIG_HOME/galvora"
printf '[LastSession]\r\nprofilelastselection=1\r\n' >"$XDG_CONFIG_HOME/galvora/registry.ini"
printf 'mixed\r\n' >"$tmp/k/Voreinstellung.qvs"
run /Profile=Voreinstellung "/Basedir=$tmp/k" /Level=1 /LAUNCH_BROWSER=0
check "the album with the PNG unticked: only the TIFFs named" \
  '[ "$(kinds_named | sed "s/ (etwa .*;/;/")" = "Nicht genommen: Bilder der Art TIF, die das Profil auslässt; /TIF=1 /GENERATE_CLONES=1 /CLONE_PATH=clones nimmt sie, mit Clones, die ein Browser zeigt" ] ||
   { kinds_named; false; }'
check "the album with the PNG unticked: nothing else to do, status 1" '[ $rc -eq 1 ] && grep -q "kein Bild umzusetzen" "$tmp/err"'
rm "$tmp/k/Voreinstellung.qvs"
# --- a JPEG turned by its XMP alone, which browsers do not follow: under the
# built-in profile, whose pages show the originals, it would lie on its
# side, so it is named with the switches that make clones (status 4); a
# JPEG turned by its EXIF, which browsers follow, is not. With the switches
# its clone stands upright, and nothing is named.
rm -rf "$tmp/x"
picture "$tmp/x/xmp.jpg" 60 40 '#ff0000'
picture "$tmp/x/exif.jpg" 60 40 '#00ff00'
exiftool -q -q -overwrite_original -XMP-tiff:Orientation#=6 "$tmp/x/xmp.jpg"
exiftool -q -q -overwrite_original -EXIF:Orientation#=6 "$tmp/x/exif.jpg"
run /Profile=Voreinstellung "/Basedir=$tmp/x" /Level=0 /LAUNCH_BROWSER=0
check "turned by its XMP alone: status 4, named with the switches that make clones" \
  '[ $rc -eq 4 ] && tr -d "\r" <"$tmp/err" | grep -q "^Gedreht gezeigt: $tmp/x/xmp.jpg (.*); /GENERATE_CLONES=1 /CLONE_PATH=clones macht Clones, die aufrecht stehen$" &&
   [ "$(grep -c "^Gedreht gezeigt" "$tmp/err")" = 1 ] || show_run $rc "$tmp/err"'
run /Profile=Voreinstellung "/Basedir=$tmp/x" /Level=0 /LAUNCH_BROWSER=0 /GENERATE_CLONES=1 /CLONE_PATH=clones
check "turned by its XMP alone, with clones: status 0, the clone upright, nothing named" \
  '[ $rc -eq 0 ] && [ "$(identify -format %wx%h "$tmp/x/clones/xmp.jpg")" = 40x60 ] && ! grep -q "^Gedreht" "$tmp/err" ||
   show_run $rc "$tmp/err"'

# --- paths as a user writes them: the built-in profile's pages at level 0
# link the base folder's own pictures without a "./" folder, and a clone
# folder named with ".." is the folder it reaches, on stdout and in the log.
rm -rf "$tmp/dots"
picture "$tmp/dots/base/p.jpg" 40 30 '#ff0000'
run /Profile=Voreinstellung "/Basedir=$tmp/dots/base" /Level=0
check "level 0: the links without a ./ folder" \
  '[ $rc -eq 0 ] && grep -q "src=\"\.\./p\.jpg\"" "$tmp/dots/base/html/p.html" &&
   grep -q "src=\"\.\./thumbs/p\.jpg\"" "$tmp/dots/base/html/default.html" &&
   ! grep -rqE "(src|href)=\"([^\"]*/)?\./" "$tmp/dots/base/html" || { grep -rhoE "(src|href)=\"[^\"]*\"" "$tmp/dots/base/html"; false; }'
mkdir -p "$tmp/dots/albums/A" && mv "$tmp/dots/base/p.jpg" "$tmp/dots/albums/A/"
run /Profile=Voreinstellung "/Basedir=$tmp/dots/albums" /Level=1 /GENERATE_CLONES=1 /CLONE_PATH=.. "/Logfile=$tmp/dots.log"
check "a clone folder of \"..\": the page printed as a user writes it" \
  '[ $rc -eq 0 ] && [ "$(tail -1 "$tmp/out")" = "$tmp/dots/html/A.html" ] && [ -f "$tmp/dots/html/A.html" ] &&
   ! grep -q "/\.\./" "$tmp/out" "$tmp/err" "$tmp/dots.log" || { tail -2 "$tmp/out"; grep "/\.\./" "$tmp/err" "$tmp/dots.log" | head -3; false; }'

exit $fail
