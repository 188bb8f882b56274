#!/usr/bin/env bash
# Installs the Debian packages a make target needs, by group:
#   build  the release build and its Debian package (make, make package), and
#          what the program itself uses when it runs
#   demo   beside the build: what make demo fetches its photos and takes its
#          screenshots with
#   test   beside the build: the test frameworks and every tool the tests and
#          the race checks drive (make test, make tsan)
#   bench  beside the build: Google Benchmark and the reference tool the
#          benchmarks compare with (make bench)
#   scripts/install-deps.sh [group ...]   (no group: all of them)
# Idempotent: packages already present are not touched; the package lists are
# refreshed only when something is missing.
set -euo pipefail

build=(
  # toolchain
  g++ cmake ninja-build make pkg-config ccache
  # window program; Qt's translations give its own dialogs and buttons the
  # interface language
  qt6-base-dev qt6-svg-dev qt6-translations-l10n
  # the window manager's close of the main window heard on an X server
  libxcb1-dev
  # picture codecs, and Little CMS for the pictures' colour profiles; the
  # fonts libwmf draws metafile text with
  libjpeg62-turbo-dev libpng-dev libtiff-dev libgif-dev libraw-dev libwmf-dev zlib1g-dev liblcms2-dev fonts-urw-base35
  # databases (the Access driver dbread opens .mdb files with), patterns, http
  unixodbc-dev odbc-mdbtools libsqlite3-dev libpcre2-dev libcurl4-openssl-dev
  # fonts for text stamps
  libfontconfig-dev libfreetype-dev fonts-dejavu-core fonts-liberation2
  # the browser and the help open through xdg-open
  xdg-utils
  # make package: dpkg-shlibdeps works out the package's Depends
  dpkg-dev file
)
demo=(
  # the demo photos come by package name (npm fetches the camera photo); the
  # screenshots are taken with a headless browser driven from Python
  npm ca-certificates python3 chromium
)
test=(
  # test frameworks; Qt's platform headers, through which the window tests
  # switch the accessibility framework on as a screen reader does, to hear
  # what the windows tell one
  libgtest-dev libgmock-dev qt6-base-private-dev
  # the race checks' ThreadSanitizer runtime (GCC 12's); setarch of util-linux
  # runs them with address randomisation off
  libtsan2 util-linux
  # test pictures come by package name; ImageMagick makes and checks codec
  # fixtures, turning them into other colour spaces with the profiles of
  # icc-profiles-free and Ghostscript's CMYK profile (libgs-common)
  npm ca-certificates curl xz-utils unzip imagemagick icc-profiles-free libgs-common
  # the database tests: SQLite files made with sqlite3, read through the
  # SQLite ODBC driver as well
  sqlite3 libsqliteodbc
  # a virtual X server for the window tests on an X server and the screenshot of the real
  # window (scripts/window-screenshot.sh), and a window manager that frames
  # the windows there (scripts/with-window-manager.sh); xwininfo tells a
  # window test where the X server has put a window, wmctrl asks the window
  # manager to close one as its close button does
  xvfb xauth openbox x11-utils wmctrl
  # the gallery checks drive a headless browser from Python; tidy checks that
  # the shipped profiles' pages are well-formed
  chromium python3 tidy
  # metadata tests (reference reader) and the short fuzzing runs (clang with
  # its fuzzer runtime)
  libimage-exiftool-perl clang libclang-rt-14-dev
  # locale sources: the script tests build a German locale to check number output
  locales
  # the hostile-input tests: peak memory of a run (/usr/bin/time), the output
  # lock held from outside (flock, util-linux); strace holds a run at one
  # system call while the test changes a file or folder it acts on
  time strace
  # the desktop install's checks: the launcher entry, the software centres'
  # record, the manual page; rsvg-convert renders the icon's PNG sizes
  # (scripts/render-icons.sh)
  desktop-file-utils appstream man-db librsvg2-bin
)
bench=(
  # the benchmark programs, the reference tool and the peak-memory timer
  libbenchmark-dev libvips-tools time
)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build demo test bench)
PACKAGES=()
for group in "${groups[@]}"; do
  case $group in
    build) PACKAGES+=("${build[@]}") ;;
    demo) PACKAGES+=("${demo[@]}") ;;
    test) PACKAGES+=("${test[@]}") ;;
    bench) PACKAGES+=("${bench[@]}") ;;
    *) echo "install-deps: no group $group (build, demo, test, bench)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  # npm may come from elsewhere: a machine whose Node.js came with its own
  # npm would conflict with Debian's npm package.
  if [ "$p" = npm ]; then
    command -v npm >/dev/null 2>&1 || missing+=(npm)
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
