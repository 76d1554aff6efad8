#!/usr/bin/env bash
# Runs a widget test on X11 under a real window manager (tests/lib/session.sh): a private X
# server with a screen as small as the program's smallest users have, and openbox with its stock
# settings. The test gets openbox's process id in VELBOMAT_WM_PID, to pause it as a busy desktop
# would. Everything it starts is ended however the test ends.
#
# Usage: run-with-openbox.sh TEST [ARGS...]
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib/session.sh
source "$(dirname "$0")/../lib/session.sh"

session_require xvfb=Xvfb openbox=openbox x11-utils=xprop coreutils=timeout
session_begin x11
session_start_xvfb 1024x600x24
session_start_openbox

export VELBOMAT_WM_PID=$session_wm_pid QT_QPA_PLATFORM=xcb
timeout --kill-after=5 120 "$@"
