#!/usr/bin/env bash
# How a batch run over a real photo ends when something stands in its way,
# one row each: its status, what it prints on stdout (the page it made, or
# nothing) and the message it gives.
# - A module function named like a template of the profile is a function
#   given twice: compile error 19, and no page is written. A module function
#   named like a template that is empty stands.
# - A folder where a page goes (the album's page, or the index page made at
#   the end of the run): the page cannot be written, the run fails and throws
#   its pages away, and no page is named (a page that is not there cannot be
#   opened).
# - No font that fontconfig can find: a profile without a text stamp runs as
#   ever; a text stamp fails the run with a message naming the stamp and its
#   font, before any picture is made.
source "$(dirname "$0")/batch_support.sh" "$1"
testdata=$(cd "$(dirname "$galvora")/.." && pwd)/testdata
photo=$testdata/exif-npm/test1.jpg
[ -f "$photo" ] || { echo "FAILED: $photo is missing (scripts/fetch-testdata.sh fetches it)"; exit 1; }
# fontconfig keeps its caches to the end; a text stamp loads it.
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"

profiles=$XDG_DATA_HOME/galvora/profiles
mkdir -p "$profiles"
# A module defining HTML_PIC_FOOTER; the template of that name is set per row.
module='!*seitenfuss
!+function HTML_PIC_FOOTER()
!+{
!+  return "from the module";
!+}'
printf 'VERSION=2.11.02\nHTML_PIC_FOOTER=<p>{file}</p>\n%s\n' "$module" >"$profiles/modul.qvp"
printf 'VERSION=2.11.02\nHTML_PIC_FOOTER=\n%s\n' "$module" >"$profiles/modul-leer.qvp"
# An index page besides the album pages.
printf 'VERSION=2.11.02\nGENERATE_INDEX=1\n' >"$profiles/mit-index.qvp"
# A text stamp on the clones.
cat >"$profiles/stempel.qvp" <<'EOF'
VERSION=2.11.02
GENERATE_CLONES=1
CLONE_PATH=web
STAMP_TEXT_DESCRIPTION=Signatur
STAMP_TEXT=Galvora
STAMP_TEXT_FONT=DejaVu Sans
STAMP_TEXT_HEIGHT=12
EOF
# A fontconfig set-up without a single font folder.
mkdir -p "$tmp/fontconfig"
cat >"$tmp/fontconfig/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$tmp/fontconfig/cache</cachedir></fontconfig>
EOF

base=$tmp/base
# run <profile> [env assignments...]: a fresh base folder with the photo in
# one album, the batch run at level 1; status in $rc, stdout in $tmp/out,
# stderr in $tmp/err.
run() {
  local profile=$1
  shift
  rm -rf "$base"
  mkdir -p "$base/album"
  cp "$photo" "$base/album/"
  [ -n "${in_the_way:-}" ] && mkdir -p "$base/$in_the_way/x"
  env "$@" "$galvora" "/Profile=$profile" "/Basedir=$base" /Level=1 >"$tmp/out" 2>"$tmp/err"
  rc=$?
}
no_fonts=FONTCONFIG_FILE=$tmp/fontconfig/fonts.conf
# The first page of a run of this profile: the album's thumbnail page.
page=$base/html/album.html

# Each row: the profile, the folder in the way or "-", the environment
# ("-" for none), the status, stdout ("page" for the album's thumbnail page,
# "-" for nothing), and a text the message must hold ("-" for no message).
while IFS='|' read -r profile way environment status stdout message; do
  row=$profile
  [ "$way" != - ] && row="$row, $way in the way"
  [ "$environment" != - ] && row="$row, $environment"
  in_the_way='' extra=()
  [ "$way" != - ] && in_the_way=$way
  [ "$environment" = no-fonts ] && extra=("$no_fonts")
  run "$profile" "${extra[@]}"
  want_out=
  [ "$stdout" = page ] && want_out=$page
  [ "$stdout" = clone-page ] && want_out=$base/web/html/album.html
  check "$row: status $status" '[ $rc -eq "$status" ] || { show_run $rc "$tmp/err"; false; }'
  check "$row: stdout '$(cat "$tmp/out")' is '$want_out'" '[ "$(cat "$tmp/out")" = "$want_out" ]'
  if [ "$message" = - ]; then
    check "$row: no message" '! grep -q "^Galvora: " "$tmp/err"'
  else
    check "$row: the message holds '$message'" 'grep -qF "$message" "$tmp/err" || { tail -5 "$tmp/err"; false; }'
  fi
  case $profile in
    modul)
      check "$row: no page written" '[ -z "$(find "$base" -name "*.html")" ]'
      ;;
    modul-leer)
      check "$row: the picture page stands without the module's text" \
        '[ -f "$base/html/album/test1.html" ] && ! grep -q "from the module" "$base/html/album/test1.html"'
      ;;
    stempel)
      if [ "$status" = 0 ]; then
        check "$row: the stamped clone" '[ -f "$base/web/album/test1.jpg" ]'
      else
        check "$row: no clone made" '[ -z "$(find "$base" -path "$base/album" -prune -o -name "*.jpg" -print)" ]'
      fi
      ;;
  esac
done <<'EOF'
modul|-|-|1|-|Funktion mehrfach vorhanden
modul-leer|-|-|0|page|-
Voreinstellung|html/album.html|-|1|-|html/album.html
mit-index|html/index.html|-|1|-|html/index.html
Voreinstellung|-|no-fonts|0|page|-
stempel|-|no-fonts|1|-|Textstempel
stempel|-|-|0|clone-page|-
EOF
# The message of the missing font names the stamp and its font.
run stempel "$no_fonts"
check "the font message names the stamp and the font" \
  'grep -q "^Signatur$" "$tmp/err" && grep -qF "DejaVu Sans" "$tmp/err"'
# The compile error names the template's function.
run modul
check "the compile error names HTML_PIC_FOOTER" 'grep -qiF "HTML_PIC_FOOTER" "$tmp/err"'

exit $fail
