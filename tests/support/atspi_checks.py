"""What the scripts that drive the program through AT-SPI share: checks that print one line
each and end the script at the first that fails, waiting for something in a tree that
changes while it is walked, and finding the program on the bus."""
import sys
import time

import pyatspi

started = time.monotonic()


def passed(what):
    print("ok   - [%.1fs] %s" % (time.monotonic() - started, what), flush=True)


def fail(what):
    print("FAIL - [%.1fs] %s" % (time.monotonic() - started, what), file=sys.stderr, flush=True)
    sys.exit(1)


def check(condition, what):
    if not condition:
        fail(what)
    passed(what)


def wait_for(find, seconds, step=0.2):
    """What find() returns, once it is something, or None after SECONDS."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except Exception:  # the tree changes while it is walked
            found = None
        if found or time.monotonic() >= deadline:
            return found
        time.sleep(step)


def wait_hearing(predicate, seconds, step=0.02):
    """True once predicate() holds, False after SECONDS; meanwhile the events the bus brings
    are dispatched, so that a script listening to them hears them as they come."""
    from gi.repository import GLib

    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        try:
            if predicate():
                return True
        except Exception:  # the tree changes while it is walked
            pass
        time.sleep(step)
    return False


def application_of(pid):
    """The application on the AT-SPI bus that process PID shows, or None."""
    for application in pyatspi.Registry.getDesktop(0):
        try:
            if application is not None and application.get_process_id() == pid:
                return application
        except Exception:  # another application left the bus while it was asked
            pass
    return None


def frame_of(pid):
    """The one frame of process PID's application, or None while there is not exactly one."""
    application = application_of(pid)
    if application is None:
        return None
    frames = [w for w in application if w.getRoleName() == "frame"]
    return frames[0] if len(frames) == 1 else None
