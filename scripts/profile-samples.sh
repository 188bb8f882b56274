#!/usr/bin/env bash
# The sample pictures of the shipped profiles, which the profile page of the
# options shows: a small screenshot (200 x 150 pixels) of the first page of
# the gallery each profile makes of the demo photos, the album profiles over
# the three albums and the built-in default profile over the photos in one
# folder, written to resources/profiles/samples/<profile>.png and default.png.
#   scripts/profile-samples.sh [build folder]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/demo-common.sh"

samples=$root/resources/profiles/samples
work=$demo/profile-samples
rm -rf "$work"
mkdir -p "$work" "$samples"
size=800x600:200x150
shots=()
# Each profile makes its gallery in a copy of its own (hard links: the runs
# read the photos and write beside them).
for profile in "$root"/resources/profiles/*.qvp; do
  name=$(basename "$profile" .qvp)
  cp -al "$albums" "$work/$name"
  first=$(run "profile $name (level 1)" "sample-$name" "/Profile=$name" "/Basedir=$work/$name" /Level=1)
  shots+=("$first" "$samples/$name.png" "$size")
done
cp -al "$pictures" "$work/default"
first=$(run "default profile (level 0)" sample-default /Profile=Voreinstellung "/Basedir=$work/default" /Level=0)
shots+=("$first" "$samples/default.png" "$size")
python3 "$here/gallery-browser.py" shoot "${shots[@]}" ||
  { echo "no sample pictures: headless chromium failed" >&2; exit 1; }
for ((i = 1; i < ${#shots[@]}; i += 3)); do echo "sample picture: ${shots[i]}"; done
