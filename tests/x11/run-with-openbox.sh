#!/usr/bin/env bash
# Runs a widget test on X11 under a real window manager: a private X server (Xvfb) with a
# screen as small as the program's smallest users have, and openbox with its stock settings.
# The test gets openbox's process id in VELBOMAT_WM_PID, to pause it as a busy desktop would.
# Everything it starts is ended however the test ends.
#
# Usage: run-with-openbox.sh TEST [ARGS...]
# Exits 77 (skipped) when a tool is missing, except under CI, where that fails.
set -euo pipefail

missing=()
for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "missing: ${missing[*]} (scripts/install-deps installs them)"
    [[ "${CI:-}" == true ]] && exit 1
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    for pid in $wm_pid $xvfb_pid; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    cat "$work"/*.log >&2 2>/dev/null || true
    exit 1
}

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY

# Openbox with its stock settings, not the user's.
export XDG_CONFIG_HOME=$work/config
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# It manages the screen once it names itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended"
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

export VELBOMAT_WM_PID=$wm_pid QT_QPA_PLATFORM=xcb
timeout --kill-after=5 120 "$@"
