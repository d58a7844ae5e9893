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
#   instructions    user-space instructions per tick of a default cycle (callgrind), the shipped
#                   program's against the ticker's: a count that a busy or shared machine does
#                   not move, where the CPU time per tick moves by a fifth between runs
#   repaint         pixels repainted per tick (instrumented program), of the whole window
#   throttled       a default cycle, normal and in the projector mode, with the program held to
#                   25 % of one core (a cgroup v1 CPU quota of 2.5 ms every 10 ms, pinned to CPU 1;
#                   the X server outside): wall time over ideal, measured inside the instrumented
#                   program as the other cycles are (BENCH_THROTTLE_QUOTA_US=1000: 10 %)
#   micro           the Google Benchmark figures of the model tick and the diagram layer
#
# BENCH_PARTS (default: all of "startup narration cycles cpu instructions throttled micro") picks the parts
# measured; figures of parts left out show as "-". BENCH_TICKER_SIDE fixes the ticker's square
# (default: as many pixels as the program repaints in a median tick of this run's default
# cycles, or 93 without them), so that two runs can be held against the same yardstick.
# BENCH_RESULTS puts this run's figures in another folder than build/bench. The window at the
# end of a shipped default cycle is kept as end-normal.png and end-projector.png, to compare the
# pixels of two runs.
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
parts=" ${BENCH_PARTS:-startup narration cycles cpu instructions throttled micro} "
measures() { [[ $parts == *" $1 "* ]]; }
# BENCH_RESULTS: another folder for this run's figures (a run of some parts only, kept apart).
res=${BENCH_RESULTS:-$out}
mkdir -p "$res"
rm -f "$res"/default-*.json "$res"/slow-*.json "$res"/projector-*.json "$res"/throttled*-*.json

# shellcheck source=tests/e2e/lib/xsession.sh
source tests/e2e/lib/xsession.sh
# shellcheck source=tests/e2e/lib/checks.sh
source tests/e2e/lib/checks.sh
# shellcheck source=tests/e2e/lib/layout.sh
source tests/e2e/lib/layout.sh
# shellcheck source=bench/startup/measure.sh
source bench/startup/measure.sh

scripts/install-deps.sh build test bench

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
E2E_OUT=$res/shots
mkdir -p "$E2E_OUT"
work=$(mktemp -d /tmp/teplobeh-bench.XXXXXX)
# The slow school PC: 25 % of one core, in 10 ms slices.
throttle_group=/sys/fs/cgroup/cpu/teplobeh-slow
readonly throttle_period_us=10000 throttle_cpu=1
# BENCH_THROTTLE_QUOTA_US (2500) for a slower PC still: 1000 is 10 %.
readonly throttle_quota_us=${BENCH_THROTTLE_QUOTA_US:-2500}
throttle_percent=$((100 * throttle_quota_us / throttle_period_us))
trap 'xsession_stop; rm -rf "$work"; rmdir "$throttle_group" 2>/dev/null || true' EXIT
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
start_disabled() { ! start_enabled; }

# --- start-up and memory at rest ---------------------------------------------------------
: >"$work/startup.txt"
measures startup || runs_of_startup=0
for i in $(seq 1 "${runs_of_startup:-$runs}"); do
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
measures startup && echo "bench: start-up and memory at rest measured"

# --- memory after a whole cycle with the narration --------------------------------------
: >"$work/cycle-memory.txt"
measures narration || runs_of_narration=0
for i in $(seq 1 "${runs_of_narration:-$runs}"); do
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
measures narration && echo "bench: memory after a cycle with narration measured"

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
  TEPLOBEH_INSTRUMENT_OUT=$DUMP launch "$work/$name.log" "${cycle_prefix[@]}" "$instrumented" "$@"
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
  cp "$DUMP" "$res/$name-$run.json"
  # The instrumented program's own first paint of the main window, on the same clock.
  if [ "$scale" = 1 ] && [ ${#cycle_prefix[@]} = 0 ]; then
    json_field "$DUMP" first_paint_ns |
      awk -v exec_ns="$EXEC_NS" '{ printf "%.1f\n", ($1 - exec_ns) / 1e6 }' >>"$work/first-paint.txt"
  fi
  echo "$((cpu1 - cpu0)) $((ticks1 - ticks0))" >>"$work/$name-cpu.txt"
  use_scale 1
}
# The scale of the projector mode (--projector): the window as large as the screen allows.
projector_scale=$(awk -v sw=$screen_w -v sh=$screen_h -v w="$window_w" -v h="$window_h" \
  'BEGIN { s = sw / w; if (sh / h < s) s = sh / h; print s }')
cycle_prefix=()
: >"$work/first-paint.txt"
measures cycles || runs_of_cycles=0
for i in $(seq 1 "${runs_of_cycles:-$runs}"); do
  cycle_run default $default_ticks "" "$i"
  cycle_run slow $slow_ticks slow "$i"
  cycle_run projector $default_ticks "" "$i" "$projector_scale" --projector
done
measures cycles && echo "bench: cycles measured"

# --- default cycles on a slow school PC ----------------------------------------------------
# The instrumented program in a CPU cgroup (v1) of 25 % of one core, pinned to one CPU; the X
# server and the watcher stay outside it.
if measures throttled; then
  mkdir -p "$throttle_group"
  echo $throttle_period_us >"$throttle_group/cpu.cfs_period_us"
  echo $throttle_quota_us >"$throttle_group/cpu.cfs_quota_us"
  # shellcheck disable=SC2016  # $$ and $0 are the inner shell's
  cycle_prefix=(sh -c 'echo $$ >"$0/cgroup.procs"; c=$1; shift; exec taskset -c "$c" "$@"' "$throttle_group" "$throttle_cpu")
  for i in $(seq 1 "$runs"); do
    cycle_run throttled $default_ticks "" "$i"
    cycle_run throttled-projector $default_ticks "" "$i" "$projector_scale" --projector
  done
  cycle_prefix=()
  echo "bench: cycles at $throttle_percent % of one core measured"
fi

# --- CPU per tick of the shipped program, and of the bare ticker --------------------------
# The shipped binary, not the instrumented one: the recorder watches every event and would
# count its own cost. From the click on START until START is enabled again, over the ticks.
# Normal, and in the projector mode (--projector), where the whole window is scaled to the
# screen and each tick repaints its areas at the scale squared.
# The ticker repaints a square of as many pixels as the program repaints in a median tick.
if [ -n "${BENCH_TICKER_SIDE:-}" ]; then
  ticker_side=$BENCH_TICKER_SIDE
elif compgen -G "$res/default-*.json" >/dev/null; then
  repainted=$(for f in "$res"/default-*.json; do dump_ticks "$f" | awk '{ print $3 }'; done | median)
  ticker_side=$(awk -v p="$repainted" 'BEGIN { s = int(sqrt(p) + 0.5); if (s < 1) s = 1; print s }')
else
  ticker_side=93
fi
# One run of the ticker; its CPU per tick appended to OUTPUT.
ticker_cpu() {
  "$ticker" "$ticker_side" $default_ticks >"$work/ticker.out" 2>"$work/ticker.log" ||
    { cat "$work/ticker.log" >&2; exit 1; }
  sed -n 's/.*cpu_ns=\([0-9]*\) ticks=\([0-9]*\).*/\1 \2/p' "$work/ticker.out" |
    awk '{ printf "%.0f\n", $1 / $2 }' >>"$1"
}
# one_cpu RUN [ARGUMENT...]: prints the CPU per tick of one default cycle of the shipped program.
one_cpu() {
  local run=$1 cpu0 cpu1; shift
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
  # The window as the cycle leaves it, for comparing the pixels of two runs.
  [ "$run" != 1 ] || cp "$SHOT" "$res/end-$end_name.png"
  echo "$(( (cpu1 - cpu0) / default_ticks ))"
}
# shipped_cpu OUTPUT SCALE [ARGUMENT...]: one CPU-per-tick figure a run, appended to OUTPUT.
# Unscaled, each run is followed by one of the ticker, so that the program and its yardstick
# meet the machine in the same state and their ratio is not the drift of a busy machine.
shipped_cpu() {
  local output=$1 i; use_scale "$2"; shift 2
  : >"$output"
  if [ "$scale" = 1 ]; then : >"$work/ticker-cpu.txt"; fi
  for i in $(seq 1 "$runs"); do
    one_cpu "$i" "$@" >>"$output"
    if [ "$scale" = 1 ]; then ticker_cpu "$work/ticker-cpu.txt"; fi
  done
}
: >"$work/shipped-cpu.txt"; : >"$work/ticker-cpu.txt"; : >"$work/projector-cpu.txt"
if measures cpu; then
  end_name=normal shipped_cpu "$work/shipped-cpu.txt" 1
  end_name=projector shipped_cpu "$work/projector-cpu.txt" "$projector_scale" --projector
  use_scale 1
  echo "bench: CPU per tick, normal next to the ticker (${ticker_side}x${ticker_side}) and in the projector mode (scale $projector_scale), measured"
fi

# --- user-space instructions per tick (callgrind) -------------------------------------------
# Counted, not timed: the same figure on a busy machine. The program runs under callgrind with
# the counting off until START is clicked and dumped once START is enabled again; the ticker's
# figure is the difference between a run of a default cycle's ticks and one of 65, so that its
# start-up drops out. Neither counts the kernel's part (the X connection, the timers), which
# the CPU time includes.
callgrind_total() { awk '/^summary:/ { s += $2 } END { printf "%.0f\n", s }' "$@"; }
instructions_app=- instructions_ticker=-
if measures instructions; then
  cg=$work/callgrind
  mkdir -p "$cg"
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$cg/program.%p" "$program" \
    >/dev/null 2>"$work/callgrind.log" &
  cg_pid=$!
  wait_until 120 start_enabled || echo "bench: START is not shown under callgrind" >&2
  # Slowed down as it is, the program may still be settling its window when START shows: a
  # click that starts no cycle is given again.
  sleep 3
  callgrind_control -i on "$cg_pid" >/dev/null
  for _ in 1 2 3; do
    click "$start_x" "$start_y"
    park_mouse
    wait_until 20 start_disabled && break
  done
  start_disabled || echo "bench: the cycle under callgrind did not start" >&2
  wait_until 180 start_enabled || echo "bench: the cycle under callgrind did not end in time" >&2
  callgrind_control -d "$cg_pid" >/dev/null
  finish "$cg_pid"
  wait "$cg_pid" 2>/dev/null || true
  instructions_app=$(( $(callgrind_total "$cg/program.$cg_pid"*) / default_ticks ))
  for n in 65 $default_ticks; do
    valgrind --tool=callgrind --callgrind-out-file="$cg/ticker-$n" "$ticker" "$ticker_side" "$n" >/dev/null 2>&1
  done
  instructions_ticker=$(( ($(callgrind_total "$cg/ticker-$default_ticks") - $(callgrind_total "$cg/ticker-65")) / (default_ticks - 65) ))
  echo "bench: instructions per tick counted"
fi

# --- micro-benchmarks ----------------------------------------------------------------------
micro() {
  "$out/release/bench/$1/bench_$1" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/bench_$1.json" --benchmark_out_format=json --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); print $1, $3, $4, $5 }'
}
: >"$work/micro.txt"
if measures micro; then
  micro model >"$work/micro.txt"
  micro views >>"$work/micro.txt"
fi

# --- figures ---------------------------------------------------------------------------------
# A figure of a part left out is "-", and so is anything worked out from it.
known() { [ -n "$1" ] && [ "$1" != - ] && [ "$1" != nan ]; }
figure() { local v; v=$(median); known "$v" && echo "$v" || echo -; }
calc() { # EXPRESSION (of a and b) A [B]
  if known "$2" && { [ $# -lt 3 ] || known "$3"; }; then awk -v a="$2" -v b="${3:-0}" "BEGIN { $1 }"; else echo -; fi
}
col() { awk -v w="$1" -v c="$2" '$1 == w { print $c }' "$work/startup.txt"; }
start_app=$(col teplobeh 2 | figure) start_min=$(col minimal 2 | figure)
rest_app=$(col teplobeh 3 | figure) rest_min=$(col minimal 3 | figure)
start_controls=$(col controls 2 | figure) rest_controls=$(col controls 3 | figure)
first_paint=$(figure <"$work/first-paint.txt")
cycle_mem=$(figure <"$work/cycle-memory.txt")
tick_app=$(figure <"$work/shipped-cpu.txt") tick_floor=$(figure <"$work/ticker-cpu.txt")
tick_projector=$(figure <"$work/projector-cpu.txt")
ratio() { calc 'printf "%.2f", a / b' "$1" "$2"; }
ms() { calc 'printf "%.1f", a * 1000' "$1"; }
mib() { calc 'printf "%.1f", a / 1024' "$1"; }
tick_ms() { calc 'printf "%.3f", a / 1e6' "$1"; }
json() { known "$1" && echo "$1" || echo null; }

cycle_figures() {
  local name=$1 ticks=$2 f
  WALL=- INTERVALS=- P50=- P99=- PMAX=- CPU_MS=- CPU_STAT_MS=- CORE=- PX50=- PXMAX=- PXMEAN=- LAYER=-
  compgen -G "$res/$name-*.json" >/dev/null || return 0
  WALL=$(for f in "$res/$name"-*.json; do wall_ratio "$f" $tick_ms; done | median)
  INTERVALS=$work/$name-intervals.txt
  for f in "$res/$name"-*.json; do tick_intervals_ms "$f"; done >"$INTERVALS"
  P50=$(median <"$INTERVALS") P99=$(percentile 99 <"$INTERVALS") PMAX=$(maximum <"$INTERVALS")
  CPU_MS=$(awk -v t="$ticks" '{ print $1 / 1e6 / t }' "$work/$name-cpu.txt" | median)
  CPU_STAT_MS=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" '{ print $2 * 1000 / hz / t }' "$work/$name-cpu.txt" | median)
  CORE=$(awk -v c="$CPU_MS" -v i="$P50" 'BEGIN { printf "%.1f", 100 * c / i }')
  PIXELS=$work/$name-pixels.txt
  for f in "$res/$name"-*.json; do dump_ticks "$f" | awk '{ print $3 }'; done >"$PIXELS"
  PX50=$(median <"$PIXELS") PXMAX=$(maximum <"$PIXELS")
  PXMEAN=$(awk '{ s += $1 } END { printf "%.0f", s / NR }' "$PIXELS")
  LAYER=$(for f in "$res/$name"-*.json; do dump_ticks "$f" | awk '{ print $4 }'; done | median)
}

cycle_figures default $default_ticks
d_wall=$WALL d_p50=$P50 d_p99=$P99 d_max=$PMAX d_cpu=$CPU_MS d_cpu_stat=$CPU_STAT_MS d_core=$CORE d_px=$PX50 d_pxmean=$PXMEAN d_pxmax=$PXMAX d_layer=$LAYER
cycle_figures slow $slow_ticks
s_wall=$WALL s_p50=$P50 s_p99=$P99 s_max=$PMAX s_cpu=$CPU_MS s_cpu_stat=$CPU_STAT_MS s_core=$CORE s_px=$PX50 s_pxmean=$PXMEAN s_pxmax=$PXMAX s_layer=$LAYER
cycle_figures projector $default_ticks
p_wall=$WALL p_p99=$P99
cycle_figures throttled $default_ticks
t_wall=$WALL t_p99=$P99 t_max=$PMAX
cycle_figures throttled-projector $default_ticks
tp_wall=$WALL tp_p99=$P99 tp_max=$PMAX
window_px=$((window_w * window_h))

{
  echo "Teploběh benchmark: median of $runs runs, Xvfb ${screen_w}x${screen_h} + openbox, $(nproc) cores"
  echo "parts:$parts"
  printf '%-46s %12s %12s %8s\n' "figure" "teplobeh" "bare Qt" "ratio"
  printf '%-46s %12s %12s %8s\n' "start-up to painted window [ms]" "$(ms "$start_app")" "$(ms "$start_min")" "$(ratio "$start_app" "$start_min")"
  printf '%-46s %12s\n' "  exec to first paint event, inside [ms]" "$first_paint"
  printf '%-46s %12s %12s %8s\n' "  bare window with the Qt controls [ms]" "$(ms "$start_controls")" "$(ms "$start_min")" "$(ratio "$start_controls" "$start_min")"
  printf '%-46s %12s %12s %8s\n' "peak memory at rest [MiB]" "$(mib "$rest_app")" "$(mib "$rest_min")" "$(ratio "$rest_app" "$rest_min")"
  printf '%-46s %12s %12s %8s\n' "  bare window with the Qt controls [MiB]" "$(mib "$rest_controls")" "$(mib "$rest_min")" "$(ratio "$rest_controls" "$rest_min")"
  printf '%-46s %12s %12s %8s\n' "peak memory after cycle + narration [MiB]" "$(mib "$cycle_mem")" "$(mib "$rest_min")" "$(ratio "$cycle_mem" "$rest_min")"
  printf '%-46s %12s %12s %8s\n' "CPU per tick, shipped, vs ticker [ms]" "$(tick_ms "$tick_app")" "$(tick_ms "$tick_floor")" "$(ratio "$tick_app" "$tick_floor")"
  printf '%-46s %12s\n' "  ticker's square [pixels]" "${ticker_side}x${ticker_side}"
  printf '%-46s %12s %12s %8s\n' "user-space instructions per tick (callgrind)" "$instructions_app" "$instructions_ticker" \
    "$(ratio "$instructions_app" "$instructions_ticker")"
  printf '%-46s %12s %12s %8s\n' "CPU per tick, projector mode, vs normal [ms]" \
    "$(tick_ms "$tick_projector")" "scale $projector_scale" "$(ratio "$tick_projector" "$tick_app")"
  printf '%-46s %12s %12s\n' "cycle" "default" "speed 0"
  printf '%-46s %12s %12s\n' "ticks" "$default_ticks" "$slow_ticks"
  printf '%-46s %12s %12s\n' "wall time / (ticks x 10 ms)" "$d_wall" "$s_wall"
  printf '%-46s %12s\n' "  default cycle in the projector mode" "$p_wall"
  printf '%-46s %12s %12s\n' "  at $throttle_percent % of one core: normal, projector" "$t_wall" "$tp_wall"
  printf '%-46s %12s %12s\n' "  at $throttle_percent %: tick interval 99th percentile [ms]" "$t_p99" "$tp_p99"
  printf '%-46s %12s %12s\n' "  at $throttle_percent %: tick interval max [ms]" "$t_max" "$tp_max"
  printf '%-46s %12s %12s\n' "tick interval median [ms]" "$d_p50" "$s_p50"
  printf '%-46s %12s %12s\n' "tick interval 99th percentile [ms]" "$d_p99" "$s_p99"
  printf '%-46s %12s %12s\n' "tick interval max [ms]" "$d_max" "$s_max"
  printf '%-46s %12s %12s\n' "CPU per tick, all threads [ms]" "$(calc 'printf "%.3f", a' "$d_cpu")" "$(calc 'printf "%.3f", a' "$s_cpu")"
  printf '%-46s %12s %12s\n' "CPU per tick, /proc/PID/stat [ms]" "$(calc 'printf "%.3f", a' "$d_cpu_stat")" "$(calc 'printf "%.3f", a' "$s_cpu_stat")"
  printf '%-46s %11s%% %11s%%\n' "share of one core" "$d_core" "$s_core"
  printf '%-46s %12s %12s\n' "pixels repainted per tick, median" "$d_px" "$s_px"
  printf '%-46s %12s %12s\n' "pixels repainted per tick, mean" "$d_pxmean" "$s_pxmean"
  printf '%-46s %12s %12s\n' "pixels repainted per tick, max (end fill)" "$d_pxmax" "$s_pxmax"
  printf '%-46s %12s %12s\n' "  of which the diagram layer, median" "$d_layer" "$s_layer"
  printf '%-46s %12s\n' "whole window [pixels]" "$window_px"
  if [ -s "$work/micro.txt" ]; then
    echo "micro-benchmarks (median of $runs repetitions)          real          CPU"
    awk '{ printf "  %-44s %12.1f %12.1f %s\n", $1, $2, $3, $4 }' "$work/micro.txt"
  fi
} | tee "$res/results.txt"

{
  printf '{\n  "runs": %s,\n  "screen": "%sx%s",\n' "$runs" $screen_w $screen_h
  printf '  "startup_ms": {"teplobeh": %s, "minimal": %s, "ratio": %s, "teplobeh_first_paint_event_instrumented": %s, "minimal_with_controls": %s, "controls_ratio": %s},\n' \
    "$(json "$(ms "$start_app")")" "$(json "$(ms "$start_min")")" "$(json "$(ratio "$start_app" "$start_min")")" "$(json "$first_paint")" \
    "$(json "$(ms "$start_controls")")" "$(json "$(ratio "$start_controls" "$start_min")")"
  printf '  "cpu_ns_per_tick": {"teplobeh": %s, "ticker": %s, "ratio": %s, "ticker_side": %s},\n' \
    "$(json "$tick_app")" "$(json "$tick_floor")" "$(json "$(ratio "$tick_app" "$tick_floor")")" "$ticker_side"
  printf '  "instructions_per_tick": {"teplobeh": %s, "ticker": %s, "ratio": %s},\n' \
    "$(json "$instructions_app")" "$(json "$instructions_ticker")" "$(json "$(ratio "$instructions_app" "$instructions_ticker")")"
  printf '  "cpu_ns_per_tick_projector_mode": {"teplobeh": %s, "scale": %s, "ratio_to_normal": %s, "wall_over_ideal": %s, "interval_p99_ms": %s},\n' \
    "$(json "$tick_projector")" "$projector_scale" "$(json "$(ratio "$tick_projector" "$tick_app")")" "$(json "$p_wall")" "$(json "$p_p99")"
  printf '  "throttled": {"percent_of_one_core": %s, "wall_over_ideal": %s, "projector_wall_over_ideal": %s, "interval_p99_ms": %s, "projector_interval_p99_ms": %s},\n' \
    "$throttle_percent" "$(json "$t_wall")" "$(json "$tp_wall")" "$(json "$t_p99")" "$(json "$tp_p99")"
  printf '  "peak_rss_kib": {"teplobeh_rest": %s, "minimal_rest": %s, "rest_ratio": %s, "teplobeh_after_cycle_with_narration": %s, "after_cycle_ratio": %s, "minimal_with_controls_rest": %s},\n' \
    "$(json "$rest_app")" "$(json "$rest_min")" "$(json "$(ratio "$rest_app" "$rest_min")")" "$(json "$cycle_mem")" "$(json "$(ratio "$cycle_mem" "$rest_min")")" "$(json "$rest_controls")"
  for c in default slow; do
    if [ $c = default ]; then t=$default_ticks w=$d_wall a=$d_p50 b=$d_p99 m=$d_max u=$d_cpu us=$d_cpu_stat k=$d_core p=$d_px pm=$d_pxmean px=$d_pxmax l=$d_layer
    else t=$slow_ticks w=$s_wall a=$s_p50 b=$s_p99 m=$s_max u=$s_cpu us=$s_cpu_stat k=$s_core p=$s_px pm=$s_pxmean px=$s_pxmax l=$s_layer; fi
    printf '  "cycle_%s": {"ticks": %s, "wall_over_ideal": %s, "interval_ms": {"median": %s, "p99": %s, "max": %s}, "cpu_ms_per_tick": %s, "cpu_ms_per_tick_stat": %s, "core_share_percent": %s, "repainted_pixels_per_tick": {"median": %s, "mean": %s, "max": %s, "layer_median": %s, "window": %s}},\n' \
      "$c" "$t" "$(json "$w")" "$(json "$a")" "$(json "$b")" "$(json "$m")" "$(json "$u")" "$(json "$us")" "$(json "$k")" \
      "$(json "$p")" "$(json "$pm")" "$(json "$px")" "$(json "$l")" "$window_px"
  done
  printf '  "micro_ns": {'
  awk 'BEGIN { s = "" } { printf "%s\"%s\": {\"real\": %s, \"cpu\": %s, \"unit\": \"%s\"}", s, $1, $2, $3, $4; s = ", " }' "$work/micro.txt"
  printf '}\n}\n'
} >"$res/results.json"
echo "bench: figures in $res/results.json"
