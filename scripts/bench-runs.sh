#!/usr/bin/env bash
# Every core busy on every run: the batch job over 20000 small pictures with
# the shipped album profile (a 1600-pixel clone and a thumbnail of each),
# five times over the same pictures, each into an empty output. Prints each
# run's wall and processor seconds and the spread (the slowest run's time
# against the fastest's); a run whose workers sat idle while the run's own
# thread made the pictures shows as a long wall time at the same processor
# time.
# Given another build of the program, it then compares the speed of profiles
# whose clones run no script: the default profile and the album profile over
# 1000 pictures made the same way, the two programs in turn, on all
# processors and pinned to one (taskset -c 0), and prints the median of each.
# The load average of the machine is printed before and after: figures taken
# beside other work show it.
#   scripts/bench-runs.sh <galvora of a Release build> [galvora to compare]
# Environment: RUNS_PICTURES (default 20000) pictures of the spread runs,
# RUNS (default 5) runs of each kind, RUNS_DIR (default build/bench-runs)
# where the pictures are made: synthetic JPEGs of 120 to 320 pixels, made
# once with ImageMagick and kept.
set -euo pipefail
# The batch job without windows, also on a desktop.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
root=$(dirname "$(cd "$(dirname "$0")" && pwd)")
galvora=${1:?the galvora program to measure}
other=${2:-}
runs=${RUNS:-5}
pictures=${RUNS_PICTURES:-20000}
for program in "$galvora" $other; do
  [ -x "$program" ] || { echo "$program is no program" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "convert missing (Debian package imagemagick)" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time missing (Debian package time)" >&2; exit 1; }

data=$(realpath -m "${RUNS_DIR:-$root/build/bench-runs}")

# make_pictures <folder> <count>: count pictures in folders of 100 below
# <folder>/pictures, made once and kept.
make_pictures() {
  local dir=$1 count=$2 layout=v1-$2
  [ "$(cat "$dir/layout" 2>/dev/null)" = "$layout" ] && return
  rm -rf "$dir" && mkdir -p "$dir/kinds" "$dir/pictures"
  # Forty kinds, in several sizes and both orientations.
  local k sizes=(160x120 200x150 240x180 320x240 120x160 150x200 180x240 240x320)
  for k in $(seq 0 39); do
    convert -seed "$k" -size "${sizes[k % 8]}" plasma:fractal -quality 85 "$dir/kinds/k$k.jpg"
  done
  local i folder
  for ((i = 0; i < count; i++)); do
    folder=$dir/pictures/$(printf 'album%03d' $((i / 100)))
    [ $((i % 100)) -eq 0 ] && mkdir -p "$folder"
    cp "$dir/kinds/k$((i % 40)).jpg" "$(printf '%s/img_%05d.jpg' "$folder" "$i")"
  done
  echo "$layout" >"$dir/layout"
}

# A user of its own, so that the runs start from the shipped profiles.
user=$data/user
export XDG_CONFIG_HOME=$user/config XDG_DATA_HOME=$user/data XDG_STATE_HOME=$user/state

# one_run <program> <base> <profile> [taskset cpus]: wall and cpu seconds of
# one batch run into an empty output, and the pictures it made.
one_run() {
  local program=$1 base=$2 profile=$3 cpus=${4:-} out
  out=$base/../out
  # Without clones the output lies in the base folder itself.
  rm -rf "$out" "$user" "$base/thumbs" "$base/html" "$base/deco"
  local pin=()
  [ -z "$cpus" ] || pin=(taskset -c "$cpus")
  "${pin[@]}" /usr/bin/time -f '%e %U %S' -o "$data/time" "$program" "/Profile=$profile" "/Basedir=$base" /Level=1 \
    "/CLONE_PATH=$out" /LAUNCH_BROWSER=0 >/dev/null 2>"$data/run.err" ||
    { tail -5 "$data/run.err" >&2; echo "the run failed" >&2; exit 1; }
  local made folder
  folder=$out/thumbs
  [ -d "$folder" ] || folder=$base/thumbs
  made=$(find "$folder" -name '*.jpg' | wc -l)
  awk -v n="$made" '{ printf "%.2f %.2f %d\n", $1, $2 + $3, n }' "$data/time"
}

make_pictures "$data/many" "$pictures"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$pictures synthetic pictures of 120 to 320 pixels in folders of 100, profile album, $(nproc) processors"
printf '%-6s %10s %12s %10s %12s\n' run seconds "cpu seconds" pictures pictures/s
times=()
for run in $(seq "$runs"); do
  read -r wall cpu made < <(one_run "$galvora" "$data/many/pictures" album)
  times+=("$wall")
  awk -v r="$run" -v w="$wall" -v c="$cpu" -v n="$made" \
    'BEGIN { printf "%-6s %10.2f %12.2f %10d %12.1f\n", r, w, c, n, n / w }'
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
  printf "spread (slowest / fastest run): %.2f (goal: under 1.5, %s)\n", t[NR] / t[1], t[NR] / t[1] < 1.5 ? "met" : "NOT met" }'

[ -n "$other" ] || { echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"; exit 0; }
make_pictures "$data/few" 1000
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "1000 pictures, median of $runs runs each, the two programs in turn"
printf '%-34s %14s %14s %8s\n' "" "this program" "compared" ratio
for profile in Voreinstellung album; do
  for cpus in "" 0; do
    mine=() theirs=()
    for run in $(seq "$runs"); do
      read -r wall _ _ < <(one_run "$galvora" "$data/few/pictures" "$profile" "$cpus")
      mine+=("$wall")
      read -r wall _ _ < <(one_run "$other" "$data/few/pictures" "$profile" "$cpus")
      theirs+=("$wall")
    done
    a=$(printf '%s\n' "${mine[@]}" | median)
    b=$(printf '%s\n' "${theirs[@]}" | median)
    awk -v p="$profile" -v c="${cpus:+one processor}" -v a="$a" -v b="$b" \
      'BEGIN { printf "%-34s %12.2f s %12.2f s %8.2f\n", p ", " (c == "" ? "all processors" : c), a, b, a / b }'
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
