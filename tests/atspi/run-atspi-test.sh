#!/usr/bin/env bash
# Reads the program over AT-SPI, as a screen reader does (read-program.py), in a world of its
# own: a private X server (Xvfb), a private D-Bus session with the accessibility bus that
# at-spi2-core starts on demand, and the program. Everything it starts runs in a process group
# of its own, which is ended as a whole however the test ends; the reader gives up after
# 150 seconds.
#
# Usage: run-atspi-test.sh PROGRAM
# Exits 77 (skipped) when a tool is missing, except under CI, where that fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3 # Debian's, with its gi and pyatspi modules

if [[ "${1:-}" != --in-group ]]; then
    program=${1:?usage: run-atspi-test.sh PROGRAM}
    missing=()
    for tool in Xvfb dbus-run-session setsid timeout; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [[ -x /usr/libexec/at-spi-bus-launcher ]] || missing+=(at-spi2-core)
    "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' 2>/dev/null ||
        missing+=(python3-pyatspi)
    if ((${#missing[@]})); then
        echo "missing: ${missing[*]} (scripts/install-deps installs them)"
        [[ "${CI:-}" == true ]] && exit 1
        exit 77
    fi

    # A background job of this script never leads a process group, so setsid makes its new
    # session without forking: the job's id is the group's.
    setsid "$0" --in-group "$program" &
    group=$!
    trap 'kill -KILL -- "-$group" 2>/dev/null || true' EXIT
    trap 'exit 143' INT TERM
    status=0
    wait "$group" || status=$?
    kill -TERM -- "-$group" 2>/dev/null && sleep 1
    exit "$status"
fi
program=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The session bus starts at-spi-bus-launcher when the program or the reader asks for the
# accessibility bus, and the accessibility bus starts at-spi2-registryd. A session bus that may
# not raise its file limit, as in a container, says so on every start; that is no news.
timeout --kill-after=10 150 dbus-run-session -- "$python" "$here/read-program.py" "$program" \
    2> >(grep -v 'Failed to set fd limit' >&2)
