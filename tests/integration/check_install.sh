#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop gets: the program, a valid
# menu entry, valid AppStream metadata, the icon at every theme size, the manual page, and that
# the menu entry's command starts the installed program and shows its main window on a private
# X server with a window manager (the main window appears when the backdrop is activated, which
# takes one), named so that a dock matches it to the menu entry.
#
# Usage: check_install.sh BUILD_DIR APP_ID VERSION "ICON_SIZES"
set -u

[ $# -eq 4 ] || { echo "usage: $0 BUILD_DIR APP_ID VERSION \"ICON_SIZES\"" >&2; exit 2; }
build_dir=$1 app_id=$2 version=$3 icon_sizes=$4

readonly window_size=800x598         # the main window's client area, borderless
readonly screen_size=1280x1024       # the private X server's screen, which the program covers
readonly centred_at=+240+213         # where the main window stands, centred on that screen
readonly window_timeout=30           # seconds until the main window must be on screen

work=$(mktemp -d /tmp/teplobeh-install.XXXXXX)
xvfb_pid="" wm_pid="" program_pid=""
cleanup() {
  local pid
  for pid in "$program_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

prefix=$work/prefix
if ! cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL cmake --install"
  exit 1
fi

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml

check "program installed and executable" test -x "$prefix/bin/teplobeh"
check "menu entry installed" test -f "$desktop"
check "AppStream metadata installed" test -f "$metainfo"
check "menu entry is valid" desktop-file-validate "$desktop"
check "menu entry draws no hints from the validator" \
  test -z "$(desktop-file-validate --no-warn-deprecated "$desktop" 2>&1)"
check "AppStream metadata is valid" appstreamcli validate --no-net "$metainfo"

entry_value() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
check "menu entry: name" test "$(entry_value Name)" = "Teploběh"
check "menu entry: command" test "$(entry_value Exec)" = "teplobeh"
check "menu entry: icon" test "$(entry_value Icon)" = "teplobeh"
check "menu entry: one main category" test "$(entry_value Categories)" = "Education;Physics;"
check "menu entry: window class" test "$(entry_value StartupWMClass)" = "teplobeh"
check "menu entry: a second action starts the projector mode" \
  bash -c "grep -qx 'Actions=projector;' '$desktop' && grep -qx 'Exec=teplobeh --projector' '$desktop'"
check "manual page installed" test -f "$prefix/share/man/man1/teplobeh.1.gz"
check "menu entry: Czech comment" grep -q '^Comment=.*[ěščřžýáíéůú]' "$desktop"
check "metainfo: launches the menu entry" \
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
check "metainfo: release $version" grep -q "<release version=\"$version\"" "$metainfo"

for size in $icon_sizes; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/teplobeh.png
  check "icon ${size}x${size} is a ${size} x ${size} PNG" \
    bash -c "file -b '$icon' 2>/dev/null | grep -q '^PNG image data, $size x $size,'"
done

# The menu runs Exec through PATH; with the prefix's bin first it must find the installed copy.
command_name=$(entry_value Exec)
resolved=$(PATH="$prefix/bin:$PATH" command -v "$command_name")
check "menu command resolves to the installed program" test "$resolved" = "$prefix/bin/teplobeh"

# Start it as the menu would, on a private X server, and wait for the borderless main window.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 ${screen_size}x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 20 display < "$work/display"
if [ -z "$display" ]; then
  echo "FAIL private X server did not start"; cat "$work/xvfb.log"; exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

HOME=$work openbox > "$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

(cd "$work" && PATH="$prefix/bin:$PATH" exec "$command_name") > "$work/program.log" 2>&1 &
program_pid=$!
# The program's window covers the screen; the main window is drawn in its centre: the box
# around everything that is not black is the main window's, once the ledger panel's button on
# the black at the screen's top right corner is left out (as tests/e2e/lib/checks.sh does).
screen_w=${screen_size%x*}
ledger_button_corner="rectangle $((screen_w - 224)),0 $((screen_w - 1)),79"
main_window_viewable() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk -v size=" ${screen_size}+" 'index($0, size) {print $1}'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      import -window root "$work/screen.png" 2>/dev/null || return 1
      [ "$(convert "$work/screen.png" -fill black -draw "$ledger_button_corner" -trim -format '%wx%h%O' info:)" = "${window_size}${centred_at}" ] && return 0
    fi
  done
  return 1
}
window_seen=false
for _ in $(seq $((window_timeout * 5))); do
  if main_window_viewable; then window_seen=true; break; fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.2
done
check "menu command shows the ${window_size} main window" $window_seen
check "program still running after start-up" kill -0 "$program_pid"

# Docks match a window to its menu entry by the entry's StartupWMClass against the class of
# the program's window (WM_CLASS "instance", "class"); the program itself names the entry too
# (its desktop file name, which Qt 6.4 hands to Wayland, not to X11).
main_window_class=$(for id in $(xwininfo -root -tree 2>/dev/null |
    awk -v size=" ${screen_size}+" 'index($0, size) {print $1}'); do
  xprop -id "$id" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p'
done | head -n 1)
check "the program window's class is the menu entry's StartupWMClass" \
  test "$main_window_class" = "\"teplobeh\", \"$(entry_value StartupWMClass)\""
if [ $failures -gt 0 ]; then
  echo "--- program output"; cat "$work/program.log"
  xwininfo -root -tree 2>/dev/null | grep -v '^$' | head -40
fi

echo "$failures check(s) failed"
[ $failures -eq 0 ]
