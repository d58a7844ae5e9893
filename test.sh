#!/usr/bin/env bash
# Installs what is missing, builds (preset default, into build/), and runs every test through
# CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build test
scripts/check-case-collisions.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
