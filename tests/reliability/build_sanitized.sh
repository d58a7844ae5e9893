#!/usr/bin/env bash
# Configures and builds the sanitizer build of the reliability checks: the program itself
# (with the instrumentation probe) and the soak, with AddressSanitizer (and its leak checker)
# and UndefinedBehaviorSanitizer, undefined behaviour fatal.
# Usage: build_sanitized.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 bin=$2
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
started=$SECONDS
mkdir -p "$bin"
cmake -S "$src" -B "$bin" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DTEPLOBEH_SANITIZER_BUILD=ON \
  -DTEPLOBEH_INSTRUMENT=ON -DTEPLOBEH_BUILD_BENCH=OFF >"$bin/configure.log" 2>&1 ||
  { cat "$bin/configure.log" >&2; exit 1; }
cmake --build "$bin" -j"${RELIABILITY_BUILD_JOBS:-2}" --target reliability_soak teplobeh \
  >"$bin/build.log" 2>&1 || { tail -60 "$bin/build.log" >&2; exit 1; }
echo "sanitizer build: $((SECONDS - started)) s"
