#!/usr/bin/env bash
# A stamp picture's own transparency: a logo with an alpha channel (or a
# palette with a transparent colour) shows only what it covers, at the
# stamp's opacity, at its own size and stretched; the transparent colour
# still leaves out its colour. Each row stamps a white picture in a batch
# run and reads pixels of the clone.
source "$(dirname "$0")/batch_support.sh" "$1"
command -v convert >/dev/null || { echo "FAILED: ImageMagick's convert is missing"; exit 1; }

base=$tmp/base
profiles=$XDG_DATA_HOME/galvora/profiles
mkdir -p "$profiles" "$base/logo"
convert -size 64x48 xc:white "$base/white.png"
# 20 x 20: clear, with an opaque red square (5..14) and a half clear blue
# corner (15..19 by 0..4).
convert -size 20x20 xc:none -fill '#ff0000' -draw 'rectangle 5,5 14,14' \
  -fill 'rgba(0,0,255,0.5)' -draw 'rectangle 15,0 19,4' "$base/logo/alpha.png"
# The same square on a palette whose one clear entry is its transparent colour.
convert -size 20x20 xc:none -fill '#ff0000' -draw 'rectangle 5,5 14,14' "PNG8:$base/logo/palette.png"

# The pixel at x, y of a picture as "r,g,b".
px() { convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:; }
# True when two "r,g,b" colours differ by at most 2 in each channel.
near() {
  local IFS=,
  read -r a b c <<<"$1"
  read -r d e f <<<"$2"
  for diff in $((a - d)) $((b - e)) $((c - f)); do [ "${diff#-}" -le 2 ] || return 1; done
}

# name | logo | stamp lines | x,y=expected r,g,b ...
rows=(
  "alpha, opaque stamp|alpha.png|STAMP_IMAGE_OPACITY=100|2,2=255,255,255 10,10=255,0,0 17,2=128,128,255"
  "alpha, half opacity|alpha.png|STAMP_IMAGE_OPACITY=50|2,2=255,255,255 10,10=255,128,128 17,2=191,191,255"
  "alpha with the transparent colour red|alpha.png|STAMP_IMAGE_OPACITY=100 STAMP_IMAGE_USE_TRANSPARENTCOLOR=1 STAMP_IMAGE_TRANSPARENTCOLOR=255|2,2=255,255,255 10,10=255,255,255 17,2=128,128,255"
  "alpha, stretched|alpha.png|STAMP_IMAGE_OPACITY=100 STAMP_IMAGE_STRETCH=1|1,1=255,255,255 6,40=255,255,255 32,24=255,0,0"
  "palette with a clear entry|palette.png|STAMP_IMAGE_OPACITY=100|2,2=255,255,255 17,17=255,255,255 10,10=255,0,0"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name logo stamp expected <<<"$row"
  rm -rf "$base/gal"
  # shellcheck disable=SC2086
  printf '%s\r\n' VERSION=2.11.02 PNG=1 GENERATE_CLONES=1 CLONE_PATH=gal CLONE_CONVERT=0 \
    STAMP_IMAGE_DESCRIPTION=Logo "STAMP_IMAGE=$base/logo/$logo" STAMP_IMAGE_POSITION=1 STAMP_IMAGE_OFFSETX=0 \
    STAMP_IMAGE_OFFSETY=0 $stamp >"$profiles/logo.qvp"
  "$galvora" /Profile=logo "/Basedir=$base" /Level=0 >"$tmp/out.txt" 2>"$tmp/err.txt"
  rc=$?
  check "$name: the run ends well" '[ $rc -eq 0 ] || { show_run $rc "$tmp/err.txt"; false; }'
  for point in $expected; do
    at=${point%%=*} want=${point#*=}
    got=$(px "$base/gal/white.png" "${at%,*}" "${at#*,}")
    check "$name: the clone at $at is $want" 'near "$got" "$want" || { echo "  it is $got"; false; }'
  done
done

exit $fail
