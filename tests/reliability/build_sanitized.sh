#!/usr/bin/env bash
# Configures (preset sanitizer) and builds the sanitizer build of the reliability checks: the
# instrumented program, whose probe the storm reads, and the soak, with AddressSanitizer (and
# its leak checker) and UndefinedBehaviorSanitizer, undefined behaviour fatal.
# Usage: build_sanitized.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 bin=$2
started=$SECONDS
mkdir -p "$bin"
cmake -S "$src" --preset sanitizer -B "$bin" >"$bin/configure.log" 2>&1 ||
  { cat "$bin/configure.log" >&2; exit 1; }
cmake --build "$bin" -j"${RELIABILITY_BUILD_JOBS:-2}" --target reliability_soak teplobeh-instrumented \
  >"$bin/build.log" 2>&1 || { tail -60 "$bin/build.log" >&2; exit 1; }
echo "sanitizer build: $((SECONDS - started)) s"
