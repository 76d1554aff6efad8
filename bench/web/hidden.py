"""What the program's page spends while shown and while hidden: the main thread's task and
script time over 10 s (Chromium's Performance metrics) in headless Chromium at a phone's
profile, first with the page in front, then with another tab in front of it; and how often the
page's accessible mirror of the program changed while shown and idle (it should not).

Run from the checkout's root:
    python3 -m bench.web.hidden <program site> [seconds]
"""
import pathlib
import sys
import time

from bench.web.measure import FIRST_FRAME
from tests.web.cdp import open_page


def metrics(page):
    values = {m["name"]: m["value"] for m in page.call("Performance.getMetrics")["metrics"]}
    return values["TaskDuration"], values["ScriptDuration"]


def spent(page, seconds):
    task0, script0 = metrics(page)
    time.sleep(seconds)
    task1, script1 = metrics(page)
    return (task1 - task0) * 1000, (script1 - script0) * 1000


def main():
    folder = pathlib.Path(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    site, browser, page = open_page(folder)
    try:
        page.call("Performance.enable")
        page.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
        page.call("Page.navigate", url=site.url)
        # The program has started once it has drawn its first frame into the canvas.
        page.wait_for("window.__firstFrame", "the first frame", timeout=120)
        time.sleep(2)
        # The page's accessible mirror of the program, where the site has one, is to follow
        # changes only: while the program is idle nothing in it changes.
        page.evaluate("window.__mirrorChanges = 0; (() => {"
                      " const mirror = document.getElementById('velbomat-access');"
                      " if (mirror) new MutationObserver(changes => {"
                      " __mirrorChanges += changes.length; }).observe(mirror, {subtree: true,"
                      " attributes: true, childList: true, characterData: true}); })()")
        shown = spent(page, seconds)
        mirror_changes = page.evaluate("window.__mirrorChanges")
        # Another tab in front: the program's page is hidden, as in a phone's browser that the
        # user has left for another tab or program.
        other = page.call("Target.createTarget", url="about:blank")["targetId"]
        page.call("Target.activateTarget", targetId=other)
        time.sleep(1)
        state = page.evaluate("document.visibilityState")
        hidden = spent(page, seconds)
        print(f"| page | main thread's tasks per {seconds:.0f} s | of which script |")
        print("|---|---|---|")
        print(f"| shown | {shown[0]:.0f} ms | {shown[1]:.0f} ms |")
        print(f"| hidden ({state}) | {hidden[0]:.0f} ms | {hidden[1]:.0f} ms |")
        print(f"\nchanges to the page's accessible mirror while shown: {mirror_changes}")
    finally:
        browser.close()
        site.stop()


if __name__ == "__main__":
    main()
