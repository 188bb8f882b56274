#!/usr/bin/env bash
# A command line refused with status 2 writes nothing but the log: after a
# good run, each refused line of a table leaves the settings file byte for
# byte as it was, and the home folder, the user's folders and the base folder
# untouched (no file made, changed or touched); on a first start it makes no
# settings file and no folder at all. A good run after them still writes its
# settings.
source "$(dirname "$0")/batch_support.sh" "$1"
make_base
jpeg "$tmp/other/C/p.jpg"
settings=$XDG_CONFIG_HOME/galvora/registry.ini
# fontconfig keeps its caches to the end of the process.
echo 'leak:libfontconfig.so' >"$tmp/lsan-suppressions"
export LSAN_OPTIONS="suppressions=$tmp/lsan-suppressions:print_suppressions=0"

# Every file and folder of the home, the user's folders and the picture
# folders: type, mode, size, time of last change and contents.
state() {
  find "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$tmp/base" "$tmp/other" \
    -printf '%y %m %s %T@ %p\n' 2>/dev/null | sort
  find "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$tmp/base" "$tmp/other" -type f \
    -print0 2>/dev/null | sort -z | xargs -0 -r sha256sum
}

"$galvora" /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "the good run: status 0" '[ "$rc" -eq 0 ] || { show_run "$rc" "$tmp/err"; false; }'
check "the good run: the settings name its base folder" 'grep -qxF "startpath=$tmp/base" "$settings"'
cp "$settings" "$tmp/settings-before"

# Each row: its name and the switches, the base folder being another one
# than the good run's (as the next window start would open it).
other=$tmp/other
rows=(
  "a negative clone size|/Profile=album|/Basedir=$other|/Level=1|/CLONE_SIZE=-1"
  "a negative thumbnail size|/Profile=album|/Basedir=$other|/Level=1|/THUMB_SIZE=-1"
  "no number|/Profile=album|/Basedir=$other|/Level=1|/THUMB_SIZE=x"
  "a number too large|/Profile=album|/Basedir=$other|/Level=1|/THUMB_SIZE=2147483648"
  "no setting|/Profile=album|/Basedir=$other|/Level=1|/NO_SUCH_SETTING=1"
  "an empty folder name|/Profile=album|/Basedir=$other|/Level=1|/HTML_BASE="
  "a level not there|/Profile=album|/Basedir=$other|/Level=3"
  "an empty level|/Profile=album|/Basedir=$other|/Level="
  "no level|/Profile=album|/Basedir=$other"
  "no base folder|/Profile=album|/Level=1"
  "an empty base folder|/Profile=album|/Basedir=|/Level=1"
  "a base folder not there|/Profile=album|/Basedir=$tmp/nope|/Level=1"
  "a profile not there|/Profile=NoSuchProfile|/Basedir=$other|/Level=1"
  "an empty profile|/Profile=|/Basedir=$other|/Level=1"
  "no profile|/Basedir=$other|/Level=1"
  "a word that is no switch|/Profile=album|/Basedir=$other|/Level=1|word"
  "an empty takeover|/Profile=album|/Basedir=$other|/Level=1|/Takeover="
  "a takeover of a folder not there|/Profile=album|/Basedir=$other|/Level=1|/Takeover=$tmp/nope"
  "a takeover of another folder|/Profile=album|/Basedir=$other|/Level=1|/Takeover=$tmp/base"
  "a log that cannot be made|/Logfile=$tmp/nope/run.log|/Profile=album|/Basedir=$other|/Level=1"
  "with a log|/Logfile=$tmp/logs/run.log|/Profile=album|/Basedir=$other|/Level=1|/CLONE_SIZE=-1"
)
mkdir -p "$tmp/logs"
for row in "${rows[@]}"; do
  IFS='|' read -r -a fields <<<"$row"
  name=${fields[0]}
  before=$(state)
  "$galvora" "${fields[@]:1}" >"$tmp/out" 2>"$tmp/err"; rc=$?
  after=$(state)
  check "$name: status 2" '[ "$rc" -eq 2 ] || { show_run "$rc" "$tmp/err"; false; }'
  check "$name: the settings file byte for byte as before" \
    'cmp -s "$settings" "$tmp/settings-before" || { diff "$tmp/settings-before" "$settings" | head -8; false; }'
  check "$name: nothing made, changed or touched" \
    '[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") | head -8; false; }'
done
check "with a log: the log records the refusal" 'grep -q "ist eine Größe" "$tmp/logs/run.log"'

# A first start refused: no settings file, no folder of the program's; a
# refusal before the log (a word that is no switch, a log that cannot be
# made) speaks the locale's language without storing it.
for last in /CLONE_SIZE=-1 word "/Logfile=$tmp/nope/run.log" "/Takeover=$tmp/nope"; do
  rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
  LC_ALL=en_US.UTF-8 "$galvora" /Profile=album "/Basedir=$other" /Level=1 "$last" >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "first start refused ($last): status 2" '[ "$rc" -eq 2 ] || { show_run "$rc" "$tmp/err"; false; }'
  check "first start refused ($last): no settings, no folder" \
    '[ ! -e "$XDG_CONFIG_HOME" ] && [ ! -e "$XDG_DATA_HOME" ] && [ ! -e "$XDG_STATE_HOME" ] && [ -z "$(ls -A "$HOME")" ]'
done

# The writes held back through the start reach the file when the command
# line is taken: the profile, the base folder and the user's profile folder.
"$galvora" /Profile=album "/Basedir=$other" /Level=1 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "a good run after them: status 0" '[ "$rc" -eq 0 ] || { show_run "$rc" "$tmp/err"; false; }'
check "a good run after them: its settings written" \
  'grep -qx "profile=album" "$settings" && grep -qxF "startpath=$other" "$settings" &&
   grep -qxF "album=$other" "$settings" && grep -qxF "userprofiledir=$XDG_DATA_HOME/galvora/profiles" "$settings"'
check "a good run after them: the user's profile folder made" '[ -d "$XDG_DATA_HOME/galvora/profiles" ]'

exit $fail
