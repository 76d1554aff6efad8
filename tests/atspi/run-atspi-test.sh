#!/usr/bin/env bash
# Reads the program over AT-SPI, as a screen reader does (read-program.py), in a world of its
# own (tests/lib/session.sh): a private X server, a private D-Bus session with the accessibility
# bus that at-spi2-core starts on demand, and the program, all in a process group of its own.
# The reader gives up after 150 seconds.
#
# Usage: run-atspi-test.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib/session.sh
source "$here/../lib/session.sh"
program=${1:?usage: run-atspi-test.sh PROGRAM}

# Debian's Python, with its gi and pyatspi modules.
session_require xvfb=Xvfb dbus-daemon=dbus-run-session util-linux=setsid coreutils=timeout \
    at-spi2-core=/usr/libexec/at-spi-bus-launcher \
    "python3-pyatspi=python3:import gi; gi.require_version('Atspi', '2.0'); import pyatspi"
session_own_group "$0" "$@"

session_begin atspi
session_start_xvfb 1280x1024x24
session_dbus 150 /usr/bin/python3 "$here/read-program.py" "$program"
