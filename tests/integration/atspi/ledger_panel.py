"""The energy-ledger panel as a screen reader meets it, through pyatspi on the real AT-SPI bus.

Started by run_atspi.sh with the program already running (TEPLOBEH_PID). Finds the panel's
button in the frame, opens the panel with it, reads the stage table through the Table
interface (its size, headers and cells), hears each stage's row announced once as it fills
during a cycle, and chooses the other gas through the radio button's action. Prints one line
per check; exits 1 at the first that fails.
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_checks import application_of, check, fail  # noqa: E402
from atspi_checks import wait_hearing as wait_for  # noqa: E402

PID = int(os.environ["TEPLOBEH_PID"])
events = []  # names heard, as asked for when the event came


def heard(event):
    try:
        if event.source.get_process_id() == PID and event.source.getRoleName() == "label":
            events.append(event.source.name)
    except Exception:
        pass


wait_for(lambda: application_of(PID) is not None, 60)
application = application_of(PID)
check(application is not None, "the program shows up on the AT-SPI bus")
# Only now: the program learns of a listener from the registry's signal, which it hears once it
# is on the bus; a listener registered while it was still starting could go unnoticed by it, and
# then it sent no name changes at all (1 run in 5).
pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")
frame = application[0]
check(wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 30), "the frame is active")


def child(role, name):
    for c in frame:
        if c.getRoleName() == role and c.name == name:
            return c
    return None


def find(root, role, name=None):
    for c in root:
        if c.getRoleName() == role and (name is None or c.name == name):
            return c
        found = find(c, role, name)
        if found is not None:
            return found
    return None


def press(accessible, action="Press"):
    act = accessible.queryAction()
    names = [act.getName(i) for i in range(act.nActions)]
    check(action in names, "  %r offers %s (%r)" % (accessible.name, action, names))
    act.doAction(names.index(action))


button = child("push button", "Energetická bilance")
check(button is not None, "the frame holds the push button 'Energetická bilance'")
check(button.description == "Otevře a zavře energetickou bilanci cyklu (klávesa Ctrl+B)",
      "  described with its key (%r)" % button.description)
# Qt 6.4's bridge passes "checked" on, but no "checkable".
check(not button.getState().contains(pyatspi.STATE_CHECKED), "  not checked")
check(child("panel", "Energetická bilance") is None, "the closed panel is not in the tree")
press(button)
check(wait_for(lambda: child("panel", "Energetická bilance") is not None, 10),
      "pressed: the panel 'Energetická bilance' is a child of the frame")
check(wait_for(lambda: button.getState().contains(pyatspi.STATE_CHECKED), 5), "  and the button is checked")
panel = child("panel", "Energetická bilance")

stages = find(panel, "table", "Teplo, práce a změna vnitřní energie")
check(stages is not None, "the panel holds the stage table")
table = stages.queryTable()
check((table.nRows, table.nColumns) == (5, 3), "  5 rows, 3 columns (%d × %d)" % (table.nRows, table.nColumns))
columns = [table.getColumnDescription(c) for c in range(3)]
rows = [table.getRowDescription(r) for r in range(5)]
print("#    column descriptions %r, row descriptions %r" % (columns, rows), flush=True)
check(columns == ["Q [J]", "W [J]", "ΔU [J]"], "  columns described by their headers (%r)" % columns)
check(rows == ["1 → 2", "2 → 3", "3 → 4", "4 → 1", "Cyklus"], "  rows by theirs (%r)" % rows)
header = table.getColumnHeader(0)
print("#    column header 0: %r" % ((header.getRoleName(), header.name) if header else None,), flush=True)
check(all(table.getAccessibleAt(r, 0).name == "" for r in range(5)), "  before a cycle every stage cell is empty")
states = find(panel, "table", "Stavy plynu").queryTable()
check(states.getAccessibleAt(0, 0).name == "3,60" and states.getAccessibleAt(1, 1).name == "0,400",
      "the state table reads p1 = 3,60 MPa, V2 = 0,400 dm³")

# A cycle at the fastest speed: each row heard once, in order, as it fills.
frame_speed = [c for c in frame if c.getRoleName() == "slider" and c.name.startswith("Rychlost animace")][0]
frame_speed.queryValue().currentValue = 2
start = [c for c in frame if c.getRoleName() == "push button" and c.name == "Start"][0]
since = len(events)
press(start)
said = lambda: [e for e in events[since:] if e.startswith("Skončila fáze")]
check(wait_for(lambda: len(said()) >= 4, 90), "four stage rows announced (%r)" % said())
wait_for(lambda: False, 1.0)
heard_rows = said()
check(len(heard_rows) == 4, "  each once (%r)" % heard_rows)
expected = ["Skončila fáze 1 → 2: Q +499,07 J, W +499,07 J, ΔU 0,00 J",
            "Skončila fáze 2 → 3: Q −315,00 J, W 0,00 J, ΔU −315,00 J",
            "Skončila fáze 3 → 4: Q −207,94 J, W −207,94 J, ΔU 0,00 J",
            "Skončila fáze 4 → 1: Q +315,00 J, W 0,00 J, ΔU +315,00 J. Cyklus: Q +291,12 J, W +291,12 J, ΔU 0,00 J"]
check(heard_rows == expected, "  in order, with their figures")
cells = [[table.getAccessibleAt(r, c).name for c in range(3)] for r in range(5)]
check(cells[4] == ["+291,12", "+291,12", "0,00"] and cells[0][0] == "+499,07",
      "the table's cells read the ledger (%r)" % cells)

# The gas: radio buttons, chosen through their action.
diatomic = find(panel, "radio button", "dvouatomový")
monatomic = find(panel, "radio button", "jednoatomový")
check(diatomic is not None and monatomic is not None, "the gas choice: two radio buttons")
check(monatomic.getState().contains(pyatspi.STATE_CHECKED), "  monatomic chosen")
act = diatomic.queryAction()
act.doAction(0)
check(wait_for(lambda: table.getAccessibleAt(1, 0).name == "−525,00", 10),
      "diatomic chosen through its action: the cooling's heat reads −525,00 J")
check(diatomic.getState().contains(pyatspi.STATE_CHECKED), "  and it is checked")

subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+b"], check=True)
check(wait_for(lambda: child("panel", "Energetická bilance") is None, 10), "Ctrl+B: the panel leaves the tree")
subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+q"], check=True)
