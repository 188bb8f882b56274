#!/usr/bin/env bash
# Pictures at a depth the directory level does not take: at level 1 those of
# the base folder itself and two folders down, at level 2 those of the base
# and the group folders, at level 0 those of every folder below. The run
# names each such folder once, with how many pictures it holds and the level
# that takes them, on stderr and in the log, in the user's language, and
# goes on with status 0; never the gallery's own folders, nor what lies in an
# album the user unticked. A base folder of photos without albums, run at a
# level for albums with nothing else to do, keeps its one message.
source "$(dirname "$0")/batch_support.sh" "$1"
echo 'leak:libfontconfig.so' >"$tmp/lsan-suppressions"
export LSAN_OPTIONS="suppressions=$tmp/lsan-suppressions:print_suppressions=0"

b=$tmp/b
jpeg "$b/top.jpg"
jpeg "$b/A/a.jpg"
jpeg "$b/A/sub/s1.jpg"; jpeg "$b/A/sub/s2.jpg"
jpeg "$b/G/g.jpg"
jpeg "$b/G/B/gb.jpg"

run() {  # level switches...
  local level=$1
  shift
  "$galvora" /Profile=album "/Basedir=$b" "/Level=$level" "/Logfile=$tmp/run.log" "$@" >"$tmp/out" 2>"$tmp/err"
  rc=$?
}
named() { tr -d '\r' <"$tmp/err" | grep '^Nicht genommen: die Bilder in ' | sort; }
line() { echo "Nicht genommen: die Bilder in $1 ($2), die Auswerte-Level $3 nimmt (/Level=$3)"; }

for row in "0|$(line "$b/A" 1 1; line "$b/A/sub" 2 2; line "$b/G" 1 1; line "$b/G/B" 1 2)" \
  "1|$(line "$b" 1 0; line "$b/A/sub" 2 2; line "$b/G/B" 1 2)" \
  "2|$(line "$b" 1 0; line "$b/A" 1 1; line "$b/G" 1 1)"; do
  level=${row%%|*} want=$(sort <<<"${row#*|}")
  # Twice: the second run finds the gallery's folders among the albums.
  for attempt in first second; do
    run "$level"
    check "level $level, $attempt run: status 0" '[ $rc -eq 0 ] || show_run $rc "$tmp/err"'
    check "level $level, $attempt run: each folder of another depth named once, with the level that takes it" \
      '[ "$(named)" = "$want" ] || { diff <(echo "$want") <(named); false; }'
  done
  check "level $level: the log names them too" \
    '[ "$(grep -c "Nicht genommen: die Bilder in " "$tmp/run.log")" = "$(grep -c . <<<"$want")" ]'
  rm -rf "$b/album"
done

# An album the user unticked (the selection kept, the folder in the base
# folder's file of the profile) is not looked into.
mkdir -p "$XDG_CONFIG_HOME/galvora"
printf '[LastSession]\r\nprofilelastselection=1\r\n' >"$XDG_CONFIG_HOME/galvora/registry.ini"
printf 'A\r\n' >"$b/album.qvs"
run 1
check "level 1, album A unticked: its sub-folder is not named" \
  '[ $rc -eq 0 ] && [ "$(named)" = "$(sort <<<"$(line "$b" 1 0; line "$b/G/B" 1 2)")" ] || { named; false; }'
rm "$b/album.qvs" "$XDG_CONFIG_HOME/galvora/registry.ini"
rm -rf "$b/album"

# In English.
printf '[Administration]\r\nlanguage=en\r\n' >"$XDG_CONFIG_HOME/galvora/registry.ini"
run 2
check "in English" \
  'tr -d "\r" <"$tmp/err" | grep -qxF "Not taken: the pictures in $b/A (1), which directory level 1 takes (/Level=1)"'
rm "$XDG_CONFIG_HOME/galvora/registry.ini"
rm -rf "$b/album"

# Photos without albums at level 1: nothing to do, the one message names the
# level that takes them.
rm -rf "$b/A" "$b/G"
run 1
check "photos without albums, level 1: status 1, the message, no second line of the base folder" \
  '[ $rc -eq 1 ] && grep -q "(/Level=0) takes them\|(/Level=0) nimmt sie" "$tmp/err" && [ -z "$(named)" ] || show_run $rc "$tmp/err"'

exit $fail
