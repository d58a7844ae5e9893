# Private X session for the end-to-end tests: Xvfb on a free display, openbox as the window
# manager and a PulseAudio server with its null sink, each in its own process group so that
# xsession_stop can end them and everything they spawned, also after a failed check.
#
# Source this file, then:  xsession_start WIDTHxHEIGHT WORKDIR ; ... ; xsession_stop
# Set XSESSION_NO_WM=1 for a screen without a window manager, XSESSION_WM=icewm|fluxbox for
# another one than openbox.
# xsession_start exports DISPLAY, XDG_RUNTIME_DIR, HOME and PULSE_SERVER for the programs
# started afterwards. Every helper polls with a timeout instead of sleeping a fixed time,
# because CI runs this right after a build on a busy two-core machine.

XSESSION_PGIDS=()
XSESSION_WORKDIR=""

# Runs "$@" every 0.1 s until it succeeds or TIMEOUT seconds have passed.
wait_until() {
  local timeout=$1; shift
  local deadline=$((SECONDS + timeout))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# Starts "$@" in a process group of its own (its pid is the group id), output to LOG, as a
# child of this shell so that `wait` can collect its exit status. Sets STARTED_PID.
# (No $(...) around it: a subshell would own the child and forget the group.)
STARTED_PID=""
start_group() {
  local log=$1; shift
  setsid "$@" >"$log" 2>&1 </dev/null &
  STARTED_PID=$!
  XSESSION_PGIDS+=("$STARTED_PID")
}

# Ends a process group: TERM, then KILL for whatever is left after two seconds.
stop_group() {
  local pgid=$1
  kill -TERM -- "-$pgid" 2>/dev/null || return 0
  local deadline=$((SECONDS + 2))
  while kill -0 -- "-$pgid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  kill -KILL -- "-$pgid" 2>/dev/null || true
}

# Running and not a zombie waiting to be collected.
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [ "${state:0:1}" != Z ]
}

# A display number without a lock file or socket; the search starts at a random place so
# that a retry after a collision tries another number.
free_display_number() {
  local first=$((90 + RANDOM % 100)) i n
  for i in $(seq 0 99); do
    n=$(( 90 + (first - 90 + i) % 100 ))
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      echo "$n"; return 0
    fi
  done
  return 1
}

# The desktop's colour (r,g,b), not black: whatever a window leaves uncovered shows in a
# screenshot.
readonly XSESSION_DESKTOP_RGB=96,112,128

# The panels' settings in the private HOME: nothing on them changes by itself (no clock, no
# load meters), so that two screenshots of a panel differ only where its entries changed; and
# fluxbox leaves the desktop's colour alone instead of starting a wallpaper tool that pops up
# a message box when it finds no image viewer.
xsession_configure_panels() {
  local home=$1
  mkdir -p "$home/.icewm" "$home/.fluxbox"
  cat >"$home/.icewm/preferences" <<'PREFS'
TaskBarShowClock=0
TaskBarShowCPUStatus=0
TaskBarShowMEMStatus=0
TaskBarShowNetStatus=0
TaskBarShowMailboxStatus=0
TaskBarShowApm=0
PREFS
  cat >"$home/.fluxbox/init" <<INIT
session.screen0.toolbar.visible: true
session.screen0.toolbar.tools: prevworkspace, workspacename, nextworkspace, iconbar
session.styleOverlay: $home/.fluxbox/overlay
INIT
  echo "background: none" >"$home/.fluxbox/overlay"
}

xsession_start() {
  local size=$1
  XSESSION_WORKDIR=$2
  mkdir -p "$XSESSION_WORKDIR"
  local runtime="$XSESSION_WORKDIR/runtime" home="$XSESSION_WORKDIR/home"
  mkdir -p "$runtime" "$home"
  chmod 700 "$runtime"

  # Two suites may race for the same display number; Xvfb refuses a taken one, so retry.
  local attempt n pid
  for attempt in 1 2 3 4 5; do
    n=$(free_display_number) || { echo "xsession: no free display number" >&2; return 1; }
    start_group "$XSESSION_WORKDIR/xvfb.log" Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset
    pid=$STARTED_PID
    # Answering is not enough: another server may own that number without a lock file, and
    # ours has then already given up.
    if wait_until 20 xdpyinfo -display ":$n" && sleep 0.2 && alive "$pid"; then
      break
    fi
    stop_group "$pid"
    n=""
  done
  [ -n "$n" ] || { echo "xsession: Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
  export XDG_RUNTIME_DIR="$runtime" HOME="$home"
  unset XAUTHORITY DBUS_SESSION_BUS_ADDRESS

  # XSESSION_NO_WM=1 leaves the screen without a window manager; XSESSION_WM names another
  # one than openbox (icewm with its taskbar, fluxbox with its toolbar).
  if [ -z "${XSESSION_NO_WM:-}" ]; then
    local wm=${XSESSION_WM:-openbox}
    case "$wm" in
      openbox) start_group "$XSESSION_WORKDIR/wm.log" openbox --sm-disable ;;
      icewm) xsession_configure_panels "$home"; start_group "$XSESSION_WORKDIR/wm.log" icewm ;;
      fluxbox) xsession_configure_panels "$home"; start_group "$XSESSION_WORKDIR/wm.log" fluxbox ;;
      *) echo "xsession: unknown window manager '$wm'" >&2; return 1 ;;
    esac
    # Each announces itself through _NET_SUPPORTING_WM_CHECK, which wmctrl -m reads.
    wait_until 20 wmctrl -m || { echo "xsession: $wm did not start" >&2; return 1; }
  fi
  # shellcheck disable=SC2086  # the three channels
  xsetroot -solid "$(printf '#%02x%02x%02x' ${XSESSION_DESKTOP_RGB//,/ })"

  pulseaudio_start "$XSESSION_WORKDIR/pulseaudio.log"
}

# Starts a PulseAudio server whose socket is in $XDG_RUNTIME_DIR, output to LOG, and exports
# PULSE_SERVER for the programs started afterwards; returns once it has a sink. Sets
# STARTED_PID (its process group). Also for tests without a screen (tests/shell).
pulseaudio_start() {
  local log=$1
  # In the foreground (no -D) so it stays in the group we can kill; it loads the null sink
  # by itself when there is no sound card.
  start_group "$log" \
    pulseaudio --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  wait_until 20 pactl info || { echo "xsession: PulseAudio did not start (see $log)" >&2; return 1; }
  wait_until 10 sh -c 'pactl list short sinks | grep -q .' ||
    { echo "xsession: PulseAudio has no sink" >&2; return 1; }
  return 0
}

xsession_stop() {
  local i
  # Last started first: the programs, then PulseAudio, openbox, Xvfb.
  for ((i = ${#XSESSION_PGIDS[@]} - 1; i >= 0; i--)); do
    stop_group "${XSESSION_PGIDS[$i]}"
  done
  XSESSION_PGIDS=()
}
