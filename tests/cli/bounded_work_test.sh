#!/usr/bin/env bash
# Work inside one built-in or query that would not end by itself, and a stop
# that reaches it. First a table, each row one batch run: a query of a
# recursion without end on an empty database file of the base folder (its
# first row comes at once; the whole query ends at its step budget with the
# error of a failed query), pattern searches whose work grows with the
# square of the text (they end at the step budget with error 105), one match
# that backtracks without end (error 105 too), every
# letter of a long text replaced (made whole, in linear time), and the Access
# driver's diagnostics quoting a query that holds escape sequences (escaped
# on stderr and in the log). Then SIGTERM or SIGINT while a script is inside
# each kind of long work (a loop of a long built-in that the instruction
# limit would take hours to reach, a replacement, a query without end, a
# long read): the run ends with status 1 although its work never would (and
# says so on stderr and in the log), no page of it takes the place of the run
# before's, and no temporary file is left; the same with a display, where the
# run takes place in the window, and the window program without a run, which
# closes on SIGTERM as its close box closes it (status 0, its session
# stored). Then a stop while the profile's oracle chooses the pictures: the
# script it cut short is named once, and the run says once that it stopped.
# Last, a stop while the pictures are made, followed by pages whose template
# never ends: they get a few seconds, then the run ends, and its closing
# bytes count the clones made, as a complete run counts them.
source "$(dirname "$0")/batch_support.sh" "$1"

command -v python3 >/dev/null || { echo "FAILED: python3 is missing (scripts/install-deps.sh installs it)"; exit 1; }

W=$tmp/w
# The Access driver keeps a little of what it allocates (through GLib) to
# the end.
printf 'leak:g_malloc\nleak:libodbcinst.so\n' >"$tmp/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp

fresh() {
  rm -rf "$W"
  mkdir -p "$W/b" "$W/home"
  jpeg "$W/b/a.jpg"
  : >"$W/b/empty.db"
}
page() { cat "$W/b/html/a.html" 2>/dev/null; }
on_page() {
  want=$1
  check "$row: the page shows $want" 'page | grep -qF -- "$want" || { page | sed "s/<[^>]*>//g" | grep -v "^ *$" | tail -3; false; }'
}

# A template statement that makes s a text of 2^n bytes.
text_of() { echo "s = \"ab\"; i = 1; while (i < $1) { s = s + s; i = i + 1; }"; }
recursion='(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c)'
query() { echo "dbread(\"$W/b/empty.db\", \"$recursion\", \"1\", \"$1\", \"SQLite\")"; }

# --- queries: bounded as a whole, the first row of an endless one at once.
row_query_without_end() {
  sw=(/Level=0 "/Logfile=$tmp/run.log" "/HTML_PIC_POSTPIC={$(query "max(x)")}[{ERRN_LAST}]")
  expect=0 message=''
}
check_query_without_end() {
  on_page "@error[-2147467259]"
  check "$row: the log says why" 'grep -q "dbread: query: the query was ended after [0-9]* steps" "$tmp/run.log"'
}
row_first_row_of_a_query_without_end() {
  sw=(/Level=0 "/HTML_PIC_POSTPIC={$(query x)}[{ERRN_LAST}]")
  expect=0 message=''
}
check_first_row_of_a_query_without_end() { on_page "1[0]"; }

# --- patterns: one step budget for the whole call.
row_patterns_whose_work_grows_with_the_square() {
  sw=(/Level=0 "/HTML_PIC_POSTPIC={$(text_of 20) replace(@REGEXP, s, \"a(?=[^z]*z)?\", \"b\")}[{ERRS_LAST}]{index(@REGEXP, s, \"(?=[^z]*z)\")}[{ERRN_LAST}]")
  expect=0 message=''
}
check_patterns_whose_work_grows_with_the_square() {
  on_page "@error[replace: (105) Suchmuster braucht zu viele Schritte]@error[105]"
}
# One match that backtracks past the matcher's own limits, well within the
# call's budget: the same error of its own, 105.
row_one_match_that_backtracks_without_end() {
  sw=(/Level=0 "/HTML_PIC_POSTPIC={$(text_of 6) s = replace(s, \"b\", \"a\") + \"!\"; index(@REGEXP, s, \"^(a|aa)+\$\")}[{ERRN_LAST}]{replace(@REGEXP, s, \"^(a|aa)+\$\", \"x\")}[{ERRN_LAST}]")
  expect=0 message=''
}
check_one_match_that_backtracks_without_end() { on_page "@error[105]@error[105]"; }
row_every_letter_of_a_long_text_replaced() {
  sw=(/Level=0 "/HTML_PIC_POSTPIC=[{$(text_of 20) len(replace(@REGEXP, s, \"a\", \"cd\"))}]")
  expect=0 message=''
}
check_every_letter_of_a_long_text_replaced() { on_page "[1572864]"; }

# --- a driver's own diagnostics: escaped on stderr and in the log. An
# Access file as far as the driver reads it before the query: the header
# page, its encrypted part such that it reads as zeros.
access_file() {
  python3 - "$1" <<'PY'
import sys
def rc4(key, n):
    s = list(range(256)); j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255; s[i], s[j] = s[j], s[i]
    i = j = 0; out = bytearray()
    for _ in range(n):
        i = (i + 1) & 255; j = (j + s[i]) & 255; s[i], s[j] = s[j], s[i]; out.append(s[(s[i] + s[j]) & 255])
    return out
page = bytearray(4096 * 4)
page[0:20] = b'\x00\x01\x00\x00Standard Jet DB\x00'
page[0x14] = 1
page[0x18:0x18 + 128] = rc4(bytes([0xc7, 0xda, 0x39, 0x6b]), 128)
open(sys.argv[1], 'wb').write(page)
PY
}
esc=$'\033'
bel=$'\a'
row_access_driver_diagnostics_with_escape_sequences() {
  access_file "$W/b/catalog.mdb"
  # A title change and a clipboard write in a quoted text, a screen clear
  # in the table's name.
  sw=(/Level=0 "/Logfile=$tmp/run.log"
      "/HTML_PIC_POSTPIC={dbread(\"$W/b/catalog.mdb\", \"t$esc[2J\", \"1\", \"'$esc]0;PWNED$bel$esc]52;c;cHduZWQ=$bel'\")}[{ERRN_LAST}]")
  expect=0 message=''
}
check_access_driver_diagnostics_with_escape_sequences() {
  local quoted='\x1b]0;PWNED\x07\x1b]52;c;cHduZWQ=\x07' table='From t\x1b[2J'
  check "$row: the driver's lines are on stderr, escaped" \
    'grep "^dbread: " "$tmp/err.txt" | grep -F -- "$quoted" | grep -qF -- "$table" || { tail -5 "$tmp/err.txt" | cat -v; false; }'
  check "$row: and in the log" 'grep "dbread: " "$tmp/run.log" | grep -qF -- "$quoted" && ! grep -q "$esc" "$tmp/run.log"'
  on_page "@error["
}

every_row_checks() {
  check "$row: no escape character on stderr" '! grep -q "$esc" "$tmp/err.txt" || { grep "$esc" "$tmp/err.txt" | cat -v | head -3; false; }'
}
run_rows

# --- a stop while a script is inside long work: the clone hook of a profile
# begins it once the file "go" is in the base folder (the run before makes
# the gallery without it). The hook writes a marker before the work begins; the test
# waits for it and sends the signal. The work never ends by itself: only
# the stop can end the run.
profiles=$XDG_DATA_HOME/galvora/profiles
pages_state() {  # every page of the gallery: place, file and contents
  find "$W/b/gal" -name '*.html' -printf '%p %i\n' | sort
  find "$W/b/gal" -name '*.html' -print0 | sort -z | xargs -0 -r sha256sum
}
temporaries() { find "$W" -name '.galvora-*.tmp' | wc -l; }
# The processor time a process has used so far (user and system, in clock
# ticks); empty once it is gone.
processor_ticks() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }'; }
stop() {  # name signal pid: sends the signal and waits for the run's end; rc its status
  local at used last still_since limit=$((300 * $(getconf CLK_TCK)))
  kill "-$2" "$3"
  at=$(processor_ticks "$3")
  last=$at still_since=$SECONDS
  # Generous: the stop takes a moment of the run's processor time, the work
  # would take hours of it. A busy machine stretches the time on the clock,
  # not this. A run that takes no processor time at all for 600 s on the
  # clock waits for something that does not come (a hang, not work).
  while kill -0 "$3" 2>/dev/null; do
    used=$(processor_ticks "$3")
    [ "$used" != "$last" ] && last=$used still_since=$SECONDS
    if [ -n "$at" ] && [ -n "$used" ] && [ $((used - at)) -gt "$limit" ]; then
      kill -KILL "$3"
      echo "FAILED: $1: still running after 300 s of processor time since SIG$2"
      fail=1
      break
    fi
    if [ $((SECONDS - still_since)) -gt 600 ]; then
      kill -KILL "$3"
      echo "FAILED: $1: still there after SIG$2, without using the processor for 600 s"
      fail=1
      break
    fi
    sleep 0.1
  done
  wait "$3"; rc=$?
}
# The window program's rows run with a display (the offscreen one), the
# others without.
shown=()
on_display=(env DISPLAY=:99 QT_QPA_PLATFORM=offscreen)
stop_row() {  # name signal statements-before statement-that-works-long
  local name=$1 signal=$2 before=$3 work=$4 pages_before marker=$W/b/gal/html/marker.txt
  fresh
  convert -size 4000x3000 xc:gray "$W/b/a.jpg"
  truncate -s 40M "$W/b/big.txt"
  mkdir -p "$profiles"
  printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=gal\r\n!*lang\r\n!+function _clone()\r\n!+{\r\n!+  if (exist("%s")) { %s write("%s", "x"); while (!exist("%s")) %s; }\r\n!+}\r\n' \
    "$W/b/go" "$before" "$marker" "$W/never" "$work" >"$profiles/lang.qvp"
  profile=/Profile=lang
  batch /Level=0
  check "$name: the run before ends well" '[ "$rc" -eq 0 ]'
  pages_before=$(pages_state)
  touch "$W/b/go"
  HOME=$W/home ${shown[@]+"${shown[@]}"} "$galvora" "$profile" "/Basedir=$W/b" /Level=0 "/Logfile=$tmp/stop.log" \
    >"$tmp/out.txt" 2>"$tmp/err.txt" &
  local pid=$!
  wait_until '[ -e "$marker" ]' "$pid"
  stop "$name" "$signal" "$pid"
  check "$name: status 1" '[ "$rc" -eq 1 ] || { show_run "$rc" "$tmp/err.txt"; false; }'
  check "$name: the run says it was interrupted" 'grep -q "Lauf unterbrochen" "$tmp/err.txt"'
  # The log a job keeps without anyone watching says so too.
  check "$name: the log says the run stopped and was interrupted" \
    'grep -q "^[0-9.]* [0-9:]* Der Lauf wurde vor seinem Ende angehalten\." "$tmp/stop.log" &&
     grep -q "^[0-9.]* [0-9:]* Lauf unterbrochen" "$tmp/stop.log" || { tail -3 "$tmp/stop.log"; false; }'
  check "$name: no page of the run took its place" \
    '[ "$(pages_state)" = "$pages_before" ] || { diff <(echo "$pages_before") <(pages_state) | head -5; false; }'
  check "$name: no temporary file left" '[ "$(temporaries)" -eq 0 ]'
}
# Each turn of a large picture takes a while; the machine counts a few
# instructions for it, so its instruction limit is hours away.
stop_row "a loop of a long built-in" TERM "" 'rotate(90)'
stop_row "a replacement" INT "$(text_of 20)" 'r = replace(@REGEXP, s, "a(?=[^z]*z)?", "b")'
stop_row "a query without end" TERM "" "x = $(query "max(x)")"
stop_row "a long read" INT "" "x = read(\"$W/b/big.txt\")"
# With a display the batch run takes place in the window, whose thread hands
# the interrupt to the run as its close box would, and then closes.
shown=("${on_display[@]}")
stop_row "in the window, a loop of a long built-in" TERM "" 'rotate(90)'
stop_row "in the window, a query without end" INT "" "x = $(query "max(x)")"
shown=()

# --- the window program without a run: SIGTERM closes it as its close box
# does, and it ends as a closed window ends, its session stored.
row="the window without a run"
fresh
HOME=$W/home "${on_display[@]}" "$galvora" "/Logfile=$tmp/idle.log" >"$tmp/out.txt" 2>"$tmp/err.txt" &
pid=$!
wait_until 'grep -q "Startdialog LOAD END" "$tmp/idle.log" 2>/dev/null' "$pid"
touch "$tmp/loaded"
stop "$row" TERM "$pid"
check "$row: status 0" '[ "$rc" -eq 0 ] || { show_run "$rc" "$tmp/err.txt"; false; }'
check "$row: nothing was interrupted" '! grep -q "Lauf unterbrochen" "$tmp/err.txt"'
check "$row: its session is stored as it closed" '[ "$XDG_CONFIG_HOME/galvora/registry.ini" -nt "$tmp/loaded" ]'

# --- a stop while the profile's oracle chooses the pictures: the oracle
# of the first picture never ends; the stop cuts it short, and the pictures
# after it are not shown to the oracle (each call would be cut short at
# once, one line each): the script is named once at most (not at all when
# the stop came between the tree and the run's own scan, whose oracle
# alone works long: the tree's does not find the marker it writes), the
# stop said once.
fresh
for n in 1 2 3 4 5 6 7 8 9; do jpeg "$W/b/p$n.jpg"; done
printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=gal\r\n' >"$profiles/plain.qvp"
batch /Profile=plain /Level=0
marker=$W/b/gal/html/oracle-began.txt
HOME=$W/home "$galvora" /Profile=plain "/Basedir=$W/b" /Level=0 "/Logfile=$tmp/stop.log" \
  "/IMAGE_ORACLE=write(\"$marker\", \"x\"); if (exist(\"$marker\")) while (!exist(\"$W/never\")) x = 1; return @TRUE;" \
  >"$tmp/out.txt" 2>"$tmp/err.txt" &
pid=$!
row="a stop while the oracle chooses"
wait_until '[ -e "$marker" ]' "$pid"
stop "$row" TERM "$pid"
check "$row: status 1" '[ "$rc" -eq 1 ] || { show_run "$rc" "$tmp/err.txt"; false; }'
check "$row: the oracle is named once at most" \
  '[ "$(grep -c "^ZantoScript _oracle: " "$tmp/err.txt")" -le 1 ] || { grep "^ZantoScript _oracle: " "$tmp/err.txt"; false; }'
check "$row: the run says once that it stopped, and that it was interrupted" \
  '[ "$(grep -c "Der Lauf wurde vor seinem Ende angehalten\." "$tmp/err.txt")" -eq 1 ] && grep -q "Lauf unterbrochen" "$tmp/err.txt" ||
   { tail -5 "$tmp/err.txt"; false; }'
check "$row: no temporary file left" '[ "$(temporaries)" -eq 0 ]'

# --- a stop while the pictures are made: the pages of the pictures made
# follow it, and get a few seconds. Here the picture page's template never
# ends (query after query, each at its step budget); before, a stop taken
# during the making left it running for hours. A profile whose clones run no
# script (its pictures are made before their pages), one worker, and large
# pictures after the first, so the run is still making them when the first
# clone is there.
fresh
convert -size 3000x3000 xc:gray +noise Random "$W/b/b1.png"
for n in 2 3 4 5 6; do cp "$W/b/b1.png" "$W/b/b$n.png"; done
printf 'VERSION=2.11.02\r\nGENERATE_CLONES=1\r\nCLONE_PATH=gal\r\n' >"$profiles/plain.qvp"
marker=$W/b/gal/pages-began.txt
HOME=$W/home GALVORA_SERIAL=1 "$galvora" /Profile=plain "/Basedir=$W/b" /Level=0 /PNG=1 /GENERATE_INDEX=1 \
  "/HTML_PIC_POSTPIC={write(\"$marker\", \"x\"); while (!exist(\"$W/never\")) x = $(query "max(x)");}" \
  >"$tmp/out.txt" 2>"$tmp/err.txt" &
pid=$!
row="a stop during the making, then a page template without end"
wait_until '[ -e "$W/b/gal/a.jpg" ]' "$pid"
stop "$row" TERM "$pid"
check "$row: status 1" '[ "$rc" -eq 1 ] || { show_run "$rc" "$tmp/err.txt"; false; }'
check "$row: the run says it was interrupted" 'grep -q "Lauf unterbrochen" "$tmp/err.txt"'
check "$row: the stop came while the pictures were made" '[ "$(find "$W/b/gal" -maxdepth 1 -name "b*.jpg" | wc -l)" -lt 6 ]'
check "$row: the pages of the pictures made began after it" '[ -f "$marker" ]'
# The closing bytes count what a complete run's count (with an index page)
# counts: the clones, here those made before the stop.
closing_bytes=$(tr -d '\r' <"$tmp/err.txt" | sed -n 's/^\([0-9.,]*\) Bytes umfass.*/\1/p' | tail -1 | tr -d ,.)
check "$row: the closing bytes are the clones' made" \
  '[ "$closing_bytes" = "$(( $(find "$W/b/gal" -maxdepth 1 -name "*.jpg" -printf "%s+")0 ))" ] ||
   { echo "  $closing_bytes bytes counted"; ls -l "$W/b/gal"; false; }'
check "$row: no temporary file left" '[ "$(temporaries)" -eq 0 ]'

exit $fail
