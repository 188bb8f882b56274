#!/usr/bin/env bash
# The pictures a run processes at once stay within a memory budget, and no
# picture is dropped for memory that a run of one picture after the other
# would have had.
#
# 1. With the test build: a budget lowered by GALVORA_MEMORY_BUDGET to one
#    picture's need keeps the peak of a run that takes every picture ahead
#    (GALVORA_SERIAL=0) at the peak of the serial run, where the same run
#    without the lowered budget takes clearly more; the galleries are alike.
# 2. With a build without the sanitizers (whose shadow memory no limit on the
#    address space admits; the test builds it below the build folder when it
#    is not there): nine PNGs of 15800 x 15800 pixels (750 MB each decoded)
#    under "ulimit -v 3000000", eight worker threads: every picture is made.
# 3. With that build: ten copies of the 24-megapixel camera photo in two
#    folders, eight worker threads, the shipped profiles galerie (whose clones
#    run a script: the pixels of only some photos fit the budget, the others
#    are decoded again in their turn) and album, and the default profile,
#    each within a budget of 100 MB: the peak stays within the budget and the
#    peak of a run over one small picture (what the program takes of its
#    own), and the gallery is that of the run that makes one picture after
#    the other.
# 4. With that build: 32 small JPEGs whose colour profile claims tables of
#    some 500 MB it does not hold, eight worker threads: the peak stays below
#    400 MB, every picture is made, and the log names each one whose profile
#    was not used.
# 5. With that build: 16 small JPEGs and a colour photo, each with a valid
#    colour profile of 16 MB (a table of 139 x 139 x 139 points), eight worker
#    threads, within a budget of 300 MB: the peak stays within the budget and
#    the peak of a run over one small picture, and every picture is made with
#    its profile.
# 6. With that build: an album merged into the base folder of a gallery
#    brings the record of the page folder the default profile sets up for it,
#    6.9 million names of nothing there (62 MB): the run stays within its
#    budget of 100 MB and the peak of the same run without that record.
# 7. With that build: the record the merged album brings is one line of
#    60 MB, none the program writes: the run stays within a budget of 16 MB
#    and the peak of the same run without that record, also where it looks
#    through that record for a proof that the folder is the program's.
source "$(dirname "$0")/batch_support.sh" "$1"
source_dir=${GALVORA_SOURCE_DIR:?the test runs from CTest}
large_png=$source_dir/scripts/large-png.py
# Freed memory goes back at once, so that the peaks measure what is held.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"

peak_mb() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1" | awk '{ printf "%d", $1 / 1024 }'; }
thumbs_made() { find "$1/thumbs" -name '*.jpg' | wc -l; }

# --- 1: the budget, with the sanitizers
pictures=8
mkdir -p "$tmp/master"
python3 "$large_png" 3000 3000 "$tmp/master/p1.png"
for i in $(seq 2 "$pictures"); do cp "$tmp/master/p1.png" "$tmp/master/p$i.png"; done
run() {  # label, then environment assignments
  local label=$1
  shift
  rm -rf "$tmp/$label" && cp -a "$tmp/master" "$tmp/$label"
  env GALVORA_THREADS=4 "$@" /usr/bin/time -v -o "$tmp/$label.time" "$galvora" /Profile=Voreinstellung \
    "/Basedir=$tmp/$label" /Level=0 /PNG=1 /LAUNCH_BROWSER=0 >"$tmp/$label.out" 2>"$tmp/$label.err"
  echo $? >"$tmp/$label.rc"
}
run serial GALVORA_SERIAL=1
run ahead GALVORA_SERIAL=0
run budget GALVORA_SERIAL=0 GALVORA_MEMORY_BUDGET=80
for label in serial ahead budget; do
  check "$label: status 0, every picture made" \
    '[ "$(cat "$tmp/$label.rc")" = 0 ] && [ "$(thumbs_made "$tmp/$label")" = "$pictures" ] || { tail -3 "$tmp/$label.err"; false; }'
done
serial=$(peak_mb "$tmp/serial.time") ahead=$(peak_mb "$tmp/ahead.time") budget=$(peak_mb "$tmp/budget.time")
echo "peak memory: serial $serial MB, ahead $ahead MB, ahead within an 80 MB budget $budget MB"
# Each picture takes 27 MB decoded: four in flight take some 80 MB more.
check "without a budget the run takes more than the serial run ($ahead MB, $serial MB)" '[ "$ahead" -ge $((serial + 50)) ]'
check "within the budget the run takes what the serial run takes ($budget MB, $serial MB)" '[ "$budget" -le $((serial + 20)) ]'
for label in ahead budget; do
  check "$label: the gallery of the serial run" \
    'same_gallery -x "*.png" "$tmp/serial" "$tmp/$label" >/dev/null || { same_gallery -x "*.png" "$tmp/serial" "$tmp/$label" | head -5; false; }'
done

# --- 2: a limit on the address space, without the sanitizers
plain=${GALVORA_PLAIN_BINARY:-}
if [ -z "$plain" ]; then
  build=${GALVORA_BUILD_DIR:?the test runs from CTest}/plain-galvora
  cmake=${GALVORA_CMAKE:-cmake}
  if ! { "$cmake" -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGALVORA_GUI=OFF -DGALVORA_TESTS=OFF \
         && "$cmake" --build "$build" --target galvora; } >"$tmp/plain-build.log" 2>&1; then
    echo "FAILED: the build without the sanitizers"
    tail -20 "$tmp/plain-build.log"
    exit 1
  fi
  plain=$build/bin/galvora
fi
big=$tmp/big
mkdir -p "$big"
python3 "$large_png" 15800 15800 "$big/p1.png"
for i in 2 3 4 5 6 7 8 9; do cp "$big/p1.png" "$big/p$i.png"; done
(
  ulimit -v 3000000
  GALVORA_THREADS=8 GALVORA_SERIAL=0 "$plain" /Profile=Voreinstellung "/Basedir=$big" /Level=0 /PNG=1 /LAUNCH_BROWSER=0 \
    >"$tmp/big.out" 2>"$tmp/big.err"
)
rc=$?
check "ulimit -v 3000000: status 0 (status $rc)" '[ "$rc" = 0 ] || { tail -5 "$tmp/big.err"; false; }'
check "ulimit -v 3000000: all nine pictures made, none dropped" \
  '[ "$(thumbs_made "$big")" = 9 ] && ! grep -q "Image-Error" "$tmp/big.err" || { grep "Image-Error" "$tmp/big.err" | head -3; false; }'
rm -rf "$big"

# --- 3: ordinary photos within a budget, without the sanitizers
data=${GALVORA_TESTDATA:-$(dirname "$galvora")/../testdata}
camera=$data/images/pkg/exif/package/test/sony-alpha-6000.jpg
[ -f "$camera" ] || { echo "FAILED: test picture missing: $camera (run scripts/fetch-testdata.sh)"; exit 1; }
mkdir -p "$tmp/photos/Reise" "$tmp/photos/Garten" "$tmp/small/one"
for i in 1 2 3 4 5; do cp "$camera" "$tmp/photos/Reise/photo$i.jpg"; cp "$camera" "$tmp/photos/Garten/photo$i.jpg"; done
jpeg "$tmp/small/one/small.jpg"
find "$tmp/photos" "$tmp/small" -exec touch -h -d '2021-03-04 05:06:07' {} +
budget=100
photo_run() {  # label tree profile, then environment assignments
  local label=$1 tree=$2 profile=$3
  shift 3
  rm -rf "$tmp/work" && mkdir -p "$tmp/work" && cp -a "$tmp/$tree" "$tmp/work/base"
  env GALVORA_THREADS=8 "$@" /usr/bin/time -v -o "$tmp/$label.time" "$plain" "/Profile=$profile" "/Basedir=$tmp/work/base" \
    /Level=1 "/CLONE_PATH=$tmp/work/out" /LAUNCH_BROWSER=0 >/dev/null 2>"$tmp/$label.err"
  echo $? >"$tmp/$label.rc"
  grep -v Laufzeit "$tmp/$label.err" >"$tmp/$label.messages"
  rm -rf "${tmp:?}/$label" && mv "$tmp/work" "$tmp/$label"
}
for profile in galerie album Voreinstellung; do
  photo_run base small "$profile"
  photo_run serial photos "$profile" GALVORA_SERIAL=1
  photo_run budget photos "$profile" GALVORA_MEMORY_BUDGET=$budget
  base=$(peak_mb "$tmp/base.time") peak=$(peak_mb "$tmp/budget.time")
  echo "$profile: a run over one small picture $base MB, ten photos within a budget of $budget MB $peak MB"
  check "$profile within $budget MB: status 0, every photo made" \
    '[ "$(cat "$tmp/budget.rc")" = 0 ] && [ "$(find "$tmp/budget" -path "*/thumbs/*" -name "*.jpg" | wc -l)" = 10 ] ||
     { tail -3 "$tmp/budget.err"; false; }'
  check "$profile within $budget MB: the peak ($peak MB) within the budget and the small run's $base MB" \
    '[ "$peak" -le $((budget + base)) ]'
  check "$profile within $budget MB: the gallery and messages of the serial run" \
    'same_gallery "$tmp/serial" "$tmp/budget" >/dev/null && diff "$tmp/serial.messages" "$tmp/budget.messages" ||
     { same_gallery "$tmp/serial" "$tmp/budget" | head -5; false; }'
done

# --- 4: colour profiles that claim huge tables, without the sanitizers
claiming=$tmp/claiming
jpeg "$tmp/flat.jpg"
mkdir -p "$claiming"
for i in $(seq 1 32); do python3 "$source_dir/tests/cli/profile_claiming_tables.py" "$tmp/flat.jpg" "$claiming/p$i.jpg"; done
GALVORA_THREADS=8 GALVORA_SERIAL=0 /usr/bin/time -v -o "$tmp/claiming.time" "$plain" /Profile=Voreinstellung \
  "/Basedir=$claiming" /Level=0 /LAUNCH_BROWSER=0 "/Logfile=$tmp/claiming.log" >/dev/null 2>"$tmp/claiming.err"
rc=$?
peak=$(peak_mb "$tmp/claiming.time")
echo "32 pictures whose profiles claim huge tables: peak $peak MB"
check "profiles claiming huge tables: status 0, all 32 pictures made, each named in the log" \
  '[ $rc = 0 ] && [ "$(thumbs_made "$claiming")" = 32 ] &&
   [ "$(grep -c " Farbprofil nicht verwendet: .*/p[0-9]*\.jpg (" "$tmp/claiming.log")" = 32 ] ||
   { tail -3 "$tmp/claiming.err"; false; }'
check "profiles claiming huge tables: the peak ($peak MB) below 400 MB" '[ "$peak" -lt 400 ]'
rm -rf "$claiming"

# --- 5: valid colour profiles of 16 MB, without the sanitizers
# Beside them a colour photo with such a profile: its thumbnail shows that
# the profile turned its colours.
colour_photo=$data/goexif/sample1.jpg
[ -f "$colour_photo" ] || { echo "FAILED: test picture missing: $colour_photo (run scripts/fetch-testdata.sh)"; exit 1; }
large=$tmp/large-profiles
mkdir -p "$large" "$tmp/one-small" "$tmp/colour"
python3 "$source_dir/tests/cli/large_colour_profile.py" "$tmp/flat.jpg" $(seq -f "$large/p%g.jpg" 1 16)
python3 "$source_dir/tests/cli/large_colour_profile.py" "$colour_photo" "$large/colour.jpg"
cp "$tmp/flat.jpg" "$tmp/one-small/one.jpg"
cp "$colour_photo" "$tmp/colour/colour.jpg"
budget=300
profile_run() {  # label folder, then environment assignments
  local label=$1 folder=$2
  shift 2
  env GALVORA_THREADS=8 GALVORA_SERIAL=0 "$@" /usr/bin/time -v -o "$tmp/$label.time" "$plain" /Profile=Voreinstellung \
    "/Basedir=$folder" /Level=0 /LAUNCH_BROWSER=0 "/Logfile=$tmp/$label.log" >/dev/null 2>"$tmp/$label.err"
  echo $? >"$tmp/$label.rc"
}
profile_run one-small "$tmp/one-small"
profile_run colour "$tmp/colour"
profile_run large "$large" GALVORA_MEMORY_BUDGET=$budget
base=$(peak_mb "$tmp/one-small.time") peak=$(peak_mb "$tmp/large.time")
echo "17 pictures with profiles of 16 MB within a budget of $budget MB: peak $peak MB (one small picture: $base MB)"
check "profiles of 16 MB: status 0, all 17 pictures made, each with its profile" \
  '[ "$(cat "$tmp/large.rc")" = 0 ] && [ "$(thumbs_made "$large")" = 17 ] &&
   ! grep -q "Farbprofil nicht verwendet" "$tmp/large.log" || { tail -3 "$tmp/large.err"; false; }'
check "profiles of 16 MB: the colour photo's thumbnail in the colours its profile gives" \
  '[ -f "$tmp/colour/thumbs/colour.jpg" ] && ! cmp -s "$tmp/colour/thumbs/colour.jpg" "$large/thumbs/colour.jpg"'
check "profiles of 16 MB: the peak ($peak MB) within the budget and the small run's $base MB" \
  '[ "$peak" -le $((budget + base)) ]'
rm -rf "$large"

# --- 6: a record of millions of names that came with a merged download
records=$tmp/records
mkdir -p "$records/album"
cp "$tmp/flat.jpg" "$records/album/a.jpg"
cp "$tmp/flat.jpg" "$records/album/b.jpg"
budget=100
gallery_run() {  # label (of the time's file)
  GALVORA_THREADS=8 GALVORA_MEMORY_BUDGET=$budget /usr/bin/time -v -o "$tmp/$1.time" "$plain" /Profile=Voreinstellung \
    "/Basedir=$tmp/work/base" /Level=1 /LAUNCH_BROWSER=0 >/dev/null 2>"$tmp/$1.err"
  echo $? >"$tmp/$1.rc"
}
# The gallery is made, then an album is merged into the base folder, with
# the record of the page folder the run sets up for it (or without).
record_run() {  # label
  rm -rf "$tmp/work" && mkdir -p "$tmp/work" && cp -a "$records" "$tmp/work/base"
  gallery_run first
  mkdir -p "$tmp/work/base/trip"
  cp "$tmp/flat.jpg" "$tmp/work/base/trip/c.jpg"
  local record=$tmp/work/base/html/trip/.galvora-record
  case $1 in
    merged)
      mkdir -p "$(dirname "$record")"
      { echo "# Galvora: the files this program wrote into this folder"
        awk 'BEGIN { for (i = 1; i <= 6900000; i++) printf "%08x\n", i }'; } >"$record" ;;
    one-line)
      mkdir -p "$(dirname "$record")"
      { echo "# Galvora: the files this program wrote into this folder"
        head -c 60000000 /dev/zero | tr '\0' x; echo; } >"$record" ;;
  esac
  gallery_run "$1"
  rm -rf "${tmp:?}/$1" && mv "$tmp/work" "$tmp/$1"
}
record_run unmerged
record_run merged
base=$(peak_mb "$tmp/unmerged.time") peak=$(peak_mb "$tmp/merged.time")
echo "a page folder's record of 6.9 million names: peak $peak MB (the same run without it: $base MB)"
check "a record of 6.9 million names: status 0, the merged album's page and thumbnail made" \
  '[ "$(cat "$tmp/merged.rc")" = 0 ] && [ -f "$tmp/merged/base/html/trip/c.html" ] &&
   [ -f "$tmp/merged/base/thumbs/trip/c.jpg" ] || { tail -3 "$tmp/merged.err"; false; }'
check "a record of 6.9 million names: the peak ($peak MB) within the budget and the same run's $base MB without it" \
  '[ "$peak" -le $((budget + base)) ]'

# --- 7: a record of one line of 60 MB that came with a merged download
budget=16
record_run unmerged-small-budget
record_run one-line
base=$(peak_mb "$tmp/unmerged-small-budget.time") peak=$(peak_mb "$tmp/one-line.time")
echo "a page folder's record of one line of 60 MB: peak $peak MB (the same run without it: $base MB)"
check "a record of one line of 60 MB: status 0, the merged album's page made, the record not heeded" \
  '[ "$(cat "$tmp/one-line.rc")" = 0 ] && [ -f "$tmp/one-line/base/html/trip/c.html" ] &&
   grep -qF "Nicht beachtet: $tmp/work/base/html/trip/.galvora-record" "$tmp/one-line.err" ||
   { tail -3 "$tmp/one-line.err"; false; }'
check "a record of one line of 60 MB: the peak ($peak MB) within the budget and the same run's $base MB without it" \
  '[ "$peak" -le $((budget + base)) ]'

exit $fail
