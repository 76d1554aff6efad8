#!/usr/bin/env bash
# Listens to the program with Orca (listen.py), in a world of its own: a private home, a private
# X server (Xvfb) with openbox as its window manager, Speech Dispatcher with espeak-ng speaking
# into libao's null driver, a private D-Bus session with the accessibility bus that at-spi2-core
# starts on demand, Orca, and the program. Everything it starts runs in a process group of its
# own, which is ended as a whole however the test ends; what D-Bus starts is stopped by the
# listener, by process id. The listener gives up after 600 seconds.
#
# Usage: run-orca-test.sh PROGRAM
# Exits 77 (skipped) when a tool is missing, except under CI, where that fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3 # Debian's, with Orca's modules and the AT-SPI bindings

if [[ "${1:-}" != --in-group ]]; then
    program=${1:?usage: run-orca-test.sh PROGRAM}
    missing=()
    for tool in Xvfb openbox xprop xdotool dbus-run-session setsid timeout speech-dispatcher; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [[ -x /usr/libexec/at-spi-bus-launcher ]] || missing+=(at-spi2-core)
    [[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ]] || missing+=(speech-dispatcher-espeak-ng)
    command -v espeak-ng >/dev/null || missing+=(espeak-ng)
    "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); import orca.orca_platform, speechd' \
        2>/dev/null || missing+=(orca)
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
keep_log() {
    # What Orca logged and what the helpers said stay for a failed run to be read.
    if [[ -n "${VELBOMAT_ORCA_KEEP:-}" ]]; then
        mkdir -p "$VELBOMAT_ORCA_KEEP"
        cp "$work"/*.log "$VELBOMAT_ORCA_KEEP"/ 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap keep_log EXIT

# A home of its own: Orca's settings, Speech Dispatcher's and libao's are the test's, and the
# user's are never read or written.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'default_driver=null\n' >"$HOME/.libao"
speechd=$work/speechd
mkdir -p "$speechd"
cp "$here/speechd.conf" "$speechd/speechd.conf"
ln -s /etc/speech-dispatcher/modules "$speechd/modules"

# Waits up to $1 tenths of a second for the command to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
if ! wait_for 100 test -s "$work/display"; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")
# Orca takes its language from the locale alone, as the test's locale sets it.
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS LANGUAGE

# The window manager closes windows on Alt+F4 and gives the keyboard back to the window left.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
# It is ready when it names itself on the root window.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if ! wait_for 100 wm_ready; then
    echo "openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# Speech Dispatcher listens on its socket under XDG_RUNTIME_DIR, where Orca's client looks;
# reading espeak-ng's voices takes seconds on a slow machine.
speech-dispatcher --run-single --timeout 0 --config-dir "$speechd" --log-dir "$work" \
    --log-level 1 >"$work/speechd.log" 2>&1 &
if ! wait_for 900 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"; then
    echo "Speech Dispatcher did not start:" >&2
    tail -n 20 "$work/speechd.log" >&2
    exit 1
fi

# The session bus starts at-spi-bus-launcher when Orca or the program asks for the
# accessibility bus, and the accessibility bus starts at-spi2-registryd. A session bus that may
# not raise its file limit, as in a container, says so on every start; that is no news.
timeout --kill-after=10 600 dbus-run-session -- "$python" "$here/listen.py" "$program" "$work" \
    2> >(grep -v 'Failed to set fd limit' >&2)
