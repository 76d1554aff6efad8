"""Where a visit's time goes: one visit of the page in headless Chromium at a phone's profile
with its CPU slowed 4x, as bench.web.measure times it, sampled by Chromium's profiler every
0.2 ms from the navigation to the first frame.

Run from the checkout's root:
    python3 -m bench.web.profile <site> [function] [--second] [--symbols FILE]

Without a function, prints the functions by the time spent in them and in what they call; with
one (its whole name as printed), the calls under it, two levels deep. With --second, the visit
profiled is the second one, after a first visit in the same profile kept the files and the
compiled module. The module's functions are named from the symbol map that the link writes
beside it (build/web/program/app/velbomat.js.symbols), given with --symbols; or, without one,
where the module is linked with --profiling-funcs.
"""
import collections
import pathlib
import sys

import shutil
import tempfile
import time

from bench.web.sizes import read_symbol_map
from bench.web.measure import SLOWED, STAYS_SECONDS, browser_on, first_frame, phone_page
from tests.web import cdp

SHOWN_MS = 5  # what takes less is left out


def take_profile(folder, second):
    site = cdp.Site(folder)
    profile = tempfile.mkdtemp(prefix="velbomat-bench-profile-")
    try:
        if second:
            with browser_on(profile) as browser:
                page = phone_page(browser, SLOWED)
                first_frame(page, site.url)
                page.wait_for("navigator.serviceWorker.controller !== null",
                              "the service worker to keep the files", timeout=120)
                time.sleep(STAYS_SECONDS)
        with browser_on(profile) as browser:
            page = phone_page(browser, SLOWED)
            page.call("Profiler.enable")
            page.call("Profiler.setSamplingInterval", interval=200)
            page.call("Profiler.start")
            frame = first_frame(page, site.url)
            return frame, page.call("Profiler.stop")["profile"]
    finally:
        site.stop()
        shutil.rmtree(profile, ignore_errors=True)


def symbol_map(path):
    return {f"wasm-function[{index}]": name for index, name in read_symbol_map(path).items()}


def named(profile, names):
    for node in profile["nodes"]:
        frame = node["callFrame"]
        frame["functionName"] = names.get(frame["functionName"], frame["functionName"])
    return profile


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
    arguments, names = [], {}
    rest = iter(sys.argv[1:])
    for argument in rest:
        if argument == "--symbols":
            names = symbol_map(next(rest))
        elif argument != "--second":
            arguments.append(argument)
    folder = pathlib.Path(arguments[0])
    frame, profile = take_profile(folder, "--second" in sys.argv)
    profile = named(profile, names)
    print(f"first frame {frame:.0f} ms after the navigation")
    if len(arguments) > 1:
        for path, ms in sorted(under(profile, arguments[1]).items()):
            if ms >= SHOWN_MS:
                print(f"{ms:8.1f} ms  {'  ' * (len(path) - 1)}{path[-1][:120]}")
    else:
        for name, ms in inclusive(profile).most_common():
            if ms < SHOWN_MS:
                break
            print(f"{ms:8.1f} ms  {name[:120]}")


if __name__ == "__main__":
    main()
