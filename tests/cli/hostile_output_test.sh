#!/usr/bin/env bash
# What a run leaves behind when its switches, its picture names or its disk
# work against it, through the batch binary with the shipped album profile:
# a log switch that names a photo, another file that is no log, a file in a
# hidden folder, a link, a FIFO, a file with a second name or a file in a
# folder that is not there, a disk that runs full while a third photo is added, names as
# long as a file name may be, a picture its encoder cannot make, and control
# characters in names.
source "$(dirname "$0")/batch_support.sh" "$1"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/full_disk_support.sh"
command -v python3 >/dev/null || { echo "FAILED: python3 is missing"; exit 1; }
mounted=""
trap 'for m in $mounted; do umount "$m" 2>/dev/null; done; rm -rf "$tmp"' EXIT

rc=0
album() {  # album BASE [switches...]
  local base=$1; shift
  "$galvora" /Profile=album "/Basedir=$base" /Level=1 "$@" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
}
pages_whole() { python3 "$here/check_pages.py" "$@"; }
temporaries() { find "$1" -name '.galvora-*.tmp' | wc -l; }

# png FILE WIDTH HEIGHT [noise]: an RGB PNG, grey or of random pixels (which
# give large clones).
png() {
  mkdir -p "$(dirname "$1")"
  python3 - "$@" <<'PY'
import os, struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
noise = len(sys.argv) > 4
rows = b''.join(b'\0' + (os.urandom(3 * w) if noise else b'\x80\x60\x40' * w) for _ in range(h))
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
with open(path, 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
PY
}

# --- a log switch that names a file that is no log of the program's (a
# picture, another binary file, a text of the user's) or a file that is hidden
# or lies in a hidden folder: refused with status 2 before anything is
# written; the file stays byte for byte, or is not made. A log the program
# wrote before, and an empty file, take the new log.
base=$tmp/logs
jpeg "$base/a/p1.jpg"; jpeg "$base/a/p2.jpg"
png "$base/a/p3.png" 4 4
printf 'data\000\001\002' >"$tmp/binary.dat"
mkdir -p "$HOME/.ssh" "$HOME/.config/autostart"
echo "ssh-ed25519 AAAA me@home" >"$HOME/.ssh/authorized_keys"
echo "export PATH" >"$HOME/.bashrc"
echo "my notes" >"$HOME/notes.txt"
not_a_log="würde eine Datei ersetzen, die kein Log von Galvora ist"
hidden="darf weder versteckt sein noch in einem versteckten Ordner liegen"
while IFS='|' read -r target message; do
  sum=$(sha256sum <"$target" 2>/dev/null)
  album "$base" "/Logfile=$target"
  check "log over $target: status 2" '[ "$rc" -eq 2 ] || { echo "status $rc"; false; }'
  check "log over $target: message" 'grep -q "$message" "$tmp/err.txt" || { tail -3 "$tmp/err.txt"; false; }'
  check "log over $target: the file is as it was" '[ "$(sha256sum <"$target" 2>/dev/null)" = "$sum" ]'
  check "log over $target: nothing written" '[ ! -e "$base/album" ]'
done <<ROWS
$base/a/p1.jpg|$not_a_log
$base/a/p3.png|$not_a_log
$tmp/binary.dat|$not_a_log
$HOME/notes.txt|$not_a_log
$HOME/.ssh/authorized_keys|$hidden
$HOME/.bashrc|$hidden
$HOME/.config/autostart/galvora.desktop|$hidden
ROWS
check "a log in a hidden folder: not made" '[ ! -e "$HOME/.config/autostart/galvora.desktop" ]'

# --- a log switch naming a link (one that leads nowhere, or to a hidden
# file), a FIFO, a file with a second name or a file in a folder that is not
# there (also a name taken from the program's folder, as "logs/run.log" is):
# refused with status 2 at once, with a message that says why and names the
# file tried, and nothing in the home is made or changed. One FIFO has a
# reader, so that a run that opened it to write would go on and be told by
# its status and by what the reader got; the other has none, where a run
# that opened it to write without O_NONBLOCK would wait for ever. The
# refusal comes before any work; the 600 s bound only keeps such a hang
# from stopping the whole test run.
places=$tmp/logplaces
mkdir -p "$places"
: >"$HOME/.config/autostart/empty.desktop"
ln -s "$HOME/.config/autostart/evil.desktop" "$places/dangling.log"
ln -s "$HOME/.bashrc" "$places/bashrc.log"
mkfifo "$places/fifo.log" "$places/lonely-fifo.log"
ln "$HOME/.config/autostart/empty.desktop" "$places/second.log"
cat "$places/fifo.log" >"$tmp/fifo-read.txt" 2>/dev/null &
fifo_reader=$!
missing_folder="no-such-folder-$$"
home_state() {
  (cd "$HOME" && find . -printf '%y %m %n %s %p %l\n' | sort && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}
while IFS='|' read -r target tried message; do
  before=$(home_state)
  timeout 600 "$galvora" /Profile=album "/Basedir=$base" /Level=1 "/Logfile=$target" >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
  check "log at $target: status 2" '[ "$rc" -eq 2 ] || { echo "status $rc"; false; }'
  check "log at $target: the message says why" 'grep -q "$message" "$tmp/err.txt" || { cat "$tmp/err.txt"; false; }'
  check "log at $target: the message names the file tried" 'grep -qxF "$tried" "$tmp/err.txt" || { cat "$tmp/err.txt"; false; }'
  check "log at $target: the home as it was" '[ "$(home_state)" = "$before" ]'
  check "log at $target: nothing written" '[ ! -e "$base/album" ]'
done <<ROWS
$places/dangling.log|$places/dangling.log|LOG-Datei ist ein symbolischer Link
$places/bashrc.log|$places/bashrc.log|$hidden
$places/fifo.log|$places/fifo.log|LOG-Datei ist keine gewöhnliche Datei
$places/lonely-fifo.log|$places/lonely-fifo.log|LOG-Datei ist keine gewöhnliche Datei
$places/second.log|$places/second.log|LOG-Datei hat einen zweiten Namen
$tmp/nowhere/run.log|$tmp/nowhere/run.log|LOG-Datei kann nicht erzeugt werden: ihr Ordner existiert nicht
$missing_folder/run.log|$(dirname "$galvora")/$missing_folder/run.log|LOG-Datei kann nicht erzeugt werden: ihr Ordner existiert nicht
ROWS
kill "$fifo_reader" 2>/dev/null
wait "$fifo_reader" 2>/dev/null
check "a log at a FIFO: nothing written into it" '[ ! -s "$tmp/fifo-read.txt" ]'
check "a log through a link that leads nowhere: nothing made where it points" \
  '[ ! -e "$HOME/.config/autostart/evil.desktop" ]'
check "a log refused for a second name: the other name still empty" '[ ! -s "$HOME/.config/autostart/empty.desktop" ]'
check "a log in a folder that is not there: no folder made beside the program" \
  '[ ! -e "$(dirname "$galvora")/$missing_folder" ]'
album "$base" "/Logfile=$tmp/old.log"
rm -rf "$base/album"
echo "a line of the old log" >>"$tmp/old.log"
album "$base" "/Logfile=$tmp/old.log"
check "log over an old log: status 0" '[ "$rc" -eq 0 ] || { echo "status $rc"; tail -3 "$tmp/err.txt"; false; }'
check "log over an old log: the new log replaced it" '! grep -q "a line of the old log" "$tmp/old.log" && grep -q "Initialization START" "$tmp/old.log"'
: >"$tmp/empty.log"
album "$base" "/Logfile=$tmp/empty.log"
check "log into an empty file: status 0 and the log" '[ "$rc" -eq 0 ] && grep -q "Initialization START" "$tmp/empty.log"'

# --- a disk that runs full. A run over two photos, a third photo added, the
# disk filled until its clone no longer fits, a second run: status 1, and
# every page is the one of the first run (none links to a clone or thumbnail
# that was not written). A small file system of its own when the test may
# mount one; otherwise a preloaded library makes writes below the folder fail
# the way a full disk does.
full=$tmp/full
small_disk "$full" 2m
on_disk() { on_small_disk album "$full/b" "$@"; }
png "$full/b/a/p1.png" 200 150 noise
png "$full/b/a/p2.png" 200 150 noise
fill 1000000
on_disk
check "disk with room: status 0" '[ "$rc" -eq 0 ] || { echo "status $rc"; tail -3 "$tmp/err.txt"; false; }'
page_hashes() { (cd "$full/b" && find . -name '*.html' -print0 | sort -z | xargs -0 sha256sum); }
old_pages=$(page_hashes)
png "$full/b/a/p3.png" 200 150 noise
# The stand-in counts every byte a run writes, also the decoration files it
# copies again each run: those get their room on top.
room=12288
[ -n "$small_disk_mounted" ] || room=$(( room + $(find "$full/b/album/deco" -type f -printf '%s+')0 ))
fill "$room"
on_disk
check "nearly full disk: status 1" '[ "$rc" -eq 1 ] || { echo "status $rc"; tail -3 "$tmp/err.txt"; false; }'
check "nearly full disk: the failed write is named" 'grep -Eq "Image-Error .*WriteImage.*p3|konnte nicht erzeugt werden" "$tmp/err.txt" || { tail -5 "$tmp/err.txt"; false; }'
check "nearly full disk: every page is the one of the run before" '[ "$(page_hashes)" = "$old_pages" ]'
check "nearly full disk: no page for the new photo" '[ -z "$(find "$full/b/album" -name "p3*.html")" ]'
check "nearly full disk: every link reaches a file" 'pages_whole "$full/b/album"'
check "nearly full disk: no temporary file left" '[ "$(temporaries "$full")" -eq 0 ]'
fill 1000000
on_disk
check "disk with room again: status 0 and the new photo's page" \
  '[ "$rc" -eq 0 ] && [ -n "$(find "$full/b/album" -name "p3*.html")" ] && pages_whole "$full/b/album"'

# --- what a full disk says: the picture and the page that could not be
# written, each with its full path (no "/./" of the level-0 folders in it)
# and the system's reason, on stderr and in the log. The built-in profile at
# level 0, which copies its decoration once; a photo added to a disk without
# room for its thumbnail, then a page title changed on a disk without room.
words=$tmp/words
small_disk "$words" 2m
on_words() { on_small_disk "$galvora" /Profile=Voreinstellung "/Basedir=$words/b" /Level=0 /DECO_COPY_EVER=0 \
  "/Logfile=$tmp/words.log" "$@" >"$tmp/out.txt" 2>"$tmp/err.txt"; rc=$?; }
png "$words/b/p1.png" 200 150 noise
fill 1000000
on_words /PNG=1
check "words, disk with room: status 0" '[ "$rc" -eq 0 ] || show_run $rc "$tmp/err.txt"'
png "$words/b/p2.png" 200 150 noise
fill 3000
on_words /PNG=1
# What the user reads comes first, the error's number after it.
full_words="nicht geschrieben, der Datenträger ist voll: $words/b/thumbs/p2.jpg (Image-Error "
check "words, no room for a thumbnail: status 1" '[ "$rc" -eq 1 ] || show_run $rc "$tmp/err.txt"'
check "words, no room for a thumbnail: the reason, the picture's path and the error on stderr and in the log" \
  'grep -q "^nicht geschrieben, der Datenträger ist voll: $words/b/thumbs/p2\.jpg (Image-Error [0-9]*: .*)$" "$tmp/err.txt" &&
   grep -qF "$full_words" "$tmp/words.log" || { grep "Image-Error" "$tmp/err.txt"; false; }'
fill 1000000
on_words /PNG=1
check "words, room again: status 0" '[ "$rc" -eq 0 ] || show_run $rc "$tmp/err.txt"'
fill 0
on_words /PNG=1 /HTML_TITLE=anders
check "words, no room for a page: status 1" '[ "$rc" -eq 1 ] || show_run $rc "$tmp/err.txt"'
check "words, no room for a page: the page, its path and the reason on stderr and in the log" \
  'tr -d "\r" <"$tmp/err.txt" | grep -qxE "$words/b/html/p[12]\.html|$words/b/html/default\.html" &&
   grep -qx "konnte nicht erzeugt werden: der Datenträger ist voll" "$tmp/err.txt" &&
   grep -q "konnte nicht erzeugt werden: der Datenträger ist voll" "$tmp/words.log" || { tail -12 "$tmp/err.txt"; false; }'
check "words: no path in a message with /./" '! grep -q "/\./" "$tmp/err.txt" "$tmp/words.log"'

# --- one picture that cannot be made does not fail the run: a name as long
# as a file name may be beside a picture of the same name (the clone and
# thumbnail names get the extension added and are shortened like page
# names), and a picture too wide for the JPEG encoder (status 4, the picture
# named).
long=$(printf 'x%.0s' $(seq 249))
row_long_name() { jpeg "$base/a/$long.jpg"; png "$base/a/$long.png" 24 16; expect=0; }
row_too_wide_for_jpeg() { jpeg "$base/a/p1.jpg"; png "$base/a/wide.png" 70000 1; expect=4; }
for row in row_long_name row_too_wide_for_jpeg; do
  base=$tmp/$row
  $row
  album "$base"
  check "$row: status $expect" '[ "$rc" -eq "$expect" ] || { echo "status $rc"; tail -3 "$tmp/err.txt"; false; }'
  # The picture that failed keeps its cell and page, without its thumbnail.
  links=(); [ "$expect" = 4 ] && links=(--no-links)
  check "$row: every page whole, every link reaches a file" 'pages_whole "${links[@]}" "$base/album"'
  check "$row: no name above 255 bytes" \
    '[ -z "$(find "$base/album" -printf "%f\n" | awk "length(\$0) > 255")" ]'
  [ "$expect" = 4 ] && check "$row: the picture is named" 'grep -q "Image-Error .*wide" "$tmp/err.txt"'
done

# --- control characters in names reach stderr and the log escaped: an ESC
# that would clear the screen, a BEL, and the C1 control U+009B.
base=$tmp/controls
esc=$(printf '\033'); bel=$(printf '\a'); csi=$(printf '\302\233')
jpeg "$base/a/p${esc}[2J${bel}.jpg"
printf 'no picture' >"$base/a/bad${csi}31m.jpg"
album "$base" "/Logfile=$tmp/controls.log"
check "control characters: status 4" '[ "$rc" -eq 4 ] || { echo "status $rc"; false; }'
for f in "$tmp/err.txt" "$tmp/controls.log"; do
  check "control characters: none raw in $(basename "$f")" \
    '! LC_ALL=C grep -q "[$esc$bel]" "$f" && ! grep -q "$csi" "$f"'
  check "control characters: the unreadable picture shown escaped in $(basename "$f")" \
    'grep -qF "bad\u009b31m.jpg" "$f"'
done
# The progress text names every picture (on stderr only).
check "control characters: the picture's progress text shown escaped" 'grep -qF "p\x1b[2J\x07" "$tmp/err.txt"'

exit $fail
