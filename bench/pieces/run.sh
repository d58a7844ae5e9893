#!/usr/bin/env bash
# Measures what each of the program's own painting and start-up pieces costs or saves: runs
# ./bench.sh with every piece in, without them all (TEPLOBEH_BENCH_WITHOUT=all: Qt alone), and
# without each piece alone, and writes one Markdown table of the figures (default
# build/bench/pieces.md). A piece alone is measured only in the parts it can change: the
# painting pieces in the cycles, CPU per tick and the throttled cycles, the start-up pieces in
# start-up and memory at rest (x11-embedding in both). Then one more run measures start-up,
# memory at rest and CPU per tick of every row interleaved, run by run (BENCH_ALSO_WITHOUT), in
# build/bench/interleaved: the rows then meet the busy machine in the same state, which whole
# runs minutes apart do not; start-up alone once more, 15 runs, in build/bench/interleaved-startup.
# BENCH_RUNS (3) runs per figure, 5 in the interleaved run;
# BENCH_PIECES picks which pieces are measured alone (default all eight); BENCH_ROWS=table only
# writes the table from the runs already made.
set -euo pipefail
cd "$(dirname "$0")/../.."
export BENCH_RUNS=${BENCH_RUNS:-3}
table=${1:-build/bench/pieces.md}
full="startup narration cycles cpu throttled"
painting="cycles cpu throttled"
starting="startup"
pieces=${BENCH_PIECES:-direct-repaint glyphs stamps x11-upload x11-embedding writable-pages decode-ahead ico}

parts_of() {
  case $1 in
    all) echo "$full" ;;
    direct-repaint | glyphs | stamps | x11-upload) echo "$painting" ;;
    x11-embedding) echo "$starting $painting" ;;
    *) echo "$starting" ;;
  esac
}
bench() { # NAME (empty: every piece in)
  echo "pieces: without ${1:-nothing} ($(date +%T))"
  TEPLOBEH_BENCH_WITHOUT=$1 BENCH_PARTS=$2 ./bench.sh >"build/bench/pieces-${1:-none}.log" 2>&1 ||
    { echo "pieces: the run without ${1:-nothing} failed (build/bench/pieces-${1:-none}.log)" >&2; return 1; }
}

if [ "${BENCH_ROWS:-}" != table ]; then
  mkdir -p build/bench
  bench "" "$full"
  # One ticker for every row: the square of the run with every piece in.
  BENCH_TICKER_SIDE=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["cpu_ns_per_tick"]["ticker_side"])' build/bench/results.json)
  export BENCH_TICKER_SIDE
  bench all "$full"
  for piece in $pieces; do bench "$piece" "$(parts_of "$piece")" || true; done
  echo "pieces: interleaved ($(date +%T))"
  BENCH_RUNS=${BENCH_INTERLEAVED_RUNS:-5} BENCH_RESULTS=build/bench/interleaved BENCH_PARTS="startup cpu" \
    BENCH_ALSO_WITHOUT="all $pieces" ./bench.sh >build/bench/pieces-interleaved.log 2>&1 ||
    echo "pieces: the interleaved run failed (build/bench/pieces-interleaved.log)" >&2
  # Start-up differs between the rows by less than it drifts: measured once more, 15 times.
  BENCH_RUNS=${BENCH_INTERLEAVED_STARTUP_RUNS:-15} BENCH_RESULTS=build/bench/interleaved-startup BENCH_PARTS=startup \
    BENCH_ALSO_WITHOUT="all $pieces" ./bench.sh >build/bench/pieces-interleaved-startup.log 2>&1 ||
    echo "pieces: the interleaved start-up run failed (build/bench/pieces-interleaved-startup.log)" >&2
fi

python3 bench/pieces/table.py build/bench "$table"
