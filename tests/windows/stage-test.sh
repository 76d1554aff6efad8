#!/usr/bin/env bash
# stage-test.sh <build folder> <Windows Qt prefix> <MinGW runtime folder> <Qt's source folder>
# The staging of the installer stops, and names the DLL, where the program needs a DLL that is
# neither built nor part of Windows: here the MinGW runtime's, with its folder left out. It works
# on a copy of what it stages, so the build's own stage stays as it is.
set -euo pipefail
build=$(cd "$1" && pwd) prefix=$2 runtime=$3 qt_source=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/no-runtime"
cp "$build/app/velbomat.exe" "$build/app/velbomat.ico" "$work/app/"
cp "$build/stage-versions.sh" "$work/"

stage() { "$root/cmake/windows/stage.sh" "$work" "$prefix" "$1" "$qt_source" >"$work/out" 2>&1; }
if stage "$work/no-runtime"; then
    echo "stage-test: staged without the MinGW runtime's DLLs" >&2
    exit 1
fi
if ! grep -q "needs lib[a-z_+0-9-]*\.dll, which is neither in the build's folders nor a DLL of Windows" "$work/out"; then
    echo "stage-test: the staging failed, but without naming the missing DLL:" >&2
    cat "$work/out" >&2
    exit 1
fi
echo "    ok: a DLL it cannot place stops the staging ($(grep -o 'needs [^ ,]*' "$work/out"))"
stage "$runtime" || { cat "$work/out" >&2; exit 1; }
echo "    ok: with the runtime's folder it stages $(ls "$work/stage/Velbomat"/*.dll | wc -l) DLLs"
