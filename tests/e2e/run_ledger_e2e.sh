#!/usr/bin/env bash
# shellcheck disable=SC2154  # layout_* come from the window layout file
# End-to-end run of the energy-ledger panel on a private X server (Xvfb + openbox), in Czech
# regional settings: a default cycle run with the panel closed, the panel opened by its button
# on the black, where it stands (beside the main window, the two centred together, or over the
# window's right column), its figures read by Czech OCR, Ctrl+B and Esc, and every pixel of the
# main window as before once it is closed again.
#
# Usage: run_ledger_e2e.sh PROGRAM OUTDIR WIDTHxHEIGHT [window|projector]
#   projector: the program started with --projector, the panel scaled with the window.
#   Screenshots of every step are kept in OUTDIR.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib/xsession.sh
source "$here/lib/xsession.sh"
# shellcheck source=lib/checks.sh
source "$here/lib/checks.sh"
# shellcheck source=lib/layout.sh
source "$here/lib/layout.sh"

[ $# -ge 3 ] || { echo "usage: $0 PROGRAM OUTDIR WIDTHxHEIGHT [window|projector]" >&2; exit 2; }
program=$1 E2E_OUT=$2 screen_size=$3 mode=${4:-window}
rm -rf "$E2E_OUT"
mkdir -p "$E2E_OUT/crops"
session_dir=$(mktemp -d /tmp/teplobeh-ledger-e2e.XXXXXX)
trap 'xsession_stop; rm -rf "$session_dir"' EXIT
trap 'exit 130' INT TERM

window_layout_load "${TEPLOBEH_WINDOW_LAYOUT:-}" layout_window layout_startButton layout_efficiency
read -r _ _ window_w window_h <<<"$layout_window"
screen_w=${screen_size%x*} screen_h=${screen_size#*x}
# The panel as the program makes it: 336 x 598, 8 pixels right of the window where the screen
# has room for both, else over the window from x = 464; its button 88 x 24, 8 in from the
# screen's top right corner.
readonly panel_w=336 panel_gap=8 overlay_x=464 button_w=88 button_h=24 button_margin=8
# Figures of the default cycle, monatomic gas: Q1, the heat given out, the work, the
# efficiency with a regenerator and without one (worked out by hand in the README).
readonly figures="499,07 207,94 291,12 58,33 35,76"

scale=1
if [ "$mode" = projector ]; then
  scale=$(awk -v sw="$screen_w" -v sh="$screen_h" -v w="$window_w" -v h="$window_h" \
    'BEGIN { s = sw / w; if (sh / h < s) s = sh / h; print s }')
fi
scaled() { awk -v s="$scale" -v v="$1" 'BEGIN { printf "%d", v * s + 0.5 }'; }

xsession_start "$screen_size" "$session_dir" || exit 1
export LC_ALL=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8
args=()
[ "$mode" = projector ] && args=(--projector)
app_start "$E2E_OUT/program.log" "$program" "${args[@]}"

window_box() { drawn_box "$SHOT" | sed 's/[x+]/ /g'; }
shown_alone() {
  shot "$1"
  read -r ww wh _ _ <<<"$(window_box)"
  [ "$ww" -ge "$(( $(scaled "$window_w") - 1 ))" ] && [ "$ww" -le "$(( $(scaled "$window_w") + 1 ))" ] &&
    [ "$wh" -ge "$(( $(scaled "$window_h") - 1 ))" ]
}
wait_until 30 shown_alone 01-start || fail "the main window was not drawn at scale $scale ($(drawn_box "$SHOT"))"
read -r win_w win_h win_x win_y <<<"$(window_box)"
pass "the main window drawn at ${win_w}x${win_h}+${win_x}+${win_y} (scale $scale) on $screen_size"
# Window pixel (x, y) on the screen.
wx() { echo $(( win_x + $(scaled "$1") )); }
wy() { echo $(( win_y + $(scaled "$1") )); }

# The button, where the window leaves it room on the black.
bx=$(( screen_w - $(scaled $((button_margin + button_w))) )) by=$(scaled $button_margin)
button_shown=1
[ $(( bx + $(scaled $button_w) )) -gt "$win_x" ] && [ "$bx" -lt $(( win_x + win_w )) ] &&
  [ "$by" -lt $(( win_y + win_h )) ] && button_shown=0
button_centre="$(( bx + $(scaled $button_w) / 2 )) $(( by + $(scaled $button_h) / 2 ))"
if [ $button_shown = 1 ]; then
  # shellcheck disable=SC2086  # x and y
  [ "$(rgb "$SHOT" $button_centre | tr ',' ' ' | awk '{print ($1 > 100)}')" = 1 ] ||
    fail "no button at the screen's top right corner ($button_centre)"
  convert "$SHOT" -crop "$(scaled $button_w)x$(scaled $button_h)+$bx+$by" +repage -shave "$(scaled 3)x$(scaled 3)" -scale 300% "$E2E_OUT/crops/button.png"
  label=$(read_czech_line "$E2E_OUT/crops/button.png")
  [ "$label" = "Bilance" ] || fail "the button at the top right reads '$label', expected 'Bilance'"
  pass "the button 'Bilance' stands on the black at the top right corner"
fi

# A default cycle with the panel closed, started by a click on START.
read -r sl st sw sh <<<"$layout_startButton"
pointer_to "$(wx $((sl + sw / 2)))" "$(wy $((st + sh / 2)))"
xdotool click 1
pointer_to "$(wx 470)" "$(wy 200)"
read -r el et ew eh <<<"$layout_efficiency"
convert "$E2E_OUT/01-start.png" -crop "$(scaled $ew)x$(scaled $eh)+$(wx $el)+$(wy $et)" +repage "$E2E_OUT/crops/efficiency-before.png"
# The result appears in place of "? %" at the cycle's end; the panel's figures are read below.
efficiency_shown() {
  shot 02-cycle-ended
  convert "$SHOT" -crop "$(scaled $ew)x$(scaled $eh)+$(wx $el)+$(wy $et)" +repage "$E2E_OUT/crops/efficiency.png"
  [ "$(differing_pixels "$E2E_OUT/crops/efficiency.png" "$E2E_OUT/crops/efficiency-before.png")" -gt 0 ]
}
wait_until 30 efficiency_shown || fail "the default cycle did not end: no efficiency in the results"
sleep 0.5
shot 02-cycle-ended
pass "a default cycle ran to its end"
ended=$SHOT
convert "$ended" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$E2E_OUT/crops/window-closed.png"

# Opened: by the button where there is one, else by Ctrl+B.
if [ $button_shown = 1 ]; then
  pointer_to $button_centre
  xdotool click 1
  pointer_to "$(wx 470)" "$(wy 200)"
else
  xdotool key ctrl+b
fi
beside=0
[ "$screen_w" -ge $(( $(scaled $((window_w + panel_gap + panel_w))) )) ] && [ "$scale" = 1 ] && beside=1
if [ $beside = 1 ]; then
  want_w=$((window_w + panel_gap + panel_w))
  want="${want_w}x${window_h}+$(( (screen_w - want_w) / 2 ))+${win_y}"
  panel_x=$(( (screen_w - want_w) / 2 + window_w + panel_gap ))
  panel_y=$win_y
else
  want="${win_w}x${win_h}+${win_x}+${win_y}"
  panel_x=$(wx $overlay_x)
  panel_y=$win_y
fi
panel_open() { shot 03-open; [ "$(drawn_box "$SHOT")" = "$want" ] && [ "$(differing_pixels "$SHOT" "$ended")" -gt 1000 ]; }
wait_until 10 panel_open || fail "the panel opened: drawn at $(drawn_box "$SHOT"), expected $want"
opened=$SHOT
if [ $beside = 1 ]; then
  pass "the panel stands beside the window, the two centred together ($want)"
else
  pass "the panel lies over the window's right column (from x $panel_x), the window in its place"
fi

# Its figures, read as a pupil reads them.
panel_crop="$E2E_OUT/crops/panel.png"
convert "$opened" -crop "$(scaled $panel_w)x$(scaled "$window_h")+${panel_x}+${panel_y}" +repage \
  -colorspace gray -resize "$(awk -v s="$scale" 'BEGIN { printf "%d", 300 / s }')%" "$panel_crop"
read_text=$(read_czech_block "$panel_crop")
echo "$read_text" >"$E2E_OUT/crops/panel.txt"
case "$read_text" in *"Energetická bilance"*) ;; *) fail "OCR does not read the panel's title: '$read_text'" ;; esac
for figure in $figures; do
  case "$read_text" in *"$figure"*) ;; *) fail "OCR does not read $figure in the panel: '$read_text'" ;; esac
done
pass "OCR reads the panel's title and the default cycle's $figures"

# Over the window Esc closes the panel while the keyboard is in it (it is, once opened by
# Ctrl+B); beside it Ctrl+B does.
# Closed again, the diagram (with the states' numbers gone) is as before the panel opened,
# pixel for pixel, and so is all of the window but its track bars from one closing to the
# next. (The track bars' tick marks are drawn in the colour of the focus state Qt's style last
# painted them in, which a key press in the panel can change without a trace of the panel.)
window_load_layer() {
  window_layout_load "${TEPLOBEH_WINDOW_LAYOUT:-}" layout_diagramLayer layout_heaterTemperature \
    layout_coolerTemperature layout_largestVolume layout_animationSpeed
}
window_load_layer
read -r ll lt lw lh <<<"$layout_diagramLayer"
layer_of() { convert "$1" -crop "$(scaled "$lw")x$(scaled "$lh")+$(wx "$ll")+$(wy "$lt")" +repage "$2"; }
layer_of "$ended" "$E2E_OUT/crops/layer-closed.png"
bars=()
for bar in "$layout_heaterTemperature" "$layout_coolerTemperature" "$layout_largestVolume" "$layout_animationSpeed"; do
  read -r bl bt bw bh <<<"$bar"
  bars+=(-draw "rectangle $(scaled "$bl"),$(scaled "$bt") $(scaled $((bl + bw))),$(scaled $((bt + bh)))")
done
closed_again() {
  shot "$1"
  convert "$SHOT" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage -fill black "${bars[@]}" "$E2E_OUT/crops/window-$1.png"
  layer_of "$SHOT" "$E2E_OUT/crops/layer-$1.png"
  [ "$(drawn_box "$SHOT")" = "${win_w}x${win_h}+${win_x}+${win_y}" ] &&
    [ "$(differing_pixels "$E2E_OUT/crops/layer-$1.png" "$E2E_OUT/crops/layer-closed.png")" = 0 ] &&
    { [ -z "${2:-}" ] || [ "$(differing_pixels "$E2E_OUT/crops/window-$1.png" "$2")" = 0 ]; }
}
xdotool key ctrl+b
wait_until 10 closed_again 04-closed ||
  fail "Ctrl+B: the diagram is not back as it was ($(differing_pixels "$E2E_OUT/crops/layer-04-closed.png" "$E2E_OUT/crops/layer-closed.png") pixels differ)"
pass "Ctrl+B closes the panel: the window centred again, every pixel of the diagram as before it opened"
[ "$(brightest_outside "$SHOT" "$win_x" "$win_y" "$win_w" "$win_h")" = 0 ] ||
  fail "closed, the screen outside the window and the button is not black"
first_closed="$E2E_OUT/crops/window-04-closed.png"
if [ $beside = 0 ]; then
  xdotool key ctrl+b
  wait_until 10 panel_open || fail "Ctrl+B did not open the panel again"
  xdotool key Escape
  wait_until 10 closed_again 05-escaped "$first_closed" ||
    fail "Esc in the panel over the window did not close it, or left a trace"
  pass "Esc, with the keyboard in the panel over the window, closes it: every pixel of the window as at the first closing"
else
  xdotool key ctrl+b
  wait_until 10 panel_open || fail "Ctrl+B did not open the panel again"
  xdotool key ctrl+b
  wait_until 10 closed_again 05-closed "$first_closed" || fail "the second closing left a trace"
  pass "opened and closed once more: every pixel of the window as at the first closing"
fi
stop_group "$APP_PID"
echo "all ledger-panel checks passed on $screen_size ($mode); screenshots in $E2E_OUT"
