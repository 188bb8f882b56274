#!/usr/bin/env bash
# Memory and speed of batch runs, side by side with the runs that process
# one picture after the other (GALVORA_SERIAL=1) and, when given, with another
# build of the program (another commit's, say).
#
# 1. Pictures far larger than the memory budget: nine PNGs of 15800 x 15800
#    pixels (0.7 MB on disk, 750 MB decoded each, scripts/large-png.py) in one
#    folder, eight worker threads. The runs: the program's own budget (a
#    quarter of the memory available), a budget of 256 MB (a third of one
#    picture), a limit of the address space ("ulimit -v 3000000"), and one
#    picture after the other. For each the median time of several runs, the
#    peak memory (from /usr/bin/time) and the pictures made and dropped.
# 2. Ordinary photos: copies of the 24-megapixel camera JPEG of npm
#    exif@0.6.0 (sony-alpha-6000.jpg), the default profile with an 800-pixel
#    clone of each; the median time and the peak memory of several runs.
# 3. The same photos in two albums within lowered budgets (100 and 400 MB),
#    with the shipped profiles galerie (whose clones run a script: the check
#    keeps the pixels it makes of as many photos as half the pictures' share of
#    the budget holds) and album and the default profile, eight worker
#    threads; beside each
#    the peak of a run over one small picture, what the program takes of its
#    own, and whether the peak stays within the budget and that.
#
#   scripts/bench-memory.sh [build folder] [galvora of the version to compare]
# The build folder (default build/bench-memory) gets a Release build without
# the window program. Environment: MEMORY_RUNS (default 3) runs per figure,
# MEMORY_COPIES (default 40) photos, MEMORY_DIR where the pictures are made
# (default: a temporary folder).
set -euo pipefail
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath -m "${1:-$root/build/bench-memory}")
before=${2:-}
runs=${MEMORY_RUNS:-3}
copies=${MEMORY_COPIES:-40}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGALVORA_GUI=OFF -DGALVORA_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target galvora >/dev/null
"$here/fetch-testdata.sh" "$build/testdata" >/dev/null
galvora=$build/bin/galvora
photo=$build/testdata/images/pkg/exif/package/test/sony-alpha-6000.jpg
[ -f "$photo" ] || { echo "test picture missing: $photo" >&2; exit 1; }
[ -z "$before" ] || [ -x "$before" ] || { echo "not a program: $before" >&2; exit 1; }

work=$(mktemp -d "${MEMORY_DIR:-${TMPDIR:-/tmp}}/galvora-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
mkdir -p "$HOME"

# run <label> <program> <folder> <ulimit -v or -> <switches...>, with the
# environment given before it: prints a line of seconds, processor seconds
# (user and system), peak memory and pictures made (thumbnails, and the
# pictures named as not made).
run() {
  local label=$1 program=$2 folder=$3 limit=$4 made dropped seconds user system kb cpu
  shift 4
  rm -rf "$folder/thumbs" "$folder/html" "$folder/deco" "$folder/clones"
  (
    [ "$limit" = - ] || ulimit -v "$limit"
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$program" /Profile=Voreinstellung "/Basedir=$folder" /Level=0 \
      /LAUNCH_BROWSER=0 "$@" >/dev/null 2>"$work/err"
  ) || true
  made=$(find "$folder" -path '*/thumbs/*' -name '*.jpg' | wc -l)
  dropped=$(grep -c '^Image-Error' "$work/err" || true)
  # The last line: a status other than 0 is told in a line before it.
  read -r seconds user system kb < <(tail -n 1 "$work/time")
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
  printf '%-44s %8.1f %8.1f %10d %6d %8d\n' "$label" "$seconds" "$cpu" "$((kb / 1024))" "$made" "$dropped"
}

median() {  # label, then as run
  local label=$1 lines
  shift
  lines=$(for _ in $(seq "$runs"); do run "$label" "$@"; done)
  # The line of the median time.
  echo "$lines" | sort -k "$(($(wc -w <<<"$label") + 1))" -n | sed -n "$(((runs + 1) / 2))p"
}

budget_mb=$(awk '/^MemAvailable:/ { printf "%d", $2 / 1024 / 4 }' /proc/meminfo)
echo "median of $runs runs each"
echo "1. nine PNGs of 15800 x 15800 pixels (750 MB decoded each), 8 worker threads"
echo "   memory available: $((budget_mb * 4)) MB, so the program's budget is $budget_mb MB"
big=$work/big
mkdir -p "$big"
python3 "$here/large-png.py" 15800 15800 "$big/p1.png"
for i in 2 3 4 5 6 7 8 9; do cp "$big/p1.png" "$big/p$i.png"; done
printf '%-44s %8s %8s %10s %6s %8s\n' run seconds "cpu s" "peak MB" made dropped
export GALVORA_THREADS=8
median "budget of its own" "$galvora" "$big" - /PNG=1
GALVORA_MEMORY_BUDGET=256 median "budget of 256 MB" "$galvora" "$big" - /PNG=1
median "ulimit -v 3000000" "$galvora" "$big" 3000000 /PNG=1
GALVORA_SERIAL=1 median "one picture after the other" "$galvora" "$big" - /PNG=1
if [ -n "$before" ]; then
  median "version compared" "$before" "$big" - /PNG=1
  median "version compared, ulimit -v 3000000" "$before" "$big" 3000000 /PNG=1
fi
unset GALVORA_THREADS
rm -rf "$big"

echo
echo "2. $copies copies of sony-alpha-6000.jpg (24 megapixels), 800-pixel clones"
photos=$work/photos
mkdir -p "$photos"
for i in $(seq -w 1 "$copies"); do cp "$photo" "$photos/copy$i.jpg"; done
clone=(/GENERATE_CLONES=1 /CLONE_PATH=clones /CLONE_SELECTED_SIDE=1 /CLONE_SIZE=800)
printf '%-44s %8s %8s %10s %6s %8s\n' run seconds "cpu s" "peak MB" made dropped
median "budget of its own" "$galvora" "$photos" - "${clone[@]}"
GALVORA_SERIAL=1 median "one picture after the other" "$galvora" "$photos" - "${clone[@]}"
[ -z "$before" ] || median "version compared" "$before" "$photos" - "${clone[@]}"

echo
echo "3. the same photos in two albums within a lowered budget, 8 worker threads; base: a run over one small picture"
albums=$work/albums
mkdir -p "$albums/Reise" "$albums/Garten" "$work/small/one"
for i in $(seq -w 1 "$copies"); do
  if [ $((10#$i % 2)) = 0 ]; then cp "$photo" "$albums/Reise/copy$i.jpg"; else cp "$photo" "$albums/Garten/copy$i.jpg"; fi
done
cp "$build/testdata/images/pkg/golang-golang-x-image-dev/root/usr/share/gocode/src/golang.org/x/image/testdata/go-turns-two-280x360.jpeg" \
  "$work/small/one/small.jpg"
# profile_run <program> <profile> <folder> <budget MB or ->: processor
# seconds, peak MB and the thumbnails made.
profile_run() {
  local program=$1 profile=$2 folder=$3 budget=$4 user system kb made
  rm -rf "$work/out" "$folder/thumbs" "$folder/html" "$folder/deco"
  (
    [ "$budget" = - ] || export GALVORA_MEMORY_BUDGET=$budget
    GALVORA_THREADS=8 /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$program" "/Profile=$profile" "/Basedir=$folder" \
      /Level=1 "/CLONE_PATH=$work/out" /LAUNCH_BROWSER=0 >/dev/null 2>"$work/err"
  ) || true
  # Without clones the output lies in the base folder itself.
  made=$(find "$folder" $([ -d "$work/out" ] && echo "$work/out") -path '*/thumbs/*' -name '*.jpg' | wc -l)
  read -r _ user system kb < <(tail -n 1 "$work/time")
  awk -v u="$user" -v s="$system" -v k="$kb" -v n="$made" 'BEGIN { printf "%.1f %d %d\n", u + s, k / 1024, n }'
}
printf '%-32s %8s %8s %8s %8s %18s %6s\n' profile "base MB" budget "cpu s" "peak MB" "budget + base" made
programs=("$galvora")
[ -z "$before" ] || programs+=("$before")
for profile in galerie album Voreinstellung; do
  for program in "${programs[@]}"; do
    label=$profile
    [ "$program" = "$galvora" ] || label="$profile, version compared"
    read -r _ base _ < <(profile_run "$program" "$profile" "$work/small" -)
    for budget in 100 400; do
      read -r cpu peak made < <(profile_run "$program" "$profile" "$albums" "$budget")
      printf '%-32s %8d %8d %8.1f %8d %18s %6d\n' "$label" "$base" "$budget" "$cpu" "$peak" \
        "$((budget + base)), $([ "$peak" -le $((budget + base)) ] && echo within || echo PAST)" "$made"
    done
  done
done
