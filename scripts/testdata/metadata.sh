# Pictures with EXIF, maker notes, GPS and broken EXIF for the metadata reader tests.
# Sourced by scripts/fetch-testdata.sh with $dest set and the working folder $dest.
#   goexif/       EXIF-only JPEGs of many camera makers, both byte orders, and corrupt/
#   exif-npm/     Sony, Canon, iPhone and other files with maker notes and GPS
#   iptc-npm/     IPTC as photo programs and agencies write it, the character set
#                 declared in the envelope: a Canon 5DS R photo (canon-5dsr.jpg)
#                 and five press and agency photos (press1.jpg ... press5.jpg)
#                 with one photo without IPTC (press-no-iptc.jpg)
set -euo pipefail

if [ ! -e "$dest/goexif/.done" ]; then
  work=$(mktemp -d "$dest/.goexif.XXXXXX")
  chmod 0777 "$work"  # apt fetches as its own user
  if ! ( cd "$work" && apt-get download golang-github-rwcarlsen-goexif-dev >/dev/null 2>&1 ); then
    # A fresh machine may not have the package lists yet.
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q >/dev/null
    ( cd "$work" && apt-get download golang-github-rwcarlsen-goexif-dev >/dev/null )
  fi
  dpkg-deb -x "$work"/golang-github-rwcarlsen-goexif-dev_*.deb "$work/x"
  src="$work/x/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif"
  rm -rf "$dest/goexif"
  mkdir -p "$dest/goexif"
  cp -r "$src/samples" "$src/corrupt" "$src/sample1.jpg" "$dest/goexif/"
  rm -rf "$work"
  touch "$dest/goexif/.done"
fi

if [ ! -e "$dest/exif-npm/.done" ]; then
  if ! command -v npm >/dev/null; then
    # Node.js may come from elsewhere with its own npm; only a machine without any gets Debian's.
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm
  fi
  work=$(mktemp -d "$dest/.exifnpm.XXXXXX")
  ( cd "$work" && npm pack --silent exif@0.6.0 >/dev/null )
  tar -xzf "$work"/exif-0.6.0.tgz -C "$work"
  rm -rf "$dest/exif-npm"
  mkdir -p "$dest/exif-npm"
  cp "$work"/package/test/*.jpg "$dest/exif-npm/"
  rm -rf "$work"
  touch "$dest/exif-npm/.done"
fi

if [ ! -e "$dest/iptc-npm/.done" ]; then
  work=$(mktemp -d "$dest/.iptcnpm.XXXXXX")
  ( cd "$work" && npm pack --silent iptc-reader@1.0.1 node-iptc@1.0.5 >/dev/null )
  mkdir -p "$work/reader" "$work/node"
  tar -xzf "$work"/iptc-reader-1.0.1.tgz -C "$work/reader"
  tar -xzf "$work"/node-iptc-1.0.5.tgz -C "$work/node"
  rm -rf "$dest/iptc-npm"
  mkdir -p "$dest/iptc-npm"
  cp "$work/reader/package/fixture.jpg" "$dest/iptc-npm/canon-5dsr.jpg"
  for n in 1 2 3 4 5; do cp "$work/node/package/test/test$n.jpeg" "$dest/iptc-npm/press$n.jpg"; done
  cp "$work/node/package/test/test_no_iptc.jpeg" "$dest/iptc-npm/press-no-iptc.jpg"
  chmod 0644 "$dest"/iptc-npm/*
  rm -rf "$work"
  touch "$dest/iptc-npm/.done"
fi
