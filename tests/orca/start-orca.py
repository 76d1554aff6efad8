#!/usr/bin/python3
"""Starts Orca as /usr/bin/orca does, with the differences that a test needs.

Usage: start-orca.py LOG PREFS_DIR

- The debug log is written at Orca's INFO level, which holds every "SPEECH OUTPUT" line, one
  line at a time as it is written: at level ALL (Orca's --debug) Orca runs several times
  slower, and a log written in blocks cannot be waited on line by line.
- The process keeps its own name. /usr/bin/orca renames itself "orca" and exits at start when
  another process of the same user has that name, which on a shared machine may be anyone's
  screen reader, or another run of this test in a session of its own.
- The preferences come from PREFS_DIR, Orca's defaults on the first start.
"""

import sys

from orca import debug


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: start-orca.py LOG PREFS_DIR")
    log, prefs = sys.argv[1:]
    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")

    from orca import orca

    manager = orca.getSettingsManager()
    manager.activate(prefs, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
