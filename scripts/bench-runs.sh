#!/usr/bin/env bash
# Every core busy on every run: the batch job over 20000 small pictures with
# the shipped album profile (a 1600-pixel clone, enlarged, and a thumbnail of
# each),
# five times over the same pictures, each into an empty output. Prints each
# run's wall and processor seconds and the spread (the slowest run's time
# against the fastest's); a run whose workers sat idle while the run's own
# thread made the pictures shows as a long wall time at the same processor
# time.
# Then the profile whose clones run a script against one whose clones run
# none: the shipped galerie profile (a 1600-pixel clone in a white frame with
# a text stamp its script writes, and a thumbnail) and the album profile over
# 40 copies of the 24-megapixel camera photo of scripts/sample-pictures.sh in
# two albums, in turn, with the median wall time, processor time and peak
# memory (/usr/bin/time) of each, galerie's against album's, and the goals
# (galerie at most 1.15 times album's processor time and 1.5 times its peak
# memory).
# Given another build of the program, it then compares the speed of profiles
# whose clones run no script: the default profile and the album profile over
# 1000 pictures made the same way, the two programs in turn, on all
# processors and pinned to one (taskset -c 0), and the default profile with
# both programs held to one way of working (GALVORA_SERIAL=0: every picture
# handed to the workers; GALVORA_SERIAL=1: one after the other), and prints
# the median wall and processor time of each; and it shows the other program's galerie and album
# runs over the photos beside this one's. Last, what the record of the output
# costs: the album profile over 10000 of those pictures in two albums (their
# clones at their own size), a run into an empty output and a rerun over it
# (which keeps every file), the two programs in turn.
# The load average of the machine is printed before and after: figures taken
# beside other work show it.
#   scripts/bench-runs.sh <galvora of a Release build> [galvora to compare]
# Environment: RUNS_PICTURES (default 20000; 0 leaves the spread runs out)
# pictures of the spread runs, RUNS_RECORD_ONLY=1 (with another build) the
# record's part alone, after the spread runs, RUNS (default 5) runs of each kind, RUNS_DIR
# (default build/bench-runs) where the pictures are made: synthetic JPEGs of
# 120 to 320 pixels, made once with ImageMagick and kept, and the photos.
set -euo pipefail
# The batch job without windows, also on a desktop.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
root=$(dirname "$(cd "$(dirname "$0")" && pwd)")
galvora=${1:?the galvora program to measure}
other=${2:-}
runs=${RUNS:-5}
pictures=${RUNS_PICTURES:-20000}
record_only=${RUNS_RECORD_ONLY:-0}
[ "$record_only" != 1 ] || [ -n "$other" ] || { echo "RUNS_RECORD_ONLY=1 wants another build to compare" >&2; exit 1; }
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
# one batch run into an empty output, the pictures it made and its peak
# memory in MB. The shipped profiles keep a picture smaller than their clone
# size at its own size; a program that has that setting is told to enlarge
# (/CLONE_ENLARGE=1), so that the album profile makes a 1600-pixel clone of
# every small picture, the same work in both programs compared.
one_run() {
  local program=$1 base=$2 profile=$3 cpus=${4:-} out
  out=$base/../out
  # Without clones the output lies in the base folder itself.
  rm -rf "$out" "$user" "$base/thumbs" "$base/html" "$base/deco"
  local pin=() enlarge=()
  [ -z "$cpus" ] || pin=(taskset -c "$cpus")
  ! grep -qaF CLONE_ENLARGE "$program" || enlarge=(/CLONE_ENLARGE=1)
  "${pin[@]}" /usr/bin/time -f '%e %U %S %M' -o "$data/time" "$program" "/Profile=$profile" "/Basedir=$base" /Level=1 \
    "/CLONE_PATH=$out" /LAUNCH_BROWSER=0 "${enlarge[@]}" >/dev/null 2>"$data/run.err" ||
    { tail -5 "$data/run.err" >&2; echo "the run failed" >&2; exit 1; }
  local made folder
  folder=$out/thumbs
  [ -d "$folder" ] || folder=$base/thumbs
  made=$(find "$folder" -name '*.jpg' | wc -l)
  awk -v n="$made" '{ printf "%.2f %.2f %d %.0f\n", $1, $2 + $3, n, $4 / 1024 }' "$data/time"
}

# make_photos <folder>: 40 copies of the 24-megapixel camera photo in two
# albums of 20 below <folder>/pictures, made once and kept.
make_photos() {
  local dir=$1 layout=v1 i
  [ "$(cat "$dir/layout" 2>/dev/null)" = "$layout" ] && return
  rm -rf "$dir" && mkdir -p "$dir/samples" "$dir/pictures/Reise" "$dir/pictures/Garten"
  "$root/scripts/sample-pictures.sh" "$dir/samples" >/dev/null
  for i in $(seq -w 1 20); do
    cp "$dir/samples/sony-alpha-6000.jpg" "$dir/pictures/Reise/photo$i.jpg"
    cp "$dir/samples/sony-alpha-6000.jpg" "$dir/pictures/Garten/photo$i.jpg"
  done
  echo "$layout" >"$dir/layout"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$pictures" -gt 0 ]; then
  make_pictures "$data/many" "$pictures"
  echo "$pictures synthetic pictures of 120 to 320 pixels in folders of 100, profile album, $(nproc) processors"
  printf '%-6s %10s %12s %10s %12s\n' run seconds "cpu seconds" pictures pictures/s
  times=()
  for run in $(seq "$runs"); do
    read -r wall cpu made _ < <(one_run "$galvora" "$data/many/pictures" album)
    times+=("$wall")
    awk -v r="$run" -v w="$wall" -v c="$cpu" -v n="$made" \
      'BEGIN { printf "%-6s %10.2f %12.2f %10d %12.1f\n", r, w, c, n, n / w }'
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
    printf "spread (slowest / fastest run): %.2f (goal: under 1.5, %s)\n", t[NR] / t[1], t[NR] / t[1] < 1.5 ? "met" : "NOT met" }'
  echo
fi

# The photos: galerie and album of each program in turn.
if [ "$record_only" != 1 ]; then
make_photos "$data/photos"
echo "40 copies of sony-alpha-6000.jpg (24 megapixels) in two albums, median of $runs runs each, in turn, $(nproc) processors"
programs=("$galvora")
[ -z "$other" ] || programs+=("$other")
declare -A runs_of med
for run in $(seq "$runs"); do
  for p in "${!programs[@]}"; do
    for profile in album galerie; do
      read -r wall cpu made peak < <(one_run "${programs[p]}" "$data/photos/pictures" "$profile")
      [ "$made" = 40 ] || { echo "$profile made $made thumbnails, not 40" >&2; exit 1; }
      runs_of[$p.$profile.walls]+="$wall " runs_of[$p.$profile.cpus]+="$cpu " runs_of[$p.$profile.peaks]+="$peak "
    done
  done
done
printf '%-30s %12s %12s %12s\n' "" "wall s" "cpu s" "peak MB"
for p in "${!programs[@]}"; do
  for profile in album galerie; do
    for kind in walls cpus peaks; do
      med[$p.$profile.$kind]=$(printf '%s\n' ${runs_of[$p.$profile.$kind]} | median)
    done
    printf '%-30s %12.2f %12.2f %12.0f\n' "$profile${other:+, $([ "$p" = 0 ] && echo this program || echo compared)}" \
      "${med[$p.$profile.walls]}" "${med[$p.$profile.cpus]}" "${med[$p.$profile.peaks]}"
  done
done
awk -v w="${med[0.galerie.walls]}" -v W="${med[0.album.walls]}" -v c="${med[0.galerie.cpus]}" -v C="${med[0.album.cpus]}" \
  -v m="${med[0.galerie.peaks]}" -v M="${med[0.album.peaks]}" 'BEGIN {
  printf "%-30s %12.2f %12.2f %12.2f\n", "galerie / album", w / W, c / C, m / M
  printf "goal: galerie at most 1.15 times album'"'"'s processor time (%s), at most 1.5 times its peak memory (%s)\n",
    c / C <= 1.15 ? "met" : "NOT met", m / M <= 1.5 ? "met" : "NOT met" }'

[ -n "$other" ] || { echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"; exit 0; }
fi

if [ "$record_only" != 1 ]; then
make_pictures "$data/few" 1000
echo
echo "1000 pictures, median of $runs runs each, the two programs in turn"
printf '%-34s %14s %14s %8s %14s %14s %8s\n' "" "wall, this" "compared" ratio "cpu, this" "compared" ratio
# Each row: profile, processors (empty: all), GALVORA_SERIAL (empty: the
# program decides), label. The two rows of the default profile with
# GALVORA_SERIAL set hold both programs to the same way of working: every
# picture handed to the workers, and one picture after the other.
rows=(
  "Voreinstellung|||Voreinstellung, all processors"
  "Voreinstellung|0||Voreinstellung, one processor"
  "Voreinstellung||0|  every picture handed over"
  "Voreinstellung||1|  one picture after the other"
  "album|||album, all processors"
  "album|0||album, one processor"
)
for row in "${rows[@]}"; do
  IFS='|' read -r profile cpus serial label <<<"$row"
  if [ -n "$serial" ]; then export GALVORA_SERIAL=$serial; else unset GALVORA_SERIAL; fi
  mine=() theirs=() mine_cpu=() theirs_cpu=()
  for run in $(seq "$runs"); do
    read -r wall cpu _ _ < <(one_run "$galvora" "$data/few/pictures" "$profile" "$cpus")
    mine+=("$wall") mine_cpu+=("$cpu")
    read -r wall cpu _ _ < <(one_run "$other" "$data/few/pictures" "$profile" "$cpus")
    theirs+=("$wall") theirs_cpu+=("$cpu")
  done
  a=$(printf '%s\n' "${mine[@]}" | median)
  b=$(printf '%s\n' "${theirs[@]}" | median)
  c=$(printf '%s\n' "${mine_cpu[@]}" | median)
  d=$(printf '%s\n' "${theirs_cpu[@]}" | median)
  unset GALVORA_SERIAL
  awk -v l="$label" -v a="$a" -v b="$b" -v c="$c" -v d="$d" \
    'BEGIN { printf "%-34s %12.2f s %12.2f s %8.2f %12.2f s %12.2f s %8.2f\n", l, a, b, a / b, c, d, c / d }'
done

fi

# The record's checks: 10000 pictures in two albums of 5000, a first run and a
# rerun of each program, in turn.
make_albums() {  # folder count
  local dir=$1 count=$2 layout=albums-v1-$2 i
  [ "$(cat "$dir/layout" 2>/dev/null)" = "$layout" ] && return
  make_pictures "$data/few" 1000
  rm -rf "$dir" && mkdir -p "$dir/pictures/Reise" "$dir/pictures/Garten"
  for ((i = 0; i < count; i++)); do
    cp "$data/few/kinds/k$((i % 40)).jpg" "$(printf '%s/img_%05d.jpg' "$dir/pictures/$([ $((i % 2)) = 0 ] && echo Reise || echo Garten)" "$i")"
  done
  echo "$layout" >"$dir/layout"
}
timed() {  # program base out: wall and cpu seconds of one album run
  /usr/bin/time -f '%e %U %S' -o "$data/time" "$1" /Profile=album "/Basedir=$2" /Level=1 "/CLONE_PATH=$3" \
    /LAUNCH_BROWSER=0 >/dev/null 2>"$data/run.err" || { tail -5 "$data/run.err" >&2; echo "the run failed" >&2; exit 1; }
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$data/time"
}
make_albums "$data/albums" 10000
echo
echo "10000 pictures in two albums, album profile (clones at their own size), median of $runs runs each, the two programs in turn"
printf '%-34s %14s %14s %8s %14s %14s %8s\n' "" "wall, this" "compared" ratio "cpu, this" "compared" ratio
declare -A album_runs
for run in $(seq "$runs"); do
  for p in 0 1; do
    program=$galvora
    [ "$p" = 0 ] || program=$other
    rm -rf "$data/albums/out" "$user"
    read -r wall cpu < <(timed "$program" "$data/albums/pictures" "$data/albums/out")
    album_runs[$p.first.wall]+="$wall " album_runs[$p.first.cpu]+="$cpu "
    read -r wall cpu < <(timed "$program" "$data/albums/pictures" "$data/albums/out")
    album_runs[$p.rerun.wall]+="$wall " album_runs[$p.rerun.cpu]+="$cpu "
  done
done
for kind in first rerun; do
  a=$(printf '%s\n' ${album_runs[0.$kind.wall]} | median)
  b=$(printf '%s\n' ${album_runs[1.$kind.wall]} | median)
  c=$(printf '%s\n' ${album_runs[0.$kind.cpu]} | median)
  d=$(printf '%s\n' ${album_runs[1.$kind.cpu]} | median)
  label="into an empty output"
  [ "$kind" = first ] || label="rerun, every file kept"
  awk -v l="$label" -v a="$a" -v b="$b" -v c="$c" -v d="$d" \
    'BEGIN { printf "%-34s %12.2f s %12.2f s %8.2f %12.2f s %12.2f s %8.2f\n", l, a, b, a / b, c, d, c / d }'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
