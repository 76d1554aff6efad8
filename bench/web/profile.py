"""Where a first visit's time goes: one visit of the page in headless Chromium at a phone's
profile, sampled by Chromium's profiler every 0.2 ms from the navigation to the first frame.

Run from the checkout's root:
    python3 -m bench.web.profile <site> [function]

Without a function, prints the functions by the time spent in them and in what they call; with
one (its whole name as printed), the calls under it, two levels deep. Functions of the module have
names only where it is linked with --profiling-funcs.
"""
import collections
import pathlib
import sys

from bench.web.measure import FIRST_FRAME
from tests.web.cdp import open_page

SHOWN_MS = 5  # what takes less is left out


def take_profile(folder):
    site, browser, page = open_page(folder)
    try:
        page.call("Profiler.enable")
        page.call("Profiler.setSamplingInterval", interval=200)
        page.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
        page.call("Profiler.start")
        page.call("Page.navigate", url=site.url)
        frame = page.wait_for("window.__firstFrame", "the first frame", timeout=120)
        return frame, page.call("Profiler.stop")["profile"]
    finally:
        browser.close()
        site.stop()


def stacks(profile):
    """Each sample's stack of function names, outermost first, with its time in ms."""
    nodes = {node["id"]: node for node in profile["nodes"]}
    parent = {child: node["id"] for node in profile["nodes"] for child in node.get("children", [])}
    for sample, delta in zip(profile["samples"], profile["timeDeltas"]):
        stack = []
        while sample is not None:
            stack.append(nodes[sample]["callFrame"]["functionName"] or "(anonymous)")
            sample = parent.get(sample)
        yield stack[::-1], delta / 1000


def inclusive(profile):
    spent = collections.Counter()
    for stack, ms in stacks(profile):
        for name in set(stack):
            spent[name] += ms
    return spent


def under(profile, function, depth=2):
    spent = collections.Counter()
    for stack, ms in stacks(profile):
        if function in stack:
            # From the innermost call of the function, as a recursive one is counted once.
            start = len(stack) - 1 - stack[::-1].index(function)
            for level in range(1, depth + 2):
                if start + level <= len(stack):
                    spent[tuple(stack[start:start + level])] += ms
    return spent


def main():
    folder = pathlib.Path(sys.argv[1])
    frame, profile = take_profile(folder)
    print(f"first frame {frame:.0f} ms after the navigation")
    if len(sys.argv) > 2:
        for path, ms in sorted(under(profile, sys.argv[2]).items()):
            if ms >= SHOWN_MS:
                print(f"{ms:8.1f} ms  {'  ' * (len(path) - 1)}{path[-1][:120]}")
    else:
        for name, ms in inclusive(profile).most_common():
            if ms < SHOWN_MS:
                break
            print(f"{ms:8.1f} ms  {name[:120]}")


if __name__ == "__main__":
    main()
