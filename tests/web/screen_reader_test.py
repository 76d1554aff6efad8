"""What a phone's screen reader finds in the page: the tree of accessible objects that Chromium
gives TalkBack, read through the DevTools Accessibility domain at a phone's profile, in Bulgarian
and in English. Every calculator window is opened from the menu, checked for its title, its
captioned fields with their values and its button, and its worked example is entered by acting
on the page's elements as a screen reader does (focus, text put in, a press): never by a place
on the screen. The results are read from the tree and from the live region that announces them;
a missing input must come as an alert; the back gesture must take the closed window's elements
out of the tree. What lies under a finger must be the element that stands for the widget there,
as explore by touch finds it, and the elements must follow a window that changes its size.

Run from the checkout's root:
    python3 -m tests.web.screen_reader_test <site folder>
"""
import argparse
import pathlib
import sys
import time

from tests.web.ax import box, role
from tests.web.browser_test import ABOUT_ROW, GUIDE_ROW, Run
from tests.web.browser_test import PHONE_390 as PHONE
from tests.web.cdp import Site

# Menu row, the window's title, what is put into which field and the results it must show.
# A field is found by its group box and the start of its caption (a caption spoken otherwise
# than written, "ºC" in words, is matched by its start).
EXAMPLES = [
    ("dilution", 0, "Разреждане на ракия",
     [("Изварена Ракия", "Алкохолен градус", "60"),
      ("Изварена Ракия", "Количество в литри", "10"),
      ("Разредена Ракия", "Желан алкохолен градус", "40")],
     [("Необходимо количество вода", "Количество в литри", "5.00")]),
    ("blend", 1, "Смесване на две ракии",
     [("Ракия 1", "Алкохолен градус", "60"), ("Ракия 1", "Количество в литри", "10"),
      ("Ракия 2", "Алкохолен градус", "40"), ("Ракия 2", "Количество в литри", "20")],
     [("Смесена ракия", "Алкохолен градус", "46.67"),
      ("Смесена ракия", "Количество в литри", "30.00")]),
    ("correction", 2, "Температурна корекция на спиртомер",
     [(None, "Алкохолен градус", "43.6"), (None, "Температура", "31")],
     [(None, "Коефициент на корекция", "-3.94"), (None, "Градус след корекция", "40.06")]),
    ("sugar", 3, "Захарен градус на вино",
     [(None, "Количество вода", "10"), (None, "Желан захарен процент", "20")],
     [(None, "Количество захар", "2.50")]),
    ("brine", 4, "Саламура за туршия",
     [(None, "Количество вода", "10"), (None, "Желан процент солен разтвор", "5")],
     [(None, "Количество сол", "0.53")]),
]
CALCULATE = "Изчисли"


class ScreenReaderRun(Run):
    def __init__(self, site, language):
        super().__init__(site, PHONE, language, None)

    def wait(self, what, look, timeout=60):
        """Reads the tree until look(tree) gives something."""
        deadline = time.monotonic() + timeout
        while True:
            tree = self.tree()
            found = look(tree)
            if found:
                return found
            if time.monotonic() > deadline:
                roles = [(n.role, n.name, n.value) for n in tree.walk()][:80]
                raise AssertionError(f"{self.name()}: waited for {what}; the tree: {roles}")
            time.sleep(0.1)

    # --- as a screen reader acts ------------------------------------------------------------
    def call_on(self, node, function):
        target = self.page.call("DOM.resolveNode", backendNodeId=node.dom)["object"]["objectId"]
        return self.page.call("Runtime.callFunctionOn", objectId=target,
                              functionDeclaration=function, returnByValue=True)

    def press(self, node):
        self.call_on(node, "function() { this.click(); }")

    def enter(self, node, text):
        """Focuses the field, as a screen reader's double tap does, and puts the text in as the
        phone's keypad does, then Enter. The field must ask for the decimal keypad, and the
        program's own field must take the focus."""
        self.page.call("DOM.focus", backendNodeId=node.dom)
        keypad = self.page.evaluate("document.activeElement.inputMode")
        if keypad != "decimal":
            raise AssertionError(f"{node.name!r} asks for the {keypad!r} keyboard")
        self.wait_until(lambda: "data-program-focus" in self.page.call(
            "DOM.describeNode", backendNodeId=node.dom)["node"].get("attributes", [])[0::2],
            bool, f"the program's field {node.name!r} focused", timeout=10)
        self.page.call("Input.insertText", text=text.replace(".", self.point))
        for kind in ("rawKeyDown", "keyUp"):
            self.page.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter",
                           windowsVirtualKeyCode=13, nativeVirtualKeyCode=13)

    # --- finding ------------------------------------------------------------------------------
    def window(self, tree, title):
        return tree.find(role("heading", name=title))

    def field(self, tree, group, caption):
        within = tree.find(role("group", name=group)) if group else None
        if group and not within:
            return None
        return tree.find(role("textbox", starts=caption), within)

    def open_from_menu(self, row):
        self.press(self.wait("the menu button", lambda t: t.find(role("button", name="Меню"))))
        entries = self.wait("the menu's entries", lambda t: (
            (menu := t.find(role("menu", name="Меню"))) and t.find_all(role("menuitem"), menu)))
        self.press(entries[row])

    # --- the checks -----------------------------------------------------------------------
    def load(self):
        self.page.call("Page.navigate", url=self.site.url)
        self.wait("the main window's menu button", lambda t: t.find(role("button", name="Меню")),
                  timeout=120)
        problems = []
        tree = self.tree()
        if tree.find(role("Canvas")):
            problems.append("a screen reader is told of the canvas")
        lang = self.page.evaluate("document.getElementById('velbomat-access').lang")
        if lang != "bg":
            problems.append(f"the mirror's language is {lang!r}")
        return problems

    def check_missing_input(self):
        """The first window opened with its fields empty: Calculate asks for the first value."""
        name, row, title = EXAMPLES[0][:3]
        self.open_from_menu(row)
        button = self.wait(title, lambda t: self.window(t, title) and t.find(
            role("button", name=CALCULATE)))
        self.press(button)
        alert = self.wait("the message as an alert",
                          lambda t: t.find(role("alertdialog", "dialog")) and t.find(role("alert")))
        problems = []
        if "Въведете" not in alert.name + self.tree().text(alert):
            problems.append(f"{name}: the alert says {alert.name!r}")
        ok = self.wait("the message's OK", lambda t: t.find(role("button", name="OK")))
        self.press(ok)
        self.wait("the message closed", lambda t: not t.find(role("alertdialog", "alert")) and
                  t.find(role("button", name=CALCULATE)))
        self.page.evaluate("history.back()")
        self.wait(f"{title} closed", lambda t: not t.find(role("heading", name=title)))
        return problems

    def check_examples(self):
        problems = []
        for name, row, title, typed, results in EXAMPLES:
            self.open_from_menu(row)
            tree = self.wait(title, lambda t: self.window(t, title) and t.find(
                role("button", name=CALCULATE)) and t)
            for group, caption, _ in typed + results:
                if not self.field(tree, group, caption):
                    problems.append(f"{name}: no field {caption!r} in {group!r}")
            if not tree.find(role("button", name="Назад")):
                problems.append(f"{name}: no back arrow named «Назад»")
            if problems:
                return problems
            problems += [f"{name}: {p}" for p in self.found_by_touch(tree, title)]
            for group, caption, text in typed:
                field = self.field(self.tree(), group, caption)
                self.enter(field, text)
                shown = f"{float(text):.2f}".replace(".", self.point)
                self.wait(f"{caption} = {shown}", lambda t: (
                    f := self.field(t, group, caption)) and f.value == shown)
            self.press(self.tree().find(role("button", name=CALCULATE)))
            expected = [(g, c, v.replace(".", self.point)) for g, c, v in results]
            self.wait(f"the results of {name}", lambda t: all(
                (f := self.field(t, g, c)) and f.value == v for g, c, v in expected))
            tree = self.wait("the announcement", lambda t: t.find(
                lambda n: n.properties.get("live") == "polite" and t.text(n)) and t)
            said = tree.text(tree.find(lambda n: n.properties.get("live") == "polite"))
            for group, caption, value in expected:
                full = self.field(tree, group, caption).name
                if f"{full}: {value}" not in said:
                    problems.append(f"{name}: announced {said!r}, not {full}: {value}")
            self.page.evaluate("history.back()")
            self.wait(f"{title} gone from the tree", lambda t: not t.find(
                role("heading", name=title)) and not t.find(role("button", name=CALCULATE)) and
                t.find(role("button", name="Меню")))
        return problems

    def found_by_touch(self, tree, title):
        """What lies under a finger is what a screen reader exploring by touch reads: the page
        finds, at the middle of each button and field in sight, the element that stands for it."""
        width, height = self.page.evaluate("[innerWidth, innerHeight]")
        problems = []
        for node in tree.find_all(role("button", "textbox")):
            x, y, w, h = box(self.page, node)
            if x < 0 or y < 0 or x + w > width or y + h > height:
                continue
            hit = self.page.call("DOM.getNodeForLocation", x=x + w // 2, y=y + h // 2)
            if hit.get("backendNodeId") != node.dom:
                problems.append(f"{node.role} {node.name!r} of {title!r} is not found by touch")
        return problems

    def check_resize(self):
        """The elements follow the windows as the screen changes its size: the window's
        element takes the page's new size, and its button stays inside it."""
        title = EXAMPLES[0][2]
        self.open_from_menu(EXAMPLES[0][1])
        self.wait(title, lambda t: self.window(t, title))
        problems = []
        for width, height in ((412, 915), (PHONE["width"], PHONE["height"])):
            self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                           deviceScaleFactor=PHONE["scale"], mobile=True)
            try:
                self.wait(f"{title} at {width} x {height}", lambda t: (
                    (w := t.find(role("region", name=title))) and
                    box(self.page, w)[2:] == (width, height) and
                    (b := t.find(role("button", name=CALCULATE))) and
                    box(self.page, b)[0] + box(self.page, b)[2] <= width), timeout=30)
            except AssertionError as error:
                problems.append(str(error)[:300])
        self.page.evaluate("history.back()")
        self.wait(f"{title} closed", lambda t: not t.find(role("heading", name=title)))
        return problems

    def check_guide_and_about(self):
        problems = []
        self.open_from_menu(GUIDE_ROW)
        tree = self.wait("the guide", lambda t: t.find(role("button", name="Назад")) and t)
        if len(tree.find_all(role("StaticText"))) < 5:
            problems.append("the guide has no text to read")
        self.page.evaluate("history.back()")
        self.wait("the guide closed", lambda t: not t.find(role("button", name="Назад")))
        self.open_from_menu(ABOUT_ROW)
        about = self.wait("the About box", lambda t: t.find(role("dialog")))
        if "Version" not in about.name + self.tree().text(about):
            problems.append(f"the About box says {about.name!r}")
        self.press(self.tree().find(role("button", name="OK"), about))
        self.wait("the About box closed", lambda t: not t.find(role("dialog")))
        return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", type=pathlib.Path)
    arguments = parser.parse_args()
    failures = []
    for language in ("bg-BG", "en-US"):
        site = Site(arguments.site)
        run = ScreenReaderRun(site, language)
        started = time.monotonic()
        try:
            problems = run.load()
            problems += run.check_missing_input()
            problems += run.check_examples()
            problems += run.check_guide_and_about()
            problems += run.check_resize()
            failures += [f"{run.name()}: {p}" for p in problems]
            print(f"    {run.name()}: {'FAILED' if problems else 'passed'} "
                  f"({time.monotonic() - started:.0f} s)", flush=True)
        except Exception as error:  # the next language still runs
            failures.append(f"{run.name()}: {error}")
            print(f"    {run.name()}: FAILED: {error}", flush=True)
        finally:
            run.close()
            site.stop()
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
