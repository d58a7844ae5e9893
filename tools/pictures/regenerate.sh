#!/usr/bin/env bash
# Redraws the window's pictures, MAINICON.ico and the icon renderings in resources/.
# Usage: tools/pictures/regenerate.sh [BUILD_DIR]   (default: build-pictures)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-pictures}
cmake -S "$root" -B "$build" -DTEPLOBEH_BUILD_TESTS=OFF -DTEPLOBEH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target teplobeh-pictures
QT_QPA_PLATFORM=offscreen "$build/tools/pictures/teplobeh-pictures" "$root/resources"
