#!/usr/bin/env bash
# Runs Velbomat natively on Wayland: starts a headless Weston in a private runtime directory,
# runs the program itself on it for a moment, then the session test, which opens a calculator
# window and a message box and follows the About box's links. Weston logs the protocol, so the
# windows are checked as the compositor got them: each on the output, with its title and the
# app id that names the desktop entry. Neither program may print anything.
#
# Usage: run-on-weston.sh PROGRAM SESSION_TEST DESKTOP_FILE
set -euo pipefail

program=$1
session_test=$2
app_id=$(basename "$3" .desktop)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib/session.sh
source "$here/../lib/session.sh"

session_require weston=weston coreutils=timeout
# Clients and compositor meet in the session's private runtime directory.
session_begin wayland
work=$session_work

fail() {
    # Weston's log without the protocol, which the checks below read.
    if [[ -f "$work/weston.log" ]]; then
        grep -v '\[proto\]' "$work/weston.log" >"$work/weston-messages.log" || true
    fi
    session_fail "$*" "$work/weston-messages.log" "$work/weston.out"
}

# The windows made since the log had $1 lines (see toplevels.awk).
toplevels_since() {
    tail -n +"$(($1 + 1))" "$work/weston.log" | awk -f "$here/toplevels.awk"
}

# Every window has the app id and is on the output, and the titles are those expected.
check_windows() {
    local windows=$1 expected_titles=$2
    echo "$windows"
    [[ -n "$windows" ]] || fail "the compositor got no window"
    awk -F '\t' -v id="$app_id" '$2 != id { exit 1 }' <<<"$windows" ||
        fail "a window's app id is not $app_id"
    local title
    while IFS= read -r title; do
        grep -Fxq "1	$app_id	$title" <<<"$windows" ||
            fail "no window \"$title\" with app id $app_id appeared on the output"
    done <<<"$expected_titles"
}

export WAYLAND_DISPLAY=velbomat-test
export QT_QPA_PLATFORM=wayland

# Pixman renders on the CPU, so no GPU is needed; no seat is needed either, as the test
# programs send their key and mouse events through Qt.
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --no-config \
    --idle-time=0 --logger-scopes=log,proto --log="$work/weston.log" \
    >"$work/weston.out" 2>&1 &
weston_pid=$!
session_started "$weston_pid"
session_wait_for 100 --while "$weston_pid" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    fail "weston opened no socket within 10 s"

echo "== the program"
start=$(wc -l <"$work/weston.log")
"$program" >"$work/program.out" 2>"$work/program.err" &
program_pid=$!
session_started "$program_pid"
shown() { toplevels_since "$start" | grep -q '^1'; }
session_wait_for 300 --while "$program_pid" shown ||
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.err")"
# A moment more for whatever it would print once running, e.g. while the picture fades.
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.err")"
session_stop "$program_pid"
if [[ -s "$work/program.out" || -s "$work/program.err" ]]; then
    cat "$work/program.out" "$work/program.err" >&2
    fail "the program printed the above"
fi
check_windows "$(toplevels_since "$start")" "Велбомат"

echo "== the session test"
# xdg-open, the desktop's opener, replaced by one that only notes what it was asked to open.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<'EOF'
#!/bin/sh
printf '%s\n' "$1" >>"$VELBOMAT_TEST_OPENED"
EOF
chmod +x "$work/bin/xdg-open"
export VELBOMAT_TEST_OPENED=$work/opened

# Weston offers text input v1, and Qt 6.4 takes it and then reaches for the seat on every key
# or click into a line edit; a headless Weston has no seat, so Qt would crash. Told to take
# only v2, which Weston lacks, Qt does without text input and composes keys itself, as it does
# on GNOME, whose text input v3 Qt 6.4 does not speak.
start=$(wc -l <"$work/weston.log")
status=0
QT_WAYLAND_TEXT_INPUT_PROTOCOL=zwp_text_input_v2 PATH="$work/bin:$PATH" \
    timeout --kill-after=5 120 "$session_test" >"$work/test.out" 2>"$work/test.err" ||
    status=$?
cat "$work/test.out"
cat "$work/test.err" >&2
[[ $status -eq 0 ]] || fail "the session test failed (exit status $status)"
[[ -s "$work/test.err" ]] && fail "the session test printed the above on stderr"
# Qt Test shows the messages it caught as QWARN, QDEBUG, ... lines of its own report.
grep -Eq '^(QDEBUG|QINFO|QWARN|QCRITICAL|QFATAL|QSYSTEM) ' "$work/test.out" &&
    fail "Qt printed messages during the session test"
check_windows "$(toplevels_since "$start")" "Велбомат
Разреждане на ракия"

echo "OK"
