#!/usr/bin/env bash
# Teploběh for 64-bit Windows, built and tried here: installs what is missing, builds the
# Windows kit when it is not in the cache yet (scripts/windows-kit.sh: MinGW-w64 and Qt 6.4.2
# from Debian's sources, about 22 minutes once on two idle cores), cross-builds teplobeh.exe
# (preset windows, build-windows/), writes the ZIP and the NSIS installer into
# build-windows/packages/ and runs the Windows end-to-end tests under Wine; screenshots in
# build-windows/e2e/. JOBS: parallel compile jobs for the kit and the builds (default: the
# number of cores).
set -euo pipefail
cd "$(dirname "$0")"
version=$(sed -n "s/^project(Teplobeh VERSION \([0-9.]*\).*/\1/p" CMakeLists.txt)
package=Teplobeh-$version-win64

scripts/install-deps.sh build test windows
scripts/check-case-collisions.sh

# The kit's build gives way to whatever else runs on the machine.
nice -n 10 scripts/windows-kit.sh

# The tests aim at the controls by the boxes the native build writes out of the layout table.
cmake --preset default >/dev/null
cmake --build --preset default --target teplobeh-window-layout -j"${JOBS:-$(nproc)}"
export TEPLOBEH_WINDOW_LAYOUT=$PWD/build/tools/layout/window-layout.sh

tests/windows/windows_e2e.sh . build-windows "$package"
