#!/usr/bin/env bash
# shellcheck disable=SC2154  # layout_* come from the window layout file
# A storm of user input on the running program (sanitizer build with the state probe) on a
# private X server: random clicks, key presses and drags all over the main window, with START,
# Pauza and Reset hammered while the timer runs and the track bars dragged across each other.
# The program must stay up, and at every repaint its controls must show one of the window's
# four states with lblT1 at least 20 K above lblT2 (the probe checks that inside the program
# and writes what it saw on SIGUSR1). The close box is never clicked: it rightly ends the
# program. At the end the close box is clicked and must end it with status 0.
# The controls' boxes come from the layout file the build writes, named by
# TEPLOBEH_WINDOW_LAYOUT (<build>/tools/layout/window-layout.sh).
#
# Usage: storm.sh PROGRAM WORKDIR [EVENTS [SEED]]   (2400 events, seed 1 by default)
set -u

here=$(cd "$(dirname "$0")" && pwd)
e2e_lib=$here/../e2e/lib
# shellcheck source=../e2e/lib/xsession.sh
source "$e2e_lib/xsession.sh"
# shellcheck source=../e2e/lib/layout.sh
source "$e2e_lib/layout.sh"
json_field() { python3 "$here/../../scripts/json-field.py" "$@"; }

[ $# -ge 2 ] || { echo "usage: $0 PROGRAM WORKDIR [EVENTS [SEED]]" >&2; exit 2; }
program=$1 work=$2 events=${3:-2400} seed=${4:-1}
RANDOM=$seed

fail() { echo "storm: FAILED: $*" >&2; exit 1; }

window_layout_load "${TEPLOBEH_WINDOW_LAYOUT:-}" layout_window layout_closeBox \
  layout_startButton layout_pauseButton layout_resetButton layout_heaterTemperature \
  layout_coolerTemperature layout_largestVolume layout_animationSpeed \
  layout_commentaryPlay layout_commentaryStop
read -r _ _ window_w window_h <<<"$layout_window"
readonly window_w window_h
# The close box with a margin of 8 pixels that no click or drag comes near (inclusive bounds).
read -r keep_out_x0 keep_out_y0 keep_out_w keep_out_h <<<"$(box_grown_within "$layout_closeBox" "$layout_window" 8)"
readonly keep_out_x0 keep_out_y0
readonly keep_out_x1=$(( keep_out_x0 + keep_out_w - 1 )) keep_out_y1=$(( keep_out_y0 + keep_out_h - 1 ))
# Controls the storm aims at most (window x, y, width, height).
readonly targets=(
  "$layout_startButton"        # START
  "$layout_pauseButton"        # Pauza / Pokračovat
  "$layout_resetButton"        # Reset
  "$layout_heaterTemperature"  # trcT1
  "$layout_coolerTemperature"  # trcT2
  "$layout_largestVolume"      # trcVMax
  "$layout_animationSpeed"     # trcSpeed
  "$layout_commentaryPlay"     # commentary
  "$layout_commentaryStop"     # stop commentary
)

rm -rf "$work"
mkdir -p "$work"
trap 'xsession_stop' EXIT
xsession_start 1024x768 "$work/session" || fail "no X session"
readonly keys=(Left Right Up Down Prior Next Home End Tab shift+Tab space Return)

probe=$work/probe.json
export TEPLOBEH_INSTRUMENT_OUT=$probe
export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
start_group "$work/program.log" "$program"
app=$STARTED_PID

# The program's window covers the screen; the main window stands in its centre (at its top
# left corner where the screen is smaller). The largest of the program's windows is the one
# that covers the screen: on X11 the main window is a window of its own inside it.
window=""
for _ in $(seq 1 300); do
  largest=0
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    size=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')
    if [ -n "$size" ] && { [ "${size%x*}" -ge "$window_w" ] || [ "${size#*x}" -ge "$window_h" ]; } &&
      [ $(( ${size%x*} * ${size#*x} )) -gt "$largest" ]; then
      window=$w
      largest=$(( ${size%x*} * ${size#*x} ))
    fi
  done
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || { tail -30 "$work/program.log" >&2; fail "the program's window did not appear"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$(( X + (WIDTH > window_w ? (WIDTH - window_w) / 2 : 0) ))
oy=$(( Y + (HEIGHT > window_h ? (HEIGHT - window_h) / 2 : 0) ))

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
anywhere() { point_in "$layout_window"; }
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
states=$(json_field "$probe" states) || fail "the probe's states cannot be read"
violations=$(json_field "$probe" violation_count) || fail "the probe's violation count cannot be read"
ticks=$(json_field "$probe" ticks | wc -l)
echo "storm: states at repaints: ${states//$'\n'/, }; ticks: $ticks; violations: $violations"
if [ "$violations" != 0 ]; then
  json_field "$probe" violations >&2
  fail "controls outside the four states"
fi
if ! grep -q '^running ' <<<"$states" || ! grep -q '^ready ' <<<"$states"; then
  fail "the storm never ran a cycle"
fi

# The way out: the close box, status 0.
read -r close_x close_y <<<"$(box_centre "$layout_closeBox")"
xdotool mousemove $((ox + close_x)) $((oy + close_y)) click 1
for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the close box did not end the program"
wait "$app"
status=$?
[ $status -eq 0 ] || { tail -40 "$work/program.log" >&2; fail "exit status $status"; }
grep -q 'ERROR: AddressSanitizer\|runtime error' "$work/program.log" && { cat "$work/program.log" >&2; fail "sanitizer report"; }
echo "storm: passed"
