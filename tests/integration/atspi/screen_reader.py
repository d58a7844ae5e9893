"""The program as a screen reader meets it, through pyatspi on the real AT-SPI bus.

Started by run_atspi.sh with the program already running (TEPLOBEH_PID). Walks the tree at
rest, tabs through the controls, moves T1 and V2 with the keys, presses START through the
Action interface and listens, as Orca would, for the focus, name, description and value
events the program sends. Prints one line per check; exits 1 at the first that fails.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_checks import application_of, check, fail, passed  # noqa: E402
from atspi_checks import wait_hearing as wait_for  # noqa: E402

PID = int(os.environ["TEPLOBEH_PID"])


def pump(seconds):
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


# --- what a screen reader hears --------------------------------------------------------

events = []  # (kind, role, name, detail)


def heard(event):
    try:
        if event.source.get_process_id() != PID:
            return
        role = event.source.getRoleName()
        name = event.source.name
    except Exception:  # the object went away meanwhile
        return
    kind = event.type
    if kind.startswith("object:state-changed:focused"):
        if event.detail1:
            events.append(("focus", role, name, None))
    elif kind.startswith("object:property-change:accessible-name"):
        # Qt 6.4 sends the object, not the new name, with the event: the name is asked for.
        events.append(("name", role, name, None))
    elif kind.startswith("object:property-change:accessible-description"):
        events.append(("description", role, name, event.source.description))
    elif kind.startswith("object:value-changed"):
        events.append(("value", role, name, None))


pyatspi.Registry.registerEventListener(
    heard, "object:state-changed:focused", "object:property-change:accessible-name",
    "object:property-change:accessible-description", "object:value-changed")


def of_kind(kind, since=0):
    return [e for e in events[since:] if e[0] == kind]


# --- the tree --------------------------------------------------------------------------

wait_for(lambda: application_of(PID) is not None, 60)
application = application_of(PID)
check(application is not None, "the program shows up on the AT-SPI bus")
check(application.name == "Teploběh", "the application is named Teploběh (is %r)" % application.name)
windows = [w for w in application]
check([(w.getRoleName(), w.name) for w in windows] == [("frame", "Teploběh")],
      "one top-level window, a frame named Teploběh, no backdrop (found %r)"
      % [(w.getRoleName(), w.name) for w in windows])
frame = windows[0]
check(wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 30), "the frame is active")


def children():
    return [c for c in frame]


def by_name_start(role, start):
    for c in children():
        if c.getRoleName() == role and c.name.startswith(start):
            return c
    fail("no %s whose name starts with %r" % (role, start))


def showing(c):
    return c.getState().contains(pyatspi.STATE_SHOWING)


shown = [c for c in children() if showing(c)]
unnamed = [c.getRoleName() for c in shown if not c.name.strip()]
check(not unnamed, "every object on screen has a name (unnamed: %r)" % unnamed)
loose = [c.name for c in shown if c.name in ("K", "dm", "MPa", "J", "3", "Teplota:", "T1", "T2")]
check(not loose, "no loose units, raised 3s or captions said twice (found %r)" % loose)

# At rest, in Czech regional settings: role, whole spoken name, description (None: unchecked).
AT_REST = [
    ("slider", "Teplota ohřívače T1 1200 K", "Zvolte teplotu ohřívače T1"),
    ("slider", "Teplota chladiče T2 500 K", "Zvolte teplotu chladiče T2"),
    ("slider", "Největší objem V2 0,400 dm³", "Zvolte objem V2"),
    ("slider", "Rychlost animace střední", "Zvolte rychlost animace"),
    ("push button", "Start", "Spustí cyklus se zvolenými hodnotami"),
    ("push button", "Pauza", None),
    ("push button", "Reset", None),
    ("push button", "Zavřít", "Ukončí program (klávesa Ctrl+Q)"),
    ("push button", "Komentář", "Přehraje mluvený komentář s titulky (klávesa Ctrl+K); titulky vypne a zapne klávesa Ctrl+T"),
    ("push button", "Zastavit komentář", "Zastaví mluvený komentář (klávesa Esc)"),
    ("label", "Zvolená teplota ohřívače T1 1200 K", None),
    ("label", "Zvolený největší objem V2 0,40 dm³", None),
    ("label", "Nejmenší objem V1 0,1 dm³", None),
    ("label", "Teplota 1200 K", None),
    ("label", "Objem 0,10 dm³", None),
    ("label", "Tlak 3,60 MPa", None),
    ("label", "Práce 0 J", None),
    ("label", "Teplo z ohřívače nezjištěno", None),
    ("label", "Účinnost nezjištěno", None),
    ("image", "Teploběh", None),
    ("image", "Píst", None),
]
present = {(c.getRoleName(), c.name): c for c in children()}
for role, name, description in AT_REST:
    c = present.get((role, name))
    check(c is not None, "at rest: %s %r" % (role, name))
    if description is not None:
        check(c.description == description, "  described as %r (is %r)" % (description, c.description))

# Values and the labels on screen that name the sliders.
SLIDERS = [  # name start, value, minimum, maximum, step, label
    ("Teplota ohřívače T1", 1200, 500, 1200, 20, "Ohřívač T1"),
    ("Největší objem V2", 400, 101, 400, 1, "Max. objem V2"),
    ("Rychlost animace", 1, 0, 2, 1, "Rychlost animace"),
]
for start, value, minimum, maximum, step, label in SLIDERS:
    bar = by_name_start("slider", start)
    v = bar.queryValue()
    check((v.currentValue, v.minimumValue, v.maximumValue, v.minimumIncrement) == (value, minimum, maximum, step),
          "%s: value %s in %s..%s by %s" % (start, value, minimum, maximum, step))
    labels = [t.name for r in bar.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for t in (r.getTarget(i) for i in range(r.getNTargets()))]
    check(labels == [label], "%s: labelled by %r (is %r)" % (start, label, labels))

play = by_name_start("push button", "Komentář").queryAction()
check(play.nActions >= 1 and play.getKeyBinding(0) == "Ctrl+K", "the commentary's press action is bound to Ctrl+K")

# --- the keyboard ----------------------------------------------------------------------

check(wait_for(lambda: by_name_start("slider", "Teplota ohřívače T1").getState().contains(pyatspi.STATE_FOCUSED), 20),
      "the focus starts on T1")
TAB_ORDER = ["Teplota chladiče T2", "Start", "Největší objem V2", "Reset", "Rychlost animace",
             "Teplota ohřívače T1"]
for expected in TAB_ORDER:
    since = len(events)
    key("Tab")
    check(wait_for(lambda: of_kind("focus", since), 10) and pump(0.3) is None
          and len(of_kind("focus", since)) == 1 and of_kind("focus", since)[0][2].startswith(expected),
          "Tab: one focus event, on %s (heard %r)" % (expected, [e[2] for e in of_kind("focus", since)]))

# T1 one step down with the arrow key: the slider and every text that follows it are heard.
since = len(events)
key("Left")
want = ["Teplota ohřívače T1 1180 K", "Zvolená teplota ohřívače T1 1180 K", "Teplota 1180 K"]
check(wait_for(lambda: all(w in [e[2] for e in of_kind("name", since)] for w in want), 10),
      "Left on T1: heard %r (heard %r)" % (want, [e[2] for e in of_kind("name", since)]))
check(any(e[2].startswith("Tlak ") and e[2].endswith(" MPa") and e[2] != "Tlak 3,60 MPa"
          for e in of_kind("name", since)), "  and the new pressure with its unit")
check(by_name_start("slider", "Teplota ohřívače T1").queryValue().currentValue == 1180, "  the value is 1180")

# V2 five thousandths down: spoken to the thousandth with dm³.
key("Tab", "Tab", "Tab")
check(wait_for(lambda: by_name_start("slider", "Největší objem V2").getState().contains(pyatspi.STATE_FOCUSED), 10),
      "three Tabs on: V2 has the focus")
since = len(events)
key("Left", "Left", "Left", "Left", "Left")
check(wait_for(lambda: "Největší objem V2 0,395 dm³" in [e[2] for e in of_kind("name", since)], 10),
      "Left ×5 on V2: heard 'Největší objem V2 0,395 dm³' (heard %r)" % [e[2] for e in of_kind("name", since)])
check(by_name_start("label", "Zvolený největší objem V2").name == "Zvolený největší objem V2 0,40 dm³",
      "  the chosen V2 on screen reads 0,40 dm³")

# --- a whole cycle ---------------------------------------------------------------------

# The fastest speed, set as a client sets a value; then the focus onto START.
speed = by_name_start("slider", "Rychlost animace")
speed.queryValue().currentValue = 2
check(wait_for(lambda: "Rychlost animace rychlá" in [e[2] for e in of_kind("name")], 10),
      "speed set through the Value interface: heard 'Rychlost animace rychlá'")
key("shift+Tab")
start = by_name_start("push button", "Start")
check(wait_for(lambda: start.getState().contains(pyatspi.STATE_FOCUSED), 10), "shift+Tab: START has the focus")
pump(0.3)

since = len(events)
action = start.queryAction()
names = [action.getName(i) for i in range(action.nActions)]
check("Press" in names, "START offers the Press action (%r)" % names)
action.doAction(names.index("Press"))
results = ("Teplo z ohřívače ", "Teplo do chladiče ", "Účinnost ")
finished = lambda: all(any(e[2].startswith(r) and "nezjištěno" not in e[2] for e in of_kind("name", since))
                       for r in results)
check(wait_for(finished, 90), "the results arrive as name events when the cycle ends")
pump(1.0)  # anything that would still come

heard_results = [e[2] for e in of_kind("name", since) if e[2].startswith(results)]
check(len(heard_results) == 3, "each result heard once (%r)" % heard_results)
check(re.fullmatch(r"Teplo z ohřívače \d+,\d\d J", heard_results[0]) is not None
      and re.fullmatch(r"Účinnost \d+,\d\d %", [r for r in heard_results if r.startswith("Účinnost")][0]) is not None,
      "  with decimal commas and units: %r" % heard_results)
focus = [e[2] for e in of_kind("focus", since)]
check(focus == ["Pauza", "Start"], "one focus change at START, one at the end (heard %r)" % focus)
running = [e[2] for e in of_kind("name", since) if e[2].startswith(("Teplota ", "Objem ", "Tlak ", "Práce "))]
check(4 <= len(running) <= 40,
      "the running values are heard at the stages' ends, not every tick (%d name events)" % len(running))
said = [e for e in of_kind("description", since) if e[2] == "Start"]
check(len(said) == 1 and all(r in said[0][3] for r in heard_results) and said[0][3].startswith("Cyklus skončil"),
      "the results announced once on START, where the focus is (%r)" % [e[3] for e in said])
order = [e[0] for e in events[since:] if e[0] in ("focus", "description") and e[2] == "Start"]
check(order[-2:] == ["focus", "description"], "  after the focus landed there")

# --- the commentary's captions ---------------------------------------------------------

# Each caption is heard as it appears, once, from a label of the frame: also by a braille
# display's user who cannot hear the commentary.
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources", "captions.tsv")
CAPTIONS = [line.rstrip("\n").split("\t")[2] for line in open(TABLE, encoding="utf-8")]


def captions_heard(since):
    return [e[2] for e in of_kind("name", since) if e[1] == "label" and e[2] in CAPTIONS]


since = len(events)
play_names = [play.getName(i) for i in range(play.nActions)]
play.doAction(play_names.index("Press"))
check(wait_for(lambda: CAPTIONS[0] in captions_heard(since), 15),
      "the commentary started: its first caption is heard (%r)" % captions_heard(since))
check(wait_for(lambda: CAPTIONS[1] in captions_heard(since), 15), "  and the second as it replaces the first")
caption = by_name_start("label", CAPTIONS[1])
check(showing(caption) and caption.description == "Titulky mluveného komentáře",
      "  a label of the frame on screen, described as the commentary's captions")
key("ctrl+t")
check(wait_for(lambda: not showing(caption), 10), "Ctrl+T: the caption leaves the screen")
key("ctrl+t")
check(wait_for(lambda: showing(caption), 10), "Ctrl+T again: it is back")
pump(0.5)
heard_captions = captions_heard(since)
check(heard_captions == CAPTIONS[:len(heard_captions)],
      "each caption heard once, in order, also when switched off and on (%r)" % heard_captions)
stop = by_name_start("push button", "Zastavit komentář").queryAction()
stop.doAction([stop.getName(i) for i in range(stop.nActions)].index("Press"))
check(wait_for(lambda: not showing(caption), 10), "the stop button takes the caption away")

# --- the keys for the pictures ---------------------------------------------------------

key("ctrl+q")
check(wait_for(lambda: not os.path.exists("/proc/%d" % PID) or
               open("/proc/%d/stat" % PID).read().split()[2] == "Z", 10), "Ctrl+Q ends the program")
