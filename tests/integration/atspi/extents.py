"""Where a screen reader is told the controls are, against where the screen shows them.

Started by run_atspi.sh with the program already running (TEPLOBEH_PID); the argument is the
window layout file the build writes (<build>/tools/layout/window-layout.sh). At the scale the
program starts with (QT_SCALE_FACTOR, 1 without it), in the projector mode (F11) and back: the
frame's extents are the box the screenshot shows the main window in, those of START, a setting
and a read-out their layout boxes at that scale within it, GetAccessibleAtPoint at a control's
centre finds that control. Prints one line per check; exits 1 at the first that fails.
"""
import os
import re
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_checks import check, fail, frame_of, passed, wait_for  # noqa: E402

PID = int(os.environ["TEPLOBEH_PID"])
OUT = os.environ["TEPLOBEH_OUT"]
TOLERANCE = 2        # device pixels: each edge is rounded once by Qt, once here
MODE_SECONDS = 10    # for the screen to show the window at the new scale


def layout_boxes(path):
    boxes = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.fullmatch(r'layout_(\w+)="(-?\d+) (-?\d+) (\d+) (\d+)"\n?', line)
            if m:
                boxes[m.group(1)] = tuple(int(v) for v in m.groups()[1:])
    return boxes


# --- the screen ---------------------------------------------------------------------------

shots = 0


def screenshot():
    global shots
    shots += 1
    path = os.path.join(OUT, "%02d.png" % shots)
    subprocess.run(["import", "-window", "root", path], check=True, stderr=subprocess.DEVNULL)
    return path


def screen_size(path):
    return tuple(int(v) for v in subprocess.run(
        ["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout.split())


def drawn_box(path):
    """The box around everything that is not black: the main window on its backdrop. The ledger
    panel's button at the screen's top right corner (88 x 24, 8 in from the edges, scaled with
    the program) is blacked out first."""
    width, _ = screen_size(path)
    corner = "rectangle %d,0 %d,79" % (width - 224, width - 1)
    w, h, x, y = subprocess.run(
        ["convert", path, "-fill", "black", "-draw", corner,
         "-bordercolor", "black", "-border", "1", "-trim", "-format", "%w %h %X %Y", "info:"],
        check=True, capture_output=True, text=True).stdout.split()
    return (int(x) - 1, int(y) - 1, int(w), int(h))


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


# --- the program ----------------------------------------------------------------------------

frame = wait_for(lambda: frame_of(PID), 60)
check(frame is not None, "the program's frame is on the AT-SPI bus")
check(wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 30), "the frame is active")


def child(role, name_start):
    for c in frame:
        if c.getRoleName() == role and c.name.startswith(name_start):
            return c
    fail("no %s whose name starts with %r" % (role, name_start))


boxes = layout_boxes(sys.argv[1])
window_w, window_h = boxes["window"][2:]
CONTROLS = [  # what a screen reader finds, the layout row it stands for
    (child("push button", "Start"), "startButton"),
    (child("slider", "Teplota ohřívače T1"), "heaterTemperature"),
    (child("label", "Tlak "), "pressureReadout"),
]


def extents(accessible, coordinates=pyatspi.DESKTOP_COORDS):
    e = accessible.queryComponent().getExtents(coordinates)
    return (e.x, e.y, e.width, e.height)


def check_at_scale(what, scale):
    """The window drawn at SCALE, and every box a screen reader is told where it is drawn."""
    def shown_at_scale():
        box = drawn_box(screenshot())
        return box if near(box[2:], (scale * window_w, scale * window_h)) else None
    box = wait_for(shown_at_scale, MODE_SECONDS)
    check(box is not None, "%s: the main window is drawn at scale %.3f (%r)" % (what, scale, drawn_box(screenshot())))
    check(near(extents(frame), box), "%s: the frame's extents %r are the drawn box %r" % (what, extents(frame), box))
    left, top = box[:2]
    for accessible, row in CONTROLS:
        x, y, w, h = boxes[row]
        want = (left + scale * x, top + scale * y, scale * w, scale * h)
        got = extents(accessible)
        component = accessible.queryComponent()
        check(near(got, want) and near(component.getPosition(pyatspi.DESKTOP_COORDS), want[:2])
              and near(component.getSize(), want[2:]),
              "  %s %r: extents, position and size %r, drawn at %r" % (row, accessible.name, got,
                                                                       tuple(round(v) for v in want)))
        # Qt 6.4's bridge gives the frame-relative size wrongly (less the frame's offset, kept
        # on the right edge); the place is what a reader uses.
        within_frame = extents(accessible, pyatspi.WINDOW_COORDS)[:2]
        check(near(within_frame, (scale * x, scale * y)),
              "  %s in window coordinates at %r, %r drawn" % (row, within_frame, (round(scale * x), round(scale * y))))
        centre = (round(want[0] + want[2] / 2), round(want[1] + want[3] / 2))
        hit = frame.queryComponent().getAccessibleAtPoint(centre[0], centre[1], pyatspi.DESKTOP_COORDS)
        check(hit is not None and hit.getRoleName() == accessible.getRoleName() and hit.name == accessible.name,
              "  the point %r finds %s (found %r)" % (centre, row, hit and (hit.getRoleName(), hit.name)))


screen_w, screen_h = screen_size(screenshot())
normal_scale = float(os.environ.get("QT_SCALE_FACTOR") or 1)
projector_scale = min(screen_w / window_w, screen_h / window_h)

check_at_scale("at start (scale %s)" % normal_scale, normal_scale)
subprocess.run(["xdotool", "key", "F11"], check=True)
check_at_scale("F11, the projector mode", projector_scale)
subprocess.run(["xdotool", "key", "F11"], check=True)
check_at_scale("F11 again", normal_scale)

subprocess.run(["xdotool", "key", "ctrl+q"], check=True)
check(wait_for(lambda: not os.path.exists("/proc/%d" % PID) or
               open("/proc/%d/stat" % PID).read().split()[2] == "Z", 10), "Ctrl+Q ends the program")
