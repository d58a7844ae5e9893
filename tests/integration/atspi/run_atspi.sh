#!/usr/bin/env bash
# The program as a screen reader meets it: starts a private X session (Xvfb, openbox,
# PulseAudio), a D-Bus session bus and the AT-SPI bus with its registry, starts the program in
# Czech and hands it to an AT-SPI client (pyatspi), which walks, tabs, moves and presses as a
# screen reader user would. Every service it started is stopped on the way out.
#
# Usage: run_atspi.sh PROGRAM CLIENT OUTDIR [CLIENT ARGUMENTS...]
#   CLIENT is a Python script run with the system's Python 3 (where pyatspi lives); it gets
#   the program's process id in TEPLOBEH_PID and exits 0 when every check held.
#   ATSPI_SCREEN_SIZE=WIDTHxHEIGHT sets the screen's size (default 1280x1024).
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../e2e/lib/xsession.sh
source "$here/../../e2e/lib/xsession.sh"

[ $# -ge 3 ] || { echo "usage: $0 PROGRAM CLIENT OUTDIR [CLIENT ARGUMENTS...]" >&2; exit 2; }
program=$1 client=$2 out=$3
shift 3

rm -rf "$out"
mkdir -p "$out"
session_dir=$(mktemp -d /tmp/teplobeh-atspi.XXXXXX)
trap 'xsession_stop; rm -rf "$session_dir"' EXIT
trap 'exit 130' INT TERM

xsession_start "${ATSPI_SCREEN_SIZE:-1280x1024}" "$session_dir" || exit 1

# The session bus, in the foreground so that it stays in a group of its own.
bus="$XDG_RUNTIME_DIR/bus"
start_group "$out/dbus.log" dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
wait_until 20 gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetId || { echo "atspi: the session bus did not start" >&2; exit 1; }

# The accessibility bus; the registry is started on it as soon as the bus runs.
start_group "$out/at-spi-bus.log" /usr/libexec/at-spi-bus-launcher --launch-immediately
wait_until 20 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress || { echo "atspi: the accessibility bus did not start" >&2; exit 1; }
# What a screen reader does when it starts: toolkits switch their bridges on when they see it.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null ||
  { echo "atspi: ScreenReaderEnabled could not be set" >&2; exit 1; }

# Czech regional settings: decimal commas, as a Czech pupil hears them.
export LC_ALL=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8
start_group "$out/program.log" "$program"
program_pid=$STARTED_PID

# The system's Python: pyatspi comes from Debian, whatever python3 comes first on PATH.
TEPLOBEH_PID=$program_pid TEPLOBEH_OUT=$out /usr/bin/python3 "$client" "$@"
status=$?
# The client ends the program itself at last; before that, an ending is a failure.
if [ $status -ne 0 ] && ! alive "$program_pid"; then
  wait "$program_pid" 2>/dev/null
  echo "atspi: the program had ended (status $?); its output:" >&2
  cat "$out/program.log" >&2
fi
exit $status
