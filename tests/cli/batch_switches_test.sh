#!/usr/bin/env bash
# Batch switches that cannot lead to a run: each gives its message on stderr,
# writes no page and ends with a non-zero status (2 for a fault of the command
# line); the log holds the start-up sections and the environment report.
source "$(dirname "$0")/batch_support.sh" "$1"
make_base

# Faults of the command line, each found before anything is written: a
# switch that is missing or names what is not there (a profile, a base
# folder, a level) ends the program with status 2 after its message.
faulty_row() {  # name message-pattern switches...
  local name=$1 message=$2
  shift 2
  "$galvora" "$@" >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "$name: status 2" '[ $rc -eq 2 ] || { echo "status $rc"; tail -3 "$tmp/err"; false; }'
  check "$name: message" 'grep -q -- "$message" "$tmp/err" || { tail -3 "$tmp/err"; false; }'
  check "$name: no page, no override" '[ "$(pages_in "$tmp/base")" -eq 0 ] && [ ! -e "$tmp/base/never" ]'
}
# A base folder that cannot be set: the message names it and says why. A
# folder whose names cannot be read is refused as well (run without the
# powers that let root read any folder), rather than found without pictures.
unprivileged() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --bounding-set=-dac_override,-dac_read_search "$@"; else "$@"; fi
}
: >"$tmp/a-file"
mkdir -p "$tmp/locked/inside"
chmod 000 "$tmp/locked"
while IFS='|' read -r what base reason; do
  unprivileged "$galvora" /Profile=Voreinstellung "/Basedir=$base" /Level=1 >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "base folder $what: status 2" '[ $rc -eq 2 ] || { echo "status $rc"; tail -3 "$tmp/err"; false; }'
  check "base folder $what: the message names it and says why" \
    'grep -q "Gewünschtes Basisverzeichnis" "$tmp/err" && grep -qxF "$base" "$tmp/err" &&
     tr -d "\r" <"$tmp/err" | grep -qxF "konnte nicht eingestellt werden: $reason" || { cat "$tmp/err"; false; }'
  check "base folder $what: no page" '[ "$(pages_in "$tmp/base")" -eq 0 ]'
done <<ROWS
not there|$tmp/nope|es existiert nicht
a file|$tmp/a-file|es ist eine Datei, kein Verzeichnis
below a file|$tmp/a-file/sub|ein Teil seines Pfads ist kein Verzeichnis
whose names cannot be read|$tmp/locked|keine Berechtigung, es zu lesen
below a folder that cannot be searched|$tmp/locked/inside|keine Berechtigung, es zu lesen
ROWS
chmod 755 "$tmp/locked"
# The level is one of the digits 0, 1 and 2 as it stands: a value that a
# script got wrong is never rounded to one of them.
for level in 3 7 -1 one 1.4 0.5 1.5 2.5 1.0 01 +1 " 1"; do
  faulty_row "level '$level'" "Auswerte-Level" /Profile=Voreinstellung "/Basedir=$tmp/base" "/Level=$level" /THUMB_DIRNAME=never
  check "level '$level': the message names it and the levels there are" \
    'grep -qx -- "$level" "$tmp/err" && grep -qF "nicht zulässig (0, 1 oder 2)" "$tmp/err"'
done
# A setting that names the pages' extension, a page or a folder of the
# gallery needs a value: empty, it would name pages "default.", a hidden page
# ".html" or no folder at all.
for key in HTML_EXTENSION HTML_DEFAULT HTML_INDEX_FILENAME HTML_FRAME_FILENAME THUMB_DIRNAME CLONE_PATH HTML_BASE \
           DECO_PATH; do
  faulty_row "empty $key" "braucht einen Wert" /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 \
    /GENERATE_CLONES=1 /CLONE_PATH=never "/$key="
  check "empty $key: the message names it" 'grep -qx -- "$key" "$tmp/err"'
done
# A size is 0 or more: a negative one, -1 as well, would make thumbnails or
# clones as large as the photo without a word. The message stands on one
# line; 0 is taken.
for key in THUMB_SIZE THUMB_WIDTH THUMB_HEIGHT CLONE_SIZE CLONE_WIDTH CLONE_HEIGHT CLONE_MAXSIZEBYTES; do
  for value in -1 -5; do
    faulty_row "$key=$value" "ist eine Größe: 0 oder mehr, nicht $value" /Profile=Voreinstellung "/Basedir=$tmp/base" \
      /Level=1 /GENERATE_CLONES=1 /CLONE_PATH=never "/$key=$value"
    check "$key=$value: the message names it on one line" \
      'tr -d "\r" <"$tmp/err" | grep -qxF -- "Galvora: Einstellung $key ist eine Größe: 0 oder mehr, nicht $value"'
  done
  "$galvora" /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 /GENERATE_CLONES=1 /CLONE_PATH=zero "/$key=0" \
    >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "$key=0: taken" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err"; false; }'
  rm -rf "$tmp/base/zero" "$tmp/base/thumbs" "$tmp/base/html" "$tmp/base/deco"
done
# A switch given with nothing after its "=" says that its value is empty.
faulty_row "empty profile" "Profilname ist leer: /Profile= nennt kein Profil" /Profile= "/Basedir=$tmp/base" /Level=1
faulty_row "empty base folder" "Name des Basisverzeichnisses ist leer: /Basedir= nennt keinen Ordner" \
  /Profile=Voreinstellung /Basedir= /Level=1
check "empty base folder: nothing else said" '! grep -q "kein Bild umzusetzen\|Gewünschtes Basisverzeichnis" "$tmp/err"'
faulty_row "empty level" "Auswerte-Level ist leer: /Level= braucht 0, 1 oder 2" \
  /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=
# /Takeover is the user's word for the run's output folder alone: empty, or
# naming another folder (one not there among them), it is refused before
# anything is written; the output folder itself is taken in any spelling,
# also before it exists.
faulty_row "empty takeover" "Name des zu übernehmenden Ordners ist leer: /Takeover= nennt keinen Ordner" \
  /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 /Takeover=
for given in /nonexistent "$tmp" "$tmp/base/never"; do
  faulty_row "takeover of $given" "und damit nicht den Ausgabeordner dieses Laufs" \
    /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 "/Takeover=$given"
  check "takeover of $given: the message names it and the output folder" \
    'grep -qxF "$given" "$tmp/err" && grep -qxF "$tmp/base" "$tmp/err"'
done
faulty_row "takeover of the base folder where the clones go elsewhere" "nicht den Ausgabeordner dieses Laufs" \
  /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 /GENERATE_CLONES=1 /CLONE_PATH=never "/Takeover=$tmp/base"
check "takeover of the base folder where the clones go elsewhere: the message names the clone folder" \
  'grep -qxF "$tmp/base/never" "$tmp/err"'
for given in "$tmp/tk/" "$tmp/tk/alpha/.." "web|$tmp/tk/web/"; do
  rm -rf "$tmp/tk"
  cp -r "$tmp/base" "$tmp/tk"
  clones=(); [ "${given%%|*}" = web ] && clones=(/GENERATE_CLONES=1 /CLONE_PATH=web)
  "$galvora" /Profile=Voreinstellung "/Basedir=$tmp/tk" /Level=1 "${clones[@]}" "/Takeover=${given#*|}" \
    >"$tmp/out" 2>"$tmp/err"; rc=$?
  check "takeover of the output folder as ${given#*|}: taken" \
    '[ $rc -eq 0 ] && [ "$(pages_in "$tmp/tk")" -gt 0 ] || { show_run $rc "$tmp/err"; false; }'
done
turning_hook_profile  # a profile of the user's, which the message lists too
faulty_row "unknown profile" "Ein Profil „NoSuchProfile“ gibt es nicht" \
  /Profile=NoSuchProfile "/Basedir=$tmp/base" /Level=1 /THUMB_DIRNAME=never
check "unknown profile: one line names it with the profiles there are, the user's among them" \
  'tr -d "\r" <"$tmp/err" | grep -qxF "Galvora: Ein Profil „NoSuchProfile“ gibt es nicht; die Profile sind: Voreinstellung, album, album-english, galerie, gallery-english, drehen" ||
   { cat "$tmp/err"; false; }'
faulty_row "missing profile switch" "Profilname muss als Parameter übergeben werden" "/Basedir=$tmp/base" /Level=1
faulty_row "missing base switch" "Name des Basisverzeichnisses" /Profile=Voreinstellung /Level=1
check "missing base switch: no second message of a base folder not there" '! grep -q "Gewünschtes Basisverzeichnis" "$tmp/err"'
faulty_row "missing level switch" "Auswerte-Level muss" /Profile=Voreinstellung "/Basedir=$tmp/base"

"$galvora" /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 notaswitch >"$tmp/out" 2>"$tmp/err"; rc=$?
check "faulty command line: status 2" '[ $rc -eq 2 ]'
check "faulty command line: the message names the word" 'grep -qF "„notaswitch“ ist kein Schalter" "$tmp/err"'
check "faulty command line: no page" '[ "$(pages_in "$tmp/base")" -eq 0 ]'
"$galvora" bareword "/Logfile=$tmp/faulty.log" >"$tmp/out" 2>"$tmp/err"; rc=$?
check "faulty command line with a log switch: status 2, no log" '[ $rc -eq 2 ] && [ ! -e "$tmp/faulty.log" ]'

# A program folder without metadata.def: the component test stops the start.
mkdir -p "$tmp/prog/languages"
cp "$galvora" "$tmp/prog/galvora"
"$tmp/prog/galvora" /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "missing component: status 3" '[ $rc -eq 3 ]'
check "missing component: message names it" 'grep -q "$tmp/prog/metadata.def" "$tmp/err" && grep -q "ist nicht vorhanden" "$tmp/err"'
check "missing component: no page" '[ "$(pages_in "$tmp/base")" -eq 0 ]'

log=$tmp/logs/run.log
mkdir -p "$tmp/logs"
"$galvora" "/Logfile=$log" /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=3 >"$tmp/out" 2>"$tmp/err"
for line in "Initialization START" "Determinating Versioninfo START" "Galvora Version " "Galvora Location " \
            "Operating System " "Determinating Versioninfo END" "Testing Startup Conditions START" \
            "Testing Startup Conditions END" "Startdialog LOAD START" "Startdialog LOAD END" "Initialization END"; do
  check "log line: $line" 'grep -q "^[0-9.]* [0-9:]* $line" "$log"'
done
check "the message is in the log too" 'grep -q "nicht zulässig" "$log"'
"$galvora" "/Logfile=$log" >"$tmp/out" 2>"$tmp/err"; rc=$?
# Said before a language is loaded: in both languages, on stderr and in the log.
check "a log switch alone: status 2, the log records the refusal in both languages" \
  '[ $rc -eq 2 ] && grep -q "^[0-9.]* [0-9:]* galvora: kein Bildschirm für das Fenster und keine Batch-Schalter für einen Lauf" "$log" &&
   grep -q "^[0-9.]* [0-9:]* galvora: no display for the window and no batch switches for a run" "$log"'
check "a log switch alone: stderr says it in both languages" \
  'grep -qx "galvora: kein Bildschirm für das Fenster und keine Batch-Schalter für einen Lauf" "$tmp/err" &&
   grep -qx "galvora: no display for the window and no batch switches for a run" "$tmp/err"'
check "stderr names the log" 'grep -qxF "galvora: Log: $log" "$tmp/err"'

# A log name without a leading "/" lies beside the program (here a copy of it
# with its files), not in the current folder: the run names the log's full
# path on stderr. A folder in the name is taken from there too, so a folder
# that is not there beside the program ends the start with status 2 and a
# message naming the full path tried.
prog=$tmp/program
mkdir -p "$prog" "$tmp/cwd/logs"
cp "$galvora" "$prog/galvora"
cp -r "$(dirname "$galvora")"/{languages,profiles,decopool,help,metadata.def} "$prog/"
(cd "$tmp/cwd" && "$prog/galvora" /Logfile=run.log /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 \
  >"$tmp/out" 2>"$tmp/err"); rc=$?
check "log name without a folder: the run ends well" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err"; false; }'
check "log name without a folder: beside the program" '[ -s "$prog/run.log" ] && [ ! -e "$tmp/cwd/run.log" ]'
check "log name without a folder: stderr names its full path" 'grep -qxF "galvora: Log: $prog/run.log" "$tmp/err"'
(cd "$tmp/cwd" && "$prog/galvora" /Logfile=logs/run.log /Profile=Voreinstellung "/Basedir=$tmp/base" /Level=1 \
  >"$tmp/out" 2>"$tmp/err"); rc=$?
check "log name with a folder not beside the program: status 2" '[ $rc -eq 2 ]'
check "log name with a folder not beside the program: the message names the path tried" \
  'grep -q "LOG-Datei kann nicht erzeugt werden: ihr Ordner existiert nicht" "$tmp/err" &&
   grep -qxF "$prog/logs/run.log" "$tmp/err"'
check "log name with a folder not beside the program: nothing in the current folder" '[ -z "$(ls -A "$tmp/cwd/logs")" ]'

exit $fail
