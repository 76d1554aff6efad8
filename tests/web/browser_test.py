"""The program in headless Chromium, as a phone and a desktop browser show it, in Bulgarian and
in English: every window opened from the menu by taps, each calculator's worked example typed as
a phone keyboard types it, each result read back through the clipboard, the windows closed by
the back gesture, and the page reloaded without a network.

Run from the checkout's root:
    python3 -m tests.web.browser_test <site folder> [--screenshots <folder>]
"""
import argparse
import json
import pathlib
import sys
import time

from tests.web.cdp import Browser, Site

PHONE = {
    "name": "phone", "width": 390, "height": 844, "scale": 3, "mobile": True, "touch": True,
    "user_agent": "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 "
                  "(KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36",
    "platform": "Linux armv8l",
}
DESKTOP = {"name": "desktop", "width": 1280, "height": 800, "scale": 1, "mobile": False,
           "touch": False, "user_agent": None, "platform": "Linux x86_64"}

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


class Run:
    def __init__(self, site, profile, language, shots):
        self.profile, self.language, self.shots = profile, language, shots
        self.point = "," if language.startswith("bg") else "."
        self.browser = Browser([f"--lang={language}"])
        self.page = self.browser.page
        self.site = site
        self.set_up()

    def set_up(self):
        page, p = self.page, self.profile
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=p["width"], height=p["height"],
                  deviceScaleFactor=p["scale"], mobile=p["mobile"],
                  screenOrientation={"type": "portraitPrimary", "angle": 0} if p["mobile"]
                  else {"type": "landscapePrimary", "angle": 0})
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

    # --- what the program shows ---------------------------------------------------------
    def widget(self, path):
        found = self.page.evaluate(
            "(() => { const m = typeof qtLoader !== 'undefined' && qtLoader.module();"
            f" return m && m.velbomatWidget ? m.velbomatWidget({json.dumps(path)}) : 'null'; }})()")
        return json.loads(found) if found else None

    def wait_widget(self, path, what, test=lambda w: w["visible"], timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.widget(path)
            if found and test(found):
                return found
            time.sleep(0.1)
        raise AssertionError(f"{self.name()}: waited for {what} ({path}): {self.widget(path)}")

    def name(self):
        return f"{self.profile['name']} {self.language}"

    def shoot(self, name):
        if self.shots:
            self.shots.mkdir(parents=True, exist_ok=True)
            self.page.screenshot(self.shots / f"{name}.png")

    # --- what the user does -------------------------------------------------------------
    def tap(self, path):
        w = self.wait_widget(path, "a widget to tap")
        self.tap_at(w["x"] + w["width"] / 2, w["y"] + w["height"] / 2)

    def tap_at(self, x, y):
        if self.profile["touch"]:
            point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}]
            self.page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
            time.sleep(0.05)
            self.page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        else:
            for kind in ("mousePressed", "mouseReleased"):
                self.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                               clickCount=1)
        time.sleep(0.15)

    def type_number(self, text):
        """As a phone's keypad sends it, one key at a time, then its Enter."""
        for char in text.replace(".", self.point):
            if self.profile["touch"]:
                self.page.call("Input.insertText", text=char)
            else:
                self.page.call("Input.dispatchKeyEvent", type="keyDown", text=char, key=char,
                               unmodifiedText=char)
                self.page.call("Input.dispatchKeyEvent", type="keyUp", key=char)
            time.sleep(0.03)
        self.press_enter()

    def press_enter(self):
        for kind in ("rawKeyDown", "keyUp"):
            self.page.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter",
                           windowsVirtualKeyCode=13, nativeVirtualKeyCode=13)
        time.sleep(0.1)

    def copied(self, path):
        """Selects the field's value with a tap and copies it, by Ctrl+C on a desktop and by the
        field's menu on a phone; then reads the browser's clipboard."""
        self.page.evaluate("navigator.clipboard.writeText('')", gesture=True)
        self.tap(path)
        if self.profile["touch"]:
            # Apart from the tap by more than a double click's interval: otherwise the press
            # would select the word under it.
            time.sleep(0.6)
            w = self.widget(path)
            x, y = w["x"] + w["width"] * 3 / 4, w["y"] + w["height"] / 2
            for kind in ("mousePressed", "mouseReleased"):
                self.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="right",
                               clickCount=1)
            entries = self.page.wait_for(
                "qtLoader.module().velbomatWidget('popup') !== 'null' && "
                "qtLoader.module().velbomatWidget('popup')", "the field's menu", timeout=10)
            copy = next(e for e in json.loads(entries)
                        if e["text"].replace("&", "").split("\t")[0] in ("Копиране", "Copy"))
            self.tap_at(copy["x"] + copy["width"] / 2, copy["y"] + copy["height"] / 2)
        else:
            for kind in ("rawKeyDown", "keyUp"):
                self.page.call("Input.dispatchKeyEvent", type=kind, modifiers=2, key="c",
                               code="KeyC", windowsVirtualKeyCode=67, nativeVirtualKeyCode=67)
        # The program writes the browser's clipboard asynchronously.
        deadline = time.monotonic() + 3
        while True:
            text = self.page.evaluate("navigator.clipboard.readText()", gesture=True)
            if text or time.monotonic() > deadline:
                return text
            time.sleep(0.1)

    def open_from_menu(self, row, window):
        self.tap("FrmRakiaMain/sbMenu")
        self.wait_widget("FrmRakiaMain/LBMainMenu", "the menu")
        self.tap(f"FrmRakiaMain/LBMainMenu:{row}")
        if window:
            self.wait_widget(f"{window}/", window, lambda w: w["visible"] and w["active"])

    def close_window(self, window):
        if self.profile["touch"]:
            # The phone's back gesture.
            self.page.evaluate("history.back()")
        else:
            # The back arrow of the window's title strip.
            self.tap(f"{window}/BackButton")
        self.wait_widget(f"{window}/", f"{window} closed", lambda w: not w["visible"])

    # --- the checks -----------------------------------------------------------------------
    def load(self):
        self.page.call("Page.navigate", url=self.site.url)
        self.wait_widget("FrmRakiaMain/", "the main window", timeout=120)
        time.sleep(0.5)

    def check_examples(self):
        failures = []
        for name, row, window, typed, results in EXAMPLES:
            self.open_from_menu(row, window)
            for field, text in typed:
                self.tap(f"{window}/{field}")
                self.type_number(text)
            self.tap(f"{window}/Button1")
            time.sleep(0.3)
            for field, expected in results:
                expected = expected.replace(".", self.point)
                got = self.copied(f"{window}/{field}")
                if got != expected:
                    shown = self.widget(f"{window}/{field}")["text"]
                    failures.append(f"{name}: {field} copied {got!r}, shows {shown!r}, "
                                    f"expected {expected!r}")
            self.shoot(name)
            self.close_window(window)
        return failures

    def check_guide_and_about(self):
        self.open_from_menu(GUIDE_ROW, "FrmRakiaManual")
        self.shoot("guide")
        self.close_window("FrmRakiaManual")
        self.tap("FrmRakiaMain/sbMenu")
        self.wait_widget("FrmRakiaMain/LBMainMenu", "the menu")
        self.shoot("menu")
        self.tap(f"FrmRakiaMain/LBMainMenu:{ABOUT_ROW}")
        self.wait_widget("FrmRakiaMain/DialogAbout", "the About box")
        self.shoot("about")
        self.tap("FrmRakiaMain/SpeedButton2")
        self.wait_widget("FrmRakiaMain/DialogAbout", "the About box closed",
                         lambda w: not w["visible"])

    def check_offline(self):
        # The service worker has kept every file by now: with the server gone, a reload opens
        # the program again.
        self.page.wait_for("navigator.serviceWorker.controller !== null || "
                           "navigator.serviceWorker.ready.then(() => true)",
                           "the service worker", timeout=60)
        self.site.stop()
        self.page.call("Page.reload", ignoreCache=False)
        self.wait_widget("FrmRakiaMain/", "the main window offline", timeout=120)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("--screenshots", type=pathlib.Path)
    parser.add_argument("--only", help="phone or desktop")
    arguments = parser.parse_args()
    failures = []
    for profile in (PHONE, DESKTOP):
        if arguments.only and profile["name"] != arguments.only:
            continue
        for language in ("bg-BG", "en-US"):
            site = Site(arguments.site)
            shots = arguments.screenshots if (profile is PHONE and language == "bg-BG") else None
            run = Run(site, profile, language, shots)
            started = time.monotonic()
            try:
                run.load()
                run.shoot("main")
                problems = run.check_examples()
                run.check_guide_and_about()
                run.check_offline()
                failures += [f"{run.name()}: {p}" for p in problems]
                print(f"    {run.name()}: {'FAILED' if problems else 'passed'} "
                      f"({time.monotonic() - started:.0f} s)", flush=True)
            except Exception as error:  # the next profile still runs
                failures.append(f"{run.name()}: {error}")
                print(f"    {run.name()}: FAILED: {error}", flush=True)
                run.shoot(f"failure-{profile['name']}-{language}")
            finally:
                run.close()
                try:
                    site.stop()
                except Exception:
                    pass
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
