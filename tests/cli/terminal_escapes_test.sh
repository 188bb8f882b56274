#!/usr/bin/env bash
# What reaches the terminal carries no control character of a stranger's:
# a profile or a switch names the pages with sequences that would retitle the
# terminal, write its clipboard, clear or reset it (ESC and C1 controls), or
# with characters that turn the direction text is shown in (so that a name
# reads as another). Each row is a batch run: stdout and stderr hold none of
# them, and the page path on stdout shows them escaped, so that, read back, it
# names the page that was made. Then a run whose stderr is a terminal: the
# progress line shows picture names escaped, and a message begins a line of
# its own. Last the window program: the desktop's opener that prints the
# page's name, and the toolkit that quotes a platform name.
source "$(dirname "$0")/batch_support.sh" "$1"
command -v python3 >/dev/null || { echo "FAILED: python3 is missing"; exit 1; }

# No control character but line feeds and tabs in the files given, as raw
# bytes (ESC, BEL, DEL, a C1 byte outside UTF-8) or as UTF-8 C1 controls, and
# no bidirectional embedding, override or isolate.
no_controls() {
  python3 - "$@" <<'PY'
import sys
bad = []
for name in sys.argv[1:]:
    text = open(name, 'rb').read().decode('utf-8', 'surrogateescape')
    for c in text:
        o = ord(c)
        if ((o < 0x20 and c not in '\n\t') or 0x7f <= o <= 0x9f or 0xdc80 <= o <= 0xdc9f
                or 0x202a <= o <= 0x202e or 0x2066 <= o <= 0x2069):
            bad.append('%s: %r' % (name, c))
print('\n'.join(bad[:5]))
sys.exit(1 if bad else 0)
PY
}
# The path on stdout with its escapes read back ("\x1b" a byte, "\u009b" a
# character) names a file.
names_a_file() {
  python3 - "$1" <<'PY'
import os, re, sys
line = open(sys.argv[1], 'rb').read().decode('utf-8', 'surrogateescape').rstrip('\n')
def back(m):
    if m.group(1):
        return bytes([int(m.group(1), 16)]).decode('utf-8', 'surrogateescape')
    return chr(int(m.group(2), 16))
path = re.sub(r'\\x([0-9a-f]{2})|\\u([0-9a-f]{4})', back, line).encode('utf-8', 'surrogateescape')
print(line)
sys.exit(0 if line and os.path.isfile(path) else 1)
PY
}

base=$tmp/base
profiles=$XDG_DATA_HOME/galvora/profiles
mkdir -p "$profiles"
esc=$'\033' bel=$'\a'
# Each row: where the value is given (profile or switch), the key, the value.
rows=(
  "profile|HTML_DEFAULT|index${esc}]0;owned${bel}"
  "profile|HTML_DEFAULT|index${esc}]52;c;cm0gLXJmIH4K${esc}\\"
  "switch|HTML_DEFAULT|${esc}[2J${esc}[Hindex"
  "switch|HTML_EXTENSION|ht${esc}cml"
  "profile|HTML_EXTENSION|html"$'\302\233'"2J"
  "switch|HTML_DEFAULT|index"$'\233'"2J"
  "switch|HTML_DEFAULT|index"$'\342\200\256'"lmth.exe"
  "profile|HTML_DEFAULT|"$'\342\201\246'"xedni"$'\342\201\251'"-"$'\342\200\252'"index"
)
for row in "${rows[@]}"; do
  IFS='|' read -r where key value <<<"$row"
  name="$where $key $(printf %q "$value")"
  rm -rf "$base"
  jpeg "$base/a.jpg"
  sw=()
  if [ "$where" = profile ]; then
    printf 'VERSION=2.11.02\r\n%s=%s\r\n' "$key" "$value" >"$profiles/fremd.qvp"
    sw=(/Profile=fremd)
  else
    sw=(/Profile=Voreinstellung "/$key=$value")
  fi
  "$galvora" "${sw[@]}" "/Basedir=$base" /Level=0 >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
  check "$name: status 0" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  check "$name: no control character on stdout or stderr" 'no_controls "$tmp/out.txt" "$tmp/err.txt"'
  check "$name: the page on stdout, escaped, names the page made" 'names_a_file "$tmp/out.txt" >/dev/null'
done

# An ordinary page path prints as it stands: scripts take it as it is.
rm -rf "$base"
jpeg "$base/a.jpg"
first=$("$galvora" /Profile=Voreinstellung "/Basedir=$base" /Level=0 2>/dev/null)
check "an ordinary page: its path as it stands" '[ -f "$first" ] && [ "$first" = "$base/html/default.html" ]'

# Line breaks in names: an album whose name holds two line feeds before a
# path of its own, a picture that cannot be read whose name holds a line feed
# and a carriage return, and a link out of the base folder whose name holds a
# line feed before a dated line like those of the log. Each shows escaped
# ("\x0a", "\x0d") wherever it is printed: the page path is the one line of
# stdout and names the page made, no line of stderr begins with what followed
# a line break in a name, and each line of the log is one line of the
# program's with one time stamp.
lf=$'\n' cr=$'\r'
rm -rf "$base"
album="$base/A${lf}${lf}FAKE-PATH"
jpeg "$album/p.jpg"
printf 'no picture' >"$album/lf${lf}FAKE: y${cr}FAKE2.jpg"
jpeg "$tmp/elsewhere/o.jpg"
ln -s "$tmp/elsewhere/o.jpg" "$album/l${lf}01.01.2020 12:00:00 Run END.jpg"
"$galvora" /Profile=Voreinstellung "/Basedir=$base" /Level=1 "/Logfile=$tmp/names.log" >"$tmp/out.txt" 2>"$tmp/err.txt"
rc=$?
check "line breaks: status 4 (the picture that cannot be read)" '[ $rc -eq 4 ] || { show_run $rc "$tmp/err.txt"; false; }'
check "line breaks: the page path is the one line of stdout, escaped" \
  '{ [ "$(wc -l <"$tmp/out.txt")" -eq 1 ] && grep -qF "/A\x0a\x0aFAKE-PATH" "$tmp/out.txt"; } || { cat -A "$tmp/out.txt"; false; }'
check "line breaks: the page path, read back, names the page made" 'names_a_file "$tmp/out.txt" >/dev/null'
check "line breaks: no line of stderr begins with a part of a name" \
  '! grep -aE "^(FAKE|01\.01\.2020)" "$tmp/err.txt" && ! grep -aq "$cr" "$tmp/err.txt"'
for f in "$tmp/err.txt" "$tmp/names.log"; do
  check "line breaks: the picture and the link named escaped in $(basename "$f")" \
    'grep -aqF "/lf\x0aFAKE: y\x0dFAKE2.jpg" "$f" && grep -aqF "/l\x0a01.01.2020 12:00:00 Run END.jpg" "$f"'
done
log_lines_own() {
  python3 - "$1" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
stamp = re.compile(rb'\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d ')
lines = data.split(b'\r\n')
bad = [] if lines and lines[-1] == b'' else [b'(no CR LF at the end)']
for line in lines[:-1]:
    text = line[20:]
    if not stamp.match(line) or b'\n' in line or b'\r' in line or stamp.match(text) or text.startswith(b'FAKE'):
        bad.append(line)
for line in bad[:5]:
    print(repr(line))
sys.exit(1 if bad else 0)
PY
}
check "line breaks: each line of the log its own, with one time stamp" 'log_lines_own "$tmp/names.log"'

# With stderr on a terminal (a pseudo-terminal here): the progress line that
# the run rewrites in place shows the names of the pictures escaped, and a
# message of the run (a script's question, answered with nothing) begins a
# line of its own instead of following the progress line, and the closing
# counts follow on lines of their own. What the terminal received is kept in
# $tmp/tty.txt, stdout goes to $tmp/out.txt.
on_a_terminal() {
  python3 - "$tmp/tty.txt" "$tmp/out.txt" "$@" <<'PY'
import os, pty, subprocess, sys
record, out, command = sys.argv[1], sys.argv[2], sys.argv[3:]
master, slave = pty.openpty()
with open(out, 'wb') as o, open(os.devnull) as i:
    process = subprocess.Popen(command, stdin=i, stdout=o, stderr=slave)
os.close(slave)
data = b''
while True:
    try:
        chunk = os.read(master, 65536)
    except OSError:
        break
    if not chunk:
        break
    data += chunk
status = process.wait()
open(record, 'wb').write(data)
sys.exit(status)
PY
  rc=$?
}
rm -rf "$base"
jpeg "$base/a${esc}]0;owned${bel}.jpg"
jpeg "$base/b${esc}[2J${esc}c.jpg"
jpeg "$base/c"$'\342\200\256'"gpj.jpg"
jpeg "$base/d${lf}FAKE.jpg"
on_a_terminal "$galvora" /Profile=Voreinstellung "/Basedir=$base" /Level=0 '/HTML_PIC_POSTPIC={input("Titel?")}'
check "on a terminal: status 0" '[ $rc -eq 0 ] || { cat -v "$tmp/tty.txt" | tail -5; false; }'
check "on a terminal: the progress line rewrote itself" 'grep -aqF "$(printf "\r")" "$tmp/tty.txt" && grep -aqF "${esc}[K" "$tmp/tty.txt"'
check "on a terminal: the picture names shown escaped" \
  'grep -aqF "a\x1b]0;owned\x07" "$tmp/tty.txt" && grep -aqF "b\x1b[2J\x1bc" "$tmp/tty.txt" && grep -aqF "c\u202egpj" "$tmp/tty.txt"'
# A line break in a name shows as the escape, not as the line's own " | ".
check "on a terminal: a line feed in a picture name shown escaped" 'grep -aqF "d\x0aFAKE" "$tmp/tty.txt"'
# The line's own return and clearing are the only controls the terminal gets.
sed -e "s/$(printf '\r')//g" -e "s/${esc}\[K//g" "$tmp/tty.txt" >"$tmp/tty-text.txt"
check "on a terminal: no other control character" 'no_controls "$tmp/tty-text.txt"'
# The question's text stands at the start of a line (after a line feed, not
# after the progress line's clearing).
question_begins_a_line() {
  python3 - "$tmp/tty.txt" <<'PY'
import re, sys
sys.exit(0 if re.search(rb'(^|\n)Titel\?: ', open(sys.argv[1], 'rb').read()) else 1)
PY
}
check "on a terminal: the question begins a line of its own" \
  'question_begins_a_line || { grep -a "Titel" "$tmp/tty.txt" | cat -v | head -3; false; }'
# The progress line ends before the closing counts, which stand on lines of
# their own: not joined by " | ", and no picture counter after them.
counts_on_their_own_lines() {
  python3 - "$tmp/tty.txt" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read().replace(b'\r\n', b'\n')
tail = data[data.rfind(b'Sekunden Laufzeit') - 12:]
ok = (re.search(rb'\n[0-9.,]+ Sekunden Laufzeit\n\n[0-9]+ Verzeichniss? wurden? umgesetzt\n', data)
      and b' | ' not in tail and b'[' not in tail and re.search(rb'HTML-Dateie?n? wurden? erstellt\n$', tail))
sys.exit(0 if ok else 1)
PY
}
check "on a terminal: the closing counts on lines of their own" \
  'counts_on_their_own_lines || { tail -c 400 "$tmp/tty.txt" | cat -v; false; }'
# The pictures are made before the pages here: once the count has reached
# its end, the pages' pass counts again under words of its own, never under
# the last picture's name.
second_pass_says_so() {
  python3 - "$tmp/tty.txt" <<'PY'
import re, sys
steps = [m for m in (re.search(rb'(.*) \[(\d+)/(\d+)\]\x1b\[K$', part)
                     for part in open(sys.argv[1], 'rb').read().split(b'\r')) if m]
end = next(i for i, m in enumerate(steps) if m.group(2) == m.group(3))
again = [m for m in steps[end:] if m.group(2) != m.group(3)]
sys.exit(0 if again and all(m.group(1) == 'HTML-Seiten erstellen'.encode() for m in again) else 1)
PY
}
check "on a terminal: the pages' pass names no picture" \
  'second_pass_says_so || { tr "\r" "\n" <"$tmp/tty.txt" | grep -a "/4\]" | cat -v | tail -8; false; }'

# The window program on a desktop: the opener it starts for the page prints
# the page's name (as an opener that finds no browser does).
mkdir -p "$tmp/bin"
cat >"$tmp/bin/xdg-open" <<EOF
#!/bin/sh
printf 'xdg-open: no method available for opening %s\n' "\$1"
printf 'xdg-open: no method available for opening %s\n' "\$1" >&2
printf '%s\n' "\$1" >"$tmp/opened.txt"
EOF
chmod +x "$tmp/bin/xdg-open"
rm -rf "$base"
jpeg "$base/a.jpg"
PATH="$tmp/bin:$PATH" DISPLAY=:99 QT_QPA_PLATFORM=offscreen "$galvora" /Profile=Voreinstellung "/Basedir=$base" \
  /Level=0 /LAUNCH_BROWSER=1 "/HTML_DEFAULT=index${esc}]0;owned${bel}" >"$tmp/out.txt" 2>"$tmp/err.txt"
rc=$?
# The opener runs on its own: once it has written its line, it has printed.
until [ -s "$tmp/opened.txt" ] || ! pgrep -f "$tmp/bin/xdg-open" >/dev/null; do sleep 0.1; done
check "the opener: status 0 and the page opened" '[ $rc -eq 0 ] && grep -qF "index${esc}]0;owned" "$tmp/opened.txt"'
check "the opener: no control character on stdout or stderr" 'no_controls "$tmp/out.txt" "$tmp/err.txt"'

# The toolkit's own message quotes the platforms it was asked for (it parts
# them at the ";").
DISPLAY=:99 QT_QPA_PLATFORM="none${esc}]0;owned${bel}" "$galvora" >"$tmp/out.txt" 2>"$tmp/err.txt"
check "the toolkit's message: said, with no control character" \
  'grep -qF "none\x1b]0" "$tmp/err.txt" && grep -qF "owned\x07" "$tmp/err.txt" && no_controls "$tmp/out.txt" "$tmp/err.txt"'

exit $fail
