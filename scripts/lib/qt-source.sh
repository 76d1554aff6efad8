# Shared by scripts/windows and scripts/web: the sources of the host's Qt (qtbase, the same
# Debian version), fetched once by apt into a cache of their own and checked against the
# archive's signed index. Sourced, not run; sets qt_version and qt_source.
#   ensure_source_entry   adds a deb-src entry beside the machine's own Debian entry, if none
#   fetch_qt_source       unpacks qtbase into $qt_source, once

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_source_cache=${VELBOMAT_QT_SOURCE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velbomat-qt-source}
qt_source=$qt_source_cache/qt6-base-$qt_version

# The new entry copies the machine's own binary entries (URIs, suites, components and keyring)
# with their type changed to deb-src, so that a mirror or a proxy of its own serves the sources
# too, and no archive address is written here.
ensure_source_entry() {
    local sudo=""
    [[ $(id -u) -eq 0 ]] || sudo=sudo
    if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then
        echo "    there is one"
        return
    fi
    local list=/etc/apt/sources.list.d/velbomat-deb-src.sources entry
    entry=$(python3 "$(dirname "${BASH_SOURCE[0]}")/deb-src-entry.py")
    if [[ -z $entry ]]; then
        echo "No Debian binary entry in /etc/apt to copy into a deb-src entry" >&2
        exit 1
    fi
    echo "    adding $list"
    printf '%s\n' "$entry" | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq
}

fetch_qt_source() {
    if [[ -d $qt_source/src ]]; then
        echo "    already unpacked in $qt_source/src"
        return
    fi
    mkdir -p "$qt_source"
    rm -rf "$qt_source/fetch"
    mkdir "$qt_source/fetch"
    # apt checks every file against the archive's signed index, dpkg-source the .dsc's sums.
    (cd "$qt_source/fetch" && apt-get source -q "qt6-base=$qt_version" >"$qt_source/fetch.log" 2>&1) || {
        cat "$qt_source/fetch.log" >&2; exit 1; }
    mv "$qt_source/fetch/qt6-base-${qt_version%%-*}" "$qt_source/src"
    rm -rf "$qt_source/fetch"
    echo "    unpacked into $qt_source/src ($(du -sh "$qt_source/src" | cut -f1))"
}
