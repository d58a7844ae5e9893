#!/usr/bin/env bash
# Teploběh for the web browser, built and tried here: installs what is missing, builds the web
# kit when it is not in the cache yet (scripts/web-kit.sh: Debian's emscripten with Qt 6.4.2
# and libjpeg-turbo built from Debian's sources for WebAssembly, about 6 minutes once on 15
# cores, 20 on two), builds the page (preset web, build-web/; the folder to put on a web
# server is build-web/site) and runs the browser tests in Debian's Chromium, headless;
# screenshots and measurements in build-web/e2e. JOBS: parallel compile jobs for the kit and
# the builds (default: the number of cores). TEPLOBEH_NATIVE_BUILD: the folder of the native
# build (preset default) that writes out the window's layout for the tests (default: build).
#
#   ./web.sh          kit if missing, build, tests
#   ./web.sh serve    the built page on http://127.0.0.1:8080/ for trying it in a browser here
#                     (PORT changes the port); Ctrl+C ends it
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = serve ]; then
  site=build-web/site
  [ -f "$site/index.html" ] || { echo "web.sh: no page in $site yet: run ./web.sh first" >&2; exit 1; }
  port=${PORT:-8080}
  echo "Teploběh: http://127.0.0.1:$port/ (Ctrl+C ends it)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi

scripts/install-deps.sh build test web
scripts/check-case-collisions.sh

# The kit's build gives way to whatever else runs on the machine.
nice -n 10 scripts/web-kit.sh

# The tests aim at the controls by the boxes the native build writes out of the layout table.
native=${TEPLOBEH_NATIVE_BUILD:-build}
cmake --preset default -B "$native" >/dev/null
cmake --build "$native" --target teplobeh-window-layout -j"${JOBS:-$(nproc)}"
export TEPLOBEH_WINDOW_LAYOUT=$(realpath "$native")/tools/layout/window-layout.sh

tests/web/web_e2e.sh . build-web
