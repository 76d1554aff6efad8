#!/usr/bin/env bash
# Builds the Debian package from a finished build tree and checks what a user would get from
# it: exactly the program, its desktop entry, metainfo and icon under /usr, a Depends line that
# dpkg-shlibdeps computed, and desktop files that agree with each other once installed.
#
# Usage: check-deb.sh BUILD_DIR APP_ID VERSION
set -euo pipefail

build=$1
app_id=$2
version=$3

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

echo "== appstreamcli validate-tree"
appstreamcli validate-tree --no-net --explain "$root" || fail "the installed tree does not validate"

echo "OK: $deb"
