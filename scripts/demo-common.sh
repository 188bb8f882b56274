# The demo's common part, sourced by scripts/demo.sh and
# scripts/profile-samples.sh: the galvora of a build folder (the first
# argument, default build/release), the demo photos (scripts/sample-pictures.sh)
# in one folder (build/demo/pictures/) and sorted into three albums
# (build/demo/Fotoalbum/), a user of its own, so that the runs start from the
# shipped and built-in settings whatever this machine's user has chosen, and
# `run`, which makes a gallery in batch mode and prints its first page.
set -euo pipefail
# The batch job without windows, also on a desktop.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath -m "${1:-$root/build/release}")
galvora=$build/bin/galvora
[ -x "$galvora" ] || { echo "galvora is not built in $build (run: make demo)" >&2; exit 1; }

demo=$root/build/demo
pictures=$demo/pictures
albums=$demo/Fotoalbum
rm -rf "$pictures" "$albums"
"$here/sample-pictures.sh" "$pictures"

# The albums, by the photos' names; a photo not named here goes to "Natur".
album_of() {
  case $1 in
    FreshFlower* | Garden* | LadyBird* | TwoWings* | YellowFlower*) echo "Blüten" ;;
    Aqua* | Blinds* | GreenMeadow* | RainDrops* | Wood*) echo "Grün & Wasser" ;;
    Dune* | Storm* | sony-alpha-6000*) echo "Unterwegs" ;;
    *) echo "Natur" ;;
  esac
}
for photo in "$pictures"/*; do
  name=$(basename "$photo")
  mkdir -p "$albums/$(album_of "$name")"
  cp "$photo" "$albums/$(album_of "$name")/$name"
done

# A user of its own, so that the runs start from the shipped and built-in
# settings whatever this machine's user has chosen.
user=$demo/user
rm -rf "$user"
export XDG_CONFIG_HOME=$user/config XDG_DATA_HOME=$user/data XDG_STATE_HOME=$user/state
unset DISPLAY WAYLAND_DISPLAY

run() {  # label log switches... -> prints the first page; progress goes to the log
  local label=$1 log=$2 start end first
  shift 2
  start=$(date +%s.%N)
  first=$("$galvora" "/Logfile=$demo/$log.log" "$@" 2>"$demo/$log.err") ||
    { cat "$demo/$log.err" >&2; echo "the $label run failed (log: $demo/$log.log)" >&2; exit 1; }
  end=$(date +%s.%N)
  [ -f "$first" ] || { echo "the $label run wrote no page (log: $demo/$log.log)" >&2; exit 1; }
  awk -v l="$label" -v a="$start" -v b="$end" 'BEGIN { printf "%s: %.1f s\n", l, b - a }' >&2
  echo "$first"
}

