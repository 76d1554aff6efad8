#!/usr/bin/python3
"""Listens to the program with Orca, as a blind user hears it, and checks what is said.

Run by run-orca-test.sh inside a private X server, Speech Dispatcher and D-Bus session; the
arguments are the program and the test's work folder. Orca runs with its default settings and
writes what it speaks to its debug log ("SPEECH OUTPUT" lines), which is read line by line as it
grows. The program is driven by the keyboard alone: the keys are sent to the X server as a
keyboard sends them, and reach both the program and Orca. Every wait is on a line of Orca's log
or on the accessibility tree, each with a time limit.

The walk: the About box, then one calculation in each window and mode (dilution, blend,
correction, sugar, brine, and sugar again right after brine). It checks that

- every value is heard whole, never a prefix of it cut at its last digit;
- after "Изчисли" the first result is heard with its caption, its group where it has one, and
  its whole value, whatever the field showed before;
- the sugar and brine window opened in the other mode shows its initial values, with the focus
  on its first input;
- every text of the program tells AT-SPI that it is Bulgarian, which Orca reads with it,
  whatever the locale;
- spoken captions end without a colon, and the temperature's unit is said in words;
- each line of the About box is heard when it opens.

What Orca said at each step is printed.
"""

import os
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The shared module, read from the sources, which the tests leave as they found them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
from atspi_common import (DECIMAL_POINT, LOCALE, Checks, Failed, application,  # noqa: E402
                          number, run, showing_window, states, text_of, walk)
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# The keys the walk presses, by their X names.
KEY_TAB = "Tab"
KEY_RETURN = "Return"
KEY_ESCAPE = "Escape"
KEY_DOWN = "Down"
KEY_F10 = "F10"
KEY_SPACE = "space"
KEY_CLOSE = "alt+F4"

# The menu's entries, in order.
MENU = ["Разреждане на ракия", "Смесване на две ракии", "Температурна корекция",
        "Захарен градус на вино", "Саламура за туршия", "За разреждането", "Помощ", "Отностно"]


class Speech:
    """Orca's debug log, read as it grows: the utterances, in the order spoken."""

    LINE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)'")

    def __init__(self, path):
        self.path = path
        self.file = None
        self.lines = []  # every line of the log
        self.said = []  # every utterance
        self._partial = ""

    def read(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return
            self.file = open(self.path, encoding="utf-8", errors="replace")
        while True:
            chunk = self.file.readline()
            if not chunk:
                return
            self._partial += chunk
            if not self._partial.endswith("\n"):
                return  # the rest of the line is still being written
            line, self._partial = self._partial[:-1], ""
            # A text of several lines continues on lines indented by 18 blanks.
            if line.startswith(" " * 18) and self.lines:
                self.lines[-1] += "\n" + line[18:]
                if self.said and self._last_was_speech:
                    self.said[-1] = self._utterance(self.lines[-1])
                continue
            self.lines.append(line)
            self._last_was_speech = " - SPEECH OUTPUT: '" in line
            if self._last_was_speech:
                self.said.append(self._utterance(line))

    # What follows the closing quote is the voice: its name, then its settings.
    VOICE = re.compile(r"(.*)'(?: voice=\S+)?\s*(?:\[\{.*\}\]|\{.*\}|None)?\s*$", re.S)

    @classmethod
    def _utterance(cls, line):
        text = line.split(" - SPEECH OUTPUT: '", 1)[1]
        match = cls.VOICE.match(text)
        return (match.group(1) if match else text).strip()


class Listener(Checks):
    """Orca, the program, and the keys pressed on it."""

    def __init__(self, program, work):
        super().__init__()
        self.work = work
        self.speech = Speech(os.path.join(work, "orca.log"))
        self.started = []
        self.helpers = []  # what D-Bus started for the accessibility bus: (name, pid)
        env = dict(os.environ)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        prefs = os.path.join(work, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        self.orca = self._start([sys.executable, os.path.join(HERE, "start-orca.py"),
                                 self.speech.path, prefs], env, "orca-stderr.log")
        # Orca is ready once it has connected to the registry and said so.
        self.wait(lambda: any("ORCA: Starting ATSPI registry" in line
                              for line in self.speech.lines) and self.speech.said,
                  "Orca to start", 120)
        self._find_helpers()
        # The program finds the accessibility bus switched on by Orca, as on a desktop.
        self.program = self._start([program], dict(env, QT_QPA_PLATFORM="xcb"), "program.log")
        self.app = None

    def _start(self, argv, env, log):
        out = open(os.path.join(self.work, log), "w")
        process = subprocess.Popen(argv, env=env, stdout=out, stderr=subprocess.STDOUT)
        self.started.append(process)
        return process

    def _find_helpers(self):
        """The bus launcher and the registry, started by D-Bus outside this process's tree."""
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def pid(bus, name):
            reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                  GLib.Variant("(s)", (name,)), GLib.VariantType("(u)"),
                                  Gio.DBusCallFlags.NONE, 5000, None)
            return reply.unpack()[0]

        self.helpers.append(("at-spi-bus-launcher", pid(session, "org.a11y.Bus")))
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", None, GLib.VariantType("(s)"),
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        a11y = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.helpers.append(("at-spi2-registryd", pid(a11y, "org.a11y.atspi.Registry")))
        a11y.close_sync(None)

    def close(self):
        # The settings service that the bus launcher asked D-Bus for, if it is still there.
        try:
            session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
            reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                      GLib.Variant("(s)", ("ca.desrt.dconf",)),
                                      GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None)
            self.helpers.append(("dconf-service", reply.unpack()[0]))
        except GLib.Error:
            pass
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for name, pid in self.helpers:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def report(self):
        print(f"--- the last {min(40, len(self.speech.said))} utterances ---")
        for utterance in self.speech.said[-40:]:
            print(f"    «{utterance}»")
        print("--- what the program wrote ---")
        with open(os.path.join(self.work, "program.log"), encoding="utf-8",
                  errors="replace") as log:
            print(log.read())

    # Waiting: Orca and the program answer on their own time.

    def wait(self, condition, what, timeout=30):
        end = time.monotonic() + timeout
        while True:
            self.speech.read()
            if condition():
                return
            for process, name in ((getattr(self, "orca", None), "Orca"),
                                  (getattr(self, "program", None), "the program")):
                if process is not None and process.poll() is not None:
                    raise Failed(f"{name} ended with {process.returncode} while waiting for "
                                 f"{what}")
            if time.monotonic() >= end:
                raise Failed(f"timed out waiting for {what}; last heard: {self.speech.said[-6:]}")
            time.sleep(0.05)

    def mark(self):
        self.speech.read()
        return len(self.speech.said)

    def heard_since(self, mark):
        self.speech.read()
        return self.speech.said[mark:]

    def hear(self, mark, condition, what, timeout=30):
        """Waits until what Orca said since the mark fulfils the condition; returns it."""
        self.wait(lambda: condition(self.speech.said[mark:]), what, timeout)
        return self.speech.said[mark:]

    def settle(self, mark, quiet=1.0, timeout=30):
        """Waits until Orca has said nothing new for `quiet` seconds; returns what it said."""
        end = time.monotonic() + timeout
        count, since = -1, time.monotonic()
        while True:
            self.speech.read()
            now = time.monotonic()
            lines = len(self.speech.lines)
            if lines != count:
                count, since = lines, now
            elif now - since >= quiet:
                return self.speech.said[mark:]
            if now >= end:
                raise Failed(f"Orca never fell quiet; last heard: {self.speech.said[-6:]}")
            time.sleep(0.05)

    # The program over AT-SPI, to find its windows and read what they show.

    def connect(self):
        def found():
            self.app = application(self.program.pid)
            return self.app is not None
        self.wait(found, "the program on the accessibility bus", 60)

    def window(self, name):
        return showing_window(self.app, name)

    def fields(self, window):
        return [obj for obj in walk(window) if obj.get_role_name() == "text"]

    # Keys.

    # Keys go to the X server as a keyboard's do (XTest, through xdotool), to the window that
    # has the keyboard; the program hands them to Orca over AT-SPI before it acts on them.
    # Synthesised through AT-SPI instead, they would wait on the registry, which is busy
    # waiting on Orca for the key before.

    def key(self, name):
        subprocess.run(["xdotool", "key", name], check=True, timeout=30)

    def type(self, text):
        for char in text:
            self.key(char)


def joined(said):
    return " | ".join(said)


START = time.monotonic()


def show(title, said):
    print(f"{title} (at {time.monotonic() - START:.0f} s):")
    for utterance in said:
        print(f"    «{utterance}»")


def colon_after_word(said):
    """The utterances in which a colon ends a word: a caption read with its colon."""
    return [u for u in said if re.search(r"[^\W\d]:(\s|$)", u)]


def cut_values(said, values):
    """The utterances that hold one of the values cut short: a prefix of it that ends in a
    digit after its decimal point, or in the decimal point itself."""
    cut = []
    for value in values:
        if DECIMAL_POINT not in value:
            continue
        prefixes = {value[:k] for k in range(value.index(DECIMAL_POINT) + 1, len(value))}
        for utterance in said:
            for token in re.findall(r"-?\d[\d,.]*", utterance):
                if token in prefixes and value not in re.findall(r"-?\d[\d,.]*\d", utterance):
                    cut.append((value, utterance))
    return cut


def times_heard(said, value):
    """In how many utterances the value is heard whole."""
    return sum(value in re.findall(r"-?\d[\d,.]*\d", u) for u in said)


class Walk:
    def __init__(self, listener):
        self.l = listener

    def main_window(self):
        mark = 0
        said = self.l.hear(mark, lambda s: any("Велбомат" in u for u in s),
                           "the main window to be announced", 60)
        self.l.connect()
        self.l.wait(lambda: self.l.window("Велбомат") is not None, "the main window")
        show("The program starts", self.l.settle(mark))
        return said

    def open_entry(self, row):
        """Opens the menu entry from the keyboard: F10, Down to the entry, Enter."""
        mark = self.l.mark()
        self.l.key(KEY_F10)
        self.l.hear(mark, lambda s: any("Меню" in u for u in s), "the menu to be announced")
        for _ in range(row + 1):
            self.l.key(KEY_DOWN)
        self.l.hear(mark, lambda s: any(MENU[row] in u for u in s), f"the entry {MENU[row]!r}")
        mark = self.l.mark()
        self.l.key(KEY_RETURN)
        return mark

    def close_window(self, name):
        mark = self.l.mark()
        self.l.key(KEY_CLOSE)
        self.l.wait(lambda: self.l.window(name) is None, f"the window {name!r} to close")
        self.l.hear(mark, lambda s: any("Велбомат" in u for u in s),
                    "the main window to be announced again")
        self.l.settle(mark)

    def about_box(self):
        mark = self.open_entry(MENU.index("Отностно"))
        self.l.hear(mark, lambda s: any(u.startswith("OK") for u in s), "the focus on OK")
        said = self.l.settle(mark)
        main = self.l.window("Велбомат")
        dialog = next(obj for obj in walk(main) if obj.get_role_name() == "dialog")
        lines = [obj.get_name() for obj in walk(dialog)
                 if obj is not dialog and obj.get_role_name() in ("label", "link")
                 and obj.get_name()]
        show("The About box opens", said)
        everything = joined(said)
        for line in lines:
            self.l.check(line in everything, f"the About box's line {line!r} is not heard")
        mark = self.l.mark()
        self.l.key(KEY_ESCAPE)
        self.l.wait(lambda: "showing" not in states(dialog), "the About box to close")
        self.l.settle(mark)

    def calculate(self, title, row, inputs, results, first_caption, group=None,
                  initial=None):
        """Opens the window from the menu, types the inputs, presses "Изчисли" and listens.
        Returns what was heard on opening and after the press."""
        mark = self.open_entry(row)
        self.l.wait(lambda: self.l.window(title) is not None, f"the window {title!r}")
        window = self.l.window(title)
        fields = self.l.fields(window)
        first = fields[0]
        self.l.hear(mark, lambda s: any(title in u for u in s), f"{title!r} to be announced")
        opened = self.l.settle(mark)
        show(f"{title}: the window opens", opened)
        shown_before = [text_of(f) for f in fields]
        if initial is not None:
            shown = [text_of(f) for f in fields]
            heard_first = any(initial[0] in u for u in opened)
            self.l.check(
                shown == initial and "focused" in states(first) and heard_first,
                f"{title} opened in the other mode: shows {shown}, expected {initial}, with "
                f"the focus on its first input and its value heard")
        # A listener who hears the focus elsewhere goes to the first input with Tab.
        for _ in range(len(fields) + 1):
            if "focused" in states(first):
                break
            tab = self.l.mark()
            self.l.key(KEY_TAB)
            self.l.hear(tab, lambda s: len(s) > 1, "Tab to be heard")
            self.l.settle(tab)
        self.l.check("focused" in states(first), f"{title}: Tab never reaches the first input")
        self.check_language(fields)
        self.l.check(times_heard(opened, text_of(first)) == 1,
                     f"{title}: the first input's value {text_of(first)} is not heard once "
                     f"as the window opens: {opened}")

        # Each number typed, then Tab, and the next stop heard by its name (the one that the
        # reader reads over AT-SPI) before the next number, as a listener goes.
        mark = self.l.mark()
        stops = [field.get_name() for field in fields[1:len(inputs)]] + ["Изчисли"]
        for value, stop in zip(inputs, stops):
            step = self.l.mark()
            self.l.type(value)
            self.l.key(KEY_TAB)
            self.l.hear(step, lambda s: any(stop in u for u in s), f"Tab to reach {stop!r}")
        typing = self.l.settle(mark)
        print(f"{title}: typed {', '.join(inputs)} with Tab after each:")
        print("    " + " ".join(f"«{u}»" for u in typing))
        # Each field reached by Tab is heard with its value once, not once more before its name.
        reached = shown_before[1:len(inputs)]
        for shown_value in set(reached):
            self.l.check(times_heard(typing, shown_value) == reached.count(shown_value),
                         f"{title}: the value {shown_value} of the fields reached by Tab is "
                         f"heard {times_heard(typing, shown_value)} times for "
                         f"{reached.count(shown_value)} fields: {typing}")
        mark = self.l.mark()
        self.l.key(KEY_SPACE)
        value = number(results[0])
        self.l.hear(mark, lambda s: any(value in u or first_caption in u for u in s),
                    f"the result {value} or its caption to be heard")
        said = self.l.settle(mark)
        show(f"{title}: «Изчисли» pressed", said)

        shown = [text_of(f) for f in fields]
        for expected in results:
            self.l.check(number(expected) in shown, f"{title}: {number(expected)} not shown; "
                         f"the fields show {shown}")
        everything = joined(said)
        self.l.check(any(value in re.findall(r"-?\d[\d,.]*\d", u) for u in said),
                     f"{title}: the result {value} is not heard whole: {said}")
        self.l.check(first_caption in everything,
                     f"{title}: the first result is heard without its caption "
                     f"{first_caption!r}: {said}")
        if group is not None:
            self.l.check(everything.count(group) == 1,
                         f"{title}: the result's group {group!r} is not heard once: {said}")
        heard = opened + typing + said
        values = set(shown_before + shown + [number(r) for r in results])
        self.l.check(not cut_values(heard, values),
                     f"{title}: a value is heard cut short: {cut_values(heard, values)}")
        self.l.check(not colon_after_word(heard),
                     f"{title}: a caption is heard with its colon: {colon_after_word(heard)}")
        self.l.check(not any(sign in u for u in heard for sign in "°º"),
                     f"{title}: a degree sign is left to the synthesiser")
        self.close_window(title)
        return opened, said

    def check_language(self, fields):
        """Every field's text is one run of attributes, Bulgarian, from start to end."""
        for field in fields:
            length = Atspi.Text.get_character_count(field)
            attributes, start, end = Atspi.Text.get_attribute_run(field, 0, False)
            self.l.check((start, end) == (0, length),
                         f"{field.get_name()!r}: the text's attribute run is {start}-{end} of "
                         f"{length} characters")
            self.l.check(attributes.get("language") == "bg",
                         f"{field.get_name()!r}: the text's language is "
                         f"{attributes.get('language')!r}")


def languages_heard(listener):
    """Orca 43 splits what it reads by the "language" text attribute and asks for a voice of each
    part's language; it speaks with the voice of its own settings all the same (Speech
    Dispatcher's language, from Orca's locale unless a voice is set)."""
    asked = {line.split("language='")[1].split("'")[0]
             for line in listener.speech.lines if "voice requested with language" in line}
    voices = {match.group(1) for line in listener.speech.lines
              for match in [re.search(r"\n\s*SD rate .* language (\S+)", line)] if match}
    print("Languages Orca asked voices for:", sorted(asked))
    print("Languages Speech Dispatcher spoke in:", sorted(voices))
    listener.check("bg" in asked, "Orca never read a text as Bulgarian")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: listen.py PROGRAM WORK")
    zero = number("0.00")

    def calculate(*args, **kwargs):
        return lambda listener: Walk(listener).calculate(*args, **kwargs)

    return run(lambda: Listener(*sys.argv[1:]), [
        ("the main window", lambda listener: Walk(listener).main_window()),
        ("the About box", lambda listener: Walk(listener).about_box()),
        ("the dilution", calculate("Разреждане на ракия", 0, ["60", "10", "40"], ["5.00"],
                                   "Количество в литри", "Необходимо количество вода")),
        ("the blend", calculate("Смесване на две ракии", 1, ["60", "10", "40", "20"],
                                ["46.67", "30.00"], "Алкохолен градус", "Смесена ракия")),
        ("the correction", calculate("Температурна корекция на спиртомер", 2, ["40", "25"],
                                     ["-1.95"], "Коефициент на корекция")),
        ("the sugar", calculate("Захарен градус на вино", 3, ["10", "20"], ["2.50"],
                                "Количество захар в килограми")),
        ("the brine", calculate("Саламура за туршия", 4, ["10", "5"], ["0.53"],
                                "Количество сол в килограми", initial=[zero, zero, zero])),
        ("the sugar after the brine", calculate("Захарен градус на вино", 3, ["10", "20"],
                                                ["2.50"], "Количество захар в килограми",
                                                initial=[zero, zero, zero])),
        ("the language", languages_heard),
    ], f"OK: Orca says what the program shows ({LOCALE})", "starting Orca and the program")


if __name__ == "__main__":
    sys.exit(main())
