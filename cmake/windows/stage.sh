#!/usr/bin/env bash
# stage.sh <build folder> <Windows Qt prefix> <MinGW runtime folder> <Qt's source folder>
# Gathers what the Windows program needs into <build>/stage/Velbomat, and from it makes the
# portable zip and the NSIS installer in <build>. Only what the program loads goes in: the DLLs
# its imports name (found by walking them), Qt's Windows platform plugin, the DejaVu fonts its
# style names, Qt's Bulgarian translation, and the licences of what is bundled.
set -euo pipefail
build=$(cd "$1" && pwd) prefix=$2 runtime=$3 qt_source=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
stage=$build/stage/Velbomat
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip
# version, qt_version and qt_source_package, as the build's CMake wrote them.
source "$build/stage-versions.sh"
[[ -n $qt_source_package ]] || {
    echo "stage.sh: the build names no Qt source package (VELBOMAT_QT_SOURCE_PACKAGE)" >&2; exit 1; }

rm -rf "$build/stage"
mkdir -p "$stage"/{platforms,fonts,translations,licences}
cp "$build/app/velbomat.exe" "$stage/"
cp "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"

# The DLLs that every 64-bit Windows from 10 on has in its system folder, and that nothing here
# may bring along: a DLL imported by the program, by Qt or by the runtime is either one of these or
# found in the build's folders, and any other stops the staging, since Windows would refuse to
# start the program without it.
declare -A system_dll
for name in advapi32 authz bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dcomp dwmapi \
    dwrite dxgi gdi32 imm32 kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 rpcrt4 setupapi \
    shcore shell32 shlwapi user32 userenv uxtheme version winmm wtsapi32 ws2_32; do
    system_dll[$name.dll]=1
done

# Copies every DLL that the given files import and that is not part of Windows, and theirs.
bundle_imports() {
    local file name found
    for file in "$@"; do
        for name in $($objdump -p "$file" | awk '/DLL Name:/ { print $3 }'); do
            [[ -e $stage/$name ]] && continue
            [[ -n ${system_dll[${name,,}]:-} || ${name,,} == api-ms-win-* ]] && continue
            found=""
            for dir in "$prefix/bin" "$runtime" /usr/x86_64-w64-mingw32/lib; do
                [[ -f $dir/$name ]] && { found=$dir/$name; break; }
            done
            if [[ -z $found ]]; then
                echo "stage.sh: $(basename "$file") needs $name, which is neither in the build's" \
                     "folders nor a DLL of Windows" >&2
                exit 1
            fi
            cp "$found" "$stage/"
            bundle_imports "$stage/$name"
        done
    done
}
bundle_imports "$stage/velbomat.exe" "$stage/platforms/qwindows.dll"
"$strip" --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/platforms/*.dll

fonts=/usr/share/fonts/truetype/dejavu
for font in DejaVuSans DejaVuSans-Bold DejaVuSansCondensed DejaVuSansCondensed-Bold; do
    cp "$fonts/$font.ttf" "$stage/fonts/"
done
# The fields' menus and Qt's own dialogs speak Bulgarian only with it.
translation=/usr/share/qt6/translations/qtbase_bg.qm
[[ -f $translation ]] || {
    echo "stage.sh: $translation is missing (Debian: qt6-translations-l10n)" >&2; exit 1; }
cp "$translation" "$stage/translations/"

cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/licences/DejaVu-fonts.txt"
cp "$qt_source/LICENSES/LGPL-3.0-only.txt" "$stage/licences/Qt-LGPL-3.0.txt"
cp /usr/share/doc/qt6-base-dev/copyright "$stage/licences/Qt-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/MinGW-w64-GCC-runtime.txt"
cat >"$stage/licences/README.txt" <<EOF
Velbomat $version for Windows bundles:
- Qt $qt_version (Qt6Core, Qt6Gui, Qt6Widgets and the Windows platform plugin), built
  unmodified from Debian's source package $qt_source_package, under the GNU LGPL
  version 3 (Qt-LGPL-3.0.txt, Qt-copyright.txt). The Qt libraries are separate DLLs and may
  be replaced by the user with other builds of the same Qt version.
- The DejaVu fonts from Debian's fonts-dejavu (DejaVu-fonts.txt: Bitstream Vera licence).
- The GCC runtime of MinGW-w64 (libgcc, libstdc++, winpthreads), under the GCC Runtime
  Library Exception and MIT-style licences (MinGW-w64-GCC-runtime.txt).
Qt's own sources: on Debian, apt-get source ${qt_source_package// /=}
EOF
# Windows programs show text files best with Windows line ends.
sed -i 's/$/\r/' "$stage/licences/"*.txt

# The portable zip: the folder runs from wherever it is unpacked.
zip_file=$build/Velbomat-$version-windows-x64.zip
rm -f "$zip_file"
(cd "$build/stage" && zip -qr -9 "$zip_file" Velbomat)

# The installer's list of files, and the uninstaller's list of what to remove again: files
# first, then their folders, the deepest first.
files=$build/installer-files.nsh unfiles=$build/installer-unfiles.nsh
: >"$files"
: >"$unfiles"
while IFS= read -r dir; do
    rel=${dir#"$stage"}
    win=${rel//\//\\}
    echo "SetOutPath \"\$INSTDIR$win\"" >>"$files"
    find "$dir" -maxdepth 1 -type f | sort | while IFS= read -r file; do
        echo "File \"$file\"" >>"$files"
        echo "Delete \"\$INSTDIR$win\\$(basename "$file")\"" >>"$unfiles"
    done
done < <(find "$stage" -type d | sort)
echo "SetOutPath \"\$INSTDIR\"" >>"$files"
find "$stage" -mindepth 1 -type d | sort -r | while IFS= read -r dir; do
    rel=${dir#"$stage"}
    echo "RMDir \"\$INSTDIR${rel//\//\\}\"" >>"$unfiles"
done

installer=$build/Velbomat-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$installer" \
    -DICON="$build/app/velbomat.ico" -DFILES="$files" -DUNFILES="$unfiles" \
    "$root/resources/windows/installer.nsi" >"$build/makensis.log" 2>&1 || {
    cat "$build/makensis.log" >&2; exit 1; }
printf '    %s  %s\n' "$(du -h "$installer" | cut -f1)" "$installer" \
    "$(du -h "$zip_file" | cut -f1)" "$zip_file" "$(du -sh "$stage" | cut -f1)" "$stage (unpacked)"
