#!/usr/bin/env bash
# Installs what is missing, builds (preset default, into build/), and runs every test through
# CTest. JOBS sets the number of parallel compile jobs and tests (default: the number of cores);
# arguments go to ctest (e.g. ./test.sh -R caption).
set -euo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc)}
scripts/install-deps.sh build test
scripts/check-case-collisions.sh
cmake --preset default
cmake --build --preset default -j"$jobs"
cd build
ctest --output-on-failure -j"$jobs" "$@"
