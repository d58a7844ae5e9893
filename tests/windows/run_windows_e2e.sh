#!/usr/bin/env bash
# shellcheck disable=SC2154  # layout_* come from the window layout file
# End-to-end run of the Windows program under Wine on a private X server (Xvfb + openbox +
# PulseAudio null sink), as a Windows user gets it: the ZIP unpacked into a folder of its own
# and started in a fresh Wine prefix with nothing else installed, in the C locale and in a
# Czech one, then the installer run silently and the installed program started.
#
# Usage: run_windows_e2e.sh ZIP INSTALLER STYLE_PROBE OUTDIR [WIDTHxHEIGHT]
# STYLE_PROBE is tests/windows/style-probe built for Windows: started beside the unpacked
# program, it prints the style QApplication chooses there. Screenshots and the logs stay in
# OUTDIR; windows-main-window.png is the main window as a Czech Windows shows it at the end of
# the cycle (docs/windows-main-window.png is one such shot). The controls' boxes come from the
# layout file the native build writes, named by TEPLOBEH_WINDOW_LAYOUT
# (<build>/tools/layout/window-layout.sh).
# The main window is found by its pixels (the one area that is not black), so the check holds
# whether the program draws it as a window of its own or inside its full-screen backdrop.
# Each check prints one line; the first failed check ends the run with status 1.
set -u

here=$(cd "$(dirname "$0")" && pwd)
e2e_lib=$here/../e2e/lib
# shellcheck source=../e2e/lib/xsession.sh
source "$e2e_lib/xsession.sh"
# shellcheck source=../e2e/lib/checks.sh
source "$e2e_lib/checks.sh"
# shellcheck source=../e2e/lib/layout.sh
source "$e2e_lib/layout.sh"

[ $# -ge 4 ] || { echo "usage: $0 ZIP INSTALLER STYLE_PROBE OUTDIR [WIDTHxHEIGHT]" >&2; exit 2; }
zip_file=$(realpath "$1") installer=$(realpath "$2") style_probe=$(realpath "$3") E2E_OUT=$4
screen_size=${5:-1280x1024}
screen_w=${screen_size%x*} screen_h=${screen_size#*x}
for f in "$zip_file" "$installer" "$style_probe"; do
  [ -f "$f" ] || { echo "$0: $f does not exist" >&2; exit 2; }
done
for tool in wine wineserver unzip tesseract localedef; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh windows)" >&2; exit 2; }
done

rm -rf "$E2E_OUT"
CROPS=$E2E_OUT/crops
mkdir -p "$CROPS"
E2E_OUT=$(realpath "$E2E_OUT") CROPS=$(realpath "$CROPS")
session_dir=$(mktemp -d /tmp/teplobeh-wine-e2e.XXXXXX)

# A Wine prefix of its own; no Mono or Gecko installer dialogs, no menu entries on the host.
export WINEPREFIX=$session_dir/wineprefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
stop_wine() { [ -d "$WINEPREFIX" ] && wineserver -k >/dev/null 2>&1; return 0; }
trap 'load_stop; stop_wine; xsession_stop; rm -rf "$session_dir"' EXIT
trap 'exit 130' INT TERM

window_layout_load "${TEPLOBEH_WINDOW_LAYOUT:-}" layout_window layout_diagramLayer \
  layout_startButton layout_heatFromHeater layout_closeBox layout_commentaryPlay \
  layout_commentaryStop layout_volumeReadout layout_pressureReadout
read -r _ _ window_w window_h <<<"$layout_window"
read -r layer_x layer_y layer_w layer_h <<<"$layout_diagramLayer"
readonly blank_spot_x=470 blank_spot_y=590       # window colour, no control there
readonly enclosed_x=258 enclosed_y=324           # inside the finished default cycle
readonly start_timeout=90                        # Wine's first start in a fresh prefix is slow
readonly cycle_timeout=60
readonly exit_timeout=10
readonly commentary_closes=20                    # starts ended by the close box mid-narration
readonly close_limit_ms=2000                     # from the click on the close box to the end
readonly load_lifetime=900                       # a busy loop left behind ends by itself (s)
# The native Windows style Qt chooses when its plugin lies beside the program, and the
# built-in style it falls back on without it: QStyle::name() and the class, as the probe says.
readonly native_style="windowsvista QWindowsVistaStyle" fallback_style="windows QWindowsStyle"
# The Windows user locales the program is tried in: Wine takes the user locale from LC_ALL at
# each start.
readonly c_locale=C.UTF-8 czech_locale=cs_CZ.UTF-8

expected_x=$(( (screen_w - window_w) / 2 )); [ $expected_x -lt 0 ] && expected_x=0
expected_y=$(( (screen_h - window_h) / 2 )); [ $expected_y -lt 0 ] && expected_y=0
sx() { echo $(( expected_x + $1 )); }
sy() { echo $(( expected_y + $1 )); }
point_at_control() {
  local x y w h
  read -r x y w h <<<"$1"
  pointer_to "$(sx $(( x + w / 2 )))" "$(sy $(( y + h / 2 )))"
}
click_control() { point_at_control "$1"; xdotool click 1; }
move_away() { pointer_to "$(sx 470)" "$(sy 200)"; }
crop_control() {
  local name=$1 x y w h
  read -r x y w h <<<"$2"
  crop "$SHOT" "$(sx "$x")" "$(sy "$y")" "$w" "$h" "$CROPS/$name.png"
}

# The box around everything on the screen that is not black, "WxH+X+Y". (The black border
# added first keeps the answer right when the window fills the whole screen.)
lit_area() {
  local box w h x y
  # The ledger panel's button at the top right corner is not the window.
  black_out_ledger_button "$1"
  box=$(convert "$1" -alpha off "${LEDGER_BUTTON_BLACKOUT[@]}" -bordercolor black -border 1 -format '%@' info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "$box"; return; }
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  echo "${w}x${h}+$(( x - 1 ))+$(( y - 1 ))"
}
main_window_lit() {
  shot "$1"
  [ "$(lit_area "$SHOT")" = "${window_w}x${window_h}+${expected_x}+${expected_y}" ]
}

# The X window that has the focus belongs to the program (whichever of its windows that is).
program_is_active() {
  local active pid
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  pid=$(xprop -id "$active" _NET_WM_PID 2>/dev/null | sed -n 's/.*= //p')
  [ "$pid" = "$APP_PID" ]
}

sink_inputs() { pactl list short sink-inputs | grep -c .; }
sink_inputs_at_least() { [ "$(sink_inputs)" -ge "$1" ]; }
sink_inputs_are() { [ "$(sink_inputs)" = "$1" ]; }

# Largest sample (0..32767) the null sink's monitor records during SECONDS: what was heard.
loudest_sample() {
  local raw=$session_dir/monitor.raw
  timeout "$1" parec --device=auto_null.monitor --raw --format=s16le --channels=1 --rate=22050 \
    >"$raw" 2>/dev/null
  python3 -c '
import array, sys
data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[: len(data) // 2 * 2])
print(max(map(abs, samples), default=0))' "$raw"
}

# Reads a control's text from the last screenshot with Czech OCR, enlarged (tesseract wants
# letters larger than a window's), as the Linux run reads the projector mode.
ocr_control() {
  local name=$1 x y w h
  read -r x y w h <<<"$2"
  convert "$SHOT" -crop "${w}x${h}+$(sx "$x")+$(sy "$y")" +repage -resize 400% -colorspace Gray \
    "$CROPS/ocr-$name.png"
  read_czech_line "$CROPS/ocr-$name.png"
}
# Checks that OCR reads TEXT in a control of the last screenshot and adds it to READ_TEXTS;
# read_texts lists them.
READ_TEXTS=()
read_texts() { local out="" t; for t in "${READ_TEXTS[@]}"; do out+="${out:+; }$t"; done; echo "$out"; }
expect_read() {
  local what=$1 name=$2 box=$3 want=$4 read_text
  read_text=$(ocr_control "$name" "$box")
  [ "$read_text" = "$want" ] || fail "$what: OCR reads '$read_text', expected '$want'"
  READ_TEXTS+=("$what '$read_text'")
}

# The environment of the next program started: the Windows user locale and Wine's own options.
program_env=("LC_ALL=$c_locale")

# Starts a Windows program under Wine (its pid is the program's process) and waits until the
# main window is drawn centred on the black screen and the program has the focus.
start_program() {
  local name=$1; shift
  app_start "$E2E_OUT/program-$name.log" env "${program_env[@]}" wine "$@"
  wait_until $start_timeout main_window_lit "$name-start" ||
    fail "$name: no ${window_w}x${window_h} main window centred on a black screen within ${start_timeout} s (lit area $(lit_area "$SHOT"))"
  wait_until 20 program_is_active || fail "$name: the program's window is not active"
}

expect_exit_zero() {
  local way=$1
  expect_exit "$APP_PID" $exit_timeout "$way"
  [ "$EXIT_STATUS" = 0 ] || fail "$way: exit status $EXIT_STATUS, expected 0"
  pass "$way ends the program with status 0 within ${EXIT_MS} ms"
}

# A busy machine: every core but one kept busy by a loop of the shell's, as a build beside the
# run does; the program's way out then waits for the processor like everything else.
LOAD_PIDS=()
load_start() {
  local i
  for ((i = 1; i < $(nproc); i++)); do
    timeout $load_lifetime sh -c 'while :; do :; done' &
    LOAD_PIDS+=($!)
  done
}
load_stop() {
  [ ${#LOAD_PIDS[@]} -gt 0 ] || return 0
  kill "${LOAD_PIDS[@]}" 2>/dev/null
  wait "${LOAD_PIDS[@]}" 2>/dev/null
  LOAD_PIDS=()
}

# The close box while the commentary plays: the program ends within the exit timeout and
# leaves no playback stream behind. Sets EXIT_STATUS and CLOSE_MS (from the click to the
# program's end); both are the caller's to judge.
close_during_commentary() {
  local name=$1 clicked clicked_done
  click_control "$layout_commentaryPlay"
  wait_until 20 sink_inputs_at_least 1 || fail "$name: the commentary did not start before the close box"
  point_at_control "$layout_closeBox"
  clicked=$(date +%s%N)
  xdotool click 1
  clicked_done=$(date +%s%N)
  expect_exit "$APP_PID" $exit_timeout "$name: the close box (during the commentary)"
  CLOSE_MS=$(( (clicked_done - clicked) / 1000000 + EXIT_MS ))
  wait_until 10 sink_inputs_are 0 || fail "$name: a playback stream outlived the program"
}
# Judges one close during the commentary: status 0 within the limit.
expect_quick_clean_close() {
  local name=$1
  [ "$EXIT_STATUS" = 0 ] || fail "$name: the close box (during the commentary): exit status $EXIT_STATUS, expected 0"
  [ "$CLOSE_MS" -le $close_limit_ms ] ||
    fail "$name: the close box (during the commentary) took $CLOSE_MS ms to end the program (limit $close_limit_ms ms)"
  pass "$name: the close box (during the commentary) ends the program with status 0 in $CLOSE_MS ms"
}

# START by a click in the main window just started, in a locale whose decimal separator is SEP:
# the pressure before, then the cycle runs to its end, the diagram shows the red enclosed area,
# the results replace their question marks and the read-outs are back at the start's values,
# each written with SEP. Screenshots START_SHOT and FINISHED_SHOT.
run_cycle() {
  local start_shot=$1 finished_shot=$2 sep=$3 red_pixels
  READ_TEXTS=()
  shot "$start_shot"
  expect_rgb "window colour at its place" "$SHOT" "$(sx $blank_spot_x)" "$(sy $blank_spot_y)" $window_colour 2
  expect_read "pressure at the start" "$start_shot-pressure" "$layout_pressureReadout" "3${sep}60"
  crop_control result1-unknown "$layout_heatFromHeater"
  click_control "$layout_startButton"
  move_away
  results_shown() {
    shot poll
    crop_control result1-poll "$layout_heatFromHeater"
    [ "$(differing_pixels "$CROPS/result1-poll.png" "$CROPS/result1-unknown.png")" != 0 ]
  }
  wait_until $cycle_timeout results_shown || fail "no results within ${cycle_timeout} s of START"
  cycle_done() {
    shot "$finished_shot"
    rgb_near "$SHOT" "$(sx $enclosed_x)" "$(sy $enclosed_y)" $red
  }
  wait_until 10 cycle_done || fail "the finished cycle shows no red enclosed area at ($enclosed_x,$enclosed_y)"
  red_pixels=$(count_colour "$SHOT" "$(sx $layer_x)" "$(sy $layer_y)" $layer_w $layer_h $red)
  [ "$red_pixels" -ge 5000 ] || fail "the enclosed red area has only $red_pixels pixels"
  pass "START by a click runs the cycle: results shown, red work area of $red_pixels pixels in the diagram"
  expect_read "pressure at the end" "$finished_shot-pressure" "$layout_pressureReadout" "3${sep}60"
  expect_read "volume" "$finished_shot-volume" "$layout_volumeReadout" "0${sep}10"
  expect_read "heat from the heater" "$finished_shot-heat" "$layout_heatFromHeater" "499${sep}07 J"
}

# --- what was built ----------------------------------------------------------------------------

unpacked=$session_dir/unpacked
mkdir -p "$unpacked"
unzip -q "$zip_file" -d "$unpacked" || fail "the ZIP could not be unpacked"
program_dir=$(dirname "$(find "$unpacked" -name teplobeh.exe | head -n 1)")
program=$program_dir/teplobeh.exe
[ -f "$program" ] || fail "the ZIP holds no teplobeh.exe"
(cd "$program_dir" && find . -type f | sort) > "$E2E_OUT/zip-contents.txt"
pass "ZIP unpacked: $(wc -l < "$E2E_OUT/zip-contents.txt") files ($(tr '\n' ' ' < "$E2E_OUT/zip-contents.txt"))"
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  grep -qx "./$plugin" "$E2E_OUT/zip-contents.txt" || fail "the ZIP lacks the plugin $plugin"
done
pass "the ZIP carries the platform plugin and the native style: platforms/qwindows.dll, styles/qwindowsvistastyle.dll"

python3 "$here/pe_facts.py" "$program" > "$E2E_OUT/teplobeh-exe.txt" ||
  fail "teplobeh.exe: $(cat "$E2E_OUT/teplobeh-exe.txt")"
pass "teplobeh.exe: $(tr '\n' ';' < "$E2E_OUT/teplobeh-exe.txt" | sed 's/;$//; s/;/, /g')"

# --- the ZIP's program in a fresh prefix -------------------------------------------------------

xsession_start "$screen_size" "$session_dir/x" || fail "the X session could not be started"
pass "X session ${screen_size} on $DISPLAY with openbox and a PulseAudio null sink"
# Wine talks to the private PulseAudio through PULSE_SERVER, as set by xsession_start.
wine wineboot --init >"$E2E_OUT/wineboot.log" 2>&1 && wineserver -w ||
  fail "a fresh Wine prefix could not be made (see $E2E_OUT/wineboot.log)"
pass "fresh Wine prefix $(wine --version) in $WINEPREFIX"

# The style: the probe, started in a copy of the unpacked folder, chooses what the program's
# QApplication chooses there; in a copy without styles/ it shows what the plugin changes.
probe_style() {
  cp "$style_probe" "$1/style-probe.exe" &&
    (cd "$1" && env LC_ALL=$c_locale wine ./style-probe.exe 2>>"$E2E_OUT/style-probe.log" | tr -d '\r')
}
mkdir -p "$session_dir/probe"
cp -r "$program_dir" "$session_dir/probe/with-style"
cp -r "$program_dir" "$session_dir/probe/without-style"
rm -r "$session_dir/probe/without-style/styles"
style=$(probe_style "$session_dir/probe/with-style")
[ "$style" = "$native_style" ] || fail "beside the ZIP's program Qt chooses the style '$style', expected '$native_style'"
style_without=$(probe_style "$session_dir/probe/without-style")
[ "$style_without" = "$fallback_style" ] ||
  fail "without styles/ Qt chooses the style '$style_without', expected '$fallback_style'"
pass "QApplication::style() beside the ZIP's program: '$style' (without styles/qwindowsvistastyle.dll: '$style_without')"

# The ZIP's program in the C locale, with Wine saying which DLLs it loads.
program_env=("LC_ALL=$c_locale" WINEDEBUG=+loaddll)
start_program zip "$program"
program_env=("LC_ALL=$c_locale")
pass "ZIP: main window ${window_w}x${window_h} centred at ($expected_x,$expected_y) on the black ${screen_size} screen, active"
grep -Eq 'Loaded L"[^"]*\\styles\\+qwindowsvistastyle\.dll"' "$E2E_OUT/program-zip.log" ||
  fail "the program did not load styles\\qwindowsvistastyle.dll (see $E2E_OUT/program-zip.log)"
pass "the program loads the native style from its folder: styles\\qwindowsvistastyle.dll"
run_cycle 01-zip-start 02-zip-finished .
pass "$c_locale: OCR reads $(read_texts)"

# The commentary: PlaySoundW's stream shows on the sound server, and what it plays is heard.
[ "$(sink_inputs)" = 0 ] || fail "a sound stream exists before the commentary was asked for"
click_control "$layout_commentaryPlay"
move_away
wait_until 20 sink_inputs_at_least 1 || fail "the commentary button opened no playback stream"
pactl list short sink-inputs > "$E2E_OUT/sink-inputs.txt"
pass "the commentary plays: $(sink_inputs) stream(s) in pactl list short sink-inputs"
loudest=$(loudest_sample 2)
[ "$loudest" -ge 1000 ] || fail "the null sink's monitor recorded silence (largest sample $loudest)"
pass "the narration reaches the sound server (largest sample $loudest of 32767)"
# PlaySoundW tells no position: the captions run on the clock from the click, under the window.
caption_box="$expected_x $(( expected_y + window_h )) $window_w 80"
caption_read() {
  local x y w h
  read -r x y w h <<<"$caption_box"
  crop "$SHOT" "$x" "$y" "$w" "$h" "$CROPS/caption.png"
  convert "$CROPS/caption.png" -negate -resize 300% -colorspace Gray "$CROPS/caption-ocr.png"
  read_czech_block "$CROPS/caption-ocr.png"
}
caption_is_one_of_the_first() {
  shot 03-zip-commentary
  caption_now=$(caption_read)
  head -n 3 "$here/../../resources/captions.tsv" | cut -f3 | grep -qxF -- "$caption_now"
}
wait_until 5 caption_is_one_of_the_first ||
  fail "no caption of the commentary's beginning under the window (OCR reads '${caption_now:-}')"
pass "a caption under the window while the commentary plays: OCR reads '$caption_now'"
click_control "$layout_commentaryStop"
move_away
sleep 1
loudest=$(loudest_sample 1)
[ "$loudest" -lt 1000 ] || fail "the stop button did not silence the commentary (largest sample $loudest)"
pass "the stop button silences the commentary"
shot 03b-zip-commentary-stopped
# shellcheck disable=SC2086  # the box is four numbers
[ "$(brightest_outside "$SHOT" 0 0 "$screen_w" "$(( expected_y + window_h ))")" = 0 ] ||
  fail "the stop button left the caption under the window"
pass "the stop button takes the caption away"

close_during_commentary zip
expect_quick_clean_close zip

# --- a Czech Windows -----------------------------------------------------------------------------

# The glibc locale Wine needs for it; generated into the session when the machine lacks it.
if ! LC_ALL=$czech_locale locale charmap 2>/dev/null | grep -qx UTF-8; then
  mkdir -p "$session_dir/locales"
  localedef -i "${czech_locale%.*}" -f UTF-8 "$session_dir/locales/$czech_locale" 2>"$E2E_OUT/localedef.log" ||
    fail "the glibc locale $czech_locale could not be generated (see $E2E_OUT/localedef.log)"
  czech_env=("LOCPATH=$session_dir/locales" "LC_ALL=$czech_locale")
  pass "glibc locale $czech_locale generated into the session (the machine has none)"
else
  czech_env=("LC_ALL=$czech_locale")
  pass "glibc locale $czech_locale: the machine's"
fi
program_env=("${czech_env[@]}")
start_program czech "$program"
run_cycle 05-czech-start 06-czech-finished ,
pass "$czech_locale: OCR reads $(read_texts)"
crop "$SHOT" "$expected_x" "$expected_y" "$window_w" "$window_h" "$E2E_OUT/windows-main-window.png"
close_during_commentary czech
expect_quick_clean_close "$czech_locale"

# Start after start on a busy machine, each ended by the close box while the commentary plays;
# every close is measured, then all are judged.
load_start
closes=() bad_closes=0
for i in $(seq 1 $commentary_closes); do
  start_program "close-$i" "$program"
  close_during_commentary "start $i of $commentary_closes"
  echo "     start $i of $commentary_closes: status $EXIT_STATUS, $CLOSE_MS ms from the click to the end"
  closes+=("$EXIT_STATUS/${CLOSE_MS}ms")
  [ "$EXIT_STATUS" = 0 ] && [ "$CLOSE_MS" -le $close_limit_ms ] || bad_closes=$((bad_closes + 1))
done
load_stop
[ $bad_closes = 0 ] ||
  fail "the close box during the commentary, $(( $(nproc) - 1 )) cores busy: $bad_closes of $commentary_closes starts did not end with status 0 within $close_limit_ms ms (status/time: ${closes[*]})"
pass "the close box during the commentary, $(( $(nproc) - 1 )) cores busy: $commentary_closes of $commentary_closes starts end with status 0 within $close_limit_ms ms (status/time: ${closes[*]})"
program_env=("LC_ALL=$c_locale")

start_program zip-again "$program"
xdotool key alt+F4
expect_exit_zero "Alt+F4"

# --- the installer -----------------------------------------------------------------------------

wine "$installer" /S >"$E2E_OUT/installer.log" 2>&1 || fail "the installer failed (status $?)"
wineserver -w
installed_dir="$WINEPREFIX/drive_c/Program Files/Teplobeh"
[ -f "$installed_dir/teplobeh.exe" ] || fail "the installer left no teplobeh.exe in C:\\Program Files\\Teplobeh"
(cd "$installed_dir" && find . -type f | sort) > "$E2E_OUT/installed-files.txt"
grep -vx './odinstalovat.exe' "$E2E_OUT/installed-files.txt" | diff - "$E2E_OUT/zip-contents.txt" >/dev/null ||
  fail "the installed files differ from the ZIP's (see $E2E_OUT/installed-files.txt)"
pass "the installer (/S) puts the ZIP's files and the uninstaller into C:\\Program Files\\Teplobeh"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Teploběh.lnk"
[ -f "$shortcut" ] || fail "no Start-menu entry 'Teploběh' for all users"
pass "Start-menu entry 'Teploběh' for all users"
# The registry as Wine keeps it (system.reg, written when the Wine server ends): the uninstall
# entry's name with its "ě" as \x11b. (reg.exe's output loses the letter on its way to a pipe.)
uninstall_key='Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Teplobeh'
grep -F -A 20 "[$uninstall_key]" "$WINEPREFIX/system.reg" | sed '/^$/q' > "$E2E_OUT/uninstall-entry.txt"
grep -qF '"DisplayName"="Teplob\x11bh"' "$E2E_OUT/uninstall-entry.txt" ||
  fail "no uninstall entry named 'Teploběh' under HKLM\\${uninstall_key//\\\\/\\} (see $E2E_OUT/uninstall-entry.txt)"
grep -qF '"UninstallString"=' "$E2E_OUT/uninstall-entry.txt" || fail "the uninstall entry names no uninstaller"
pass "the uninstaller is registered as 'Teploběh' in Apps & features"

start_program installed 'C:\Program Files\Teplobeh\teplobeh.exe'
pass "the installed program starts: main window centred on the black screen, active"
shot 04-installed-start
expect_rgb "installed program: window colour at its place" "$SHOT" "$(sx $blank_spot_x)" "$(sy $blank_spot_y)" $window_colour 2
xdotool key alt+F4
expect_exit_zero "Alt+F4 (installed program)"

wine 'C:\Program Files\Teplobeh\odinstalovat.exe' /S >"$E2E_OUT/uninstaller.log" 2>&1
gone() { [ ! -e "$installed_dir" ] && [ ! -e "$shortcut" ]; }
wait_until 30 gone || fail "after the uninstaller C:\\Program Files\\Teplobeh or the Start-menu entry remains"
wineserver -w
pass "the uninstaller (/S) removes the program folder and the Start-menu entry"

echo "all Windows end-to-end checks passed on ${screen_size}; screenshots in $E2E_OUT"
