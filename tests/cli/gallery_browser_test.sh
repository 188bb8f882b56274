#!/usr/bin/env bash
# The main job end to end: a batch run with the default profile over a small
# tree of pictures (names with blanks and non-ASCII letters) at directory
# levels 0, 1 and 2, then every generated page is loaded in headless Chromium
# over file://: every picture must load and every link must reach a file. A
# second run over the unchanged tree must rewrite no file.
set -u
galvora=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state
# Headless: the run must not wait for a window or open a browser itself.
unset DISPLAY WAYLAND_DISPLAY
# Fontconfig keeps a little of its parsed configuration for good when the
# first text stamp of a shipped profile looks for its font.
printf 'leak:libfontconfig.so\n' >"$tmp/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp"
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "FAILED: chromium is not installed (scripts/install-deps.sh installs it)"
  exit 1
fi

picture() {  # path width height colour
  mkdir -p "$(dirname "$1")"
  convert -size "$2x$3" "xc:$4" -fill white -draw "circle 10,10 14,14" "$1"
}

make_tree() {  # level folder
  local level=$1 base=$2
  case $level in
    0)
      picture "$base/Strand Tag 1.jpg" 64 48 '#3366aa'
      picture "$base/Größe.jpg" 48 64 '#aa6633'
      picture "$base/default.jpg" 40 40 '#33aa66'
      ;;
    1)
      picture "$base/Reise Süd/a b.jpg" 64 48 '#3366aa'
      picture "$base/Reise Süd/Ärger.jpg" 48 64 '#aa6633'
      picture "$base/zwei/x.jpg" 40 40 '#33aa66'
      picture "$base/zwei/y z.jpg" 50 30 '#663399'
      ;;
    2)
      picture "$base/Jahr 1/Reise Süd/a b.jpg" 64 48 '#3366aa'
      picture "$base/Jahr 1/Reise Süd/Ärger.jpg" 48 64 '#aa6633'
      picture "$base/Jahr 1/zwei/x.jpg" 40 40 '#33aa66'
      picture "$base/Öl/drei/y z.jpg" 50 30 '#663399'
      ;;
  esac
}

# A page that loads every generated page in a frame and checks its pictures
# and links; the result replaces its body text, which the browser dumps.
checker() {  # output pages...
  local out=$1
  shift
  {
    printf '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><pre id="out">RUNNING</pre><script>\n'
    printf 'const pages = [\n'
    local p
    for p in "$@"; do
      p=${p//\\/\\\\}
      printf '  "%s",\n' "${p//\"/\\\"}"
    done
    cat <<'JS'
];
function exists(url) {
  return new Promise(done => {
    const x = new XMLHttpRequest();
    x.onload = () => done(true);
    x.onerror = () => done(false);
    try { x.open('GET', url); x.send(); } catch (e) { done(false); }
  });
}
function frame(url) {
  return new Promise(done => {
    const f = document.createElement('iframe');
    f.onload = () => done(f);
    f.src = url;
    document.body.appendChild(f);
  });
}
// Whether the picture at a page's address (its src, or a candidate of its
// srcset) decodes: loaded anew, as a picture that loads lazily or is not
// chosen at this size would not load by itself.
// (Its load events, which the browser's virtual time waits for.)
function decodes(url) {
  return new Promise(done => {
    const probe = new Image();
    probe.onload = () => done(probe.naturalWidth > 0);
    probe.onerror = () => done(false);
    probe.src = url;
  });
}
(async () => {
  const lines = [];
  let images = 0, links = 0;
  for (const path of pages) {
    const url = encodeURI('file://' + path);
    const f = await frame(url);
    const doc = f.contentDocument;
    if (!doc || !doc.body && !doc.querySelector('frameset')) { lines.push('UNREADABLE ' + path); continue; }
    // What the page names; the frame goes before it is read (a picture the
    // frame holds back, loading lazily, would hold back its probe too).
    const pictures = [], targets = [];
    for (const img of doc.images) {
      const candidates = (img.getAttribute('srcset') || '').split(',').map(c => c.trim().split(/\s+/)[0]);
      for (const src of [img.getAttribute('src'), ...candidates.filter(c => c)])
        pictures.push([src, new URL(src, doc.baseURI).href]);
    }
    for (const a of doc.querySelectorAll('a[href], frame[src], iframe[src]'))
      targets.push([a.getAttribute('href') || a.getAttribute('src'), a.href || a.src]);
    f.remove();
    for (const [src, target] of pictures) {
      images++;
      if (!(await decodes(target))) lines.push('PICTURE ' + path + ' ' + src);
    }
    for (const [written, target] of targets) {
      links++;
      if (!(await exists(target))) lines.push('LINK ' + path + ' ' + written);
    }
  }
  lines.push('CHECKED ' + pages.length + ' pages ' + images + ' pictures ' + links + ' links');
  document.getElementById('out').textContent = '\n' + lines.join('\n') + '\nDONE';
})();
</script></body></html>
JS
  } >"$out"
}

# Loads the pages in the browser with the checker: its findings go to
# $tmp/dom-<name>.html.
browse() {  # name pages...
  local name=$1
  shift
  checker "$tmp/check-$name.html" "$@"
  # Without extensions the browser makes no folder beside its own program.
  "$browser" --headless --no-sandbox --disable-gpu --disable-extensions --user-data-dir="$tmp/browser-$name" \
    --allow-file-access-from-files --virtual-time-budget=120000 --dump-dom "file://$tmp/check-$name.html" \
    >"$tmp/dom-$name.html" 2>"$tmp/browser-$name.err"
  check "$name: the browser finished the check" 'grep -q "^DONE" "$tmp/dom-$name.html"'
}

snapshot() {  # folder -> "mtime size path" of every file but the decoration copies
  find "$1" -type f -not -path '*/deco/*' -printf '%T@ %s %p\n' | sort
}

for level in 0 1 2; do
  base=$tmp/level$level/Bilder
  make_tree "$level" "$base"
  # Pages are replaced only when their text changed, so that a second run
  # can show that it rewrites nothing.
  "$galvora" /Profile=Voreinstellung "/Basedir=$base" "/Level=$level" /HTML_CHANGED=1 >"$tmp/run$level.out" 2>&1
  rc=$?
  check "level $level: the batch run ends with status 0" '[ $rc -eq 0 ]'
  [ $rc -eq 0 ] || cat "$tmp/run$level.out"

  mapfile -t pages < <(find "$base" -name '*.html' | sort)
  check "level $level: pages were written" '[ ${#pages[@]} -ge 4 ]'
  check "level $level: no side file is left" '[ -z "$(find "$base" -name "*.html_")" ]'

  browse "level$level" "${pages[@]}"
  check "level $level: every page was read, every picture loaded, every link reached a file" \
    '! grep -qE "^(UNREADABLE|PICTURE|LINK) " "$tmp/dom-level$level.html"'
  check "level $level: the check saw every page and their pictures" \
    'grep -qE "^CHECKED ${#pages[@]} pages [1-9][0-9]* pictures [1-9][0-9]* links" "$tmp/dom-level$level.html"'
  grep -E "^(UNREADABLE|PICTURE|LINK|CHECKED) " "$tmp/dom-level$level.html" | sed "s|^|  level $level: |"

  before=$(snapshot "$base")
  "$galvora" /Profile=Voreinstellung "/Basedir=$base" "/Level=$level" /HTML_CHANGED=1 >"$tmp/again$level.out" 2>&1
  rc=$?
  check "level $level: the second run ends with status 0" '[ $rc -eq 0 ]'
  after=$(snapshot "$base")
  check "level $level: the second run makes no thumbnail and writes no page" \
    'grep -q "^0 Thumbnails wurden erstellt" "$tmp/again$level.out" && grep -q "^0 HTML-Dateien wurden erstellt" "$tmp/again$level.out"'

  check "level $level: the second run over the unchanged tree rewrites no file" '[ "$before" = "$after" ]'
  [ "$before" = "$after" ] || diff <(echo "$before") <(echo "$after") | head -20
done

# --- An album of every kind of picture the program reads, and two kinds it
# does not read (HEIC, WebP), under the built-in profile and every shipped
# profile, with "Clone as JPG" on and off (and off with the photos' data
# kept): every picture of every page loads in Chromium, or the run names it
# once, with the switches that make clones browsers show ("Zeigt kein
# Browser: ..."), and ends with status 4. A clone keeps the kind of its
# original where browsers show it (JPEG, PNG, GIF, BMP) while "Clone as JPG"
# is off and is a JPEG otherwise, the camera DNG and the Photo CD of 768 x 512
# pixels (which no encoder writes in their own kinds) among them; every
# picture has its page; the kinds not read are named.
here=$(dirname "$0")
every_kind() {  # folder
  mkdir -p "$1"
  local e
  for e in jpg png gif bmp tif psd tga pcx pcd; do convert -size 96x64 gradient:orange-purple "$1/k-$e.$e"; done
  python3 "$here/metafile.py" "$1/k-emf.emf" 60 40
  python3 "$here/metafile.py" "$1/k-wmf.wmf" 60 40
  python3 "$here/linear_dng.py" "$1/k-dng.dng" 64 48 6
  printf 'ftypheic' >"$1/k-heic.heic"
  printf 'RIFF\0\0\0\0WEBP' >"$1/k-webp.webp"
}
read_kinds=(/JPG=1 /PNG=1 /GIF=1 /BMP=1 /TIF=1 /PSD=1 /TGA=1 /PCX=1 /PCD=1 /EMF=1 /RAW=1 /LAUNCH_BROWSER=0)
# The pictures of the album, and the clones each setting of "Clone as JPG" makes.
originals=$(printf 'k-%s\n' jpg png gif bmp tif psd tga pcx pcd emf wmf dng | sort)
clones_as_jpeg=$(printf '%s.jpg\n' $originals | sort)
clones_own_kind=$( (printf 'k-%s.%s\n' jpg jpg png png gif gif bmp bmp; printf 'k-%s.jpg\n' tif psd tga pcx pcd emf wmf dng) | sort)
not_shown=$(printf "$tmp/kinds/%s\n" k-tif.tif k-psd.psd k-tga.tga k-pcx.pcx k-pcd.pcd k-emf.emf k-wmf.wmf k-dng.dng | sort)
: >"$tmp/kinds-named"
kind_pages=()
n=0
kinds_run() {  # profile level clone-folder-below-the-base clones-expected switches...
  local profile=$1 level=$2 below=$3 expect=$4 base named out label
  shift 4
  n=$((n + 1))
  label="every kind, $profile $*"
  base=$tmp/kinds$n
  if [ "$level" = 0 ]; then every_kind "$base"; else every_kind "$base/alb"; fi
  "$galvora" "/Profile=$profile" "/Basedir=$base" "/Level=$level" "${read_kinds[@]}" "$@" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  named=$(sed -n 's/^Zeigt kein Browser: \(.*\) (ein Bild der Art .*/\1/p' "$tmp/err" | sed "s|^$base\(/alb\)\?|$tmp/kinds|" | sort)
  sed -n 's/^Zeigt kein Browser: \(.*\) (ein Bild der Art .*/\1/p' "$tmp/err" >>"$tmp/kinds-named"
  check "$label: the kinds not read are named" \
    'grep -q "^Nicht genommen: Bilder der Art HEIC, die Galvora nicht liest" "$tmp/err" &&
     grep -q "^Nicht genommen: Bilder der Art WEBP, die Galvora nicht liest" "$tmp/err"'
  out=$base/$below
  check "$label: every picture has its page" \
    '[ "$(find "$out/html" -name "k-*.html" -printf "%f\n" | sed "s/\.html$//" | sort)" = "$originals" ]'
  if [ "$expect" = originals ]; then
    check "$label: status 4, each picture no browser shows named once with the switches that make its clone" \
      '[ $rc -eq 4 ] && [ "$named" = "$not_shown" ] &&
       [ "$(grep -c "^Zeigt kein Browser: .*; /GENERATE_CLONES=1 /CLONE_PATH=clones macht Clones, die jeder Browser zeigt$" "$tmp/err")" -eq 8 ] ||
       { show_run; false; }'
  else
    check "$label: status 0, nothing named" '[ $rc -eq 0 ] && [ -z "$named" ] || { show_run; false; }'
    check "$label: the clones" \
      '[ "$(find "$out" -maxdepth 2 -name "k-*" -not -path "*/thumbs/*" -not -path "*/html/*" -printf "%f\n" | sort)" = "${!expect}" ] ||
       { find "$out" -maxdepth 2 -name "k-*" -not -path "*/thumbs/*" -not -path "*/html/*"; false; }'
    check "$label: the Photo CD's clone is 768 x 512" \
      '[ "$(identify -format "%w %h" "$(find "$out" -maxdepth 2 -name k-pcd.jpg -not -path "*/thumbs/*")")" = "768 512" ]'
  fi
  mapfile -t -O "${#kind_pages[@]}" kind_pages < <(find "$out/html" -name '*.html' | sort)
}
show_run() { echo "  status $rc"; grep -v '^k-\|^[0-9]' "$tmp/err" | head -12 | sed 's/^/  /'; }

# The built-in profile's pages link the originals: a kind no browser shows
# is named; with the clones the message names, or "Clone as JPG" off, every
# picture shows.
kinds_run Voreinstellung 0 . originals
kinds_run Voreinstellung 0 clones clones_as_jpeg /GENERATE_CLONES=1 /CLONE_PATH=clones
kinds_run Voreinstellung 0 clones clones_own_kind /GENERATE_CLONES=1 /CLONE_PATH=clones /CLONE_CONVERT=0
for qvp in "$(dirname "$galvora")"/profiles/*.qvp; do
  profile=$(basename "$qvp" .qvp)
  kinds_run "$profile" 1 "$profile" clones_as_jpeg /CLONE_CONVERT=1
  kinds_run "$profile" 1 "$profile" clones_own_kind /CLONE_CONVERT=0
  kinds_run "$profile" 1 "$profile" clones_own_kind /CLONE_CONVERT=0 /CLONE_METADATA=1
done
check "every kind: the four shipped profiles ran" '[ "$n" -eq 15 ]'

browse kinds "${kind_pages[@]}"
check "every kind: the check saw every page" 'grep -qE "^CHECKED ${#kind_pages[@]} pages [1-9][0-9]* pictures" "$tmp/dom-kinds.html"'
check "every kind: every page was read and every link reached a file" '! grep -qE "^(UNREADABLE|LINK) " "$tmp/dom-kinds.html"'
# Each picture that does not load is one the run named, and each named
# picture is one a page shows.
unnamed=$(grep '^PICTURE ' "$tmp/dom-kinds.html" | while read -r _ page src; do
  file=$(realpath -m "$(dirname "$page")/$src")
  grep -qxF "$file" "$tmp/kinds-named" || echo "$page $src"
done)
check "every kind: every picture loads in the browser or was named by its run" '[ -z "$unnamed" ] || { echo "$unnamed" | head -5; false; }'
shown=$(grep '^PICTURE ' "$tmp/dom-kinds.html" | while read -r _ page src; do realpath -m "$(dirname "$page")/$src"; done | sort -u)
check "every kind: every picture named is one the browser could not show" \
  '[ "$shown" = "$(sort -u "$tmp/kinds-named")" ] && [ "$(grep -c . "$tmp/kinds-named")" -eq 8 ]'

exit $fail
