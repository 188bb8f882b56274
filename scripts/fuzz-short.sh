#!/usr/bin/env bash
# Builds the libFuzzer targets of the EXIF and IPTC readers and of the copies
# without metadata with clang and runs each for a short while (FUZZ_SECONDS,
# default 30). Exits non-zero when a target finds a crash, a leak, an
# over-read or a hang.
#   scripts/fuzz-short.sh [build folder]      (default build/fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=fuzz-common.sh
source "$root/scripts/fuzz-common.sh"
out=$(realpath -m "${1:-$root/build/fuzz}")
seconds=${FUZZ_SECONDS:-30}
testdata=${GALVORA_TESTDATA:-$root/build/test/testdata}
mkdir -p "$out"

CXX=${FUZZ_CXX:-clang++}
# The readers' layer of the program and those below it.
image_root=$(layer_root image "$out")
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$image_root" -I"$root/fuzz")
sources=("$root"/src/image/metadata/{exif_reader,iptc_reader,picture_metadata,read_image_metadata,metadata_text,metadata_definition}.cpp
         "$root"/src/foundation/{text_codec,bounded_read,beneath_root,stop_check,output_file,worker_threads}.cpp)

status=0
# The copies of a picture without its metadata, the orientation readers and
# the JPEG markers of a TIFF structure, in the picture object's layer, seeded
# with the test pictures of every kind.
picture_root=$(layer_root picture "$out")
echo "fuzz: building metadata_free"
"$CXX" "${flags[@]/#-I$image_root/-I$picture_root}" "$root/fuzz/metadata_free_fuzzer.cpp" \
  "$root"/src/picture/{metadata_free_copy,metadata_free_tiff,metadata_free_gif_psd_tga,tiff_directory,jpeg_markers_of}.cpp \
  "$root"/src/image/{orientation,picture_buffer,large_block}.cpp "$root/src/image/pixel/transform.cpp" \
  "$root"/src/foundation/{bounded_read,beneath_root,stop_check,worker_threads}.cpp -o "$out/metadata_free_fuzzer"
corpus="$out/corpus-metadata_free"
mkdir -p "$corpus"
find "$testdata/goexif/samples" "$testdata/owncodecs" "$testdata/images" -type f -size -200k \
  \( -iname '*.jpg' -o -iname '*.png' -o -iname '*.tif' -o -iname '*.tiff' -o -iname '*.gif' -o -iname '*.psd' \
     -o -iname '*.tga' \) -exec cp -n -t "$corpus" {} + 2>/dev/null || true
run_fuzz_target metadata_free "$out/metadata_free_fuzzer" "$corpus" "$out" "$seconds" -max_len=70000 || status=1

for target in exif iptc; do
  bin="$out/${target}_fuzzer"
  echo "fuzz: building $target"
  "$CXX" "${flags[@]}" "$root/fuzz/${target}_fuzzer.cpp" "${sources[@]}" -o "$bin"
  corpus="$out/corpus-$target"
  mkdir -p "$corpus"
  # Seeds: real pictures with EXIF, IPTC and broken EXIF, when the test data is there.
  for seed in "$testdata"/goexif/samples/*.jpg "$testdata"/goexif/corrupt/*.jpg "$testdata"/exif-npm/*.jpg; do
    [ -f "$seed" ] || continue
    [ "$(stat -c %s "$seed")" -le 200000 ] || continue
    cp -n "$seed" "$corpus/" 2>/dev/null || true
  done
  run_fuzz_target "$target" "$bin" "$corpus" "$out" "$seconds" -max_len=70000 || status=1
done
exit $status
