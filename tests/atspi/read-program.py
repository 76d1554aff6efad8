#!/usr/bin/python3
"""Reads the running program from outside its process, as a screen reader does, over AT-SPI.

Run by run-atspi-test.sh inside a private X server and D-Bus session; the argument is the
program. It checks the role, name, group and value of every field of every window, the About box as
a dialog, the information message as an alert, the guide's text and its caret, and the focus
that a keyboard walk through a dilution hears, ending on the result, which takes the focus
before its value changes. What the reader hears on that walk is printed, one line per focus
change.
"""

import os
import subprocess
import sys
import tempfile
import time

# The shared module, read from the sources, which the tests leave as they found them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from atspi_common import (LOCALE, Checks, Failed, application, number, run,  # noqa: E402
                          showing_window, states, text_of, walk)
from gi.repository import Atspi, GLib  # noqa: E402

# X keysyms of the keys the walk presses.
KEY_TAB = 0xFF09
KEY_DOWN = 0xFF54
KEY_HOME = 0xFF50
KEY_SPACE = 0x0020
KEY_A = 0x0061
# A key held down is given by its key code: the left Control of Xvfb's default keyboard.
KEYCODE_CONTROL = 37

# Fields are named by their captions as spoken: without the colon that ends them on screen.
STRENGTH = "Алкохолен градус"
LITRES = "Количество в литри"
WATER = "Количество вода в килограми или литри"

GUIDE_FIRST_LINE = "Начин на разреждане на ракията"
GUIDE_THIRD_LINE = ("За коригиране на алкохолния градус задължително се използва само "
                    "дестилирана вода.")
GUIDE_LAST_LINE = "което би се получило при еднократно добавяне на цялото количество вода."


def group_of(obj):
    """The caption of the group box that the object lies in, which a reader announces as the
    focus enters it."""
    parent = obj.get_parent()
    return parent.get_name() if parent is not None and parent.get_role_name() == "panel" else ""


def heard(obj):
    """What a reader has to say about the object: role, name, group, value; and its
    description, which has nothing to repeat."""
    return (obj.get_role_name(), obj.get_name(), group_of(obj), text_of(obj),
            obj.get_description())


def line(said):
    role, name, group, value, _ = said
    return f"{role} | {name} | {group} | {value}"


class Reader(Checks):
    """The program under test and what its accessibility tree tells."""

    def __init__(self, program):
        super().__init__()
        self.focus = []  # what each focus change made heard
        self.activated = []  # (role, name) of each activated window
        self.caret_moves = 0
        self.events = []  # (kind, role, name) of every focus, text and caret event, in order
        self.log = tempfile.TemporaryFile()
        listener = Atspi.EventListener.new(self._on_event)
        self._kinds = ("object:state-changed:focused", "window:activate",
                       "object:text-caret-moved", "object:text-changed")
        for kind in self._kinds:
            listener.register(kind)
        self._listener = listener
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([program], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.app = None

    def connect(self):
        self.wait(self._found, "the program on the accessibility bus", 30)

    def _found(self):
        if self.process.poll() is not None:
            raise Failed(f"the program ended with {self.process.returncode}")
        self.app = application(self.process.pid)
        return self.app is not None

    def _on_event(self, event):
        try:
            if event.type == "object:state-changed:focused":
                if event.detail1:
                    self.focus.append(heard(event.source))
                    self.events.append(("focus", event.source.get_role_name(),
                                        event.source.get_name()))
            elif event.type == "window:activate":
                self.activated.append((event.source.get_role_name(), event.source.get_name()))
            elif event.type == "object:text-caret-moved":
                self.caret_moves += 1
                self.events.append(("caret", event.source.get_role_name(),
                                    event.source.get_name()))
            elif event.type.startswith("object:text-changed"):
                self.events.append(("text", event.source.get_role_name(),
                                    event.source.get_name()))
        except GLib.Error:
            pass  # the object went away before it could be read

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for kind in self._kinds:
            self._listener.deregister(kind)

    def report(self):
        self.log.seek(0)
        print("--- what the program wrote ---")
        print(self.log.read().decode(errors="replace"))

    # Waiting: the program answers on its own time, the events arrive through the main loop.

    def pump(self, seconds=0.0):
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.01)

    def wait(self, condition, what, timeout=20):
        end = time.monotonic() + timeout
        while True:
            self.pump()
            if condition():
                return
            if self.process.poll() is not None:
                raise Failed(f"the program ended with {self.process.returncode} while waiting "
                             f"for {what}")
            if time.monotonic() >= end:
                raise Failed(f"timed out waiting for {what}; focus heard: {self.focus[-5:]}, "
                             f"windows activated: {self.activated[-3:]}")
            time.sleep(0.02)

    def expect(self, actual, expected, what):
        self.check(actual == expected, f"{what}: got {actual!r}, expected {expected!r}")

    # Finding things.

    def window(self, role, name):
        return showing_window(self.app, name, role)

    def wait_window(self, role, name):
        found = []

        def showing():
            window = self.window(role, name)
            if window is not None:
                found.append(window)
            return window is not None

        self.wait(showing, f"the {role} {name!r}")
        return found[0]

    @staticmethod
    def find(root, role, name=None):
        for obj in walk(root):
            if obj.get_role_name() == role and (name is None or obj.get_name() == name):
                return obj
        raise Failed(f"no {role} {name!r} under {root.get_role_name()} {root.get_name()!r}")

    # Acting.

    def press(self, obj):
        for i in range(Atspi.Action.get_n_actions(obj)):
            if Atspi.Action.get_action_name(obj, i) == "Press":
                Atspi.Action.do_action(obj, i)
                self.pump(0.05)
                return
        raise Failed(f"{obj.get_role_name()} {obj.get_name()!r} has no press action")

    def key(self, keysym, control=False):
        if control:
            Atspi.generate_keyboard_event(KEYCODE_CONTROL, None, Atspi.KeySynthType.PRESS)
        Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
        if control:
            Atspi.generate_keyboard_event(KEYCODE_CONTROL, None, Atspi.KeySynthType.RELEASE)
        self.pump(0.05)

    def type(self, text):
        for char in text:
            self.key(ord(char))

    def focus_lands_on(self, role, name, what, value=None):
        """Waits for the focus to arrive on the object and returns what was heard."""
        def arrived():
            return any(f[0] == role and f[1] == name and (value is None or f[3] == value)
                       for f in self.focus)
        self.wait(arrived, what)
        return [f for f in self.focus
                if f[0] == role and f[1] == name and (value is None or f[3] == value)][-1]

    def open_menu(self, main):
        """Waits for the main window's menu list, made as the menu first opens, to show."""
        found = []

        def showing():
            found[:] = [obj for obj in walk(main)
                        if obj.get_role_name() == "list" and obj.get_name() == "Меню"]
            return bool(found) and "showing" in states(found[0])

        self.wait(showing, "the menu to open")
        return found[0]

    def open_from_menu(self, entry, role, name):
        """Opens a menu entry with the press actions a reader offers."""
        main = self.window("frame", "Велбомат")
        self.press(self.find(main, "push button", "Меню"))
        menu = self.open_menu(main)
        self.press(self.find(menu, "list item", entry))
        self.wait(lambda: "showing" not in states(menu), "the menu to close")
        return self.wait_window(role, name)

    def fields(self, window):
        return [heard(obj) + ("read-only" in states(obj),)
                for obj in walk(window) if obj.get_role_name() == "text"]


def check_main_window(reader):
    main = reader.wait_window("frame", "Велбомат")
    reader.press(reader.find(main, "push button", "Меню"))
    menu = reader.open_menu(main)
    entries = [menu.get_child_at_index(i) for i in range(menu.get_child_count())]
    reader.expect([e.get_name() for e in entries],
                  ["Разреждане на ракия", "Смесване на две ракии", "Температурна корекция",
                   "Захарен градус на вино", "Саламура за туршия", "За разреждането", "Помощ",
                   "Отностно"], "menu entries")
    reader.check(all("showing" in states(e) for e in entries),
                 "an entry of the open menu does not report itself showing")
    # Down chooses the entries one after the other, and the reader hears each.
    reader.focus.clear()
    reader.key(KEY_DOWN)
    reader.key(KEY_DOWN)
    reader.focus_lands_on("list item", "Смесване на две ракии", "the focus on the second entry")
    reader.expect([f[1] for f in reader.focus if f[0] == "list item"],
                  ["Разреждане на ракия", "Смесване на две ракии"], "entries heard with Down")
    reader.press(reader.find(main, "push button", "Меню"))
    reader.wait(lambda: "showing" not in states(menu), "the menu to close")
    reader.check(all("showing" not in states(e) for e in [menu] + entries),
                 "the closed menu or one of its entries reports itself showing")


def check_about_box(reader):
    main = reader.window("frame", "Велбомат")
    # The box is built when it first opens; a closed one is never heard.
    closed = [obj for obj in walk(main) if obj.get_role_name() == "dialog"]
    reader.check(all("showing" not in states(obj) for obj in closed),
                 "the closed About box reports itself showing")
    reader.open_from_menu("Отностно", "frame", "Велбомат")
    shown = lambda: [obj for obj in walk(main)
                     if obj.get_role_name() == "dialog" and "showing" in states(obj)]
    reader.wait(shown, "the About box to open")
    dialog = shown()[0]
    lines = [(obj.get_role_name(), obj.get_name()) for obj in walk(dialog)
             if obj is not dialog and obj.get_name()]
    reader.expect([role for role, _ in lines],
                  ["label", "label", "label", "link", "link", "push button"],
                  "roles of the About box's lines")
    names = [name for _, name in lines]
    reader.check(len(names) == 6 and names[0] == "Отностно" and names[1].startswith("Version ")
                 and names[3].startswith("E-mail: ") and names[5] == "OK",
                 f"the About box reads {names}")
    # Its name, said as the focus enters it, holds every line, from the title on.
    reader.expect(dialog.get_name(), ". ".join(names[:5]), "the About box's name")
    reader.focus_lands_on("push button", "OK", "the focus on the About box's OK")
    reader.press(reader.find(dialog, "push button", "OK"))
    reader.wait(lambda: "showing" not in states(dialog), "the About box to close")
    print("About box:", " / ".join(names))


def check_dilution(reader):
    window = reader.open_from_menu("Разреждане на ракия", "frame", "Разреждане на ракия")
    zero = number("0.00")
    reader.expect(reader.fields(window), [
        ("text", STRENGTH, "Изварена Ракия", zero, "", False),
        ("text", LITRES, "Изварена Ракия", zero, "", False),
        ("text", "Желан алкохолен градус", "Разредена Ракия", zero, "", False),
        ("text", LITRES, "Необходимо количество вода", zero, "", True),
    ], "dilution fields")
    reader.focus_lands_on("text", STRENGTH, "the focus on the first field of the dilution")

    # Nothing typed yet: the message comes as an alert, its text to be read, "OK" focused.
    reader.press(reader.find(window, "push button", "Изчисли"))
    alert = reader.wait_window("alert", "Информация")
    # The alert can reach the tree before its activation event does.
    reader.wait(lambda: ("alert", "Информация") in reader.activated, "the message to be activated")
    message = [obj.get_name() for obj in walk(alert) if obj.get_role_name() == "label"]
    reader.expect(message, ["Въведете алкохолен градус на изварената ракия."], "message")
    reader.focus_lands_on("push button", "OK", "the focus on the message's OK")
    reader.focus.clear()
    reader.key(KEY_SPACE)
    reader.wait(lambda: reader.window("alert", "Информация") is None, "the message to close")
    reader.focus_lands_on("text", STRENGTH, "the focus back on the strength")

    # The walk: every key as a person presses it, every focus change as the reader hears it.
    reader.focus.clear()
    for value in ("60", "10", "40"):
        reader.key(KEY_A, control=True)
        reader.type(value)
        reader.key(KEY_TAB)
    reader.focus_lands_on("push button", "Изчисли", "the focus on Изчисли")
    reader.pump(0.2)
    pressed = len(reader.events)
    reader.key(KEY_SPACE)
    result = reader.focus_lands_on("text", LITRES, "the focus on the result",
                                   value=number("5.00"))
    reader.expect(result[2], "Необходимо количество вода", "the result's group")
    walk_heard = [f for f in reader.focus]
    reader.expect([f[1] for f in walk_heard],
                  [LITRES, "Желан алкохолен градус", "Изчисли", LITRES], "the walk's stops")
    # A reader reads the field that takes the focus as it is when the reader comes to the
    # event: told of the new text before the focus, it finds the field focused already and says
    # the value without the caption.
    reader.wait(lambda: ("text", "text", LITRES) in reader.events[pressed:],
                "the result's text to change")
    about_result = [kind for kind, role, name in reader.events[pressed:]
                    if (role, name) == ("text", LITRES)]
    reader.expect(about_result[0], "focus", "the first event of the result after Изчисли")
    print("Keyboard walk through a dilution (role | name | group | value):")
    for said in walk_heard:
        print("  " + line(said))


def check_mix(reader):
    window = reader.open_from_menu("Смесване на две ракии", "frame", "Смесване на две ракии")
    zero = number("0.00")
    reader.expect(reader.fields(window), [
        ("text", STRENGTH, "Ракия 1", zero, "", False),
        ("text", LITRES, "Ракия 1", zero, "", False),
        ("text", STRENGTH, "Ракия 2", zero, "", False),
        ("text", LITRES, "Ракия 2", zero, "", False),
        ("text", STRENGTH, "Смесена ракия", zero, "", False),
        ("text", LITRES, "Смесена ракия", zero, "", False),
    ], "two-blend fields")


def check_correction(reader):
    title = "Температурна корекция на спиртомер"
    window = reader.open_from_menu("Температурна корекция", "frame", title)
    zero = number("0.00")
    # The captions write a Latin "A" and "(ºC)" with the ordinal sign; the reader hears them in
    # Cyrillic and the unit in words.
    temperature = "Температура, градуса по Целзий"
    reader.expect(reader.fields(window), [
        ("text", STRENGTH, "", zero, "", False),
        ("text", temperature, "", number("10.00"), "", False),
        ("text", "Коефициент на корекция", "", zero, "", False),
        ("text", "Градус след корекция", "", zero, "", False),
    ], "correction fields")
    labels = [obj.get_name() for obj in walk(window) if obj.get_role_name() == "label"]
    reader.check(STRENGTH in labels and temperature in labels,
                 f"the correction's captions read {labels}")


def check_sugar_and_brine(reader):
    window = reader.open_from_menu("Захарен градус на вино", "frame", "Захарен градус на вино")
    zero = number("0.00")
    reader.expect(reader.fields(window), [
        ("text", WATER, "", zero, "", False),
        ("text", "Желан захарен процент", "", zero, "", False),
        ("text", "Количество захар в килограми", "", zero, "", True),
    ], "sugar fields")

    # Typed without leaving the field, then "Изчисли" pressed through the reader's action: the
    # number counts, and the reader is taken to the result.
    reader.focus_lands_on("text", WATER, "the focus on the water")
    reader.key(KEY_A, control=True)
    reader.type("10")
    reader.key(KEY_TAB)
    reader.key(KEY_A, control=True)
    reader.type("20")
    reader.focus.clear()
    reader.press(reader.find(window, "push button", "Изчисли"))
    reader.focus_lands_on("text", "Количество захар в килограми",
                          "the focus on the sugar result", value=number("2.50"))

    # The brine entry while the window is open: the same fields, named after the brine texts,
    # back at 0 (no sugar shown as salt), and the reader on the water again.
    window = reader.open_from_menu("Саламура за туршия", "frame", "Саламура за туршия")
    reader.expect(reader.fields(window), [
        ("text", WATER, "", zero, "", False),
        ("text", "Желан процент солен разтвор", "", zero, "", False),
        ("text", "Количество сол в килограми", "", zero, "", True),
    ], "brine fields")


def check_guide(reader):
    window = reader.open_from_menu("За разреждането", "frame", "За разреждането")
    memo = reader.find(window, "text", GUIDE_FIRST_LINE)
    reader.focus_lands_on("text", GUIDE_FIRST_LINE, "the focus on the guide's text")
    memo_states = states(memo)
    reader.check({"read-only", "multi-line", "focusable"} <= memo_states,
                 f"the guide's text is {sorted(memo_states)}")
    reader.check("editable" not in memo_states, "the guide's text reports itself editable")
    lines = text_of(memo).split("\n")
    reader.expect(len(lines), 13, "lines of the guide")
    reader.expect((lines[0], lines[2], lines[-1]),
                  (GUIDE_FIRST_LINE, GUIDE_THIRD_LINE, GUIDE_LAST_LINE), "lines 1, 3 and 13")

    # The arrows move a caret through the text, and at each stop a reader reads the line there
    # (Orca asks for the text at the caret's offset up to the line's end): line by line, Down
    # reaches every word of the text, as the text box wraps it.
    reader.key(KEY_HOME, control=True)
    reader.wait(lambda: Atspi.Text.get_caret_offset(memo) == 0, "the caret at the start")
    reader.pump(0.2)
    moves_before = reader.caret_moves
    heard_lines = []
    for _ in range(100):
        offset = Atspi.Text.get_caret_offset(memo)
        heard_lines.append(Atspi.Text.get_text_at_offset(
            memo, offset, Atspi.TextBoundaryType.LINE_START).content)
        reader.key(KEY_DOWN)
        # The last line is known by the caret staying put; a slow (sanitized) program gets time.
        moved = time.monotonic() + 3
        while Atspi.Text.get_caret_offset(memo) == offset and time.monotonic() < moved:
            reader.pump(0.02)
        if Atspi.Text.get_caret_offset(memo) == offset:
            break
    reader.expect(heard_lines[0].strip(), GUIDE_FIRST_LINE, "the first line read")
    reader.expect(" ".join(" ".join(heard_lines).split()), " ".join(text_of(memo).split()),
                  "the text read line by line")
    reader.wait(lambda: reader.caret_moves - moves_before >= len(heard_lines) - 1,
                "the caret moves to reach the reader")
    reader.pump(0.2)
    reader.expect(reader.caret_moves - moves_before, len(heard_lines) - 1,
                  "caret moves told to the reader")
    print(f"Guide: {len(heard_lines)} lines read with Down, the first {heard_lines[0]!r}")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: read-program.py PROGRAM")
    checks = (check_main_window, check_about_box, check_dilution, check_mix, check_correction,
              check_sugar_and_brine, check_guide)
    return run(lambda: Reader(sys.argv[1]),
               [("starting the program", Reader.connect)]
               + [(check.__name__, check) for check in checks],
               f"OK: the program reads as expected over AT-SPI ({LOCALE})",
               "starting the program")


if __name__ == "__main__":
    sys.exit(main())
