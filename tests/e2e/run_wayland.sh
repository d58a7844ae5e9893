#!/usr/bin/env bash
# shellcheck disable=SC2154  # layout_* come from the window layout file
# End-to-end run of the real program as a Wayland client: weston's headless back-end with
# software rendering, the program on QT_QPA_PLATFORM=wayland. A Wayland client cannot place
# its own windows, yet the main window must show centred on the black. The screen is read
# from weston's screenshots; nothing can send a Wayland client clicks from outside, so START
# is pressed through AT-SPI, as a screen reader presses it.
#
# Usage: run_wayland.sh PROGRAM OUTDIR WIDTHxHEIGHT [headless|x11]
#   headless: weston's headless back-end. It has no seat (no keyboard, no pointer), so no
#   window is ever active there and the close box is pressed through AT-SPI too.
#   x11: weston as a window on a private Xvfb; its seat takes the X keyboard and pointer, so
#   the program must be active, and the close box gets a real click passed on by weston.
# Each check prints one line; the first failed check ends the run with status 1. Every
# process the run started is stopped on the way out, also after a failure.
# The controls' boxes come from the layout file named by TEPLOBEH_WINDOW_LAYOUT.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib/xsession.sh
source "$here/lib/xsession.sh"
# shellcheck source=lib/checks.sh
source "$here/lib/checks.sh"
# shellcheck source=lib/layout.sh
source "$here/lib/layout.sh"

[ $# -ge 3 ] || { echo "usage: $0 PROGRAM OUTDIR WIDTHxHEIGHT [headless|x11]" >&2; exit 2; }
program=$1 E2E_OUT=$2 screen_size=$3 backend=${4:-headless}
screen_w=${screen_size%x*} screen_h=${screen_size#*x}

rm -rf "$E2E_OUT"
CROPS=$E2E_OUT/crops
mkdir -p "$CROPS"
session_dir=$(mktemp -d /tmp/teplobeh-wayland.XXXXXX)
trap 'xsession_stop; rm -rf "$session_dir"' EXIT
trap 'exit 130' INT TERM

window_layout_load "${TEPLOBEH_WINDOW_LAYOUT:-}" layout_window layout_diagramLayer layout_heatFromHeater \
  layout_closeBox
read -r _ _ window_w window_h <<<"$layout_window"
read -r layer_x layer_y layer_w layer_h <<<"$layout_diagramLayer"
read -r result_x result_y result_w result_h <<<"$layout_heatFromHeater"
readonly window_w window_h layer_x layer_y layer_w layer_h result_x result_y result_w result_h
readonly pointer_corner=31   # the last pixel, across and down, of the pointer's corner
readonly enclosed_x=258 enclosed_y=324           # between the two isotherms at V ≈ 0.255 dm³
readonly start_timeout=60 ticks_timeout=60
expected_x=$(( (screen_w - window_w) / 2 )); [ $expected_x -lt 0 ] && expected_x=0
expected_y=$(( (screen_h - window_h) / 2 )); [ $expected_y -lt 0 ] && expected_y=0
readonly expected_box="${window_w}x${window_h}+${expected_x}+${expected_y}"
sx() { echo $(( expected_x + $1 )); }
sy() { echo $(( expected_y + $1 )); }

unset DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
shots=$session_dir/shots
mkdir -p "$shots"
case "$backend" in
  headless)
    runtime=$session_dir/runtime
    mkdir -p "$runtime" "$session_dir/home"
    chmod 700 "$runtime"
    export XDG_RUNTIME_DIR=$runtime HOME=$session_dir/home
    weston_backend=(--backend=headless-backend.so) ;;
  x11)
    # An X server without a window manager, only for weston's window at (0, 0).
    XSESSION_NO_WM=1 xsession_start "$screen_size" "$session_dir/x" || fail "the X server could not be started"
    runtime=$XDG_RUNTIME_DIR
    weston_backend=(--backend=x11-backend.so) ;;
  *) echo "$0: unknown back-end '$backend' (headless, x11)" >&2; exit 2 ;;
esac

# Screenshot of the output to $E2E_OUT/NAME.png; sets SHOT. weston-screenshooter writes
# wayland-screenshot-<date>.png into its working directory, here an empty one.
shot() {
  SHOT="$E2E_OUT/$1.png"
  (cd "$shots" && weston-screenshooter) >/dev/null 2>&1 || fail "screenshot $1 could not be taken"
  local taken=("$shots"/*.png)
  [ -f "${taken[0]}" ] || fail "weston-screenshooter wrote no picture for $1"
  mv "${taken[0]}" "$SHOT"
  # On X, weston draws its pointer in the screen's top left corner as soon as a window sets the
  # pointer's shape; blacked out, it neither widens the drawn box nor lights the black around
  # the window. The window lies far from that corner.
  if [ "$backend" = x11 ]; then
    convert "$SHOT" -fill black -draw "rectangle 0,0 $pointer_corner,$pointer_corner" "$SHOT"
  fi
}

# The system's Python: pyatspi comes from Debian, whatever python3 comes first on PATH.
pressing() {
  /usr/bin/python3 "$here/lib/atspi_control.py" "$APP_PID" press "$1" ||
    fail "the button '$1' could not be pressed through AT-SPI"
}

# --- the session: weston, a session bus, the accessibility bus ------------------------------

# --debug lets weston-screenshooter take pictures; --idle-time=0 keeps the output from
# blanking during a long run.
socket=teplobeh-wayland-$$
start_group "$E2E_OUT/weston.log" weston "${weston_backend[@]}" --use-pixman \
  --width="$screen_w" --height="$screen_h" --socket="$socket" --idle-time=0 --debug
wait_until 20 test -S "$runtime/$socket" || fail "weston did not start (see $E2E_OUT/weston.log)"
export WAYLAND_DISPLAY=$socket
# The desktop is up when its panel shows: anything but black in the screenshot.
desktop_drawn() { shot 00-desktop; [ "$(convert "$SHOT" -format '%[fx:round(255*maxima)]' info:)" != 0 ]; }
wait_until 20 desktop_drawn || fail "weston's desktop did not appear"
pass "weston ${screen_size} ($backend back-end, pixman) on $WAYLAND_DISPLAY with its desktop shown"
has_seat() { weston-info 2>/dev/null | grep -q "interface: 'wl_seat'"; }
if [ "$backend" = x11 ]; then
  has_seat || fail "weston on X offers no seat"
else
  ! has_seat || fail "weston's headless back-end offers a seat: check that the program is active there"
  pass "the headless back-end offers no seat: no window can be active (the x11 run checks that)"
fi

bus="$runtime/bus"
start_group "$E2E_OUT/dbus.log" dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
wait_until 20 gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetId || fail "the session bus did not start"
start_group "$E2E_OUT/at-spi-bus.log" /usr/libexec/at-spi-bus-launcher --launch-immediately
wait_until 20 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress || fail "the accessibility bus did not start"
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null ||
  fail "ScreenReaderEnabled could not be set"
pass "session bus and accessibility bus running, screen reader switched on"

# --- the run ------------------------------------------------------------------------------------

QT_QPA_PLATFORM=wayland app_start "$E2E_OUT/program.log" "$program"
drawn_at_centre() { shot 01-start; [ "$(drawn_box "$SHOT")" = "$expected_box" ]; }
wait_until $start_timeout drawn_at_centre ||
  fail "main window drawn at $(drawn_box "$SHOT"), expected centred: $expected_box on $screen_size"
pass "main window drawn centred ($expected_box) on $screen_size"
[ "$(brightest_outside "$SHOT" "$expected_x" "$expected_y" "$window_w" "$window_h")" = 0 ] ||
  fail "outside the main window the screen is not black (weston's panel or desktop shows)"
pass "everything outside the main window is black: weston's panel and desktop covered"
result_crop() { crop "$SHOT" "$(sx $result_x)" "$(sy $result_y)" $result_w $result_h "$CROPS/$1.png"; }
# weston fades a new window in: its colours come right only when the fade has ended, and the
# results shown later are compared with the window as it shows then. (3, 3) of the window shows
# nothing but the window's colour.
faded_in() { shot 01-shown; rgb_near "$SHOT" "$(sx 3)" "$(sy 3)" $window_colour; }
wait_until 10 faded_in || fail "the window's colour did not settle at ($window_colour)"
result_crop result1-unknown

if [ "$backend" = x11 ]; then
  /usr/bin/python3 "$here/lib/atspi_control.py" "$APP_PID" active || fail "the program's frame is not active"
  pass "the program's frame is active"
fi

pressing Start
cycle_finished() {
  shot 02-finished
  result_crop result1-finished
  [ "$(differing_pixels "$CROPS/result1-unknown.png" "$CROPS/result1-finished.png")" != 0 ]
}
wait_until $ticks_timeout cycle_finished || fail "no result within ${ticks_timeout} s of pressing START"
pass "START pressed through AT-SPI runs a whole cycle: the results show"
expect_rgb "enclosed area of the finished cycle" "$SHOT" "$(sx $enclosed_x)" "$(sy $enclosed_y)" $red
red_pixels=$(count_colour "$SHOT" "$(sx "$layer_x")" "$(sy "$layer_y")" "$layer_w" "$layer_h" $red)
[ "$red_pixels" -ge 5000 ] || fail "the enclosed red area has only $red_pixels pixels"
pass "the finished diagram shows the red enclosed area ($red_pixels pixels)"

if [ "$backend" = x11 ]; then
  read -r close_x close_y close_w close_h <<<"$layout_closeBox"
  # weston on this X server takes up the pointer only after it has seen it move inside its
  # window: a first move, a pause, then the click's own.
  xdotool mousemove 5 5
  sleep 0.2
  xdotool mousemove 0 0
  sleep 0.2
  xdotool mousemove --sync "$(sx $(( close_x + close_w / 2 )))" "$(sy $(( close_y + close_h / 2 )))" click 1
  way="a click on the close box"
else
  pressing Zavřít
  way="the close box pressed through AT-SPI"
fi
expect_exit "$APP_PID" 5 "$way"
[ "$EXIT_STATUS" = 0 ] || fail "$way: exit status $EXIT_STATUS, expected 0"
pass "$way ends the program with status 0 within ${EXIT_MS} ms"
echo "all Wayland checks passed on ${screen_size} ($backend back-end); screenshots in $E2E_OUT"
