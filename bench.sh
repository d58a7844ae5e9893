#!/usr/bin/env bash
# shellcheck disable=SC2154  # layout_* come from the window layout file
# Measures Teploběh on a private X server (Xvfb + openbox + PulseAudio, as the end-to-end
# tests run it) next to a bare Qt window of the same size, and prints one table; the figures
# also go to build/bench/results.json. Each figure is the median of BENCH_RUNS runs (5).
#
#   start-up        exec until the window is on screen and painted (watched from outside); also
#                   of the bare window with the main window's labels, track bars and buttons on it
#                   (bench/minimal/controls.cpp), what showing the same Qt controls costs Qt itself
#   memory          peak resident memory (VmHWM) at rest, and after a whole cycle with the
#                   narration playing
#   cycles          a default cycle (265 ticks), a speed-0 cycle (885 ticks) and a default
#                   cycle in the projector mode: mean tick interval over 10 ms, and the spread
#                   of tick intervals, measured inside the instrumented program
#                   (teplobeh-instrumented)
#   CPU             CPU time of the program per tick while a cycle runs, and its share of a core;
#                   the shipped program's against a bare Qt ticker (bench/minimal/ticker.cpp)
#                   that repaints as many pixels from a QImage every 10 ms
#   repaint         pixels repainted per tick (instrumented program), of the whole window
#   micro           the Google Benchmark figures of the model tick and the diagram layer
#
# One build, preset release (shipped flags, Release), in build/bench/release: the program, the
# instrumented program, the bare window, the start-up watcher, the micro-benchmarks and the
# window layout the clicks aim by. Not part of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
runs=${BENCH_RUNS:-5}
out=$root/build/bench
mkdir -p "$out"

# shellcheck source=tests/e2e/lib/xsession.sh
source tests/e2e/lib/xsession.sh
# shellcheck source=tests/e2e/lib/checks.sh
source tests/e2e/lib/checks.sh
# shellcheck source=tests/e2e/lib/layout.sh
source tests/e2e/lib/layout.sh
# shellcheck source=bench/startup/measure.sh
source bench/startup/measure.sh

scripts/install-deps.sh build test

echo "bench: building (Release)"
cmake --preset release -B "$out/release" >"$out/release.configure.log"
cmake --build "$out/release" -j2 --target teplobeh teplobeh-instrumented teplobeh-minimal \
  teplobeh-ticker teplobeh-controls teplobeh-startwatch bench_model bench_views teplobeh-window-layout >"$out/release.build.log"

program=$out/release/shell/teplobeh
instrumented=$out/release/bench/instrument/teplobeh-instrumented
minimal=$out/release/bench/minimal/teplobeh-minimal
controls=$out/release/bench/minimal/teplobeh-controls
ticker=$out/release/bench/minimal/teplobeh-ticker
startwatch=$out/release/bench/startup/teplobeh-startwatch

window_layout_load "$out/release/tools/layout/window-layout.sh" layout_window \
  layout_startButton layout_commentaryPlay layout_animationSpeed
read -r _ _ window_w window_h <<<"$layout_window"
readonly screen_w=1024 screen_h=768 window_w window_h
readonly tick_ms=10
readonly default_ticks=265 slow_ticks=885
E2E_OUT=$out/shots
mkdir -p "$E2E_OUT"
work=$(mktemp -d /tmp/teplobeh-bench.XXXXXX)
trap 'xsession_stop; rm -rf "$work"' EXIT
xsession_start "${screen_w}x${screen_h}" "$work/session" || { echo "bench: no X session" >&2; exit 1; }
export LC_ALL=C.UTF-8

# Window-relative places the runs click: the centres of START and of the commentary button, and
# a point near the left end of the speed bar, which gives the bar the focus.
click() { xdotool mousemove "$(scaled_x "$1")" "$(scaled_y "$2")" mousedown 1 mouseup 1; }
read -r start_x start_y <<<"$(box_centre "$layout_startButton")"
read -r commentary_x commentary_y <<<"$(box_centre "$layout_commentaryPlay")"
read -r speed_x speed_y <<<"$(box_point "$layout_animationSpeed" 10 22)"
readonly start_x start_y commentary_x commentary_y speed_x speed_y
park_mouse() { xdotool mousemove "$(scaled_x 470)" "$(scaled_y 590)"; }

# Starts PROGRAM under the watcher; sets PID and STARTUP_S. The program's output goes to LOG.
launch() {
  local log=$1; shift
  "$startwatch" -- "$@" >"$work/watch.out" 2>"$log" || { cat "$log" >&2; return 1; }
  STARTUP_S=$(sed -n 's/.*startup_s=\([0-9.]*\).*/\1/p' "$work/watch.out")
  PID=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' "$work/watch.out")
  EXEC_NS=$(sed -n 's/.*exec_ns=\([0-9]*\).*/\1/p' "$work/watch.out")
}
finish() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -9 "$1" 2>/dev/null || true
}
# The window's scale and its place on the screen in the run at hand (1: centred as it is).
use_scale() {
  scale=$1
  sox=$(awk -v s="$scale" -v sw=$screen_w -v w="$window_w" 'BEGIN { printf "%d", (sw - int(s * w)) / 2 }')
  soy=$(awk -v s="$scale" -v sh=$screen_h -v h="$window_h" 'BEGIN { printf "%d", (sh - int(s * h)) / 2 }')
}
scaled_x() { awk -v s="$scale" -v o="$sox" -v p="$1" 'BEGIN { printf "%d", o + s * p }'; }
scaled_y() { awk -v s="$scale" -v o="$soy" -v p="$1" 'BEGIN { printf "%d", o + s * p }'; }
scaled_length() { awk -v s="$scale" -v p="$1" 'BEGIN { printf "%d", s * p }'; }
# START's caption is near black when the button is enabled, grey when it is not; counted inside
# the button's 3-pixel frame, wherever the window is and at whatever scale.
start_enabled() {
  local x y w h
  read -r x y w h <<<"$layout_startButton"
  shot start
  [ "$(count_colour "$SHOT" "$(scaled_x $((x + 3)))" "$(scaled_y $((y + 3)))" \
    "$(scaled_length $((w - 6)))" "$(scaled_length $((h - 6)))" 0,0,0 60)" -ge 10 ]
}
use_scale 1

# --- start-up and memory at rest ---------------------------------------------------------
: >"$work/startup.txt"
for i in $(seq 1 "$runs"); do
  for which in minimal controls teplobeh; do
    case $which in
      minimal) launch "$work/$which.log" "$minimal" ;;
      controls) launch "$work/$which.log" "$controls" ;;
      *) launch "$work/$which.log" "$program" ;;
    esac
    sleep 1
    echo "$which $STARTUP_S $(peak_kib "$PID")" >>"$work/startup.txt"
    finish "$PID"
  done
done
echo "bench: start-up and memory at rest measured"

# --- memory after a whole cycle with the narration --------------------------------------
: >"$work/cycle-memory.txt"
for i in $(seq 1 "$runs"); do
  launch "$work/narration.log" "$program"
  click $commentary_x $commentary_y
  park_mouse
  sleep 0.3
  click $start_x $start_y
  park_mouse
  sleep $(( default_ticks * tick_ms / 1000 ))
  wait_until 60 start_enabled || echo "bench: the cycle did not end in time" >&2
  echo "$(peak_kib "$PID")" >>"$work/cycle-memory.txt"
  finish "$PID"
done
echo "bench: memory after a cycle with narration measured"

# --- whole cycles in the instrumented program ----------------------------------------------
# Sets DUMP to a fresh dump of the running instrumented program.
dump_now() {
  rm -f "$DUMP"
  kill -USR1 "$PID"
  for _ in $(seq 1 100); do [ -f "$DUMP" ] && return 0; sleep 0.02; done
  return 1
}
# cycle_run NAME TICKS SLOW RUN [SCALE ARGUMENT...]: one whole cycle (of the speed-0 kind where
# SLOW is "slow"), the window at SCALE started with the ARGUMENTs; appends "cpu_ns cpu_ticks"
# to NAME-cpu.txt and keeps the dump as NAME-RUN.json.
cycle_run() {
  local name=$1 expected=$2 slow=$3 run=$4 cpu0 ticks0 cpu1 ticks1 n
  use_scale "${5:-1}"
  shift $(( $# < 5 ? $# : 5 ))
  DUMP=$work/$name-$run.json
  TEPLOBEH_INSTRUMENT_OUT=$DUMP launch "$work/$name.log" "$instrumented" "$@"
  [ "$scale" = 1 ] || wait_until 10 start_enabled || echo "bench: START is not shown ($*)" >&2
  if [ -n "$slow" ]; then
    click $speed_x $speed_y
    xdotool key Home
  fi
  park_mouse
  sleep 0.5
  cpu0=$(cpu_ns "$PID") ticks0=$(cpu_ticks "$PID")
  click $start_x $start_y
  sleep $(( expected * tick_ms / 1000 ))
  for _ in $(seq 1 300); do
    sleep 0.2
    cpu1=$(cpu_ns "$PID") ticks1=$(cpu_ticks "$PID")
    dump_now || continue
    n=$(dump_ticks "$DUMP" | wc -l)
    [ "$n" -ge "$expected" ] && break
  done
  finish "$PID"
  [ "$n" -eq "$expected" ] || { echo "bench: $name: $n ticks, not $expected" >&2; return 1; }
  cp "$DUMP" "$out/$name-$run.json"
  # The instrumented program's own first paint of the main window, on the same clock.
  if [ "$scale" = 1 ]; then
    json_field "$DUMP" first_paint_ns |
      awk -v exec_ns="$EXEC_NS" '{ printf "%.1f\n", ($1 - exec_ns) / 1e6 }' >>"$work/first-paint.txt"
  fi
  echo "$((cpu1 - cpu0)) $((ticks1 - ticks0))" >>"$work/$name-cpu.txt"
  use_scale 1
}
# The scale of the projector mode (--projector): the window as large as the screen allows.
projector_scale=$(awk -v sw=$screen_w -v sh=$screen_h -v w="$window_w" -v h="$window_h" \
  'BEGIN { s = sw / w; if (sh / h < s) s = sh / h; print s }')
for i in $(seq 1 "$runs"); do
  cycle_run default $default_ticks "" "$i"
  cycle_run slow $slow_ticks slow "$i"
  cycle_run projector $default_ticks "" "$i" "$projector_scale" --projector
done
echo "bench: cycles measured"

# --- CPU per tick of the shipped program, and of the bare ticker --------------------------
# The shipped binary, not the instrumented one: the recorder watches every event and would
# count its own cost. From the click on START until START is enabled again, over the ticks.
# Normal, and in the projector mode (--projector), where the whole window is scaled to the
# screen and each tick repaints its areas at the scale squared.
# The ticker repaints a square of as many pixels as the program repaints in a median tick.
repainted=$(for f in "$out"/default-*.json; do dump_ticks "$f" | awk '{ print $3 }'; done | median)
ticker_side=$(awk -v p="$repainted" 'BEGIN { s = int(sqrt(p) + 0.5); if (s < 1) s = 1; print s }')
# One run of the ticker; its CPU per tick appended to OUTPUT.
ticker_cpu() {
  "$ticker" "$ticker_side" $default_ticks >"$work/ticker.out" 2>"$work/ticker.log" ||
    { cat "$work/ticker.log" >&2; exit 1; }
  sed -n 's/.*cpu_ns=\([0-9]*\) ticks=\([0-9]*\).*/\1 \2/p' "$work/ticker.out" |
    awk '{ printf "%.0f\n", $1 / $2 }' >>"$1"
}
# shipped_cpu OUTPUT SCALE [ARGUMENT...]: one CPU-per-tick figure a run, appended to OUTPUT.
# Unscaled, each run is followed by one of the ticker, so that the program and its yardstick
# meet the machine in the same state and their ratio is not the drift of a busy machine.
shipped_cpu() {
  local output=$1 i cpu0 cpu1; use_scale "$2"; shift 2
  : >"$output"
  if [ "$scale" = 1 ]; then : >"$work/ticker-cpu.txt"; fi
  for i in $(seq 1 "$runs"); do
    launch "$work/shipped.log" "$program" "$@"
    park_mouse
    sleep 1
    wait_until 10 start_enabled || echo "bench: START is not shown ($*)" >&2
    cpu0=$(cpu_ns "$PID")
    click "$start_x" "$start_y"
    park_mouse
    sleep $(( default_ticks * tick_ms / 1000 ))
    wait_until 60 start_enabled || echo "bench: the cycle did not end in time ($*)" >&2
    cpu1=$(cpu_ns "$PID")
    finish "$PID"
    echo "$(( (cpu1 - cpu0) / default_ticks ))" >>"$output"
    if [ "$scale" = 1 ]; then ticker_cpu "$work/ticker-cpu.txt"; fi
  done
}
shipped_cpu "$work/shipped-cpu.txt" 1
shipped_cpu "$work/projector-cpu.txt" "$projector_scale" --projector
use_scale 1
echo "bench: CPU per tick, normal next to the ticker (${ticker_side}x${ticker_side}) and in the projector mode (scale $projector_scale), measured"

# --- micro-benchmarks ----------------------------------------------------------------------
micro() {
  "$out/release/bench/$1/bench_$1" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/bench_$1.json" --benchmark_out_format=json --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); print $1, $3, $4, $5 }'
}
micro model >"$work/micro.txt"
micro views >>"$work/micro.txt"

# --- figures ---------------------------------------------------------------------------------
col() { awk -v w="$1" -v c="$2" '$1 == w { print $c }' "$work/startup.txt"; }
start_app=$(col teplobeh 2 | median) start_min=$(col minimal 2 | median)
rest_app=$(col teplobeh 3 | median) rest_min=$(col minimal 3 | median)
start_controls=$(col controls 2 | median) rest_controls=$(col controls 3 | median)
first_paint=$(median <"$work/first-paint.txt")
cycle_mem=$(median <"$work/cycle-memory.txt")
tick_app=$(median <"$work/shipped-cpu.txt") tick_floor=$(median <"$work/ticker-cpu.txt")
tick_projector=$(median <"$work/projector-cpu.txt")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

cycle_figures() {
  local name=$1 ticks=$2 f
  WALL=$(for f in "$out/$name"-*.json; do wall_ratio "$f" $tick_ms; done | median)
  INTERVALS=$work/$name-intervals.txt
  for f in "$out/$name"-*.json; do tick_intervals_ms "$f"; done >"$INTERVALS"
  P50=$(median <"$INTERVALS") P99=$(percentile 99 <"$INTERVALS") PMAX=$(maximum <"$INTERVALS")
  CPU_MS=$(awk -v t="$ticks" '{ print $1 / 1e6 / t }' "$work/$name-cpu.txt" | median)
  CPU_STAT_MS=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" '{ print $2 * 1000 / hz / t }' "$work/$name-cpu.txt" | median)
  CORE=$(awk -v c="$CPU_MS" -v i="$P50" 'BEGIN { printf "%.1f", 100 * c / i }')
  PIXELS=$work/$name-pixels.txt
  for f in "$out/$name"-*.json; do dump_ticks "$f" | awk '{ print $3 }'; done >"$PIXELS"
  PX50=$(median <"$PIXELS") PXMAX=$(maximum <"$PIXELS")
  PXMEAN=$(awk '{ s += $1 } END { printf "%.0f", s / NR }' "$PIXELS")
  LAYER=$(for f in "$out/$name"-*.json; do dump_ticks "$f" | awk '{ print $4 }'; done | median)
}

cycle_figures default $default_ticks
d_wall=$WALL d_p50=$P50 d_p99=$P99 d_max=$PMAX d_cpu=$CPU_MS d_cpu_stat=$CPU_STAT_MS d_core=$CORE d_px=$PX50 d_pxmean=$PXMEAN d_pxmax=$PXMAX d_layer=$LAYER
cycle_figures slow $slow_ticks
s_wall=$WALL s_p50=$P50 s_p99=$P99 s_max=$PMAX s_cpu=$CPU_MS s_cpu_stat=$CPU_STAT_MS s_core=$CORE s_px=$PX50 s_pxmean=$PXMEAN s_pxmax=$PXMAX s_layer=$LAYER
cycle_figures projector $default_ticks
p_wall=$WALL p_p99=$P99
window_px=$((window_w * window_h))

{
  echo "Teploběh benchmark: median of $runs runs, Xvfb ${screen_w}x${screen_h} + openbox, $(nproc) cores"
  printf '%-46s %12s %12s %8s\n' "figure" "teplobeh" "bare Qt" "ratio"
  printf '%-46s %12s %12s %8s\n' "start-up to painted window [ms]" "$(ms "$start_app")" "$(ms "$start_min")" "$(ratio "$start_app" "$start_min")"
  printf '%-46s %12s\n' "  exec to first paint event, inside [ms]" "$first_paint"
  printf '%-46s %12s %12s %8s\n' "  bare window with the Qt controls [ms]" "$(ms "$start_controls")" "$(ms "$start_min")" "$(ratio "$start_controls" "$start_min")"
  printf '%-46s %12s %12s %8s\n' "peak memory at rest [MiB]" "$(mib "$rest_app")" "$(mib "$rest_min")" "$(ratio "$rest_app" "$rest_min")"
  printf '%-46s %12s %12s %8s\n' "  bare window with the Qt controls [MiB]" "$(mib "$rest_controls")" "$(mib "$rest_min")" "$(ratio "$rest_controls" "$rest_min")"
  printf '%-46s %12s %12s %8s\n' "peak memory after cycle + narration [MiB]" "$(mib "$cycle_mem")" "$(mib "$rest_min")" "$(ratio "$cycle_mem" "$rest_min")"
  printf '%-46s %12.3f %12.3f %8s\n' "CPU per tick, shipped, vs ticker [ms]" "$(awk -v n="$tick_app" 'BEGIN { print n / 1e6 }')" \
    "$(awk -v n="$tick_floor" 'BEGIN { print n / 1e6 }')" "$(ratio "$tick_app" "$tick_floor")"
  printf '%-46s %12s\n' "  ticker's square [pixels]" "${ticker_side}x${ticker_side}"
  printf '%-46s %12.3f %12s %8s\n' "CPU per tick, projector mode, vs normal [ms]" \
    "$(awk -v n="$tick_projector" 'BEGIN { print n / 1e6 }')" "scale $projector_scale" "$(ratio "$tick_projector" "$tick_app")"
  printf '%-46s %12s %12s\n' "cycle" "default" "speed 0"
  printf '%-46s %12s %12s\n' "ticks" "$default_ticks" "$slow_ticks"
  printf '%-46s %12s %12s\n' "wall time / (ticks x 10 ms)" "$d_wall" "$s_wall"
  printf '%-46s %12s\n' "  default cycle in the projector mode" "$p_wall"
  printf '%-46s %12s %12s\n' "tick interval median [ms]" "$d_p50" "$s_p50"
  printf '%-46s %12s %12s\n' "tick interval 99th percentile [ms]" "$d_p99" "$s_p99"
  printf '%-46s %12s %12s\n' "tick interval max [ms]" "$d_max" "$s_max"
  printf '%-46s %12.3f %12.3f\n' "CPU per tick, all threads [ms]" "$d_cpu" "$s_cpu"
  printf '%-46s %12.3f %12.3f\n' "CPU per tick, /proc/PID/stat [ms]" "$d_cpu_stat" "$s_cpu_stat"
  printf '%-46s %11s%% %11s%%\n' "share of one core" "$d_core" "$s_core"
  printf '%-46s %12s %12s\n' "pixels repainted per tick, median" "$d_px" "$s_px"
  printf '%-46s %12s %12s\n' "pixels repainted per tick, mean" "$d_pxmean" "$s_pxmean"
  printf '%-46s %12s %12s\n' "pixels repainted per tick, max (end fill)" "$d_pxmax" "$s_pxmax"
  printf '%-46s %12s %12s\n' "  of which the diagram layer, median" "$d_layer" "$s_layer"
  printf '%-46s %12s\n' "whole window [pixels]" "$window_px"
  echo "micro-benchmarks (median of $runs repetitions)          real          CPU"
  awk '{ printf "  %-44s %12.1f %12.1f %s\n", $1, $2, $3, $4 }' "$work/micro.txt"
} | tee "$out/results.txt"

{
  printf '{\n  "runs": %s,\n  "screen": "%sx%s",\n' "$runs" $screen_w $screen_h
  printf '  "startup_ms": {"teplobeh": %s, "minimal": %s, "ratio": %s, "teplobeh_first_paint_event_instrumented": %s, "minimal_with_controls": %s, "controls_ratio": %s},\n' \
    "$(ms "$start_app")" "$(ms "$start_min")" "$(ratio "$start_app" "$start_min")" "$first_paint" \
    "$(ms "$start_controls")" "$(ratio "$start_controls" "$start_min")"
  printf '  "cpu_ns_per_tick": {"teplobeh": %s, "ticker": %s, "ratio": %s, "ticker_side": %s},\n' \
    "$tick_app" "$tick_floor" "$(ratio "$tick_app" "$tick_floor")" "$ticker_side"
  printf '  "cpu_ns_per_tick_projector_mode": {"teplobeh": %s, "scale": %s, "ratio_to_normal": %s, "wall_over_ideal": %s, "interval_p99_ms": %s},\n' \
    "$tick_projector" "$projector_scale" "$(ratio "$tick_projector" "$tick_app")" "$p_wall" "$p_p99"
  printf '  "peak_rss_kib": {"teplobeh_rest": %s, "minimal_rest": %s, "rest_ratio": %s, "teplobeh_after_cycle_with_narration": %s, "after_cycle_ratio": %s, "minimal_with_controls_rest": %s},\n' \
    "$rest_app" "$rest_min" "$(ratio "$rest_app" "$rest_min")" "$cycle_mem" "$(ratio "$cycle_mem" "$rest_min")" "$rest_controls"
  for c in default slow; do
    if [ $c = default ]; then t=$default_ticks w=$d_wall a=$d_p50 b=$d_p99 m=$d_max u=$d_cpu us=$d_cpu_stat k=$d_core p=$d_px pm=$d_pxmean px=$d_pxmax l=$d_layer
    else t=$slow_ticks w=$s_wall a=$s_p50 b=$s_p99 m=$s_max u=$s_cpu us=$s_cpu_stat k=$s_core p=$s_px pm=$s_pxmean px=$s_pxmax l=$s_layer; fi
    printf '  "cycle_%s": {"ticks": %s, "wall_over_ideal": %s, "interval_ms": {"median": %s, "p99": %s, "max": %s}, "cpu_ms_per_tick": %s, "cpu_ms_per_tick_stat": %s, "core_share_percent": %s, "repainted_pixels_per_tick": {"median": %s, "mean": %s, "max": %s, "layer_median": %s, "window": %s}},\n' \
      "$c" "$t" "$w" "$a" "$b" "$m" "$u" "$us" "$k" "$p" "$pm" "$px" "$l" "$window_px"
  done
  printf '  "micro_ns": {'
  awk 'BEGIN { s = "" } { printf "%s\"%s\": {\"real\": %s, \"cpu\": %s, \"unit\": \"%s\"}", s, $1, $2, $3, $4; s = ", " }' "$work/micro.txt"
  printf '}\n}\n'
} >"$out/results.json"
echo "bench: figures in $out/results.json"
