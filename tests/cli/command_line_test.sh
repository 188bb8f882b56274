#!/usr/bin/env bash
# The command line: a faulty one is refused with status 2 and a message that
# names the first word that is no switch and the form of one; a log file that
# cannot be made is refused the same way, saying why. Both come before the
# log and a language are set up, and speak the user's language all the same:
# the one they chose, at a first start the locale's, which the refusal does
# not store. A good log switch writes the first log line. Without a window
# nobody can read a message and carry on, so both end the program with status
# 2 instead of showing the message and going on as the window program's
# start would (docs/status.md says so).
set -u
galvora=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }
settings=$XDG_CONFIG_HOME/galvora/registry.ini

# Each row: its name, the locale (LC_ALL), the language the user chose
# earlier ("" for a first start), the switches, and the one line of the
# message on stderr. Neither language's words of the other message appear.
german_word='Galvora: Kommandozeile fehlerhaft: „%s“ ist kein Schalter; ein Schalter wird /SCHLÜSSEL=Wert geschrieben, etwa /Level=1'
english_word='Galvora: Error in the command line: "%s" is not a switch; a switch is written /KEY=value, such as /Level=1'
german_log='Galvora: LOG-Datei kann nicht erzeugt werden: ihr Ordner existiert nicht'
english_log='Galvora: The log file cannot be created: its folder does not exist'
missing=$tmp/no/such/folder/x.log
while IFS='|' read -r name locale chosen args message other; do
  rm -rf "$XDG_CONFIG_HOME"
  if [ -n "$chosen" ]; then
    mkdir -p "$XDG_CONFIG_HOME/galvora"
    printf '[Administration]\r\nlanguage=%s\r\n' "$chosen" >"$settings"
    cp "$settings" "$tmp/settings-before"
  fi
  eval "set -- $args"
  LC_ALL=$locale "$galvora" "$@" >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "$name: status 2" '[ $rc -eq 2 ]'
  check "$name: the message" 'tr -d "\r" <"$tmp/err" | grep -qxF -- "$message" || { cat "$tmp/err"; false; }'
  check "$name: not the other language's" '! grep -qF -- "$other" "$tmp/err"'
  if [ -n "$chosen" ]; then
    check "$name: the settings as they were" 'cmp -s "$settings" "$tmp/settings-before"'
  else
    check "$name: no settings stored, not even the language" '[ ! -e "$XDG_CONFIG_HOME" ]'
  fi
  check "$name: nothing made for the log" '[ ! -e "$tmp/no" ]'
  case $args in *"$missing"*) check "$name: the message names the file tried" 'grep -qxF "$missing" "$tmp/err"' ;; esac
done <<ROWS
a switch without a value|C.UTF-8||/Logfile|$(printf "$german_word" /Logfile)|Error in the command line
a word in German|de_DE.UTF-8||/Profile=album bareword /Level=1|$(printf "$german_word" bareword)|Error in the command line
a word in English at a first start|en_US.UTF-8||/Profile=album bareword /Level=1|$(printf "$english_word" bareword)|Kommandozeile
a switch without "=" in English|en_GB.UTF-8||/Profile album /Level=1|$(printf "$english_word" /Profile)|Kommandozeile
the chosen language wins over the locale|de_DE.UTF-8|en|bareword|$(printf "$english_word" bareword)|Kommandozeile
the chosen German wins over the locale|en_US.UTF-8|de|bareword|$(printf "$german_word" bareword)|Error in the command line
a log in a missing folder|C.UTF-8||"/Logfile=$missing"|$german_log|The log file
a log in a missing folder in English|en_US.UTF-8||"/Logfile=$missing"|$english_log|LOG-Datei
a log in a missing folder, English chosen|de_DE.UTF-8|en|"/Logfile=$missing" /Profile=album|$english_log|LOG-Datei
ROWS
rm -rf "$XDG_CONFIG_HOME"

"$galvora" "/Logfile=$tmp/with blank/run.log" >"$tmp/out" 2>"$tmp/err"; rc=$?
check "log in a missing folder with a blank gives status 2" '[ $rc -eq 2 ]'
mkdir -p "$tmp/with blank"
"$galvora" "/Logfile=$tmp/with blank/run.log" >"$tmp/out" 2>"$tmp/err"; rc=$?
# A log switch alone starts no run: the usage follows the log's first line.
check "POSIX log path with a blank is accepted, then the usage with status 2" \
  '[ $rc -eq 2 ] && grep -q "^Usage: galvora" "$tmp/err"'
log="$tmp/with blank/run.log"
check "first log line" 'grep -qE "^[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} Initialization START" "$log"'
check "log lines end in CR LF" '[ "$(tail -c 2 "$log" | od -An -c | tr -d " ")" = "\r\n" ]'

exit $fail
