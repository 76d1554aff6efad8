"""The first visit of the program's page against the bare window's, in headless Chromium at a
phone's profile: the bytes transferred (each file gzipped, as a web server sends it) and the
time from the navigation to the first frame drawn into the page's canvas. Each visit is a new
browser with an empty profile, so nothing is cached; the two sites take turns.

Run from the checkout's root:
    python3 -m bench.web.measure <program site> <bare window site> [visits]
"""
import gzip
import pathlib
import statistics
import sys
import time

from tests.web.cdp import open_page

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


def visit(folder):
    site, browser, page = open_page(folder)
    try:
        page.call("Network.enable")
        page.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
        page.call("Page.navigate", url=site.url)
        frame = page.wait_for("window.__firstFrame", "the first frame", timeout=120)
        # A moment for the service worker's own fetches, which are not the page's.
        time.sleep(0.5)
        fetched = set()
        for event in page.events:
            if event.get("method") == "Network.responseReceived":
                url = event["params"]["response"]["url"]
                if url.startswith(site.url):
                    fetched.add(url[len(site.url):] or "index.html")
        sent = sum(len(gzip.compress((pathlib.Path(folder) / name).read_bytes(), 9))
                   for name in fetched if (pathlib.Path(folder) / name).is_file())
        return frame, sent, sorted(fetched)
    finally:
        browser.close()
        site.stop()


def main():
    program, bare = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    visits = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    times = {program: [], bare: []}
    sent = {}
    visit(program)  # warms the disk cache and Chromium's own start
    for round_ in range(visits):
        order = (program, bare) if round_ % 2 == 0 else (bare, program)
        for folder in order:
            frame, size, files = visit(folder)
            times[folder].append(frame)
            sent[folder] = (size, files)
    p, b = statistics.median(times[program]), statistics.median(times[bare])
    print(f"| | program | bare window | ratio / difference | goal |")
    print(f"|---|---|---|---|---|")
    print(f"| navigation to first frame, median of {visits} | {p:.0f} ms | {b:.0f} ms "
          f"| {p / b:.2f}× | ≤ 1.2× |")
    ps, bs = sent[program][0], sent[bare][0]
    print(f"| bytes of a first visit, gzipped | {ps / 1e6:.2f} MB | {bs / 1e6:.2f} MB "
          f"| +{(ps - bs) / 1e6:.2f} MB | ≤ +1.5 MB |")
    print()
    print("program's visits (ms):", ", ".join(f"{t:.0f}" for t in times[program]))
    print("bare window's visits (ms):", ", ".join(f"{t:.0f}" for t in times[bare]))
    print("files of the program's first visit:", ", ".join(sent[program][1]))


if __name__ == "__main__":
    main()
