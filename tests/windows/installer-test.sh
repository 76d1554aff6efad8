#!/usr/bin/env bash
# installer-test.sh <build folder>
# The Windows installer as a user meets it, under Wine on a private X server:
#   - installs silently, for the current user with a desktop shortcut, into a fresh Wine prefix;
#   - checks the program, the Start-menu entry, the shortcut and the "Apps and features" entry;
#   - starts the installed program with Qt's Windows platform plugin, in a Bulgarian locale,
#     opens the dilution by keyboard alone, computes 60 %, 10 l down to 40 %, tabs to the
#     result and copies it, and reads it from the clipboard (5,00);
#   - takes a picture of the window (build/windows/installed-dilution.png) and compares it with
#     the Linux rendering: the same size, and the same text where text is;
#   - uninstalls silently and checks that nothing the installer wrote is left.
# Every wait has a time limit. The X server, the work folder and the waits are those of
# tests/lib/session.sh.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=SCRIPTDIR/../lib/session.sh
source "$root/tests/lib/session.sh"
installer=$(ls "$build"/Velbomat-*-setup.exe)
wine=/usr/lib/wine/wine64

# Wine's server ends first, then the session's X server, then the work folder goes.
session_on_end() {
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
}
session_begin windows-installer
work=$session_work
# A home of its own: Wine links the prefix's Desktop and Documents to the home folder.
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Gecko or Mono prompts, and no Linux menu entries or icons made by Wine for the shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LOCPATH=$build/locale LANG=bg_BG.UTF-8 LC_ALL=bg_BG.UTF-8
mkdir -p "$HOME"
pass() { echo "    ok: $*"; }

session_start_xvfb 1366x768x24

"$wine" wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver64 -w
user_dir=$WINEPREFIX/drive_c/users/$(id -un)
programs=$user_dir/AppData/Local/Programs/Velbomat
before=$(cd "$WINEPREFIX/drive_c" && find -L . | sort)
"$wine" reg export 'HKCU\Software\Microsoft\Windows\CurrentVersion' "$work/before.reg" /y \
    >/dev/null 2>&1 || true

# Install.
timeout 120 "$wine" "$installer" /S /CurrentUser /Desktop
/usr/lib/wine/wineserver64 -w
[[ -f $programs/velbomat.exe ]] || session_fail "velbomat.exe is not in $programs"
pass "installed into ${programs#"$WINEPREFIX/"} ($(du -sh "$programs" | cut -f1))"
shortcuts=$(cd "$user_dir" && find -L . -name '*.lnk')
grep -q '^./AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Велбомат.lnk$' <<<"$shortcuts" ||
    session_fail "no Start-menu entry among: $shortcuts"
grep -q '^./Desktop/Велбомат.lnk$' <<<"$shortcuts" || session_fail "no desktop shortcut among: $shortcuts"
pass "Start-menu entry and desktop shortcut"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velbomat'
"$wine" reg query "$key" /v UninstallString 2>/dev/null | tr -d '\r' | grep -q 'uninstall.exe' ||
    session_fail "no entry in Apps and features"
pass "registered in Apps and features"

# Start, and calculate by keyboard alone.
"$wine" "$programs/velbomat.exe" >"$work/program.log" 2>&1 &
session_wait_for 600 xdotool search --onlyvisible --name '^Велбомат$' ||
    session_fail "the main window did not appear" "$work/program.log"
main=$(xdotool search --onlyvisible --name '^Велбомат$' | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
pass "the main window is up"
sleep 1 # the window manager of Wine's own making settles the focus
# The menu button has the focus: Enter opens the menu, Down and Enter choose the dilution.
xdotool key Return
sleep 0.5
xdotool key Down Return
session_wait_for 200 xdotool search --onlyvisible --name '^Разреждане на ракия$' ||
    session_fail "the dilution window did not open from the keyboard" "$work/program.log"
dilution=$(xdotool search --onlyvisible --name '^Разреждане на ракия$' | head -1)
pass "the dilution window opened from the keyboard"
sleep 0.5
for value in 60 10 40; do
    xdotool key ctrl+a
    xdotool type --delay 50 "$value"
    xdotool key Tab
done
xdotool key space
sleep 1
import -window "$dilution" "$build/installed-dilution.png"
# Tab to the result, select it and copy it: what the program shows, as Windows hands it on.
xdotool key Tab
sleep 0.3
xdotool key ctrl+a ctrl+c
result=""
clipboard_holds_text() {
    result=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true)
    [[ -n $result ]]
}
session_wait_for 100 clipboard_holds_text || true
[[ $result == "5,00" ]] || session_fail "the dilution gave '$result', not 5,00 (see $build/installed-dilution.png)"
pass "60 %, 10 l down to 40 % gives $result l of water"

/usr/bin/python3 "$here/compare-rendering.py" "$build/installed-dilution.png" \
    "$root/docs/screenshots/dilution.png" || session_fail "the installed program's window differs from Linux"
pass "the window shows the same text as on Linux (build/windows/installed-dilution.png)"

xdotool key --window "$main" alt+F4 || true
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
sleep 1

# Uninstall: the uninstaller copies itself away and waits for nothing, hence the wait.
timeout 120 "$wine" "$programs/uninstall.exe" /S /CurrentUser
/usr/lib/wine/wineserver64 -w
session_wait_for 600 test ! -e "$programs/uninstall.exe" || session_fail "the uninstaller did not finish"
[[ ! -e $programs ]] || session_fail "left behind: $(find "$programs")"
after=$(cd "$WINEPREFIX/drive_c" && find -L . | sort)
# Windows keeps the per-user programs folder, as it does when other programs leave it empty.
left=$(comm -13 <(echo "$before") <(echo "$after") |
    grep -v -E '/(Temp|temp)(/|$)|/AppData/Local/Microsoft|/windows/|/AppData/Local/Programs$' || true)
[[ -z $left ]] || session_fail "files left after uninstalling: $left"
! "$wine" reg query "$key" >/dev/null 2>&1 || session_fail "the Apps and features entry is still there"
pass "uninstalled: no file, shortcut or registry entry left"
