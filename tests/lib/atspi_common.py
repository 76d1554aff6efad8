"""What the tests that read the program over AT-SPI share: its numbers in the locale under test,
the walk through an accessibility tree, and the program and its windows found on the bus.

Importing it asks for the AT-SPI bindings that a screen reader of Debian 12 uses.
"""

import os
import traceback
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The calls a screen reader of Debian 12 makes, some deprecated in later versions of AT-SPI.
warnings.filterwarnings("ignore", category=DeprecationWarning)

LOCALE = os.environ.get("VELBOMAT_TEST_LOCALE", "bg_BG")
DECIMAL_POINT = "," if LOCALE.startswith("bg") else "."


def number(text):
    """A number as the program shows it in the locale under test."""
    return text.replace(".", DECIMAL_POINT)


class Failed(Exception):
    pass


class Checks:
    """The faults found so far; a check that fails is said at once, and the walk goes on."""

    def __init__(self):
        self.errors = []

    def check(self, ok, message):
        if not ok:
            self.errors.append(message)
            print("FAIL:", message)


def states(obj):
    return {state.value_nick for state in obj.get_state_set().get_states()}


def text_of(obj):
    if "Text" not in obj.get_interfaces():
        return ""
    return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))


def walk(obj):
    yield obj
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def application(pid):
    """The program of that process id on the accessibility bus, once it has a window; else None."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        except GLib.Error:
            continue  # an application that left the bus while it was being looked at
    return None


def showing_window(app, name, role=None):
    """The program's window of that name (and role) that is showing, or None."""
    for i in range(app.get_child_count()):
        try:
            window = app.get_child_at_index(i)
            if window is not None and (role is None or window.get_role_name() == role) \
                    and window.get_name() == name and "showing" in states(window):
                return window
        except GLib.Error:
            continue  # a window closed while it was being looked at
    return None


def run(start, steps, ok, starting):
    """The test's walk. start() returns what is under test, Checks with close() and report();
    each step, a (what, function) pair, is taken with it in turn, and a fault that stops the walk
    is said with the step it came in (`starting` for start() itself). Returns the exit status:
    0, after `ok` is printed, where no check failed."""
    tested = None
    what = starting
    try:
        tested = start()
        for what, step in steps:
            step(tested)
    except (Failed, GLib.Error, StopIteration) as error:
        print(f"FAIL in {what}:", error)
        traceback.print_exc()
        if tested is not None:
            tested.errors.append(str(error))
    finally:
        if tested is not None:
            tested.close()
    if tested is None or tested.errors:
        if tested is not None:
            tested.report()
        return 1
    print(ok)
    return 0
