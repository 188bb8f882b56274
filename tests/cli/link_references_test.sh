#!/usr/bin/env bash
# The first, last and index references that scripts see, and the links made
# from them, through batch runs over folders whose names hold a blank, "#",
# "%", an umlaut with "&", and quotes, at levels 1 and 2:
# - on thumbnail pages first_ref, last_ref, first_path_ref and last_path_ref
#   are the plain names, and so is index_ref on the index and start page; on
#   picture pages these references and on thumbnail pages index_ref stay
#   URL-encoded;
# - a stored profile that encodes the plain ones itself (urlencode) and uses
#   the encoded ones as they stand gets links that reach their pages, and so
#   do the default profile and every shipped profile with extended
#   navigation and split pages switched on (check_pages.py reads each link
#   as a browser does).
source "$(dirname "$0")/batch_support.sh" "$1"
root=${GALVORA_SOURCE_DIR:?the test runs from CTest}
command -v python3 >/dev/null || { echo "FAILED: python3 is missing"; exit 1; }
# fontconfig keeps its caches to the end; the gallery's text stamp loads it.
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"

# The tree, in the natural order of its folders; the fourth has two
# pictures, so two thumbnail pages of one picture each.
folders=("a a" "b #1" "c 100% Sommer" 'd Ärger & "Co" #2' 'e Zitat "x"' "z z")
make_tree() {  # base level
  local group=
  [ "$2" = 2 ] && group="Jahr 1/"
  rm -rf "$1"
  jpeg "$1/${group}a a/p.jpg"; jpeg "$1/${group}b #1/b.jpg"; jpeg "$1/${group}c 100% Sommer/c.jpg"
  jpeg "$1/$group${folders[3]}/d1.jpg"; jpeg "$1/$group${folders[3]}/d2.jpg"
  jpeg "$1/${group}e Zitat \"x\"/e.jpg"; jpeg "$1/${group}z z/q.jpg"
}
pages_ok() {  # output folder
  python3 "$root/tests/cli/check_pages.py" "$1" >"$tmp/check.out" || { sed 's/^/  /' "$tmp/check.out"; false; }
}
split=(/NAV_EXTENDED=1 /HTML_BILD_NAV_EXTENDED=1 /HTML_SPLIT=1 /LINES_PER_PAGE=1 /THUMBS_PER_LINE=1)

# A profile of the user's: its thumbnail links encode the plain references,
# its picture links take the encoded ones as they are; its index and start
# page link the index page by index_ref. Every page shows the references.
mkdir -p "$XDG_DATA_HOME/galvora/profiles"
cat >"$XDG_DATA_HOME/galvora/profiles/eigenes.qvp" <<'EOF'
VERSION=2.11.02
GENERATE_INDEX=1
GENERATE_FRAME=1
HTML_FRAME_IN_BASEDIR=1
HTML_INDEX_FILENAME=Übersicht 1
HTML_FIRST=<a href="{urlencode(first_ref)}">first</a>
HTML_PATH_FIRST=<a href="{urlencode(first_path_ref)}">path first</a>
HTML_PATH_LAST=<a href="{urlencode(last_path_ref)}">path last</a>
HTML_LAST=<a href="{urlencode(last_ref)}">last</a>
HTML_THUMB_FOOTER=<p>
+refs={first_ref}|{last_ref}|{first_path_ref}|{last_path_ref}|{index_ref}
+</p><a href="{index_ref}">index</a>
HTML_PIC_FIRST=<a href="{first_ref}">first</a>
HTML_PIC_PATH_FIRST=<a href="{first_path_ref}">path first</a>
HTML_PIC_PATH_LAST=<a href="{last_path_ref}">path last</a>
HTML_PIC_LAST=<a href="{last_ref}">last</a>
HTML_PIC_FOOTER=<p>
+refs={first_ref}|{last_ref}|{first_path_ref}|{last_path_ref}|{index_ref}
+</p><a href="{index_ref}">index</a>
HTML_INDEX_POSTBODY=<p>
+refs={index_ref}
+</p><a href="{urlencode(index_ref)}">index</a>
HTML_FRAME_CONTENT=<body><p>
+refs={index_ref}
+</p><a href="{urlencode(index_ref)}">index</a></body>
EOF

# refs <page>: the references the page shows.
refs() { tr -d '\r' <"$1" | sed -n 's/^refs=//p'; }
for level in 1 2; do
  base=$tmp/own$level
  make_tree "$base" "$level"
  "$galvora" /Profile=eigenes "/Basedir=$base" "/Level=$level" "${split[@]}" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  check "own profile, level $level: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  check "own profile, level $level: every link reaches its page" 'pages_ok "$base"'
  # At level 2 the thumbnail pages lie in the group's folder, the picture
  # pages one below, and the run's first and last page are reached from there.
  group= prefix= up=../ encoded=%C3%9Cbersicht%201.html
  [ "$level" = 2 ] && group="Jahr 1/" prefix="../Jahr 1/" up=../../Jahr%201/ encoded=../$encoded
  # Row: thumbnail page, the references it shows.
  while IFS='|' read -r page want; do
    want=${want//@P/$prefix} want=${want//@E/$encoded}
    got=$(refs "$base/html/$group$page")
    check "own profile, level $level: $page shows '$want', not '$got'" '[ "$got" = "$want" ]'
  done <<'EOF2'
d Ärger & "Co" #2-2.html|@Pa a-1.html|@Pz z-1.html|d Ärger & "Co" #2-1.html|d Ärger & "Co" #2-2.html|@E
b #1-1.html|@Pa a-1.html|@Pz z-1.html|b #1-1.html|b #1-1.html|@E
EOF2
  # A picture page shows them encoded.
  want="${up}a%20a/p.html|${up}z%20z/q.html|d1.html|d2.html"
  got=$(refs "$base/html/$group${folders[3]}/d2.html" | cut -d"|" -f1-4)
  check "own profile, level $level: a picture page shows '$want', not '$got'" '[ "$got" = "$want" ]'
  check "own profile, level $level: the index page's index_ref is its plain name" \
    '[ "$(refs "$base/html/Übersicht 1.html")" = "Übersicht 1.html" ]'
  check "own profile, level $level: the start page's index_ref is the plain path" \
    '[ "$(refs "$base/start.html")" = "html/Übersicht 1.html" ]'
done

# The program's own templates and the shipped profiles write their links
# from the same references.
base=$tmp/default
make_tree "$base" 1
"$galvora" /Profile=Voreinstellung "/Basedir=$base" /Level=1 "${split[@]}" /GENERATE_INDEX=1 /REF_POS=52 \
  /HTML_BILD_REF_POS=52 >"$tmp/out" 2>"$tmp/err"
rc=$?
check "default profile: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
check "default profile: the first and last links are on the pages" \
  'grep -q "gesamtende.gif" "$base/html/a a-1.html" && grep -q "pfadende.gif" "$base/html/${folders[3]}-1.html"'
check "default profile: every link reaches its page" 'pages_ok "$base"'
for profile in album album-english galerie gallery-english; do
  base=$tmp/$profile
  make_tree "$base" 1
  "$galvora" "/Profile=$profile" "/Basedir=$base" /Level=1 "${split[@]}" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  check "$profile: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
  check "$profile: the first and last links are on the pages" \
    'grep -qF "class=\"weit\" href=\"z%20z-1.html\"" "$base/$profile/html/a a-1.html" &&
     grep -qF "class=\"weit\" href=\"d%20%C3%84rger%20%26%20%22Co%22%20%232-2.html\"" "$base/$profile/html/${folders[3]}-1.html"'
  check "$profile: every link reaches its page" 'pages_ok "$base/$profile"'
done

# A profile an older Galvora saved while the thumbnail pages' references came
# encoded writes them as they stand in its links: read again, those links
# encode them.
mkdir -p "$XDG_DATA_HOME/galvora/profiles"
sed -e 's/{urlencode(\(first_ref\|last_ref\|first_path_ref\|last_path_ref\))}/{\1}/' -e 's/^VERSION=.*/VERSION=2.11.02/' \
  "$root/resources/profiles/album.qvp" >"$XDG_DATA_HOME/galvora/profiles/saved-album.qvp"
check "saved-album: the copy holds the links as they were written" \
  'grep -qF "HTML_LAST=<a class=\"weit\" href=\"{last_ref}\">" "$XDG_DATA_HOME/galvora/profiles/saved-album.qvp"'
# saved_run <profile>: a run of a saved profile over a fresh tree in
# $tmp/<profile> (base), at level 1 with the navigation links.
saved_run() {
  base=$tmp/$1
  make_tree "$base" 1
  "$galvora" "/Profile=$1" "/Basedir=$base" /Level=1 "${split[@]}" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  check "$1: status 0" '[ $rc -eq 0 ] || { tail -5 "$tmp/err"; false; }'
}
saved_run saved-album
check "saved-album: every link reaches its page" 'pages_ok "$base/album"'

# The same for links of every form such a profile may hold: quoted with
# apostrophes, with an anchor, unquoted, in the page head, on the index page
# by index_ref. What a page shows of a reference as text stays plain.
cat >"$XDG_DATA_HOME/galvora/profiles/saved-links.qvp" <<'EOF'
VERSION=2.11.02
GENERATE_INDEX=1
HTML_INDEX_FILENAME=Übersicht #1
HTML_HEAD=<link rel="first" href="{first_ref}"><link rel="last" href="{last_ref}">
HTML_FIRST=<a class='weit' href='{first_ref}'>first</a>
HTML_LAST=<a href="{last_ref}#top">last</a>
HTML_PATH_FIRST=<a href={first_path_ref}>path first</a>
HTML_THUMB_FOOTER=<p>
+refs={first_ref}|{last_ref}|{first_path_ref}|{last_path_ref}
+</p>
HTML_INDEX_POSTBODY=<p>
+refs={index_ref}
+</p><a href="{index_ref}">index</a>
EOF
saved_run saved-links
check "saved-links: every link reaches its page" 'pages_ok "$base"'
page="$base/html/b #1-1.html"
# Row: a link as the page must hold it.
while IFS= read -r want; do
  check "saved-links: the thumbnail page holds $want" 'grep -qF "$want" "$page"'
done <<'EOF2'
<link rel="first" href="a%20a-1.html"><link rel="last" href="z%20z-1.html">
<a class='weit' href='a%20a-1.html'>first</a>
<a href="z%20z-1.html#top">last</a>
EOF2
check "saved-links: the second page of a folder links the folder's first unquoted" \
  'grep -qF "<a href=d%20%C3%84rger%20%26%20%22Co%22%20%232-1.html>path first</a>" "$base/html/${folders[3]}-2.html"'
check "saved-links: the thumbnail page shows the references plain" \
  '[ "$(refs "$page")" = "a a-1.html|z z-1.html|b #1-1.html|b #1-1.html" ]'
check "saved-links: the index page links itself encoded and shows its name plain" \
  'grep -qF "<a href=\"%C3%9Cbersicht%20%231.html\">index</a>" "$base/html/Übersicht #1.html" &&
   [ "$(refs "$base/html/Übersicht #1.html")" = "Übersicht #1.html" ]'

# The start page of such a profile links the index page by index_ref as it
# stands too, in its head and its content: read again, those links encode
# it, also for an index page whose name needs encoding.
cat >"$XDG_DATA_HOME/galvora/profiles/saved-start.qvp" <<'EOF'
VERSION=2.11.02
GENERATE_INDEX=1
GENERATE_FRAME=1
HTML_FRAME_IN_BASEDIR=1
HTML_INDEX_FILENAME=Uebersicht #1
HTML_FRAME_HEAD=<link rel="index" href="{index_ref}">
HTML_FRAME_CONTENT=<body><p>
+refs={index_ref}
+</p><a href="{index_ref}">index</a></body>
EOF
saved_run saved-start
check "saved-start: every link reaches its page" 'pages_ok "$base"'
check "saved-start: the start page links the index page encoded and shows its path plain" \
  'grep -qF "<link rel=\"index\" href=\"html/Uebersicht%20%231.html\">" "$base/start.html" &&
   grep -qF "<a href=\"html/Uebersicht%20%231.html\">index</a>" "$base/start.html" &&
   [ "$(refs "$base/start.html")" = "html/Uebersicht #1.html" ]'

exit $fail
