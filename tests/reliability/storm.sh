#!/usr/bin/env bash
# A storm of user input on the running program (sanitizer build with the state probe) on a
# private X server: random clicks, key presses and drags all over the main window, with START,
# Pauza and Reset hammered while the timer runs and the track bars dragged across each other.
# The program must stay up, and at every repaint its controls must show one of the window's
# four states with lblT1 at least 20 K above lblT2 (the probe checks that inside the program
# and writes what it saw on SIGUSR1). The close box is never clicked: it rightly ends the
# program. At the end the close box is clicked and must end it with status 0.
#
# Usage: storm.sh PROGRAM WORKDIR [EVENTS [SEED]]   (2400 events, seed 1 by default)
set -u

here=$(cd "$(dirname "$0")" && pwd)
e2e_lib=$here/../e2e/lib
# shellcheck source=../e2e/lib/xsession.sh
source "$e2e_lib/xsession.sh"

[ $# -ge 2 ] || { echo "usage: $0 PROGRAM WORKDIR [EVENTS [SEED]]" >&2; exit 2; }
program=$1 work=$2 events=${3:-2400} seed=${4:-1}
RANDOM=$seed

fail() { echo "storm: FAILED: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
trap 'xsession_stop' EXIT
xsession_start 1024x768 "$work/session" || fail "no X session"

readonly window_w=800 window_h=598
# The close box (784..793, 8..17) with a margin that no click or drag comes near.
readonly keep_out_x0=776 keep_out_y0=0 keep_out_x1=799 keep_out_y1=25
# Controls the storm aims at most (window x, y, width, height).
readonly targets=(
  "496 240 75 25"   # START
  "598 240 75 25"   # Pauza / Pokračovat
  "704 240 75 25"   # Reset
  "467 64 161 45"   # trcT1
  "632 64 158 45"   # trcT2
  "629 176 158 45"  # trcVMax
  "562 294 150 45"  # trcSpeed
  "208 16 94 27"    # commentary
  "328 16 25 27"    # stop commentary
)
readonly keys=(Left Right Up Down Prior Next Home End Tab shift+Tab space Return)

probe=$work/probe.json
export TEPLOBEH_INSTRUMENT_OUT=$probe
export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
start_group "$work/program.log" "$program"
app=$STARTED_PID

# The main window: visible, 800 × 598, of our process.
window=""
for _ in $(seq 1 300); do
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    if [ "$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')" = "${window_w}x${window_h}" ]; then
      window=$w
    fi
  done
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || { tail -30 "$work/program.log" >&2; fail "the main window did not appear"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$X oy=$Y

# A random point inside box "x y w h" (window coordinates), never near the close box.
point_in() {
  local x y w h px py
  read -r x y w h <<<"$1"
  while :; do
    px=$(( x + RANDOM % w )) py=$(( y + RANDOM % h ))
    if [ $px -lt $keep_out_x0 ] || [ $px -gt $keep_out_x1 ] || [ $py -lt $keep_out_y0 ] || [ $py -gt $keep_out_y1 ]; then
      echo "$(( ox + px )) $(( oy + py ))"
      return
    fi
  done
}
anywhere() { point_in "0 0 $window_w $window_h"; }
aimed() { point_in "${targets[RANDOM % ${#targets[@]}]}"; }
somewhere() { if [ $(( RANDOM % 3 )) -eq 0 ]; then anywhere; else aimed; fi; }

# One xdotool call carries a batch of actions; a short pause now and then lets ticks run
# between them.
counts_click=0 counts_key=0 counts_drag=0
batch=()
add_action() {
  local kind=$(( RANDOM % 10 ))
  if [ $kind -lt 5 ]; then
    batch+=(mousemove $(somewhere) mousedown 1 mouseup 1)
    counts_click=$((counts_click + 1))
  elif [ $kind -lt 8 ]; then
    batch+=(key "${keys[RANDOM % ${#keys[@]}]}")
    counts_key=$((counts_key + 1))
  else
    # Drag from one control to another, through a point on the way: thumbs across each other.
    batch+=(mousemove $(aimed) mousedown 1 mousemove $(anywhere) mousemove $(aimed) mouseup 1)
    counts_drag=$((counts_drag + 1))
  fi
  [ $(( RANDOM % 4 )) -eq 0 ] && batch+=(sleep "0.0$(( RANDOM % 4 + 1 ))")
}

started=$SECONDS
done_events=0
while [ $done_events -lt "$events" ]; do
  batch=()
  for _ in $(seq 1 25); do add_action; done
  done_events=$((done_events + 25))
  xdotool "${batch[@]}" >/dev/null 2>&1
  kill -0 "$app" 2>/dev/null || { tail -40 "$work/program.log" >&2; fail "the program ended after $done_events events"; }
done
# Let the last cycle's repaints happen before asking.
sleep 0.5
kill -USR1 "$app"
for _ in $(seq 1 100); do [ -f "$probe" ] && break; sleep 0.1; done
[ -f "$probe" ] || fail "the probe wrote nothing"

echo "storm: $done_events events ($counts_click clicks, $counts_key keys, $counts_drag drags) in $((SECONDS - started)) s"
states=$(sed -n 's/.*"states": {\(.*\)},*/\1/p' "$probe")
violations=$(sed -n 's/.*"violation_count": \([0-9]*\).*/\1/p' "$probe")
ticks=$(grep -c '^    \[' "$probe")
echo "storm: states at repaints: $states; ticks: $ticks; violations: $violations"
if [ "$violations" != 0 ]; then
  sed -n 's/.*"violations": \(.*\),*/\1/p' "$probe" >&2
  fail "controls outside the four states"
fi
[[ $states == *running* && $states == *ready* ]] || fail "the storm never ran a cycle"

# The way out: the close box, status 0.
xdotool mousemove $((ox + 789)) $((oy + 13)) click 1
for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the close box did not end the program"
wait "$app"
status=$?
[ $status -eq 0 ] || { tail -40 "$work/program.log" >&2; fail "exit status $status"; }
grep -q 'ERROR: AddressSanitizer\|runtime error' "$work/program.log" && { cat "$work/program.log" >&2; fail "sanitizer report"; }
echo "storm: passed"
