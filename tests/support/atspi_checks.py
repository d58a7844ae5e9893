"""What the scripts that drive the program through AT-SPI share: checks that print one line
each and end the script at the first that fails, and waiting for something in a tree that
changes while it is walked."""
import sys
import time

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
