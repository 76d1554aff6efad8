#!/usr/bin/env bash
# Listens to the program with Orca (listen.py), in a world of its own (tests/lib/session.sh): a
# private home, a private X server with openbox as its window manager, Speech Dispatcher with
# espeak-ng speaking into libao's null driver, a private D-Bus session with the accessibility bus
# that at-spi2-core starts on demand, Orca, and the program, all in a process group of its own;
# what D-Bus starts is stopped by the listener, by process id. The listener gives up after
# 600 seconds.
#
# Usage: run-orca-test.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib/session.sh
source "$here/../lib/session.sh"
program=${1:?usage: run-orca-test.sh PROGRAM}

# Debian's Python, with Orca's modules and the AT-SPI bindings.
session_require xvfb=Xvfb openbox=openbox x11-utils=xprop xdotool=xdotool \
    dbus-daemon=dbus-run-session util-linux=setsid coreutils=timeout \
    speech-dispatcher=speech-dispatcher espeak-ng=espeak-ng \
    speech-dispatcher-espeak-ng=/usr/lib/speech-dispatcher-modules/sd_espeak-ng \
    at-spi2-core=/usr/libexec/at-spi-bus-launcher \
    "orca=python3:import gi; gi.require_version('Atspi', '2.0'); import orca.orca_platform, speechd"
session_own_group "$0" "$@"

session_begin orca
# What Orca logged and what the helpers said stay for a failed run to be read.
session_on_end() {
    if [[ -n "${VELBOMAT_ORCA_KEEP:-}" ]]; then
        mkdir -p "$VELBOMAT_ORCA_KEEP"
        cp "$session_work"/*.log "$VELBOMAT_ORCA_KEEP"/ 2>/dev/null || true
    fi
}

# A home of its own: Orca's settings, Speech Dispatcher's and libao's are the test's, and the
# user's are never read or written. Orca takes its language from the locale alone, as the
# test's locale sets it.
export HOME=$session_work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
printf 'default_driver=null\n' >"$HOME/.libao"
unset SPEECHD_ADDRESS LANGUAGE
speechd=$session_work/speechd
mkdir -p "$speechd"
cp "$here/speechd.conf" "$speechd/speechd.conf"
ln -s /etc/speech-dispatcher/modules "$speechd/modules"

session_start_xvfb 1280x1024x24
# The window manager closes windows on Alt+F4 and gives the keyboard back to the window left.
session_start_openbox

# Speech Dispatcher listens on its socket under XDG_RUNTIME_DIR, where Orca's client looks;
# reading espeak-ng's voices takes seconds on a slow machine.
speech-dispatcher --run-single --timeout 0 --config-dir "$speechd" --log-dir "$session_work" \
    --log-level 1 >"$session_work/speechd.log" 2>&1 &
speechd_pid=$!
session_started "$speechd_pid"
session_wait_for 900 --while "$speechd_pid" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    session_fail "Speech Dispatcher did not start" "$session_work/speechd.log"

session_dbus 600 /usr/bin/python3 "$here/listen.py" "$program" "$session_work"
