#!/usr/bin/env bash
# Runs the soak from the sanitizer build, off-screen, with Czech regional settings.
# Usage: run_soak.sh SANITIZER_BUILD_DIR [CYCLES [SEED]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1 cycles=${2:-1000} seed=${3:-1}
export QT_QPA_PLATFORM=offscreen
runtime=$(mktemp -d /tmp/teplobeh-soak.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
started=$SECONDS
env LC_ALL=cs_CZ.UTF-8 "$bin/tests/reliability/reliability_soak" "$cycles" "$seed"
echo "soak: $((SECONDS - started)) s"
