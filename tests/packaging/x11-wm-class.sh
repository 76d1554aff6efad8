#!/usr/bin/env bash
# Runs a program on a private Xvfb and prints the WM_CLASS of its window as xprop shows it,
# e.g. "velbomat", "Velbomat": the instance name, then the class that a desktop entry's
# StartupWMClass names.
#
# Usage: x11-wm-class.sh PROGRAM
set -euo pipefail

program=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/velbomat-x11.XXXXXX")
chmod 700 "$work"
xvfb_pid=""
program_pid=""
cleanup() {
    for pid in $program_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xwininfo xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/install-deps installs it"
done

# Xvfb picks a free display itself and writes its number once it takes clients.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
    [[ -s "$work/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb took no clients within 10 s"
export DISPLAY=:$(head -n 1 "$work/display")

unset WAYLAND_DISPLAY
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!
# Qt's own helper windows carry no WM_CLASS; the program's window does once it is mapped.
for ((i = 0; i < 300; i++)); do
    for window in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        class=$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
        if [[ -n "$class" ]]; then
            echo "$class"
            exit 0
        fi
    done
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    sleep 0.1
done
fail "no window with a WM_CLASS appeared within 30 s"
