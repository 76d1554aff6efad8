#!/usr/bin/env bash
# Runs a program on a private X server (tests/lib/session.sh) and prints the WM_CLASS of its
# window as xprop shows it, e.g. "velbomat", "Velbomat": the instance name, then the class that a
# desktop entry's StartupWMClass names.
#
# Usage: x11-wm-class.sh PROGRAM
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib/session.sh
source "$(dirname "$0")/../lib/session.sh"
program=$1

session_require xvfb=Xvfb x11-utils=xwininfo x11-utils=xprop
session_begin x11-wm-class
session_start_xvfb 1024x768x24

QT_QPA_PLATFORM=xcb "$program" >"$session_work/program.log" 2>&1 &
program_pid=$!
session_started "$program_pid"

# Qt's own helper windows carry no WM_CLASS; the program's window does once it is mapped.
window_class() {
    local window class
    for window in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        class=$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
        if [[ -n "$class" ]]; then
            echo "$class"
            return 0
        fi
    done
    return 1
}
session_wait_for 300 --while "$program_pid" window_class ||
    session_fail "no window with a WM_CLASS appeared within 30 s, or the program ended" \
        "$session_work/program.log"
window_class
