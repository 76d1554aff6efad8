#!/usr/bin/env bash
# render-screenshots.sh <build folder> <output folder>
# Renders every window of the Windows build under Wine, through Qt's Windows platform plugin on a
# private X server (tests/lib/session.sh), at 100, 150 and 200 %, into <output>/100,
# <output>/150 and <output>/200.
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib/session.sh
source "$here/../lib/session.sh"
prefix=$(sed -n 's/^VELBOMAT_WINDOWS_QT:[A-Z]*=//p' "$build/CMakeCache.txt")
runtime=$(sed -n 's/^VELBOMAT_MINGW_RUNTIME:[A-Z]*=//p' "$build/CMakeCache.txt")
session_begin windows-screenshots
session_start_xvfb 2400x2000x24
export WINEPREFIX=$build/wine VELBOMAT_WINEPATH="$prefix/bin:${runtime//;/:}"
[[ -f $WINEPREFIX/system.reg ]] || "$here/wine-run.sh" --init
for scale in 100 150 200; do
    mkdir -p "$out/$scale"
    # wine-run.sh hands QT_* variables on; it unsets DISPLAY, which the platform plugin needs.
    QT_SCALE_FACTOR=$(awk "BEGIN { print $scale / 100 }") VELBOMAT_KEEP_DISPLAY=1 \
        "$here/wine-run.sh" bg_BG "$build/tests/render_windows.exe" -platform windows \
        "$(echo "Z:$out/$scale" | tr / '\\')" >/dev/null 2>&1
    echo "    $scale %: $(find "$out/$scale" -name '*.png' | wc -l) windows"
done
