#!/usr/bin/env bash
# The browser build made with the kit and tried in Debian's Chromium: configures the preset
# web into BUILD_DIR, builds the page (BUILD_DIR/site), installs playwright-core as
# package-lock.json pins it (into BUILD_DIR/node; no browser is downloaded), serves the page
# on 127.0.0.1 with python3's static server and runs run_web_e2e.js on it (screenshots and
# measurements in BUILD_DIR/e2e). Without the kit nothing can be built: the run says how to
# build the kit and ends with SKIP_STATUS (default 77), which CTest reports as skipped.
#
# Usage: web_e2e.sh SOURCE_DIR BUILD_DIR [SKIP_STATUS]
# Needs TEPLOBEH_WINDOW_LAYOUT (<native build>/tools/layout/window-layout.sh). JOBS: parallel
# compile jobs (default: the number of cores).
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR [SKIP_STATUS]" >&2; exit 2; }
source_dir=$(realpath "$1") build_dir=$(realpath -m "$2") skip_status=${3:-77}
jobs=${JOBS:-$(nproc)}
here=$source_dir/tests/web

# shellcheck source=tests/support/kit_test.sh
source "$source_dir/tests/support/kit_test.sh"
skip_without_kit web-kit.sh web "about 6 minutes on 15 cores, 20 on two" "the browser" web.sh
skip_without_tools web node npm chromium tesseract convert python3 ninja lame gzip

cd "$source_dir"
echo "== browser build with the kit in $kit into $build_dir"
cmake --preset web -B "$build_dir" -DTEPLOBEH_WEB_KIT="$kit" >/dev/null
cmake --build "$build_dir" --target teplobeh-site -j"$jobs"
ls -l "$build_dir/site"

echo "== playwright-core as tests/web/package-lock.json pins it"
node_dir=$build_dir/node
mkdir -p "$node_dir"
if ! cmp -s "$here/package-lock.json" "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi

echo "== the page served on 127.0.0.1"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build_dir/site" >"$build_dir/http-server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

echo "== end-to-end in $(chromium --version 2>/dev/null | head -n 1)"
NODE_PATH=$node_dir/node_modules node "$here/run_web_e2e.js" "http://127.0.0.1:$port/index.html" \
  "$build_dir/site" "$build_dir/e2e"
