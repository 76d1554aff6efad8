"""The program in headless Chromium, as phones of several sizes (held upright and turned
sideways, driven by touch) and a desktop browser (driven by the mouse) show it, in Bulgarian and
in English: on each, every window opened from the menu by taps, checked to fit the screen with
targets a finger can hit, each calculator's worked example typed as a phone keyboard types it.
Some runs also copy each result (by a long press on a phone), tap into a field after a pause,
walk the back gesture through reloads and forward steps, and reload the page without a network.

Run from the checkout's root:
    python3 -m tests.web.browser_test <site folder> [--screenshots <folder>] [--only <profile>]
"""
import argparse
import pathlib
import sys
import time
import traceback

from tests.web import ax
from tests.web.cdp import Browser, Site

ANDROID = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
           "Chrome/156.0.0.0 Mobile Safari/537.36")


def phone(name, width, height, scale, landscape=False):
    return {"name": name, "kind": "phone", "width": width, "height": height, "scale": scale,
            "mobile": True, "touch": True, "landscape": landscape, "user_agent": ANDROID,
            "platform": "Linux armv8l"}


# CSS pixels and the device pixel ratio of phones from the smallest in use to the largest, and
# one of them turned sideways.
PHONE_320 = phone("phone-320", 320, 568, 2)
PHONE_360 = phone("phone-360", 360, 800, 3)
PHONE_390 = phone("phone-390", 390, 844, 3)
PHONE_412 = phone("phone-412", 412, 915, 2.625)
PHONE_430 = phone("phone-430", 430, 932, 3)
LANDSCAPE = phone("landscape-844", 844, 390, 3, landscape=True)
DESKTOP = {"name": "desktop", "kind": "desktop", "width": 1280, "height": 800, "scale": 1,
           "mobile": False, "touch": False, "landscape": True, "user_agent": None,
           "platform": "Linux x86_64"}

# What each run checks besides every window's fit, targets and worked example: "copy" copies
# each result (by a long press on a phone), "history" walks the back gesture through reloads and
# forward steps, "reading" taps into a field after a pause, "keyboard" works every calculator
# by the keyboard alone, "offline" reloads without a server.
# The screenshots of a run go to that subfolder of --screenshots, if it has one. Every phone in
# Bulgarian; English, whose numbers differ, on one phone and the desktop.
FULL = {"copy", "history", "reading", "offline"}
RUNS = [
    (PHONE_390, "bg-BG", FULL, ""),
    (PHONE_320, "bg-BG", set(), None),
    (PHONE_360, "bg-BG", set(), "360"),
    (PHONE_412, "bg-BG", set(), None),
    (PHONE_430, "bg-BG", set(), None),
    (LANDSCAPE, "bg-BG", set(), "landscape"),
    (PHONE_390, "en-US", {"copy", "reading"}, None),
    (DESKTOP, "bg-BG", FULL | {"keyboard"}, None),
    (DESKTOP, "en-US", {"copy", "reading", "keyboard"}, None),
]
# The screens on which the browser build does not pass yet, run with --all.
NOT_YET = []
# The least side of whatever a finger taps, in CSS pixels.
TARGET = 48

# Menu row, window, what is typed into which field, and the results it must show.
EXAMPLES = [
    ("dilution", 0, "FrmVelbomat",
     [("IZAlkGrad", "60"), ("IzKol", "10"), ("JelAlkGrad", "40")], [("KolVod", "5.00")]),
    ("blend", 1, "FrmRakiaMix",
     [("AL1", "60"), ("LI1", "10"), ("Al2", "40"), ("LI2", "20")],
     [("SUMAL", "46.67"), ("SUMLI", "30.00")]),
    ("correction", 2, "FrmRakiaSpirtomer", [("AL", "43.6"), ("TE", "31")],
     [("KOEF", "-3.94"), ("ALKKOR", "40.06")]),
    ("sugar", 3, "FrmVinoTurshiaCalc", [("EdVoda", "10"), ("EdProcent", "20")],
     [("EdResultKol", "2.50")]),
    ("brine", 4, "FrmVinoTurshiaCalc", [("EdVoda", "10"), ("EdProcent", "5")],
     [("EdResultKol", "0.53")]),
]
GUIDE_ROW, ABOUT_ROW = 5, 7

# How a screen reader knows each window and widget that the checks name, and so how the checks
# find it in the page's accessibility tree: a window by its name, a widget by its role and name,
# a field by its group box (if it lies in one) and the start of its caption, as each is heard.
WINDOWS = {
    "FrmRakiaMain": ("Велбомат",),
    "FrmVelbomat": ("Разреждане на ракия",),
    "FrmRakiaMix": ("Смесване на две ракии",),
    "FrmRakiaSpirtomer": ("Температурна корекция на спиртомер",),
    "FrmVinoTurshiaCalc": ("Захарен градус на вино", "Саламура за туршия"),
    "FrmRakiaManual": ("За разреждането",),
}
WIDGETS = {
    "sbMenu": ("button", "Меню"),
    "LBMainMenu": ("menu", "Меню"),
    "Button1": ("button", "Изчисли"),
    "BackButton": ("button", "Назад"),
    "DialogAbout": ("dialog", None),
    "SpeedButton2": ("button", "OK"),
}
# The About box is a window of its own, over the others.
OUTSIDE_THE_WINDOW = {"DialogAbout", "SpeedButton2"}
FIELDS = {
    "IZAlkGrad": ("Изварена Ракия", ("Алкохолен градус",)),
    "IzKol": ("Изварена Ракия", ("Количество в литри",)),
    "JelAlkGrad": ("Разредена Ракия", ("Желан алкохолен градус",)),
    "KolVod": ("Необходимо количество вода", ("Количество в литри",)),
    "AL1": ("Ракия 1", ("Алкохолен градус",)),
    "LI1": ("Ракия 1", ("Количество в литри",)),
    "Al2": ("Ракия 2", ("Алкохолен градус",)),
    "LI2": ("Ракия 2", ("Количество в литри",)),
    "SUMAL": ("Смесена ракия", ("Алкохолен градус",)),
    "SUMLI": ("Смесена ракия", ("Количество в литри",)),
    "AL": (None, ("Алкохолен градус",)),
    "TE": (None, ("Температура",)),
    "KOEF": (None, ("Коефициент на корекция",)),
    "ALKKOR": (None, ("Градус след корекция",)),
    "EdVoda": (None, ("Количество вода",)),
    "EdProcent": (None, ("Желан захарен процент", "Желан процент солен разтвор")),
    "EdResultKol": (None, ("Количество захар", "Количество сол")),
}
# What is read of a window or widget that the page does not hold.
ABSENT = {"visible": False, "active": False, "focused": False, "text": "", "x": 0, "y": 0,
          "width": 0, "height": 0}
WINDOW_ROLES = ("region", "dialog", "alertdialog")


class Run:
    def __init__(self, site, profile, language, shots):
        self.profile, self.language, self.shots = profile, language, shots
        self.point = "," if language.startswith("bg") else "."
        self.browser = Browser([f"--lang={language}"])
        self.page = self.browser.page
        self.site = site
        self.menu_shot = False
        self.set_up()

    def set_up(self):
        page, p = self.page, self.profile
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=p["width"], height=p["height"],
                  deviceScaleFactor=p["scale"], mobile=p["mobile"],
                  screenOrientation={"type": "landscapePrimary", "angle": 90 if p["mobile"] else 0}
                  if p["landscape"] else {"type": "portraitPrimary", "angle": 0})
        if p["touch"]:
            page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        agent = p["user_agent"] or page.call("Browser.getVersion")["userAgent"].replace(
            "HeadlessChrome", "Chrome")
        page.call("Emulation.setUserAgentOverride", userAgent=agent, platform=p["platform"],
                  acceptLanguage=f"{self.language},{self.language.split('-')[0]}")
        page.call("Emulation.setLocaleOverride", locale=self.language)
        page.call("Emulation.setFocusEmulationEnabled", enabled=True)
        page.call("Browser.grantPermissions", origin=self.site.url.rstrip("/"),
                  permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])

    def close(self):
        self.browser.close()

    # --- what the program shows, read as a screen reader reads it -------------------------
    def tree(self):
        """The accessibility tree once the page's mirror of the program has followed its last
        change (it says it is busy until then)."""
        if not getattr(self, "reading_tree", False):
            self.page.call("Accessibility.enable")
            self.page.call("DOM.enable")
            self.reading_tree = True
        deadline = time.monotonic() + 5
        while True:
            tree = ax.read_tree(self.page)
            if not tree.find(lambda n: n.properties.get("busy")) or time.monotonic() > deadline:
                return tree
            time.sleep(0.02)

    @staticmethod
    def mirror_windows(tree):
        """The windows a screen reader can read, the one in front last."""
        return [n for n in tree.walk() if n.role in WINDOW_ROLES and
                not any(a.role in WINDOW_ROLES for a in ax.Tree.ancestors(n))]

    def find_window(self, tree, name):
        titles = WINDOWS[name]
        return next((w for w in self.mirror_windows(tree) if w.name in titles), None)

    @staticmethod
    def find_named(tree, name, within):
        if name in FIELDS:
            group, captions = FIELDS[name]
            if group:
                within = tree.find(ax.role("group", name=group), within)
                if within is None:
                    return None
            return tree.find(lambda n: n.role == "textbox" and n.name.startswith(captions),
                             within)
        kind, heard = WIDGETS[name]
        return tree.find(ax.role(kind, name=heard), within)

    def read(self, tree, node, text=None):
        x, y, width, height = ax.box(self.page, node)
        attributes = self.page.call("DOM.describeNode", backendNodeId=node.dom)["node"].get(
            "attributes", [])
        return {"visible": True, "x": x, "y": y, "width": width, "height": height,
                "text": node.value if node.role == "textbox" else node.name if text is None
                else text, "enabled": not node.properties.get("disabled", False),
                "focused": "data-program-focus" in attributes[0::2]}

    def widget(self, path):
        """A window ("window/"), a widget of it ("window/name"), a list's entry
        ("window/list:row"), the window's widgets ("window/*") or the open pop-up menu's entries
        ("popup"), as the page's accessibility tree holds them, with their places."""
        tree = self.tree()
        if path == "popup":
            return self.popup_entries(tree)
        window_name, _, name = path.partition("/")
        window = self.find_window(tree, window_name)
        if name == "*":
            return self.window_widgets(tree, window) if window else None
        if not name:
            if window is None:
                return dict(ABSENT)
            found = self.read(tree, window)
            found["active"] = window is self.mirror_windows(tree)[-1]
            return found
        name, _, row = name.partition(":")
        if window is None and name not in OUTSIDE_THE_WINDOW:
            return dict(ABSENT)
        node = self.find_named(tree, name, None if name in OUTSIDE_THE_WINDOW else window)
        if node is not None and row:
            entries = tree.find_all(ax.role("menuitem"), node)
            node = entries[int(row)] if int(row) < len(entries) else None
        return self.read(tree, node) if node is not None else dict(ABSENT)

    def popup_entries(self, tree):
        """The entries of a pop-up menu, which lies over the windows on its own."""
        menu = next((w for w in tree.walk() if w.role == "menu" and
                     not any(a.role in WINDOW_ROLES for a in ax.Tree.ancestors(w))), None)
        if menu is None:
            return None
        return [self.read(tree, entry) for entry in tree.find_all(ax.role("menuitem"), menu)]

    def window_widgets(self, tree, window):
        """Every widget of the window that a screen reader finds, with its place and whether the
        boxes around it (a scrolling part) leave it whole in sight."""
        heard = {spoken: name for name, spoken in WIDGETS.items()}
        boxes = {}

        def box(node):
            if node.dom not in boxes:
                boxes[node.dom] = ax.box(self.page, node)
            return boxes[node.dom]

        def within(inner, outer):
            return (outer[0] <= inner[0] and outer[1] <= inner[1] and
                    inner[0] + inner[2] <= outer[0] + outer[2] and
                    inner[1] + inner[3] <= outer[1] + outer[3])

        widgets = []
        for node in tree.walk(window):
            # A long text's paragraphs are parts of one widget, which scrolls them itself.
            if (node.dom is None or
                    node.role in ("StaticText", "InlineTextBox", "LineBreak", "paragraph") or
                    any(a.role == "textbox" for a in ax.Tree.ancestors(node))):
                continue
            found = self.read(tree, node)
            around = [box(a) for a in ax.Tree.ancestors(node) if a.dom is not None and
                      a is not tree.root and (a is window or window in ax.Tree.ancestors(a))]
            own = (found["x"], found["y"], found["width"], found["height"])
            # A box that holds something taller than itself is a scrolling part.
            taller = any(box(c)[3] > own[3] for c in node.children if c.dom is not None and
                         c.role not in ("StaticText", "InlineTextBox"))
            found.update({
                "name": heard.get((node.role, node.name), f"{node.role} {node.name!r} {node.dom}"),
                "class": "TNumberBox" if node.role == "textbox" else
                         "QScrollArea" if taller else node.role,
                "whole": all(within(own, a) for a in around),
                "focusable": bool(node.properties.get("focusable"))})
            widgets.append(found)
        return widgets

    def wait_until(self, get, test, what, timeout=30):
        """Polls the program's state until it passes the test; fails with what it last was."""
        deadline = time.monotonic() + timeout
        while True:
            found = get()
            if test(found):
                return found
            if time.monotonic() > deadline:
                raise AssertionError(f"{self.name()}: waited {timeout} s for {what}: {found}")
            time.sleep(0.05)

    def wait_widget(self, path, what, test=lambda w: w["visible"], timeout=30):
        return self.wait_until(lambda: self.widget(path), lambda w: w is not None and test(w),
                               f"{what} ({path})", timeout)

    def redrawn(self):
        """Waits until the canvas has been painted since now: Qt paints on the browser's
        animation frames."""
        self.page.evaluate("new Promise(done => requestAnimationFrame("
                           "() => requestAnimationFrame(() => done(true))))")

    def name(self):
        return f"{self.profile['name']} {self.language}"

    def shoot(self, name):
        if self.shots:
            self.shots.mkdir(parents=True, exist_ok=True)
            self.redrawn()
            self.page.screenshot(self.shots / f"{name}.png")

    def history(self):
        """Where the browser is in its history, and the entries; nothing while the page is
        being replaced."""
        try:
            found = self.page.call("Page.getNavigationHistory")
        except RuntimeError:
            return None, []
        return found["currentIndex"], found["entries"]

    # --- what the user does -------------------------------------------------------------
    def settled(self, path):
        """The widget once it stays where it is from one painted frame to the next: a window
        that scrolls a field into sight moves it."""
        def place(w):
            return w and (w["visible"], w["x"], w["y"], w["width"], w["height"])
        last = None
        while True:
            w = self.wait_widget(path, "a widget to tap")
            if place(w) == place(last):
                return w
            last = w
            self.redrawn()

    def tap(self, path):
        if self.profile["touch"] and ":" not in path and not path.endswith("/"):
            self.swipe_into_sight(path)
        w = self.settled(path)
        self.tap_at(w["x"] + w["width"] / 2, w["y"] + w["height"] / 2)

    def in_sight(self, path):
        """The widget as the window lists it, and whether it is whole on the screen."""
        window = path.split("/", 1)[0]
        width, height = self.page.evaluate("[innerWidth, innerHeight]")
        w = self.widget(path)
        place = lambda v: (v["x"], v["y"], v["width"], v["height"])
        # The window's list tells whether the boxes around the widget leave it whole.
        listed = next((v for v in self.widget(f"{window}/*") if place(v) == place(w)), None)
        return w, (listed is not None and listed["whole"] and w["x"] >= 0 and w["y"] >= 0 and
                   w["x"] + w["width"] <= width and w["y"] + w["height"] <= height)

    def swipe_into_sight(self, path):
        """A finger drags the window's content until the widget is whole on the screen, as a
        person swipes to what lies below the screen's edge. The finger goes down beside the
        fields and buttons, on the window's margin, where a drag cannot press them."""
        window = path.split("/", 1)[0]
        for _ in range(10):
            self.settled(path)
            w, whole = self.in_sight(path)
            if whole:
                return
            widgets = self.widget(f"{window}/*")
            box = next(b for b in widgets if b["class"] == "QScrollArea")
            x = box["x"] + 8
            pressable = [b for b in widgets if b["focusable"] or b["class"] == "QPushButton"]

            def free(y):
                return not any(b["x"] <= x < b["x"] + b["width"] and
                               b["y"] <= y < b["y"] + b["height"] for b in pressable)
            top, bottom = box["y"] + 10, box["y"] + box["height"] - 10
            if w["y"] + w["height"] > bottom:
                start = next(y for y in range(bottom, top, -4) if free(y))
                end = max(top, start - (w["y"] + w["height"] - bottom + 16))
            else:
                start = next(y for y in range(top, bottom, 4) if free(y))
                end = min(bottom, start + (top - w["y"] + 16))
            self.drag(x, start, end)
        raise AssertionError(f"{path} never came whole into sight: {self.in_sight(path)[0]}")

    def drag(self, x, start, end, steps=10):
        """A finger put down, moved slowly enough not to fling, and lifted."""
        self.touch(x, start)
        for step in range(1, steps + 1):
            point = [{"x": x, "y": start + (end - start) * step / steps, "radiusX": 4,
                      "radiusY": 4, "force": 1, "id": 0}]
            self.page.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=point)
        self.page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap_at(self, x, y):
        if self.profile["touch"]:
            # Put down and lifted with nothing in between: on a loaded machine the wait for the
            # browser's answer to the first can last as long as a long press.
            point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}]
            self.page.call_together(
                ("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point}),
                ("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []}))
        else:
            for kind in ("mousePressed", "mouseReleased"):
                self.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                               clickCount=1)

    def touch(self, x, y):
        point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}]
        self.page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)

    def tap_field(self, path):
        self.tap(path)
        self.wait_widget(path, "the field to take the focus", lambda w: w["focused"])
        if self.keyboard_up() != "keyboard":
            raise AssertionError(f"{path}: the tap was taken for a long press")

    def keyboard_up(self):
        """On a phone, waits for what the finger's lift brings: the keyboard (Qt's hidden input,
        which the keys go to, has the browser's focus), or the field's menu where the finger was
        down as long as a long press."""
        if not self.profile["touch"]:
            return "keyboard"
        return self.wait_until(
            lambda: "keyboard" if self.page.evaluate(
                "!!document.activeElement && document.activeElement.tagName === 'INPUT'")
            else "menu" if self.popup() else None,
            bool, "the keyboard, or the field's menu")

    def type_number(self, path, text):
        """As a phone's keypad sends it, one key at a time, then its Enter. Each key is waited
        for in the field."""
        typed = ""
        for char in text.replace(".", self.point):
            if self.profile["touch"]:
                self.page.call("Input.insertText", text=char)
            else:
                self.page.call("Input.dispatchKeyEvent", type="keyDown", text=char, key=char,
                               unmodifiedText=char)
                self.page.call("Input.dispatchKeyEvent", type="keyUp", key=char)
            typed += char
            self.wait_widget(path, f"{typed!r} typed", lambda w: w["text"].endswith(typed))
        self.press_key("Enter", 13)
        # Enter writes the value out in full.
        self.wait_widget(path, f"{typed!r} entered", lambda w: w["text"] != typed)

    def press_key(self, key, code, modifiers=0):
        for kind in ("rawKeyDown", "keyUp"):
            self.page.call("Input.dispatchKeyEvent", type=kind, key=key, code=key,
                           windowsVirtualKeyCode=code, nativeVirtualKeyCode=code,
                           modifiers=modifiers)

    def popup(self):
        return self.widget("popup")

    def copied(self, path):
        """Copies the field's value, by a long press and the field's menu on a phone, by a click
        and Ctrl+C on a desktop; then reads the browser's clipboard."""
        self.page.evaluate("navigator.clipboard.writeText('')", gesture=True)
        failures = []
        if self.profile["touch"]:
            self.swipe_into_sight(path)
            w = self.wait_widget(path, "a field to hold")
            # The finger stays on the field until its menu is open.
            self.touch(w["x"] + w["width"] / 2, w["y"] + w["height"] / 2)
            entries = self.wait_until(self.popup, bool, "the field's menu after a long press",
                                      timeout=10)
            self.page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            failures += [f"menu entry {e['text']!r} is {e['width']} x {e['height']}"
                         for e in entries if e["text"] and min(e["width"], e["height"]) < TARGET]
            # The menu speaks Bulgarian whatever the browser's language: the program carries
            # Qt's Bulgarian texts.
            names = [e["text"].replace("&", "").split("\t")[0] for e in entries]
            if "Копиране" not in names:
                raise AssertionError(f"no «Копиране» in the field's menu: {names}")
            copy = entries[names.index("Копиране")]
            self.tap_at(copy["x"] + copy["width"] / 2, copy["y"] + copy["height"] / 2)
        else:
            self.tap(path)
            self.wait_widget(path, "the field focused by a click", lambda w: w["focused"])
            self.press_key("c", 67, modifiers=2)
        # The program writes the browser's clipboard asynchronously.
        text = self.wait_until(
            lambda: self.page.evaluate("navigator.clipboard.readText()", gesture=True), bool,
            "the clipboard", timeout=10)
        self.wait_until(self.popup, lambda entries: entries is None, "the menu closed")
        return text, failures

    def open_menu(self):
        self.tap("FrmRakiaMain/sbMenu")
        self.wait_widget("FrmRakiaMain/LBMainMenu", "the menu")
        if not self.menu_shot:
            self.menu_shot = True
            self.shoot("menu")

    def choose_from_menu(self, row):
        self.open_menu()
        menu = self.widget("FrmRakiaMain/LBMainMenu")

        def entry_in_menu():
            entry = self.settled(f"FrmRakiaMain/LBMainMenu:{row}")
            return entry, (menu["y"] <= entry["y"] and
                           entry["y"] + entry["height"] <= menu["y"] + menu["height"])

        entry, whole = entry_in_menu()
        if not whole and self.profile["touch"]:
            # An entry below the menu's edge is pulled up by a finger.
            self.drag(menu["x"] + menu["width"] / 2, menu["y"] + menu["height"] - 10,
                      menu["y"] + menu["height"] - 210)
            entry, whole = entry_in_menu()
        if not whole:
            raise AssertionError(f"menu entry {entry['text']!r} at {entry['y']} to "
                                 f"{entry['y'] + entry['height']} is outside the menu, at "
                                 f"{menu['y']} to {menu['y'] + menu['height']}")
        self.tap(f"FrmRakiaMain/LBMainMenu:{row}")

    def open_from_menu(self, row, window):
        self.choose_from_menu(row)
        self.wait_widget(f"{window}/", window, lambda w: w["visible"] and w["active"])

    def browser_step(self, delta):
        """The browser's back (-1) or forward (1) button; on a phone, the back gesture."""
        index, entries = self.history()
        self.page.call("Page.navigateToHistoryEntry", entryId=entries[index + delta]["id"])

    def wait_closed(self, window):
        self.wait_widget(f"{window}/", f"{window} closed", lambda w: not w["visible"])

    def close_window(self, window):
        if self.profile["touch"]:
            self.browser_step(-1)
        else:
            # The back arrow of the window's title strip.
            self.tap(f"{window}/BackButton")
        self.wait_closed(window)

    # --- the checks -----------------------------------------------------------------------
    def load(self):
        self.page.call("Page.navigate", url=self.site.url)
        self.wait_widget("FrmRakiaMain/", "the main window", lambda w: w["visible"] and w["active"],
                         timeout=120)
        self.redrawn()

    def small_targets(self, window, names=("Button1", "BackButton", "sbMenu")):
        """Whatever a finger taps in the window that is smaller than a finger."""
        if not self.profile["touch"]:
            return []
        return [f"{window}: {w['name']} is {w['width']} x {w['height']}"
                for w in self.widget(f"{window}/*")
                if (w["class"] == "TNumberBox" or w["name"] in names)
                and min(w["width"], w["height"]) < TARGET]

    def unfit(self, window):
        """What of the window is never whole on the screen: each widget must lie inside the
        page's viewport, or come into it as the keyboard's Tab moves the focus through the
        window (a field that takes the focus scrolls into sight, with the widgets around it)."""
        problems = []
        width, height = self.page.evaluate("[innerWidth, innerHeight]")
        frame = self.widget(f"{window}/")
        if (frame["x"], frame["y"], frame["width"], frame["height"]) != (0, 0, width, height):
            problems.append(f"{window} is not the page's {width} x {height}: {frame}")

        def inside(w):
            return (w["whole"] and w["x"] >= 0 and w["y"] >= 0 and
                    w["x"] + w["width"] <= width and w["y"] + w["height"] <= height)

        widgets = self.widget(f"{window}/*")
        seen = {w["name"] for w in widgets if inside(w)}
        focusable = [w["name"] for w in widgets if w["focusable"]]
        # With one, Tab has nowhere to go in the window.
        for _ in focusable if len(focusable) > 1 else ():
            before = next((w["name"] for w in self.widget(f"{window}/*") if w["focused"]), None)
            self.press_key("Tab", 9)
            try:
                widgets = self.wait_until(
                    lambda: self.widget(f"{window}/*"),
                    lambda ws: ws is not None and any(w["focused"] and w["name"] != before and inside(w)
                                   for w in ws),
                    f"the focus to move from {before} to a widget in sight", timeout=5)
            except AssertionError as error:
                problems.append(str(error))
                break
            seen |= {w["name"] for w in widgets if inside(w)}
        # What is taller than the window's scrolling part cannot be seen whole by scrolling.
        room = min([w["height"] for w in widgets if w["class"] == "QScrollArea"] + [height])
        problems += [f"{window}: {w['name']} ({w['x']}, {w['y']}, {w['width']} x {w['height']})"
                     f" is never whole on the {width} x {height} screen"
                     for w in widgets if w["name"] not in seen and w["height"] <= room
                     and w["width"] <= width]
        return problems

    def check_main(self):
        problems = self.unfit("FrmRakiaMain") + self.small_targets("FrmRakiaMain")
        self.open_menu()
        if self.profile["touch"]:
            row = 0
            while (entry := self.widget(f"FrmRakiaMain/LBMainMenu:{row}"))["width"]:
                if min(entry["width"], entry["height"]) < TARGET:
                    problems.append(f"menu entry {entry['text']!r} is {entry['width']} x "
                                    f"{entry['height']}")
                row += 1
        self.tap("FrmRakiaMain/sbMenu")
        self.wait_widget("FrmRakiaMain/LBMainMenu", "the menu closed", lambda w: not w["visible"])
        return problems

    def check_examples(self, copy):
        failures = []
        for name, row, window, typed, results in EXAMPLES:
            self.open_from_menu(row, window)
            failures += self.small_targets(window)
            for field, text in typed:
                self.tap_field(f"{window}/{field}")
                self.type_number(f"{window}/{field}", text)
            self.tap(f"{window}/Button1")
            for field, expected in results:
                expected = expected.replace(".", self.point)
                try:
                    self.wait_widget(f"{window}/{field}", f"{name}: {field} = {expected}",
                                     lambda w: w["text"] == expected, timeout=10)
                except AssertionError as error:
                    failures.append(str(error))
            # The window brings its first result into sight by itself.
            first = f"{window}/{results[0][0]}"
            self.settled(first)
            shown, whole = self.in_sight(first)
            if not whole:
                failures.append(f"{name}: {results[0][0]} is not whole on the screen after "
                                f"Изчисли: {shown}")
            self.shoot(name)
            for field, expected in results if copy else ():
                expected = expected.replace(".", self.point)
                got, problems = self.copied(f"{window}/{field}")
                failures += [f"{name}: {field}: {p}" for p in problems]
                if got != expected:
                    failures.append(f"{name}: {field} copied {got!r}, expected {expected!r}")
            failures += self.unfit(window)
            self.close_window(window)
        return failures

    def check_reading(self):
        """A user opens a window, reads it for a while, then taps into its first field and types
        a number: the number replaces the value there."""
        _, row, window, typed, _ = EXAMPLES[0]
        field = f"{window}/{typed[0][0]}"
        self.open_from_menu(row, window)
        self.wait_widget(field, "the first field focused by the program", lambda w: w["focused"])
        time.sleep(2)  # the user reading: the scenario itself, not a wait for the program
        self.tap_field(field)
        self.type_number(field, "60")
        expected = "60.00".replace(".", self.point)
        try:
            self.wait_widget(field, f"{expected} after 60 was typed",
                             lambda w: w["text"] == expected, timeout=5)
            failures = []
        except AssertionError as error:
            failures = [str(error)]
        self.close_window(window)
        return failures

    def check_history(self):
        """One back gesture closes the top window, whatever came before; at the main window the
        browser's Back leaves the page. With no window open the browser stands at the page's own
        entry, with one open at the entry after it."""
        page_index, entries = self.history()
        page_url = entries[page_index]["url"]

        def at(offset, what):
            self.wait_until(lambda: self.history()[0], lambda i: i == page_index + offset,
                            f"the history at the page's entry + {offset} {what}", timeout=10)

        def opened(row, window):
            self.open_from_menu(row, window)
            at(1, f"with {window} open")

        def back(window):
            self.browser_step(-1)
            self.wait_closed(window)
            at(0, f"with {window} closed by Back")

        names = {row: window for _, row, window, _, _ in EXAMPLES}
        # A window closed by its back arrow takes its entry back.
        opened(0, names[0])
        self.tap(f"{names[0]}/BackButton")
        self.wait_closed(names[0])
        at(0, "after the back arrow")
        # A window opened while the browser is still stepping back from the one just closed.
        self.open_from_menu(1, names[1])
        self.tap(f"{names[1]}/BackButton")
        self.open_from_menu(2, names[2])
        self.wait_widget(f"{names[1]}/", f"{names[1]} closed", lambda w: not w["visible"])
        at(1, f"with {names[2]} opened as {names[1]} closed")
        back(names[2])
        # Back, then Forward: the window does not come back, and the forward step is taken
        # back.
        opened(3, names[3])
        back(names[3])
        self.browser_step(1)
        at(0, "after Forward")
        self.wait_widget(f"{names[3]}/", f"{names[3]} still closed", lambda w: not w["visible"])
        # A reload with a window open starts at the main window, at the page's entry.
        opened(2, names[2])
        self.page.call("Page.reload")
        self.wait_widget("FrmRakiaMain/", "the main window after the reload",
                         lambda w: w["visible"] and w["active"], timeout=120)
        at(0, "after the reload")
        opened(0, names[0])
        back(names[0])
        # Back at the main window leaves the page.
        self.browser_step(-1)
        self.wait_until(self.history, lambda h: h[0] == page_index - 1 and
                        h[1][page_index - 1]["url"] != page_url, "the page left", timeout=10)
        self.load()
        return []

    def check_guide_and_about(self):
        self.open_from_menu(GUIDE_ROW, "FrmRakiaManual")
        failures = self.small_targets("FrmRakiaManual") + self.unfit("FrmRakiaManual")
        self.shoot("guide")
        self.close_window("FrmRakiaManual")
        self.choose_from_menu(ABOUT_ROW)
        self.wait_widget("FrmRakiaMain/DialogAbout", "the About box")
        self.shoot("about")
        self.tap("FrmRakiaMain/SpeedButton2")
        self.wait_widget("FrmRakiaMain/DialogAbout", "the About box closed",
                         lambda w: not w["visible"])
        return failures

    # --- the keyboard alone, in a desktop browser -------------------------------------------
    def page_focus(self):
        """What of the page has the browser's keyboard focus."""
        return self.page.evaluate("document.activeElement ? document.activeElement.tagName + '#' +"
                                  " document.activeElement.id : 'none'")

    def tab_to(self, window, name, tries=12):
        """Presses Tab until the widget has the focus, each press waited for."""
        for _ in range(tries):
            if self.widget(f"{window}/{name}")["focused"]:
                return
            before = next((w["name"] for w in self.widget(f"{window}/*") if w["focused"]), None)
            self.press_key("Tab", 9)
            self.wait_until(lambda: self.widget(f"{window}/*"),
                            lambda ws: any(w["focused"] and w["name"] != before for w in ws),
                            f"Tab to move the focus from {before} in {window}", timeout=10)
        raise AssertionError(f"Tab never reached {window}/{name}")

    def check_keyboard(self):
        """With a window just closed by its back arrow, the keyboard alone opens each calculator
        from the menu (F10, the arrows, Enter), types its worked example, presses Изчисли,
        reaches each result by Tab, and leaves by the browser's Back; the keyboard stays with
        the program throughout, and Tab never takes it out into the page."""
        _, row, window, _, _ = EXAMPLES[0]
        self.open_from_menu(row, window)
        self.tap(f"{window}/BackButton")
        self.wait_closed(window)
        canvas = self.page_focus()
        failures = []
        for name, row, window, typed, results in EXAMPLES:
            self.wait_widget("FrmRakiaMain/", "the main window to take the keyboard back",
                             lambda w: w["active"], timeout=10)
            self.press_key("Tab", 9)
            if self.page_focus() != canvas:
                failures.append(f"{name}: Tab at the main window moved the page's focus from "
                                f"{canvas} to {self.page_focus()}")
            self.press_key("F10", 121)
            self.wait_widget("FrmRakiaMain/LBMainMenu", "the menu opened by F10")
            for _ in range(row + 1):
                self.press_key("ArrowDown", 40)
            self.press_key("Enter", 13)
            self.wait_widget(f"{window}/", window, lambda w: w["visible"] and w["active"])
            for field, text in typed:
                self.tab_to(window, field)
                self.type_number(f"{window}/{field}", text)
            self.tab_to(window, "Button1")
            self.press_key("Enter", 13)
            for field, expected in results:
                expected = expected.replace(".", self.point)
                self.tab_to(window, field)
                shown = self.widget(f"{window}/{field}")
                if shown["text"] != expected:
                    failures.append(f"{name}: {field} reached by Tab shows {shown['text']!r}, "
                                    f"expected {expected!r}")
            if self.page_focus() != canvas:
                failures.append(f"{name}: the page's focus moved from {canvas} to "
                                f"{self.page_focus()}")
            self.browser_step(-1)
            self.wait_closed(window)
        return failures

    def check_offline(self):
        # The service worker has kept every file by now: with the server gone, a reload opens
        # the program again.
        self.page.wait_for("navigator.serviceWorker.controller !== null || "
                           "navigator.serviceWorker.ready.then(() => true)",
                           "the service worker", timeout=60)
        self.site.stop()
        self.page.call("Page.reload", ignoreCache=False)
        self.wait_widget("FrmRakiaMain/", "the main window offline", timeout=120)
        return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("--screenshots", type=pathlib.Path)
    parser.add_argument("--only", help="phone, desktop, or a profile's name such as phone-360")
    parser.add_argument("--all", action="store_true",
                        help="also the screens on which the build does not pass yet")
    arguments = parser.parse_args()
    failures = []
    suite_started = time.monotonic()
    for profile, language, checks, shots_folder in RUNS + (NOT_YET if arguments.all else []):
        if arguments.only and arguments.only not in (profile["kind"], profile["name"]):
            continue
        site = Site(arguments.site)
        shots = (arguments.screenshots / shots_folder
                 if arguments.screenshots and shots_folder is not None else None)
        run = Run(site, profile, language, shots)
        started = time.monotonic()
        step = "load"
        try:
            run.load()
            run.shoot("main")
            problems = []
            for step, check in [("main", run.check_main),
                                ("examples", lambda: run.check_examples("copy" in checks)),
                                ("guide", run.check_guide_and_about),
                                ("reading", run.check_reading), ("keyboard", run.check_keyboard),
                                ("history", run.check_history),
                                ("offline", run.check_offline)]:
                if step in ("main", "examples", "guide") or step in checks:
                    problems += [f"{step}: {p}" for p in check()]
            failures += [f"{run.name()}: {p}" for p in problems]
            print(f"    {run.name()}: {'FAILED' if problems else 'passed'} "
                  f"({time.monotonic() - started:.0f} s)", flush=True)
        except Exception as error:  # the next profile still runs
            failures.append(f"{run.name()}: {step}: {error}")
            print(f"    {run.name()}: FAILED in {step}: {error!r}", flush=True)
            traceback.print_exc()
            if arguments.screenshots:
                run.shots = arguments.screenshots
                try:
                    run.shoot(f"failure-{profile['name']}-{language}")
                except Exception:
                    pass
        finally:
            run.close()
            try:
                site.stop()
            except Exception:
                pass
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"    {'FAILED' if failures else 'passed'} in {time.monotonic() - suite_started:.0f} s",
          flush=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
