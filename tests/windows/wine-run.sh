#!/usr/bin/env bash
# Runs a cross-built Windows test under Wine and prints its report.
#   wine-run.sh --init                                  makes the Wine prefix ($WINEPREFIX)
#   wine-run.sh <locale> <program.exe> [qt] [<argument>...]
# The program runs in the Windows locale of <locale> (bg_BG, en_US), which Wine takes from the
# C library's locale (LOCPATH may say where it is), finds its DLLs in the folders that
# $VELBOMAT_WINEPATH lists, separated by colons, and gets every QT_* variable of the
# environment: Wine hands the program no QT_* variable of its own accord, so they are set
# inside cmd. A Qt test ("qt") has no console to write to under Wine and writes to the debugger
# channel, so its report goes to a file that is printed afterwards.
set -euo pipefail
wine=${VELBOMAT_WINE:-/usr/lib/wine/wine64}
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
# Tests on the offscreen platform need no display; a stray one would only slow Wine down.
[[ -n ${VELBOMAT_KEEP_DISPLAY:-} ]] || unset DISPLAY
unset WAYLAND_DISPLAY

if [[ "${1:-}" == "--init" ]]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    /usr/lib/wine/wineserver64 --wait
    exit 0
fi

locale=$1 program=$2
shift 2
qt=false
if [[ "${1:-}" == "qt" ]]; then
    qt=true
    shift
fi
windows_path() { echo "Z:${1//\//\\}"; }
export LANG=$locale.UTF-8 LC_ALL=$locale.UTF-8 WINEPATH=""
IFS=: read -ra folders <<<"${VELBOMAT_WINEPATH:-}"
for folder in "${folders[@]}"; do
    WINEPATH+="$(windows_path "$folder");"
done
line="set VELBOMAT_TEST_LOCALE=$locale"
while IFS='=' read -r name value; do
    line+="&& set $name=$value"
done < <(env | grep '^QT_' || true)
line+="&& $(windows_path "$program")"
for argument in "$@"; do
    line+=" $argument"
done

status=0
if $qt; then
    report=$(mktemp --suffix=.txt)
    trap 'rm -f "$report"' EXIT
    "$wine" cmd /c "$line -o $(windows_path "$report"),txt" </dev/null || status=$?
    if [[ $status -ne 0 && ! -s $report ]]; then
        # Not a word from the test: Wine did not start it (seen about once in a hundred runs).
        echo "Wine did not start the test (status $status); once more"
        status=0
        "$wine" cmd /c "$line -o $(windows_path "$report"),txt" </dev/null || status=$?
    fi
    tr -d '\r' <"$report"
else
    "$wine" cmd /c "$line" </dev/null | tr -d '\r' || status=$?
fi
exit "$status"
