"""Drives the running program through AT-SPI, where no tool can send it clicks (Wayland).

Usage: atspi_control.py PID active       waits until the program's frame is active
       atspi_control.py PID press NAME   presses the push button NAME with its Press action

Needs the accessibility bus with the screen reader switched on (as run_atspi.sh starts it).
Exits 0 when done, 1 with the reason on the error output otherwise.
"""
import os
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_checks import frame_of, wait_for  # noqa: E402

APPEARS_SECONDS = 60
ACTIVE_SECONDS = 30


def fail(why):
    print("atspi_control: " + why, file=sys.stderr, flush=True)
    sys.exit(1)



def push_button(frame, name):
    for child in frame:
        if child.getRoleName() == "push button" and child.name == name:
            return child
    return None


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in ("active", "press") or (sys.argv[2] == "press") != (len(sys.argv) == 4):
        fail("usage: atspi_control.py PID active | atspi_control.py PID press NAME")
    pid = int(sys.argv[1])
    frame = wait_for(lambda: frame_of(pid), APPEARS_SECONDS)
    if frame is None:
        fail("the program shows no single frame on the AT-SPI bus")
    if sys.argv[2] == "active":
        if not wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), ACTIVE_SECONDS):
            fail("the frame %r is not active" % frame.name)
        return
    name = sys.argv[3]
    button = push_button(frame, name)
    if button is None:
        fail("no push button named %r" % name)
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("the button %r offers no Press action (%r)" % (name, names))
    try:
        done = action.doAction(names.index("Press"))
    except GLib.GError as error:
        # A button that ends the program ends it before the answer is sent: the caller learns
        # from the exit status whether the press did what it should.
        if "disconnected" not in str(error):
            raise
        done = True
    if not done:
        fail("the button %r refused its Press action" % name)


main()
