#!/usr/bin/env bash
# Builds the Debian package from a finished build tree and checks what a user would get from
# it: exactly the program, its desktop entry, metainfo and icon under /usr; a Depends line that
# dpkg-shlibdeps computed, with the fonts that the style sheet names and Qt's Bulgarian texts,
# and without Qt Svg; the recommended Wayland plugin and opener; desktop files that agree with
# each other once installed; and a desktop entry that names the class of the running program's window under X11.
#
# Usage: check-deb.sh BUILD_DIR APP_ID VERSION STYLE_SHEET
set -euo pipefail

build=$1
app_id=$2
version=$3
style_sheet=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib/session.sh
source "$here/../lib/session.sh"

# With those of x11-wm-class.sh, so that a missing one is named before the package is built.
session_require cmake=cpack dpkg=dpkg-deb dpkg-dev=dpkg-shlibdeps fontconfig=fc-match file=file \
    appstream=appstreamcli xvfb=Xvfb x11-utils=xwininfo x11-utils=xprop

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A directory of its own, so that a package the developer built by hand in the build tree is
# neither overwritten nor mistaken for this one.
out="$build/packaging-test"
rm -rf "$out"
mkdir -p "$out"

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    fail "cpack -G DEB failed"
fi
cat "$out/cpack.log"

deb="$out/velbomat_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "expected $deb; cpack wrote: $(cd "$out" && ls ./*.deb 2>/dev/null)"

echo "== contents"
dpkg-deb -c "$deb"

# Regular files only, with their modes: directories come and go with the files in them.
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $1, $6 }' | sort)
expected=$(sort <<EOF
-rwxr-xr-x /usr/bin/velbomat
-rw-r--r-- /usr/share/applications/$app_id.desktop
-rw-r--r-- /usr/share/icons/hicolor/scalable/apps/$app_id.svg
-rw-r--r-- /usr/share/metainfo/$app_id.metainfo.xml
EOF
)
if [[ "$actual" != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    fail "package contents differ from the expected files (< expected, > packaged)"
fi

echo "== control"
dpkg-deb -f "$deb"
[[ "$(dpkg-deb -f "$deb" Package)" == velbomat ]] || fail "package name is not velbomat"
[[ "$(dpkg-deb -f "$deb" Section)" == utils ]] || fail "section is not utils"
depends=$(dpkg-deb -f "$deb" Depends)
# Package names alone, versions and alternatives dropped.
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -Fxq "$lib" <<<"$depended" || fail "Depends lacks $lib: $depends"
done
# Qt's own texts in Bulgarian: the package that holds the translation the program loads.
qt_translation=$(dpkg -S '*/qt6/translations/qtbase_bg.qm' | cut -d: -f1)
[[ -n "$qt_translation" ]] || fail "no package here holds qtbase_bg.qm"
grep -Fxq "$qt_translation" <<<"$depended" ||
    fail "Depends lacks $qt_translation, which holds qtbase_bg.qm: $depends"
echo "Qt's Bulgarian texts: $qt_translation"

# Each font family that the style sheet names must come from a package the .deb depends on,
# or Qt silently puts another font in its place. fontconfig finds the file that serves the
# family on this machine, and dpkg the package that holds the file.
families=$(grep -o 'font-family:[^;]*' "$style_sheet" | grep -o '"[^"]*"' | tr -d '"' | sort -u)
[[ -n "$families" ]] || fail "found no font-family in $style_sheet"
while IFS= read -r family; do
    match=$(fc-match -f '%{family}\t%{file}' "$family")
    tr ',' '\n' <<<"${match%%$'\t'*}" | grep -Fxq "$family" ||
        fail "the font \"$family\" is not installed here (fontconfig offers ${match%%$'\t'*})"
    package=$(dpkg -S "${match#*$'\t'}" | cut -d: -f1)
    grep -Fxq "$package" <<<"$depended" ||
        fail "Depends lacks $package, which holds the font \"$family\": $depends"
    echo "font \"$family\": $package"
done <<<"$families"

# Wanted, not needed: X11 works without the Wayland plugin and the program without xdg-open,
# but for its links.
recommends=$(dpkg-deb -f "$deb" Recommends)
recommended=$(tr ',|' '\n\n' <<<"$recommends" | sed 's/(.*//; s/[[:space:]]//g')
for package in qt6-wayland xdg-utils; do
    grep -Fxq "$package" <<<"$recommended" || fail "Recommends lacks $package: $recommends"
    grep -Fxq "$package" <<<"$depended" && fail "$package is a dependency, not a recommendation"
done

# The program draws its pictures and icons itself: Qt's SVG module and its plugins are no part
# of what it needs.
for package in libqt6svg6 qt6-svg-plugins; do
    grep -Fxq "$package" <<<"$depended"$'\n'"$recommended" &&
        fail "the package names $package, which the program does not need: $depends; $recommends"
done

# Installed side by side, the launcher must name the icon and program that the package
# carries, and AppStream must find the desktop entry its metainfo launches.
root="$out/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/$app_id.desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]] ||
    fail "Icon=$icon has no scalable icon in the package"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ -x "$root/usr/bin/${exec_line%% *}" ]] || fail "Exec=$exec_line is not a program in /usr/bin"
file -b "$root/usr/bin/velbomat" | grep -q 'not stripped' && fail "the packaged program is not stripped"

# A desktop shell matches a running X11 window to its launcher and icon by the window's class.
echo "== the window's class under X11"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n "$startup_class" ]] || fail "the desktop entry has no StartupWMClass"
wm_class=$("$here/x11-wm-class.sh" "$root/usr/bin/velbomat")
echo "WM_CLASS = $wm_class"
[[ "$wm_class" == *", \"$startup_class\"" ]] ||
    fail "StartupWMClass=$startup_class is not the class of the running window: $wm_class"

echo "== appstreamcli validate-tree"
appstreamcli validate-tree --no-net --explain "$root" || fail "the installed tree does not validate"

echo "OK: $deb"
