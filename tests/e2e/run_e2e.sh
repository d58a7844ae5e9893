#!/usr/bin/env bash
# shellcheck disable=SC2154  # layout_* come from the window layout file
# End-to-end run of the real program on a private X server (Xvfb + openbox + PulseAudio):
# placement in front of the black backdrop, the pictures, a whole cycle started by a real
# click, pause/continue/reset, the backdrop click, the taskbar entry, the commentary and its
# hover highlight, every way out with its exit status, a start-up that fails and a handler
# that throws.
#
# Usage: run_e2e.sh PROGRAM BROKEN_PROGRAM THROWING_PROGRAM OUTDIR WIDTHxHEIGHT
#          [full|placement|nowm|resize|second-start|projector|captions-below|captions-band|captions-projector]
#   BROKEN_PROGRAM is the test build whose start-up fails on a corrupt picture;
#   THROWING_PROGRAM the test build in which every press of the X key throws inside event
#   handling.
#   Screenshots of every step are kept in OUTDIR.
#   resize: the screen changes size under the running program; second-start: the program is
#   started again while it runs. XSESSION_WM=icewm|fluxbox runs it all under another window
#   manager than openbox, with its panel.
# Each check prints one line; the first failed check ends the run with status 1. Every
# process the run started is stopped on the way out, also after a failure.
# The controls' boxes come from the layout file the build writes, named by
# TEPLOBEH_WINDOW_LAYOUT (<build>/tools/layout/window-layout.sh).
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib/xsession.sh
source "$here/lib/xsession.sh"
# shellcheck source=lib/checks.sh
source "$here/lib/checks.sh"
# shellcheck source=lib/layout.sh
source "$here/lib/layout.sh"

[ $# -ge 5 ] || { echo "usage: $0 PROGRAM BROKEN_PROGRAM THROWING_PROGRAM OUTDIR WIDTHxHEIGHT [full|placement|nowm|resize|second-start]" >&2; exit 2; }
program=$1 broken_program=$2 throwing_program=$3 E2E_OUT=$4 first_screen_size=$5 scope=${6:-full}

rm -rf "$E2E_OUT"
CROPS=$E2E_OUT/crops
mkdir -p "$CROPS"
session_dir=$(mktemp -d /tmp/teplobeh-e2e.XXXXXX)
trap 'xsession_stop; rm -rf "$session_dir"' EXIT
trap 'exit 130' INT TERM

# --- what the window looks like (window coordinates) --------------------------------------
window_layout_load "${TEPLOBEH_WINDOW_LAYOUT:-}" layout_window layout_diagramLayer \
  layout_heaterTemperatureText layout_temperatureReadout layout_pressureReadout \
  layout_startButton layout_pauseButton layout_resetButton layout_heatFromHeater \
  layout_heatToCooler layout_efficiency layout_closeBox layout_commentaryPlay \
  layout_commentaryStop layout_titlePicture layout_piston layout_heatInArrow
read -r _ _ window_w window_h <<<"$layout_window"
read -r layer_x layer_y layer_w layer_h <<<"$layout_diagramLayer"
readonly window_w window_h layer_x layer_y layer_w layer_h
readonly black=0,0,0 blue=0,0,255
readonly start_dot_x=131 start_dot_y=107         # layer (123, 83): T1 = 1200 K
readonly lower_dot_y=112                         # layer (123, 88): T1 = 1180 K
readonly enclosed_x=258 enclosed_y=324           # between the two isotherms at V ≈ 0.255 dm³
readonly outside_x=258 outside_y=394             # under the compression isotherm, above the axis
readonly start_button=$layout_startButton pause_button=$layout_pauseButton reset_button=$layout_resetButton
readonly result1=$layout_heatFromHeater result2=$layout_heatToCooler result3=$layout_efficiency
readonly close_box=$layout_closeBox
readonly commentary_button=$layout_commentaryPlay stop_button=$layout_commentaryStop
# The ring around the loudspeaker: on the commentary button its picture, 27 pixels wide at the
# left end; the whole stop button.
read -r ring_x ring_y _ ring_h <<<"$commentary_button"
readonly commentary_ring="$ring_x $ring_y 27 $ring_h" stop_ring=$stop_button
readonly title_picture=$layout_titlePicture piston=$layout_piston
readonly heater_valve_x=49 heater_valve_y=490 cooler_valve_x=49 cooler_valve_y=550
readonly blank_spot_x=470 blank_spot_y=590       # window colour, no control there
readonly ticks_timeout=30                        # one cycle: 265 ticks of ≥ 10 ms, generously
readonly start_timeout=60                        # first start after a build on a busy machine

# The screen's size and the main window's place on it; set again when the screen changes.
screen_is() {
  screen_size=$1 screen_w=${1%x*} screen_h=${1#*x}
  expected_x=$(( (screen_w - window_w) / 2 )); [ $expected_x -lt 0 ] && expected_x=0
  expected_y=$(( (screen_h - window_h) / 2 )); [ $expected_y -lt 0 ] && expected_y=0
}
screen_is "$first_screen_size"

# Screen coordinates of window points, and clicks at the centre of a control.
sx() { echo $(( expected_x + $1 )); }
sy() { echo $(( expected_y + $1 )); }
click_at() { pointer_to "$(sx "$1")" "$(sy "$2")"; xdotool click 1; }
click_control() { click_at $(( $1 + $3 / 2 )) $(( $2 + $4 / 2 )); }
move_away() { pointer_to "$(sx 470)" "$(sy 200)"; }

# Crops a control's box (window coordinates) of the last screenshot to $CROPS/NAME.png.
crop_control() {
  local name=$1 x=$2 y=$3 w=$4 h=$5
  crop "$SHOT" "$(sx "$x")" "$(sy "$y")" "$w" "$h" "$CROPS/$name.png"
}
layer_crop() { crop_control "$1" $layer_x $layer_y $layer_w $layer_h; }

# Dark (text) pixels inside a push button: an enabled caption is drawn near black, a disabled
# one in grey. A caption never covers half the button, whatever covers it is not a button.
button_is_enabled() {
  shot "${2:-button}"
  local x y w h dark
  read -r x y w h <<<"$1"
  dark=$(count_colour "$SHOT" "$(sx $((x + 3)))" "$(sy $((y + 3)))" $((w - 6)) $((h - 6)) $black 25)
  [ "$dark" -lt $(( (w - 6) * (h - 6) / 2 )) ] || fail "no button at ($x,$y): $dark of its pixels are black"
  [ "$dark" -ge 10 ]
}

# Polls until the control's box differs from a reference crop (by at least one pixel).
control_differs_from() {
  local reference=$1 x y w h
  read -r x y w h <<<"$2"
  shot poll
  crop_control poll-crop "$x" "$y" "$w" "$h"
  [ "$(differing_pixels "$CROPS/poll-crop.png" "$reference")" != 0 ]
}
control_equals() { ! control_differs_from "$@"; }

# Playback streams on the sound server: one per playing commentary.
sink_inputs() { pactl list short sink-inputs | grep -c .; }
sink_inputs_are() { [ "$(sink_inputs)" = "$1" ]; }

# The program's one window covers the screen: the black backdrop with the main window drawn
# in its centre. Waits until it is there, active, with the main window drawn; sets MAIN (and
# BACKDROP, the same window).
start_program() {
  app_start "$E2E_OUT/program-$1.log" "${2:-$program}"
  await_program_window
}
await_program_window() {
  wait_until $start_timeout window_of_size "$APP_PID" "${screen_w}x${screen_h}" ||
    fail "the program's window did not appear within ${start_timeout} s"
  MAIN=$(window_of_size "$APP_PID" "${screen_w}x${screen_h}")
  BACKDROP=$MAIN
  wait_until 10 is_active "$MAIN" || fail "the program's window is shown but not active"
  wait_until 10 main_window_drawn_at_centre || main_window_at_centre
}

# The main window's place, read from the screen: the box around everything that is not black.
# Where the screen is smaller than the window, the part of it that shows.
expected_box() {
  echo "$(( window_w < screen_w - expected_x ? window_w : screen_w - expected_x ))x$(( window_h < screen_h - expected_y ? window_h : screen_h - expected_y ))+${expected_x}+${expected_y}"
}
main_window_drawn_at_centre() {
  shot placement
  [ "$(drawn_box "$SHOT")" = "$(expected_box)" ]
}
main_window_at_centre() {
  main_window_drawn_at_centre ||
    fail "main window drawn at $(drawn_box "$SHOT"), expected centred: $(expected_box) on ${screen_size}"
  pass "main window drawn centred ($(drawn_box "$SHOT")) on ${screen_size}, active"
}

# --- the checks ------------------------------------------------------------------------------

check_start_screen() {
  main_window_at_centre
  window_geometry "$BACKDROP"
  [ "$WX,$WY" = "0,0" ] || fail "backdrop at ($WX,$WY), expected (0,0)"
  xprop -id "$BACKDROP" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "the backdrop is not in the full-screen state"
  pass "backdrop covers the whole ${screen_size} screen, full-screen"

  shot 01-start
  local brightest
  brightest=$(brightest_outside "$SHOT" "$expected_x" "$expected_y" $window_w $window_h)
  [ "$brightest" = 0 ] || fail "the screen outside the main window is not black (brightest channel $brightest)"
  pass "the screen outside the main window is black"
  local start_shot=$SHOT
  expect_rgb "window colour" "$start_shot" "$(sx $blank_spot_x)" "$(sy $blank_spot_y)" $window_colour 2
  expect_rgb "starting dot for T1 1200 K" "$start_shot" "$(sx $start_dot_x)" "$(sy $start_dot_y)" $black
  expect_rgb "heater valve closed" "$start_shot" "$(sx $heater_valve_x)" "$(sy $heater_valve_y)" $black
  expect_rgb "cooler valve closed" "$start_shot" "$(sx $cooler_valve_x)" "$(sy $cooler_valve_y)" $black
  local x y w h drawn
  read -r x y w h <<<"$title_picture"
  drawn=$(( w * h - $(count_colour "$start_shot" "$(sx "$x")" "$(sy "$y")" "$w" "$h" $window_colour 3) ))
  [ "$drawn" -ge $(( w * h / 4 )) ] || fail "title picture: only $drawn pixels differ from the window colour"
  pass "title picture drawn ($drawn of $((w * h)) pixels differ from the window colour)"
  read -r x y w h <<<"$piston"
  drawn=$(( w * h - $(count_colour "$start_shot" "$(sx "$x")" "$(sy "$y")" "$w" "$h" $window_colour 3) ))
  [ "$drawn" -ge $(( w * h / 4 )) ] || fail "piston: only $drawn pixels differ from the window colour"
  pass "piston drawn at its rest position ($drawn of $((w * h)) pixels)"

  layer_crop layer-start
  crop_control result1-unknown $result1
  crop_control result2-unknown $result2
  crop_control result3-unknown $result3
  button_is_enabled "$start_button" 01-start || fail "START is not enabled after start-up"
  ! button_is_enabled "$pause_button" 01-start || fail "Pauza is enabled before a cycle runs"
  pass "START enabled, Pauza disabled after start-up"
}

check_taskbar_entry() {
  local entries=() w state title
  for w in $(managed_windows_of "$APP_PID"); do
    state=$(xprop -id "$w" _NET_WM_STATE)
    xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'window id' && continue
    [[ $state == *_NET_WM_STATE_SKIP_TASKBAR* ]] && continue
    entries+=("$w")
  done
  [ ${#entries[@]} -eq 1 ] || fail "the program has ${#entries[@]} taskbar entries, expected 1"
  title=$(xprop -id "${entries[0]}" _NET_WM_NAME | sed -n 's/.*= "\(.*\)"/\1/p')
  [ "$title" = "Teplobeh" ] || fail "the taskbar entry is titled '$title', expected 'Teplobeh'"
  xprop -id "${entries[0]}" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the taskbar entry carries no 32 x 32 icon"
  pass "exactly one taskbar entry, titled 'Teplobeh', with its 32 x 32 icon"
}

check_backdrop_click() {
  shot 02-before-backdrop-click
  crop_control window-before-click 0 0 $window_w $window_h
  pointer_to 3 $(( screen_h - 3 ))
  xdotool click 1
  # The backdrop may take the focus for a moment; its activation hands it straight back.
  sleep 0.3
  wait_until 5 is_active "$MAIN" || fail "after a click on the backdrop the active window is $(xdotool getactivewindow), not the main window"
  sleep 0.5
  is_active "$MAIN" || fail "the main window lost the focus again after the backdrop click"
  shot 03-after-backdrop-click
  crop_control window-after-click 0 0 $window_w $window_h
  local changed
  changed=$(differing_pixels "$CROPS/window-before-click.png" "$CROPS/window-after-click.png")
  [ "$changed" -lt 200 ] || fail "after the backdrop click $changed pixels of the main window's area changed (is the backdrop in front?)"
  pass "a click on the black backdrop leaves the main window in front and active"
}

# The heater's track bar has the keyboard focus at start: one arrow key lowers T1 by 20 K and
# the starting dot follows; Reset brings back 1200 K.
check_first_focus() {
  xdotool key Left
  dot_moved() {
    shot 02a-t1-lowered
    rgb_near "$SHOT" "$(sx $start_dot_x)" "$(sy $lower_dot_y)" $black &&
      ! rgb_near "$SHOT" "$(sx $start_dot_x)" "$(sy $start_dot_y)" $black
  }
  wait_until 5 dot_moved || fail "the Left key did not move the starting dot: trcT1 has no focus at start"
  pass "trcT1 has the focus at start: Left lowers T1 to 1180 K and the starting dot moves down"
  click_control $reset_button
  move_away
  expect_rest_state 02b-reset-t1
  pass "Reset brings T1 back to 1200 K"
}

# What a taskbar does with its entry: minimise the program, then bring it back.
check_minimise_restore() {
  xdotool windowminimize "$BACKDROP"
  wait_until 5 eval '! window_of_size "$APP_PID" "${screen_w}x${screen_h}"' ||
    fail "minimising the taskbar entry leaves the program on screen"
  pass "minimising the taskbar entry hides the backdrop and the main window"
  wmctrl -i -a "$BACKDROP"
  wait_until 5 is_active "$MAIN" || fail "restoring the taskbar entry does not make the main window active"
  main_window_at_centre
  shot 03b-restored
  [ "$(brightest_outside "$SHOT" "$expected_x" "$expected_y" $window_w $window_h)" = 0 ] ||
    fail "after restoring, the screen outside the main window is not black"
  pass "restoring the taskbar entry brings back the backdrop with the main window in front, active"
}

# --- the panel of another window manager (IceWM's taskbar, Fluxbox's toolbar) ------------------

# The panel is the strip under the work area that the window manager keeps for it; sets
# panel_y and panel_h and keeps a picture of the panel without the program.
check_panel_shown() {
  local area_y area_h desktop workarea
  # A window manager sets the work area a moment after it starts; on a busy machine later still.
  wait_until 5 sh -c 'xprop -root _NET_WORKAREA | grep -q =' || fail "$XSESSION_WM sets no work area"
  workarea=$(xprop -root _NET_WORKAREA)
  read -r _ area_y _ area_h _ <<<"$(sed 's/.*= //; s/,/ /g' <<<"$workarea")"
  panel_y=$(( area_y + area_h )) panel_h=$(( screen_h - area_y - area_h ))
  [ "$area_y" = 0 ] && [ $panel_h -gt 0 ] ||
    fail "$XSESSION_WM keeps no room for a panel at the bottom (work area $area_h rows from $area_y)"
  shot 00-desktop
  crop "$SHOT" 0 $panel_y "$screen_w" $panel_h "$CROPS/panel-without-program.png"
  desktop=$(count_colour "$SHOT" 0 $panel_y "$screen_w" $panel_h "$XSESSION_DESKTOP_RGB")
  [ "$desktop" -lt $(( screen_w * panel_h / 10 )) ] ||
    fail "$XSESSION_WM's panel is not drawn: $desktop pixels of its strip show the desktop"
  pass "$XSESSION_WM shows its panel in rows ${panel_y}-$(( screen_h - 1 )) before the program starts"
}

# What a pupil does: with the program minimised, its entry shows on the panel (where the
# panel differs from its picture without the program), and one click on it brings the program
# back, full-screen over the panel.
check_restore_by_panel_click() {
  local entry w h x y
  xdotool windowminimize "$BACKDROP"
  wait_until 5 eval '! window_of_size "$APP_PID" "${screen_w}x${screen_h}"' ||
    fail "minimising leaves the program on screen"
  entry_on_panel() {
    shot 03c-minimised
    crop "$SHOT" 0 $panel_y "$screen_w" $panel_h "$CROPS/panel-minimised.png"
    entry=$(convert "$CROPS/panel-without-program.png" "$CROPS/panel-minimised.png" \
      -compose difference -composite -colorspace gray -threshold 0 -trim -format '%w %h %X %Y' info:)
    read -r w h x y <<<"$entry"
    [ "$w" -ge 10 ] && [ "$h" -ge 5 ]
  }
  wait_until 5 entry_on_panel || fail "the minimised program has no entry on the $XSESSION_WM panel"
  pointer_to $(( x + w / 2 )) $(( panel_y + y + h / 2 ))
  xdotool click 1
  wait_until 5 is_active "$MAIN" ||
    fail "a click on the program's entry (${w}x${h} at $x on the panel) does not bring it back active"
  main_window_at_centre
  shot 03d-restored-by-click
  [ "$(brightest_outside "$SHOT" "$expected_x" "$expected_y" $window_w $window_h)" = 0 ] ||
    fail "after a click on the entry, the screen outside the main window is not black"
  pass "one click on the program's entry on the panel brings it back over the panel, main window active"
}

# --- the screen changes size under the running program (a projector plugged in) ----------------

screen_now() { xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p'; }

# Switches the screen to WIDTHxHEIGHT as a monitor or projector plugged in does: the output
# takes a mode of that size and the screen follows it. Xvfb takes any timings for a new mode.
switch_screen_mode() {
  local size=$1 w=${1%x*} h=${1#*x} output
  output=$(xrandr 2>/dev/null | awk '/ connected/ {print $1; exit}')
  if ! xrandr 2>/dev/null | grep -qE "^ +$size( |\$)"; then
    xrandr --newmode "$size" 60 "$w" $((w + 8)) $((w + 16)) $((w + 24)) "$h" $((h + 1)) $((h + 2)) $((h + 3)) 2>/dev/null
    xrandr --addmode "$output" "$size" 2>/dev/null
  fi
  xrandr --output "$output" --mode "$size" >/dev/null 2>&1
}

# Changes the screen's size with RANDR and checks the program follows: its window covers the
# new screen, full-screen, black around the main window centred again (at (0, 0) on a screen
# smaller than it), still active, the close box on screen wherever the whole window fits.
check_screen_change() {
  local from=$screen_size
  switch_screen_mode "$1"
  screen_is "$1"
  wait_until 5 eval '[ "$(screen_now)" = "$screen_size" ]' ||
    fail "xrandr did not change the screen to $screen_size (it is $(screen_now))"
  covers_screen() { window_geometry "$MAIN"; [ "$WX,$WY,${WW}x$WH" = "0,0,$screen_size" ]; }
  wait_until 10 covers_screen ||
    fail "after the change $from -> $screen_size the program's window is ${WW}x$WH at ($WX,$WY)"
  # Where the window manager does not refit a full-screen window, the program leaves the
  # full-screen state and takes it again; the window may cover the screen a moment before.
  full_screen() { xprop -id "$MAIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
  wait_until 5 full_screen ||
    fail "after the change $from -> $screen_size the window is no longer full-screen"
  pass "screen $from -> $screen_size: the program's window covers the new screen, full-screen"
  wait_until 10 main_window_drawn_at_centre
  main_window_at_centre
  is_active "$MAIN" || fail "after the change $from -> $screen_size the program is not active"
  shot "resized-$screen_size"
  [ "$(brightest_outside "$SHOT" "$expected_x" "$expected_y" $window_w $window_h)" = 0 ] ||
    fail "on $screen_size the screen outside the main window is not black"
  pass "on $screen_size everything outside the main window is black"
  local x y w h
  read -r x y w h <<<"$close_box"
  if [ $window_w -le "$screen_w" ] && [ $window_h -le "$screen_h" ]; then
    [ $(( expected_x + x + w )) -le "$screen_w" ] && [ $(( expected_y + y + h )) -le "$screen_h" ] ||
      fail "on $screen_size the close box lies off the screen"
    pass "on $screen_size the close box is on the screen at ($(sx "$x"),$(sy "$y"))"
  fi
}

# --- a second start while the program runs ----------------------------------------------------

# Starts the program again and expects the new copy to end at once with status 0, leaving the
# running copy's one window.
readonly second_start_ms=1000
check_second_start() {
  local what=$1 first=$APP_PID
  app_start "$E2E_OUT/program-$2.log" "$program"
  local second=$APP_PID
  APP_PID=$first
  expect_exit "$second" 10 "$what"
  [ "$EXIT_STATUS" = 0 ] || fail "$what: the second copy ended with status $EXIT_STATUS, expected 0"
  [ "$EXIT_MS" -le $second_start_ms ] || fail "$what: the second copy took $EXIT_MS ms to end"
  pass "$what: the second copy ends with status 0 within $EXIT_MS ms"
  alive "$first" || fail "$what: the running copy ended"
  local windows
  windows=$(managed_windows_of "$first" | wc -l)
  [ "$windows" = 1 ] || fail "$what: the running copy has $windows managed windows, expected 1"
  wait_until 5 is_active "$MAIN" ||
    fail "$what: the running copy did not come to the front (active: $(xdotool getactivewindow))"
  main_window_at_centre
  shot "$2-front"
  crop_control "window-$2" 0 0 $window_w $window_h
  local changed
  changed=$(differing_pixels "$CROPS/window-at-start.png" "$CROPS/window-$2.png")
  [ "$changed" -lt 200 ] || fail "$what: $changed pixels of the main window's area differ from the start (is another window in front?)"
  pass "$what: one program window, in front and active"
}

# Two starts at the same moment: one copy runs, the other ends with status 0.
check_two_starts_at_once() {
  app_start "$E2E_OUT/program-at-once-1.log" "$program"
  local one=$APP_PID
  app_start "$E2E_OUT/program-at-once-2.log" "$program"
  local two=$APP_PID ended kept
  wait_until 10 eval '! alive $one || ! alive $two' || fail "two copies started at once both still run after 10 s"
  if alive "$one"; then kept=$one ended=$two; else kept=$two ended=$one; fi
  expect_exit "$ended" 1 "the second of two starts at once"
  [ "$EXIT_STATUS" = 0 ] || fail "of two starts at once one ended with status $EXIT_STATUS, expected 0"
  APP_PID=$kept
  await_program_window
  local windows
  windows=$(managed_windows_of "$kept" | wc -l)
  [ "$windows" = 1 ] || fail "of two starts at once the running copy has $windows managed windows"
  pass "of two copies started at once one runs with one window, the other ended with status 0"
}

# A commentary button under the mouse takes its red picture; the ring around the loudspeaker
# is where the red shows.
check_hover() {
  local name=$1 box=$2 ring=$3 x y w h rx ry rw rh
  read -r x y w h <<<"$box"
  read -r rx ry rw rh <<<"$ring"
  move_away
  shot "$name-normal"
  crop_control "$name-normal" "$x" "$y" "$w" "$h"
  local red_before red_after
  red_before=$(count_colour "$SHOT" "$(sx "$rx")" "$(sy "$ry")" "$rw" "$rh" $red 30)
  pointer_to "$(sx $((x + w / 2)))" "$(sy $((y + h / 2)))"
  ring_is_red() {
    shot "$name-hover"
    red_after=$(count_colour "$SHOT" "$(sx "$rx")" "$(sy "$ry")" "$rw" "$rh" $red 30)
    [ "$red_after" -gt $(( red_before + 40 )) ]
  }
  wait_until 5 ring_is_red || fail "$name: its ring did not turn red under the mouse ($red_before red pixels before, ${red_after:-?} after)"
  pass "$name: the ring turns red under the mouse ($red_before → $red_after red pixels)"
  move_away
  wait_until 5 control_equals "$CROPS/$name-normal.png" "$box" ||
    fail "$name: the normal picture did not come back when the mouse left"
  pass "$name returns to its normal picture when the mouse leaves"
}

check_commentary() {
  local before
  before=$(sink_inputs)
  [ "$before" = 0 ] || fail "a sound stream exists before the commentary was asked for"
  click_control $commentary_button
  wait_until 10 sink_inputs_are 1 ||
    fail "the commentary button did not start a playback stream"
  pass "the commentary button starts one playback stream"
  click_control $commentary_button
  sleep 1
  wait_until 5 sink_inputs_are 1 ||
    fail "after a second click there are $(sink_inputs) playback streams, expected 1"
  pass "a second click restarts the commentary: still exactly one stream"
  shot 04-commentary-playing
  click_control $stop_button
  wait_until 10 sink_inputs_are 0 ||
    fail "the stop button left $(sink_inputs) playback streams"
  pass "the stop button ends the commentary"
  move_away
}

check_whole_cycle() {
  # The buttons of the running state are checked while paused (below), where no timing of a
  # busy machine can let the cycle end before the screenshot.
  click_control $start_button
  move_away
  wait_until $ticks_timeout control_differs_from "$CROPS/result1-unknown.png" "$result1" ||
    fail "no results within ${ticks_timeout} s of START"
  pass "START by a mouse click runs a whole cycle"
  wait_until 5 button_is_enabled "$start_button" 06-finished || fail "START is not enabled again after the cycle"
  shot 06-finished
  local finished=$SHOT r
  for r in 1 2 3; do
    local box_var="result$r"
    crop_control "result$r-finished" ${!box_var}
    [ "$(differing_pixels "$CROPS/result$r-finished.png" "$CROPS/result$r-unknown.png")" != 0 ] ||
      fail "result $r still shows its question mark after the cycle"
  done
  pass "the three results are shown after the cycle"
  ! button_is_enabled "$pause_button" 06-finished || fail "Pauza is still enabled after the cycle"
  pass "START enabled again and Pauza disabled after the cycle"
  expect_rgb "enclosed area of the finished cycle" "$finished" "$(sx $enclosed_x)" "$(sy $enclosed_y)" $red
  local outside
  outside=$(rgb "$finished" "$(sx $outside_x)" "$(sy $outside_y)")
  [ "$outside" != "$red" ] && [ "$outside" != "$blue" ] ||
    fail "outside the cycle the diagram shows ($outside), expected the background picture"
  pass "outside the cycle the blue strips are gone: the background picture shows ($outside)"
  local red_pixels
  red_pixels=$(count_colour "$finished" "$(sx $layer_x)" "$(sy $layer_y)" $layer_w $layer_h $red)
  [ "$red_pixels" -ge 5000 ] || fail "the enclosed red area has only $red_pixels pixels"
  pass "the finished diagram shows the red enclosed area ($red_pixels pixels)"
}

# Width of the caption of the pause button in the last screenshot: "Pokračovat" is about
# twice as wide as "Pauza", whether the button is enabled or not.
readonly pokracovat_min_width=45
pause_caption_width() {
  crop_control pause-caption $pause_button
  convert "$CROPS/pause-caption.png" -shave 3x3 -fuzz 10% -trim -format '%w' info:
}
reads_pokracovat() { shot "$1"; [ "$(pause_caption_width)" -ge $pokracovat_min_width ]; }

layer_differs_from() {
  shot "$2"
  layer_crop "$2"
  [ "$(differing_pixels "$CROPS/$1.png" "$CROPS/$2.png")" != 0 ]
}

# Reset must bring back exactly the picture of start-up, and the timer must stay off.
expect_rest_state() {
  local what=$1
  wait_until 5 eval '! layer_differs_from layer-start "$what"' ||
    fail "after $what the diagram is not back to the starting dot"
  control_equals "$CROPS/result1-unknown.png" "$result1" || fail "the results are not '? J' after $what"
  button_is_enabled "$start_button" "$what" || fail "START is not enabled after $what"
  ! button_is_enabled "$pause_button" "$what" || fail "Pauza is still enabled after $what"
  ! reads_pokracovat "$what" || fail "the pause button reads 'Pokračovat' after $what"
  sleep 0.5
  ! layer_differs_from layer-start "$what-later" || fail "the diagram changed after $what: the timer still runs"
}

# The ticks send their pixels to the X server themselves: what they sent must be what the window
# holds. Paused in the middle of the cycle, the window is shot; then the screen is covered black
# for a moment and every window shows itself afresh from its picture, which must bring back the
# same window, pixel for pixel.
window_shows() {
  shot 09-refreshed
  crop_control window-refreshed 0 0 $window_w $window_h
  [ "$(differing_pixels "$1" "$CROPS/window-refreshed.png")" = 0 ]
}
check_ticks_on_screen() {
  sleep 1
  click_control $pause_button
  move_away
  wait_until 5 reads_pokracovat 09-paused-again || fail "the pause button does not read 'Pokračovat' after pausing again"
  sleep 0.3
  shot 09-paused-again
  crop_control window-paused 0 0 $window_w $window_h
  xrefresh -black
  wait_until 5 window_shows "$CROPS/window-paused.png" ||
    fail "$(differing_pixels "$CROPS/window-paused.png" "$CROPS/window-refreshed.png") pixels on the screen were not the window's own before it was refreshed"
  pass "in the middle of the cycle the screen shows the window's own pixels"
  click_control $pause_button
  move_away
}

check_pause_continue_reset() {
  # The pause click follows START at once, so the cycle is only a few ticks old when it stops.
  click_control $start_button
  click_control $pause_button
  move_away
  wait_until 5 reads_pokracovat 07-paused || fail "the pause button does not read 'Pokračovat' after pausing"
  button_is_enabled "$pause_button" 07-paused || fail "Pokračovat is not enabled while paused"
  ! button_is_enabled "$start_button" 07-paused || fail "START is enabled while paused"
  layer_crop layer-paused
  local i
  for i in 1 2 3 4 5; do
    sleep 0.2
    ! layer_differs_from layer-paused 08-paused-later || fail "the diagram still changes while paused"
  done
  control_equals "$CROPS/result1-unknown.png" "$result1" || fail "the results are not '? J' while paused"
  pass "Pauza stops the cycle: 'Pokračovat' shown, diagram unchanged for 1 s"

  click_control $pause_button
  move_away
  wait_until 5 eval '! reads_pokracovat 09-continued' ||
    fail "the pause button does not read 'Pauza' again after continuing"
  wait_until 5 layer_differs_from layer-paused 09-continued || fail "the diagram does not move after Pokračovat"
  pass "Pokračovat continues the cycle, the caption reads 'Pauza' again"
  check_ticks_on_screen

  wait_until $ticks_timeout control_differs_from "$CROPS/result1-unknown.png" "$result1" ||
    fail "the continued cycle did not finish within ${ticks_timeout} s"
  click_control $reset_button
  move_away
  expect_rest_state 10-reset-finished
  pass "Reset after a finished cycle brings back the starting dot, '? J' and the start-up buttons"

  # Reset in the middle of a run: the timer must stop for good.
  click_control $start_button
  click_control $reset_button
  move_away
  expect_rest_state 11-reset-running
  pass "Reset during a run stops it and brings back the start-up picture"
}

# Ends the program one WAY ("close box", "Alt+F4", "closing the backdrop", each also "... during
# the commentary") and expects STATUS, and no playback stream left behind.
check_exit() {
  local way=$1 status=$2
  if [[ $way == *" during the commentary" ]]; then
    click_control $commentary_button
    wait_until 10 sink_inputs_are 1 ||
      fail "the commentary did not start before: $way"
  fi
  case "${way% during the commentary}" in
    "close box" | "close box without a window manager") click_control $close_box ;;
    "Alt+F4") xdotool key alt+F4 ;;
    "closing the backdrop") wmctrl -i -c "$BACKDROP" ;;
  esac
  expect_exit "$APP_PID" 1 "$way"
  [ "$EXIT_STATUS" = "$status" ] || fail "$way: exit status $EXIT_STATUS, expected $status"
  pass "$way ends the program with status $EXIT_STATUS within ${EXIT_MS} ms"
  wait_until 5 sink_inputs_are 0 ||
    fail "$way: a playback stream outlived the program"
}

# The title a program gives its error box: its file name up to the first full stop,
# capitalised.
title_of() {
  local name
  name=$(basename "$1"); name=${name%%.*}
  echo "$(tr '[:lower:]' '[:upper:]' <<<"${name:0:1}")$(tr '[:upper:]' '[:lower:]' <<<"${name:1}")"
}

# The program's error boxes: visible windows of the process with the given title that are
# neither the backdrop (which carries the same title) nor the main window nor tiny helpers.
error_boxes_of() {
  local pid=$1 title=$2 w size
  for w in $(xdotool search --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null); do
    size=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')
    case "$size" in
      "${screen_w}x${screen_h}" | "${window_w}x${window_h}" | "") continue ;;
    esac
    [ "${size%x*}" -ge 100 ] && echo "$w"
  done
}
error_box_of() { local boxes; boxes=$(error_boxes_of "$@"); [ -n "$boxes" ] && head -n 1 <<<"$boxes"; }

# Presses Return in the error box, as a user dismissing it would.
dismiss_error_box() {
  xdotool windowactivate "$1" 2>/dev/null
  wait_until 5 is_active "$1" || fail "the error box could not be made active"
  xdotool key Return
}

check_failed_start() {
  app_start "$E2E_OUT/broken-program.log" "$broken_program"
  local pid=$APP_PID title
  title=$(title_of "$broken_program")
  wait_until $start_timeout error_box_of "$pid" "$title" ||
    fail "no error box titled '$title' appeared for the failed start-up"
  local box
  box=$(error_box_of "$pid" "$title")
  shot 12-failed-start-box
  window_of_size "$pid" "${screen_w}x${screen_h}" >/dev/null && fail "the program's window appeared although the start-up failed"
  local managed
  managed=$(managed_windows_of "$pid" | wc -l)
  [ "$managed" = 1 ] || fail "$managed windows on screen at the failed start-up, expected only the error box"
  pass "a failed start-up shows the error box '$title' and no main window"
  dismiss_error_box "$box"
  expect_exit "$pid" 5 "dismissing the error box"
  [ "$EXIT_STATUS" = 1 ] || fail "after the error box the exit status is $EXIT_STATUS, expected 1"
  pass "the failed start-up ends with status 1 once the box is dismissed"
}

check_throwing_handler() {
  start_program throwing "$throwing_program"
  local title box
  title=$(title_of "$throwing_program")
  xdotool key x
  wait_until 20 error_box_of "$APP_PID" "$title" ||
    fail "no error box titled '$title' after a handler threw"
  box=$(error_box_of "$APP_PID" "$title")
  shot 13-handler-error-box
  pass "an exception escaping a handler is shown in the error box '$title'"
  # A second fault while the box is open must not stack a second box on it.
  wait_until 5 is_active "$box" || xdotool windowactivate "$box"
  xdotool key x
  second_fault_seen() {
    grep -q "Chyba v obsluze" "$E2E_OUT/program-throwing.log" ||
      [ "$(error_boxes_of "$APP_PID" "$title" | wc -l)" -ge 2 ]
  }
  wait_until 5 second_fault_seen || fail "a fault while the error box is open left no trace"
  local boxes
  boxes=$(error_boxes_of "$APP_PID" "$title" | wc -l)
  [ "$boxes" = 1 ] || fail "a fault while the error box is open stacked a second box ($boxes on screen)"
  grep -q "Chyba v obsluze" "$E2E_OUT/program-throwing.log" ||
    fail "a fault while the error box is open was not written to the error output"
  pass "a second fault while the box is open goes to the error output, no second box"
  dismiss_error_box "$box"
  wait_until 5 eval '! error_box_of "$APP_PID" "$title"' || fail "the error box did not close on Return"
  alive "$APP_PID" || fail "the program ended after the handler's error box"
  wait_until 5 is_active "$MAIN" || fail "the main window is not active again after the error box"
  click_control $commentary_button
  wait_until 10 sink_inputs_are 1 ||
    fail "the program does not react to clicks after the handler's error box"
  pass "after the box the program carries on: main window active, commentary plays"
  check_exit "close box during the commentary" 0
}

# --- the run -----------------------------------------------------------------------------------

[ "$scope" = nowm ] && export XSESSION_NO_WM=1
xsession_start "$screen_size" "$session_dir" || fail "the X session could not be started"
pass "X session ${screen_size} on $DISPLAY${XSESSION_NO_WM:+ without a window manager}"

if [ "$scope" = nowm ]; then
  # Nothing activates the backdrop here; the main window must come up all the same, centred,
  # and the close box must still end the program with status 0.
  app_start "$E2E_OUT/program-nowm.log" "$program"
  wait_until $start_timeout window_of_size "$APP_PID" "${screen_w}x${screen_h}" ||
    fail "without a window manager the program's window did not appear within ${start_timeout} s"
  wait_until 10 main_window_drawn_at_centre
  main_window_at_centre
  shot 01-start-without-wm
  check_exit "close box without a window manager" 0
  exit 0
fi

[ -n "${XSESSION_WM:-}" ] && check_panel_shown

if [ "$scope" = resize ]; then
  start_program first
  main_window_at_centre
  for size in 1024x768 1280x1024 640x480 800x600; do
    check_screen_change $size
  done
  check_exit "close box" 0
  exit 0
fi

# --- the projector mode: the whole window scaled to the screen ------------------------------

# The scale at which the main window fills the screen as far as it can, and where it stands.
projector_scale() { awk -v sw="$screen_w" -v sh="$screen_h" -v w="$window_w" -v h="$window_h" \
  'BEGIN { s = sw / w; if (sh / h < s) s = sh / h; print s }'; }
# The box the scaled main window must be drawn in, within one pixel of the exact scale.
projector_box_ok() {
  local s w h x y want_w want_h want_x want_y
  s=$(projector_scale)
  read -r w h x y <<<"$(drawn_box "$1" | sed 's/[x+]/ /g')"
  want_w=$(awk -v s="$s" -v w="$window_w" 'BEGIN { printf "%d", s * w }')
  want_h=$(awk -v s="$s" -v h="$window_h" 'BEGIN { printf "%d", s * h }')
  want_x=$(( (screen_w - want_w) / 2 )) want_y=$(( (screen_h - want_h) / 2 ))
  within() { local d=$(( $1 - $2 )); [ ${d#-} -le 1 ]; }
  within "$w" "$want_w" && within "$h" "$want_h" && within "$x" "$want_x" && within "$y" "$want_y"
}
# Screen coordinates of a window point in the mode.
scaled() { awk -v s="$(projector_scale)" -v o="$1" -v p="$2" 'BEGIN { printf "%d", o + s * p }'; }
click_scaled_control() {
  local x y w h bx by
  read -r x y w h <<<"$1"
  read -r _ _ bx by <<<"$(drawn_box "$SHOT" | sed 's/[x+]/ /g')"
  pointer_to "$(scaled "$bx" $((x + w / 2)))" "$(scaled "$by" $((y + h / 2)))"
  xdotool click 1
}
projector_mode_shown() { shot "$1"; projector_box_ok "$SHOT"; }
# Reads a label's scaled box from the last screenshot with Czech OCR (enlarged once more, as
# tesseract wants letters larger than a window's).
check_scaled_text() {
  local what=$1 box=$2 want=$3 x y w h bx by read_text
  read -r x y w h <<<"$box"
  read -r _ _ bx by <<<"$(drawn_box "$SHOT" | sed 's/[x+]/ /g')"
  convert "$SHOT" -crop "$(scaled 0 "$w")x$(scaled 0 "$h")+$(scaled "$bx" "$x")+$(scaled "$by" "$y")" +repage \
    -resize 200% -colorspace Gray "$CROPS/ocr-${what// /-}.png"
  read_text=$(read_czech_line "$CROPS/ocr-${what// /-}.png")
  [ "$read_text" = "$want" ] || fail "$what in the projector mode: OCR reads '$read_text', expected '$want'"
  pass "$what in the projector mode reads '$read_text'"
}

check_projector_mode() {
  start_program first
  main_window_at_centre
  xdotool key F11
  wait_until 10 projector_mode_shown 20-projector ||
    fail "F11: the main window is drawn at $(drawn_box "$SHOT"), not scaled by $(projector_scale) to fill ${screen_size}"
  [ "$(brightest_outside "$SHOT" $(drawn_box "$SHOT" | sed 's/[x+]/ /g' | awk '{print $3, $4, $1, $2}'))" = 0 ] ||
    fail "in the projector mode the screen outside the main window is not black"
  pass "F11 scales the main window by $(projector_scale) to $(drawn_box "$SHOT"), centred on black"
  local bx by
  read -r _ _ bx by <<<"$(drawn_box "$SHOT" | sed 's/[x+]/ /g')"
  # Small features land where the scale puts them: the starting dot, the closed valves.
  local feature x y
  for feature in "starting dot:$start_dot_x:$start_dot_y" "heater valve:$heater_valve_x:$heater_valve_y" \
      "cooler valve:$cooler_valve_x:$cooler_valve_y"; do
    IFS=: read -r what x y <<<"$feature"
    expect_rgb "$what at its scaled place" "$SHOT" "$(scaled "$bx" "$x")" "$(scaled "$by" "$y")" $black
  done
  # The read-outs are text drawn at the scaled size: OCR reads them as they are.
  check_scaled_text "heater temperature" "$layout_heaterTemperatureText" "1200 K"
  check_scaled_text "temperature read-out" "$layout_temperatureReadout" "1200"
  check_scaled_text "pressure read-out" "$layout_pressureReadout" "3.60"
  click_scaled_control "$start_button"
  finished_in_mode() {
    shot 21-projector-running
    local red_pixels s
    s=$(projector_scale)
    red_pixels=$(count_colour "$SHOT" "$(scaled "$bx" $layer_x)" "$(scaled "$by" $layer_y)" \
      "$(scaled 0 $layer_w)" "$(scaled 0 $layer_h)" $red)
    [ "$red_pixels" -ge $(( 5000 * 3 )) ]
  }
  wait_until $ticks_timeout finished_in_mode ||
    fail "a click on START at its scaled place did not run the cycle to the red area"
  pass "a click on START at its scaled place runs the cycle to the red area"
  # The layer is enlarged as blocks of one colour: the red work area stays pure red to its very
  # edges, where a smooth enlargement would blend it into the curve and the background. Above
  # the cylinder (whose red heat arrows are pictures, enlarged smoothly as pictures are), the
  # reddish pixels, within 45 % of red, are all exactly red; the background has none.
  local arrow_top diagram_box exact reddish
  read -r _ arrow_top _ _ <<<"$layout_heatInArrow"
  diagram_box="$(scaled "$bx" $layer_x) $(scaled "$by" $layer_y) $(scaled 0 $layer_w) $(scaled 0 $((arrow_top - layer_y)))"
  # shellcheck disable=SC2086  # the box is four numbers
  exact=$(count_colour "$SHOT" $diagram_box $red)
  # shellcheck disable=SC2086
  reddish=$(count_colour "$SHOT" $diagram_box $red 45)
  [ "$reddish" = "$exact" ] ||
    fail "the enlarged layer blends its colours: $((reddish - exact)) reddish pixels beside $exact pure red ones"
  pass "the enlarged layer is blocks of one colour: $exact pure red pixels and no blended ones"
  xdotool key F11
  wait_until 10 main_window_drawn_at_centre || main_window_at_centre
  pass "F11 again: the main window back at its own size, centred"
  xdotool key F11
  wait_until 10 projector_mode_shown 22-projector-again || fail "F11 a third time did not scale the window again"
  # Another projector, or the same one in another mode, under the running program: the scale
  # follows the screen, and F11 still switches what the user sees.
  local projector_size=$screen_size
  switch_screen_mode 1280x1024
  screen_is 1280x1024
  wait_until 10 projector_mode_shown 22b-projector-mode-changed ||
    fail "after the screen changed to $screen_size the main window is drawn at $(drawn_box "$SHOT"), not scaled by $(projector_scale)"
  pass "the screen changed to $screen_size: the main window follows, scaled by $(projector_scale) to $(drawn_box "$SHOT")"
  xdotool key F11
  wait_until 10 main_window_drawn_at_centre || main_window_at_centre
  xdotool key F11
  wait_until 10 projector_mode_shown 22c-projector-after-mode-change ||
    fail "after the screen changed, F11 off and on did not scale the window again"
  pass "after the screen changed, F11 switches the mode off and on"
  switch_screen_mode "$projector_size"
  screen_is "$projector_size"
  wait_until 10 projector_mode_shown 22d-projector-mode-back || fail "back at $screen_size the window is not scaled to fill it"
  click_scaled_control "$close_box"
  expect_exit "$APP_PID" 2 "the close box at its scaled place"
  [ "$EXIT_STATUS" = 0 ] || fail "the close box at its scaled place: exit status $EXIT_STATUS"
  pass "the close box at its scaled place ends the program with status 0"

  app_start "$E2E_OUT/program-projector.log" "$program" --projector
  wait_until $start_timeout projector_mode_shown 23-started-in-projector-mode ||
    fail "teplobeh --projector did not start scaled (drawn at $(drawn_box "$SHOT"))"
  pass "teplobeh --projector starts in the mode: $(drawn_box "$SHOT")"
  check_exit "Alt+F4" 0
}

if [ "$scope" = projector ]; then
  check_projector_mode
  exit 0
fi

# The commentary's captions: below the window where the screen has room for them, in a band
# over its bottom edge where it has not, and in the projector mode.
if [ "${scope%%-*}" = captions ]; then
  # shellcheck source=lib/captions.sh
  source "$here/lib/captions.sh"
  case "$scope" in
    captions-below) check_captions below; check_captions_without_sound_server below ;;
    captions-band) check_captions band ;;
    captions-projector) check_captions band projector ;;
    *) echo "$0: unknown scope $scope" >&2; exit 2 ;;
  esac
  echo "all caption checks passed on ${screen_size}; screenshots in $E2E_OUT"
  exit 0
fi

if [ "$scope" = second-start ]; then
  check_two_starts_at_once
  shot 01-start
  crop_control window-at-start 0 0 $window_w $window_h
  # Another window in front of the program, active.
  start_group "$E2E_OUT/xmessage.log" xmessage -center "Another window in front"
  wait_until 10 xdotool search --onlyvisible --class Xmessage || fail "xmessage did not appear"
  other=$(xdotool search --onlyvisible --class Xmessage | head -n 1)
  xdotool windowactivate "$other"
  wait_until 5 is_active "$other" || fail "xmessage could not be made active"
  shot 02-other-in-front
  crop_control window-other-in-front 0 0 $window_w $window_h
  [ "$(differing_pixels "$CROPS/window-at-start.png" "$CROPS/window-other-in-front.png")" -ge 200 ] ||
    fail "xmessage does not show in front of the main window"
  pass "another window (xmessage) in front of the program, active"
  check_second_start "a second start while another window is in front" second
  xdotool windowminimize "$BACKDROP"
  wait_until 5 eval '! window_of_size "$APP_PID" "${screen_w}x${screen_h}"' ||
    fail "minimising leaves the program on screen"
  pass "the program minimised"
  check_second_start "a second start while the program is minimised" third
  # shellcheck source=lib/frozen_copy.sh
  source "$here/lib/frozen_copy.sh"
  check_starts_beside_frozen_copy
  check_second_start "a second start once the frozen copy carries on" fourth
  check_exit "Alt+F4" 0
  exit 0
fi

if [ "$scope" = placement ]; then
  # Under a file name with capitals and full stops the title is still "Teplobeh": cut at the
  # first full stop, the rest of the letters lower case.
  renamed="$session_dir/TEPLOBEH.bin.x86_64"
  ln "$program" "$renamed" 2>/dev/null || cp "$program" "$renamed"
  program=$renamed
  start_program first
  main_window_at_centre
  shot 01-start
  check_taskbar_entry
  check_exit "Alt+F4" 0
  exit 0
fi
start_program first

check_start_screen
check_taskbar_entry
check_first_focus
check_backdrop_click
check_minimise_restore
[ -n "${panel_y:-}" ] && check_restore_by_panel_click
check_hover "commentary-button" "$commentary_button" "$commentary_ring"
check_hover "stop-button" "$stop_button" "$stop_ring"
check_commentary
check_whole_cycle
check_pause_continue_reset
check_exit "close box during the commentary" 0

start_program second
check_exit "Alt+F4 during the commentary" 0

start_program third
check_exit "closing the backdrop during the commentary" 0

check_failed_start
check_throwing_handler
echo "all end-to-end checks passed on ${screen_size}; screenshots in $E2E_OUT"
