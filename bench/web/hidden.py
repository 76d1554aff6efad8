"""What the program's page spends while shown and while hidden: the main thread's task and
script time over 10 s (Chromium's Performance metrics) in headless Chromium at a phone's
profile, first with the page in front, then with another tab in front of it.

Run from the checkout's root:
    python3 -m bench.web.hidden <program site> [seconds]
"""
import pathlib
import sys
import time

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
        page.call("Page.navigate", url=site.url)
        # The main window is up once the page's accessible mirror of it holds its menu button.
        page.wait_for("document.querySelector('#velbomat-access button') !== null",
                      "the main window", timeout=120)
        time.sleep(2)
        shown = spent(page, seconds)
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
    finally:
        browser.close()
        site.stop()


if __name__ == "__main__":
    main()
