#!/usr/bin/env bash
# The Windows program built with the kit and tried under Wine: configures the preset windows
# into BUILD_DIR, builds the program, the ZIP and the installer there, and runs
# run_windows_e2e.sh on them with the style probe (style-probe/, built with the kit too;
# screenshots in BUILD_DIR/e2e). Without the kit nothing can be
# built: the run says how to build the kit and ends with SKIP_STATUS (default 77), which CTest
# reports as skipped.
#
# Usage: windows_e2e.sh SOURCE_DIR BUILD_DIR PACKAGE_NAME [SKIP_STATUS]
# Needs TEPLOBEH_WINDOW_LAYOUT (<native build>/tools/layout/window-layout.sh). JOBS: parallel
# compile jobs (default: the number of cores).
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR PACKAGE_NAME [SKIP_STATUS]" >&2; exit 2; }
source_dir=$(realpath "$1") build_dir=$(realpath -m "$2") package=$3 skip_status=${4:-77}
jobs=${JOBS:-$(nproc)}

# shellcheck source=tests/support/kit_test.sh
source "$source_dir/tests/support/kit_test.sh"
skip_without_kit windows-kit.sh Windows "about 22 minutes on two idle cores" Windows windows.sh
skip_without_tools windows x86_64-w64-mingw32-g++-posix makensis wine ninja

cd "$source_dir"
echo "== cross build with the kit in $kit into $build_dir"
cmake --preset windows -B "$build_dir" -DTEPLOBEH_WINDOWS_KIT="$kit" >/dev/null
cmake --build "$build_dir" --target teplobeh-windows-packages -j"$jobs"
packages=$build_dir/packages
echo "== packages"
ls -l "$packages/$package.zip" "$packages/$package-setup.exe"
echo "== the style probe"
cmake -S "$source_dir/tests/windows/style-probe" -B "$build_dir/style-probe" -G Ninja \
  --toolchain "$source_dir/cmake/windows-mingw64.toolchain.cmake" -DTEPLOBEH_WINDOWS_KIT="$kit" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir/style-probe" -j"$jobs"
echo "== end-to-end under Wine"
exec bash "$source_dir/tests/windows/run_windows_e2e.sh" \
  "$packages/$package.zip" "$packages/$package-setup.exe" "$build_dir/style-probe/style-probe.exe" \
  "$build_dir/e2e"
