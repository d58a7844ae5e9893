#!/usr/bin/env bash
# Installs what is missing, builds (preset default, into build/), and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
# A desktop program: without a display there is nothing to start, so say so before building.
if [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); Teploběh is a desktop program and needs one." >&2
  exit 1
fi
scripts/install-deps.sh build
cmake --preset default
cmake --build --preset default -j"$(nproc)"
exec build/shell/teplobeh "$@"
