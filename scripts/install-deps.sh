#!/usr/bin/env bash
# Installs, from Debian packages, whatever the build and the tests need and the machine lacks.
# Idempotent: apt-get runs only when at least one package is missing.
# Usage: scripts/install-deps.sh [build|test|assets|fresh-debian|windows|web|bench]...   (default: build test)
set -euo pipefail

build_pkgs=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-private-dev libpulse-dev
  libjpeg-dev libfontconfig-dev libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation help2man
)
test_pkgs=(
  xvfb xauth openbox icewm fluxbox xdotool wmctrl x11-utils x11-xserver-utils imagemagick libx11-dev
  weston qt6-wayland tesseract-ocr tesseract-ocr-ces
  pulseaudio pulseaudio-utils
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file binutils-mingw-w64-x86-64 lintian man-db
  python3 poppler-utils
  dbus-daemon libglib2.0-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)
asset_pkgs=( festival festvox-czech-ph sox python3 )
# ./bench.sh: the instruction counts per tick (callgrind).
bench_pkgs=( valgrind )
fresh_debian_pkgs=( debootstrap debian-archive-keyring xvfb xauth x11-utils xdotool imagemagick )
# The Windows build (scripts/windows-kit.sh, ./windows.sh): cross compiler, host Qt tools,
# Debian's source packages, packaging, Wine and the glibc locale sources (its run in a Czech
# user locale generates cs_CZ.UTF-8 when the machine lacks it).
windows_pkgs=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  cmake ninja-build nasm dpkg-dev patch xz-utils qt6-base-dev qt6-base-dev-tools
  nsis zip unzip wine locales
)
# The browser build (scripts/web-kit.sh, ./web.sh): Debian's emscripten (clang-14, lld-14,
# binaryen, node-acorn for the link step's JS optimizer), host Qt tools, Debian's source
# packages, the MP3 encoder for the narration the page carries, and for the tests Debian's
# Chromium (driven by playwright-core from npm, tests/web/package.json), OCR and a local
# static server. Node.js with npm is taken as the machine has it; Debian's is installed only
# where there is none.
web_pkgs=(
  emscripten node-acorn cmake ninja-build dpkg-dev patch xz-utils qt6-base-dev qt6-base-dev-tools
  lame gzip chromium python3 tesseract-ocr tesseract-ocr-ces imagemagick fonts-liberation
)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build test)

wanted=()
for g in "${groups[@]}"; do
  case "$g" in
    build)  wanted+=("${build_pkgs[@]}") ;;
    test)   wanted+=("${test_pkgs[@]}") ;;
    assets) wanted+=("${asset_pkgs[@]}") ;;
    bench)  wanted+=("${bench_pkgs[@]}") ;;
    fresh-debian) wanted+=("${fresh_debian_pkgs[@]}") ;;
    windows) wanted+=("${windows_pkgs[@]}") ;;
    web)    wanted+=("${web_pkgs[@]}")
            command -v node >/dev/null || wanted+=(nodejs)
            command -v npm >/dev/null || wanted+=(npm) ;;
    *) echo "install-deps: unknown group '$g' (build, test, assets, fresh-debian, windows, web, bench)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
