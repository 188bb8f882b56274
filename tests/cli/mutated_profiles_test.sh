#!/usr/bin/env bash
# Profiles with a value that is no number where one is expected (shared
# profiles get edited by hand): one key for each place that reads such values
# (the picture-type switches as the folders are listed, the clone switches as
# the clone folder is set, the run's own settings, the page settings, the
# effect values as the profile is read, the values the run only compares as
# text), and old profiles whose upgrade computes with such a value. No value
# crashes the program: a run that cannot go on ends with its message and
# status 1, never with a signal.
source "$(dirname "$0")/batch_support.sh" "$1"
galvora=$(realpath "$galvora")
shipped=$(dirname "$galvora")/profiles/galerie.qvp
[ -f "$shipped" ] || { echo "FAILED: $shipped is missing"; exit 1; }
echo "leak:libfontconfig.so" >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"
mkdir -p "$XDG_DATA_HOME/galvora/profiles"

for case in "PNG|1|Type mismatch: setting PNG" "GENERATE_CLONES|1|Type mismatch: setting GENERATE_CLONES" \
            "CLONE_APPEND_BASENAME|1|Type mismatch: setting CLONE_APPEND_BASENAME" \
            "THUMB_SIZE|1|Type mismatch: setting THUMB_SIZE" "CLONE_QUALITY|1|Type mismatch: setting CLONE_QUALITY" \
            "THUMBS_PER_LINE|1|Type mismatch: setting THUMBS_PER_LINE" "HTML_SPLIT|1|Type mismatch: setting HTML_SPLIT" \
            "GENERATE_INDEX|1|Type mismatch: setting GENERATE_INDEX" "LAUNCH_BROWSER|1|Type mismatch: setting LAUNCH_BROWSER" \
            "BORDER_WIDTH|1|Fehler 13 beim Lesen der Profildatei" "STAMP_TEXT_HEIGHT|1|Fehler 13 beim Lesen der Profildatei" \
            "DIR_SORT|0|" "PCD_FORMAT|0|" "HTML_BILD_VERWEISFOLGE|0|"; do
  IFS='|' read -r key status message <<<"$case"
  make_base
  sed "s|^$key=.*|$key=abc|" "$shipped" >"$XDG_DATA_HOME/galvora/profiles/mutiert.qvp"
  "$galvora" /Profile=mutiert "/Basedir=$tmp/base" /Level=1 /CLONE_PATH=web >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "$key=abc: status $status" '[ $rc -eq "$status" ] || { echo "status $rc"; head -5 "$tmp/err"; false; }'
  [ -n "$message" ] && check "$key=abc: message" 'grep -qF "$message" "$tmp/err"'
done

# An old profile whose upgrade has to compute with such a value: the message
# names the line the value stands on, as it stands there (a later line of the
# same key is the one that counts), not the file's last line.
# version | lines after VERSION (";" between lines) | line number | its text
while IFS='|' read -r version lines number text; do
  { printf 'VERSION=%s\r\n' "$version"; tr ';' '\n' <<<"$lines" | sed 's/$/\r/'; } \
    >"$XDG_DATA_HOME/galvora/profiles/alt.qvp"
  make_base
  "$galvora" /Profile=alt "/Basedir=$tmp/base" /Level=1 >"$tmp/out" 2>"$tmp/err"; rc=$?
  shown=$(tr -d '\r' <"$tmp/err" | grep -A1 -x "Zeile [0-9]*")
  check "upgrade of $version over '$text': status 1" '[ $rc -eq 1 ] || { echo "status $rc"; head -5 "$tmp/err"; false; }'
  check "upgrade of $version over '$text': line $number and its text" \
    '[ "$shown" = "Zeile $number"$'"'"'\n'"'"'"$text" ] || { echo "shown: $shown"; false; }'
done <<'TABLE'
2.09.09|CLONE_COPY=abc;HTML_HEAD=x|2|CLONE_COPY=abc
2.09.04|HTML_HEAD=x;CLONE_COPY=0;  clone_selected_side = links;DIR_SORT=NAME;HTML_PIC_HEAD=|4|  clone_selected_side = links
2.09.09|THUMB_SELECTED_SIDE=1;HTML_HEAD=x;THUMB_SELECTED_SIDE=oben;DIR_SORT=1|4|THUMB_SELECTED_SIDE=oben
2.09.09|CLONE_COPY=0;CLONE_SIZE_ORIGINAL=ja;HTML_HEAD=x|3|CLONE_SIZE_ORIGINAL=ja
TABLE

exit $fail
