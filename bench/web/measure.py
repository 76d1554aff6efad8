"""The program's page against the yardstick's, the bare window built with the full Qt, as a phone
opens them: headless Chromium at a phone's profile with its CPU slowed 4x (DevTools' mid-tier
phone), the time from the navigation to the first frame drawn into the page's canvas.

- First visit: a new browser with an empty profile; also the bytes it fetched, each file
  gzipped as a web server sends it.
- Second visit: a new browser on the first visit's profile, once the service worker keeps the
  files and the page has stayed open for a while (Chromium writes the compiled module into its
  code cache some seconds after it tiered up); at 4x, then at full speed.

The sites take turns, each round in the other order; the medians are printed beside the goals.
Also the module's bytes: raw, gzip -9 and brotli -q 11.

Run from the checkout's root:
    python3 -m bench.web.measure <program site> <yardstick site> [rounds]
"""
import contextlib
import gzip
import pathlib
import shutil
import statistics
import sys
import tempfile
import time
from unittest import mock

from tests.web import cdp

# The first drawing call into any canvas of the page, timed from the start of the navigation.
FIRST_FRAME = """
(() => {
  window.__firstFrame = null;
  const mark = () => { if (window.__firstFrame === null) window.__firstFrame = performance.now(); };
  for (const kind of [WebGLRenderingContext, WebGL2RenderingContext, CanvasRenderingContext2D])
    for (const call of ["drawArrays", "drawElements", "putImageData", "drawImage"]) {
      const original = kind.prototype[call];
      if (original)
        kind.prototype[call] = function (...args) { mark(); return original.apply(this, args); };
    }
})();
"""
SLOWED = 4
# How long the first visit stays open after the service worker took the page: long enough for
# Chromium to cache the compiled module, as a person reading the page would.
STAYS_SECONDS = 6
GOALS = {"first visit, 4x": 0.7, "second visit, 4x": 0.6, "second visit, full speed": None}


@contextlib.contextmanager
def browser_on(profile):
    """A browser on the given profile folder, which outlives it."""
    # The port the last browser on it listened on, which the new one would be taken to be.
    (pathlib.Path(profile) / "DevToolsActivePort").unlink(missing_ok=True)
    with mock.patch.object(cdp.tempfile, "mkdtemp", return_value=str(profile)):
        browser = cdp.Browser()
    try:
        yield browser
    finally:
        browser.profile = tempfile.mkdtemp(prefix="velbomat-bench-")  # what close() removes
        browser.close()


def phone_page(browser, rate):
    page = browser.page
    page.call("Page.enable")
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
              mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.call("Emulation.setCPUThrottlingRate", rate=rate)
    page.call("Network.enable")
    page.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
    return page


def first_frame(page, url):
    page.call("Page.navigate", url=url)
    return page.wait_for("window.__firstFrame", "the first frame", timeout=180)


def fetched_bytes(page, site, folder):
    fetched = set()
    for event in page.events:
        if event.get("method") == "Network.responseReceived":
            url = event["params"]["response"]["url"]
            if url.startswith(site.url):
                fetched.add(url[len(site.url):] or "index.html")
    return sum(len(gzip.compress((folder / name).read_bytes(), 9))
               for name in fetched if (folder / name).is_file())


def visits(folder):
    """The three visits of one site in one profile: their times and the first one's bytes."""
    site = cdp.Site(folder)
    profile = pathlib.Path(tempfile.mkdtemp(prefix="velbomat-bench-profile-"))
    try:
        times = {}
        with browser_on(profile) as browser:
            page = phone_page(browser, SLOWED)
            times["first visit, 4x"] = first_frame(page, site.url)
            page.wait_for("navigator.serviceWorker.controller !== null",
                          "the service worker to keep the files", timeout=120)
            time.sleep(STAYS_SECONDS)
            sent = fetched_bytes(page, site, folder)
        for what, rate in (("second visit, 4x", SLOWED), ("second visit, full speed", 1)):
            with browser_on(profile) as browser:
                times[what] = first_frame(phone_page(browser, rate), site.url)
        return times, sent
    finally:
        site.stop()
        shutil.rmtree(profile, ignore_errors=True)


def module_bytes(folder):
    import brotli  # Debian's python3-brotli, which scripts/install-deps --web installs
    data = (folder / "velbomat.wasm").read_bytes()
    return len(data), len(gzip.compress(data, 9)), len(brotli.compress(data, quality=11))


def ratio_row(what, program, yardstick, goal):
    p, y = statistics.median(program), statistics.median(yardstick)
    target = f"≤ {goal}×" if goal else ""
    return f"| {what}, median of {len(program)} | {p:.0f} ms | {y:.0f} ms | {p / y:.2f}× | {target} |"


def main():
    program, yardstick = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    times = {program: {what: [] for what in GOALS}, yardstick: {what: [] for what in GOALS}}
    sent = {}
    visits(program)  # warms the disk cache and Chromium's own start
    for round_ in range(rounds):
        order = (program, yardstick) if round_ % 2 == 0 else (yardstick, program)
        for folder in order:
            visit_times, sent[folder] = visits(folder)
            for what, ms in visit_times.items():
                times[folder][what].append(ms)
    print("| | program | yardstick (bare window, full Qt) | ratio | goal |")
    print("|---|---|---|---|---|")
    for what, goal in GOALS.items():
        print(ratio_row(what, times[program][what], times[yardstick][what], goal))
    ps, ys = sent[program], sent[yardstick]
    print(f"| bytes of a first visit, gzipped | {ps / 1e6:.2f} MB | {ys / 1e6:.2f} MB "
          f"| {ps / ys:.2f}× | ≤ 0.6× |")
    pm, ym = module_bytes(program), module_bytes(yardstick)
    print(f"| module, raw / gzip -9 / brotli -q 11 "
          f"| {' / '.join(f'{b / 1e6:.2f}' for b in pm)} MB "
          f"| {' / '.join(f'{b / 1e6:.2f}' for b in ym)} MB "
          f"| {' / '.join(f'{p / y:.2f}' for p, y in zip(pm, ym))} | |")
    print()
    for folder, name in ((program, "program"), (yardstick, "yardstick")):
        for what in GOALS:
            print(f"{name}, {what} (ms):", ", ".join(f"{t:.0f}" for t in times[folder][what]))


if __name__ == "__main__":
    main()
