# shellcheck shell=bash
# A world of a test's own, for the tests, benchmarks and scripts that run a program as a desktop
# runs it (tests/, bench/run, bench/profile, the Windows scripts under Wine): a work folder
# with a private runtime directory, a private X server (Xvfb), a window manager (openbox), a
# private D-Bus session, waits that give up, and the one rule for a tool that is missing.
# Sourced by a script that runs under `set -euo pipefail`. What it starts here is ended, last
# first, and the work folder removed, however the script ends.

session_work=""
session_pids=()
session_group=""
session_xvfb_pid=""
session_wm_pid=""

# session_require PACKAGE=CHECK...: the tools the test needs, each with the Debian package that
# brings it. A CHECK is a command, the absolute path of a program, or "python3:CODE" that
# Debian's Python runs without an error. Where one is missing the test fails in CI (CI=true),
# which must have every tool, and elsewhere is skipped (exit 77, ctest's SKIP_RETURN_CODE); both
# say which packages to install.
session_require() {
    local need package check missing=() packages=()
    for need in "$@"; do
        package=${need%%=*}
        check=${need#*=}
        case $check in
        python3:*) /usr/bin/python3 -c "${check#python3:}" >/dev/null 2>&1 ;;
        /*) [[ -x $check ]] ;;
        *) command -v "$check" >/dev/null ;;
        esac && continue
        missing+=("$check (from $package)")
        [[ " ${packages[*]} " == *" $package "* ]] || packages+=("$package")
    done
    ((${#missing[@]})) || return 0
    printf 'missing: %s\n' "${missing[@]}"
    echo "apt-get install ${packages[*]} (scripts/install-deps installs them)"
    if [[ "${CI:-}" == true ]]; then
        echo "FAIL: CI has every tool the tests need"
        exit 1
    fi
    echo "SKIP: a tool is missing"
    exit 77
}

# session_own_group SCRIPT ARGS...: runs the script again in a process group of its own and
# exits with its status; the group is ended as a whole however the test ends, so nothing that
# anything in it started outlives it. Inside the group, it returns at once.
session_own_group() {
    if [[ "${VELBOMAT_SESSION_GROUP:-}" == 1 ]]; then
        unset VELBOMAT_SESSION_GROUP
        return 0
    fi
    # A background job of a script never leads a process group, so setsid makes its new
    # session without forking: the job's id is the group's.
    VELBOMAT_SESSION_GROUP=1 setsid "$@" &
    session_group=$!
    trap 'kill -KILL -- "-$session_group" 2>/dev/null || true' EXIT
    trap 'exit 143' INT TERM
    local status=0
    wait "$session_group" || status=$?
    kill -TERM -- "-$session_group" 2>/dev/null && sleep 1
    exit "$status"
}

# session_begin NAME: the work folder, $session_work, with the runtime directory that the
# programs and servers meet in, which must belong to the user alone. Nothing of the desktop the
# test was started from is reached: no display, no compositor, no session or accessibility bus.
session_begin() {
    session_work=$(mktemp -d "${TMPDIR:-/tmp}/velbomat-$1.XXXXXX")
    trap session_end EXIT
    export XDG_RUNTIME_DIR=$session_work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
}

# Runs session_on_end if the script defines it (say, to keep logs), then ends what the session
# started, stopped ones included, and removes the work folder.
session_end() {
    if declare -F session_on_end >/dev/null; then
        session_on_end || true
    fi
    local i pid
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        pid=${session_pids[i]}
        kill -CONT "$pid" 2>/dev/null || true
        if kill "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$session_work"
}

# session_started PID: a process of the session's, ended with it.
session_started() {
    session_pids+=("$1")
}

# session_stop PID: ends a process of the session's before the session ends.
session_stop() {
    if kill "$1" 2>/dev/null; then
        wait "$1" 2>/dev/null || true
    fi
    local i
    for i in "${!session_pids[@]}"; do
        [[ "${session_pids[i]}" != "$1" ]] || unset 'session_pids[i]'
    done
    session_pids=("${session_pids[@]}")
}

# session_fail MESSAGE [LOG...]: says what failed, with the end of each log, and ends the test.
session_fail() {
    echo "FAIL: $1" >&2
    shift
    local log
    for log in "$@"; do
        [[ -s "$log" ]] || continue
        echo "== $(basename "$log")" >&2
        tail -n 40 "$log" >&2
    done
    exit 1
}

# session_wait_for TENTHS [--while PID] COMMAND...: waits up to TENTHS tenths of a second for the
# command to succeed, and no longer than the process PID runs. Fails when it does not.
session_wait_for() {
    local tenths=$1 pid="" i
    shift
    if [[ "$1" == --while ]]; then
        pid=$2
        shift 2
    fi
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        [[ -z "$pid" ]] || kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# session_start_xvfb WIDTHxHEIGHTxDEPTH: a private X server with one screen of that size, as
# DISPLAY; its process id in $session_xvfb_pid. Xvfb picks a free display and writes its number
# once it takes clients. A script may end one (session_stop) and start another.
session_start_xvfb() {
    # Emptied first: the number of an X server started before must not be taken for this one's.
    : >"$session_work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$session_work/display" \
        >"$session_work/xvfb.log" 2>&1 &
    session_xvfb_pid=$!
    session_started "$session_xvfb_pid"
    session_wait_for 100 --while "$session_xvfb_pid" test -s "$session_work/display" ||
        session_fail "Xvfb did not start within 10 s" "$session_work/xvfb.log"
    DISPLAY=:$(head -n 1 "$session_work/display")
    export DISPLAY
}

# session_start_openbox: openbox with its stock settings, never the user's, as the window
# manager; its process id in $session_wm_pid. It manages the screen once it names itself on the
# root window.
session_start_openbox() {
    XDG_CONFIG_HOME=$session_work/openbox openbox --sm-disable >"$session_work/openbox.log" 2>&1 &
    session_wm_pid=$!
    session_started "$session_wm_pid"
    session_wait_for 100 --while "$session_wm_pid" session_wm_named ||
        session_fail "openbox did not start within 10 s" "$session_work/openbox.log"
}
session_wm_named() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# session_dbus SECONDS COMMAND...: the command in a private D-Bus session, ended after SECONDS.
# The session bus starts at-spi-bus-launcher when a program asks for the accessibility bus, and
# the accessibility bus starts at-spi2-registryd. A session bus that may not raise its file
# limit, as in a container, says so on every start; that is no news.
session_dbus() {
    local seconds=$1
    shift
    timeout --kill-after=10 "$seconds" dbus-run-session -- "$@" \
        2> >(grep -v 'Failed to set fd limit' >&2)
}
