#!/usr/bin/env bash
# Builds the libFuzzer targets in a clang build of their own (preset fuzzing: address and
# undefined-behaviour sanitizers, undefined behaviour fatal) and runs each one for a bounded
# time, starting from its seed corpus: the program's own pictures for the decoders, a few
# numbers for the formatter, and every input that once made a target fail
# (fuzz/corpus/<target>/).
#
# Usage: fuzz/run_fuzzers.sh SOURCE_DIR BUILD_DIR [SECONDS [TARGET...]]
#   TARGET is jpeg, bitmap or number; all three by default. The corpus grows in
#   BUILD_DIR/corpus; a failing input is saved as BUILD_DIR/artifacts/<target>-crash-...
#   and the run ends with status 1.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR [SECONDS [TARGET...]]" >&2; exit 2; }
src=$(cd "$1" && pwd)
bin=$2
seconds=${3:-20}
shift $(( $# >= 3 ? 3 : 2 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(jpeg bitmap number)

# Two cores are shared with the rest of the test run.
jobs=${FUZZ_BUILD_JOBS:-2}

started=$SECONDS
mkdir -p "$bin"
cmake -S "$src" --preset fuzzing -B "$bin" >"$bin/configure.log" 2>&1 ||
  { cat "$bin/configure.log" >&2; exit 1; }
cmake --build "$bin" -j"$jobs" --target "${targets[@]/#/fuzz_}" >"$bin/build.log" 2>&1 ||
  { tail -50 "$bin/build.log" >&2; exit 1; }
echo "fuzz: build took $((SECONDS - started)) s"

seeds_of() {
  case "$1" in
    jpeg)   ls "$src"/resources/pictures/*.jpg ;;
    bitmap) ls "$src"/resources/pictures/*.bmp ;;
    number) ;;
  esac
  ls -d "$src/fuzz/corpus/$1"/* 2>/dev/null || true
}

status=0
for target in "${targets[@]}"; do
  corpus="$bin/corpus/$target" seeds="$bin/seeds/$target"
  mkdir -p "$corpus" "$seeds" "$bin/artifacts"
  rm -f "$seeds"/*
  while read -r seed; do
    [ -n "$seed" ] && cp "$seed" "$seeds/"
  done < <(seeds_of "$target")
  echo "fuzz: $target for $seconds s from $(ls "$seeds" | wc -l) seeds and $(ls "$corpus" | wc -l) corpus inputs"
  if ! "$bin/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$bin/artifacts/$target-" \
       "$corpus" "$seeds" >"$bin/$target.log" 2>&1; then
    tail -60 "$bin/$target.log" >&2
    echo "fuzz: $target FAILED; the input is in $bin/artifacts/" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$bin/$target.log" | sed "s/^/fuzz: $target /"
  fi
done
exit $status
