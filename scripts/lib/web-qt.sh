# shellcheck shell=bash
# Shared by scripts/web, bench/web and .ci/run: where the two Qts for WebAssembly live in the
# cache, and how one is built. Sourced, not run; needs $root (the repository) and $cache (the
# web cache), and qt_version from qt-source.sh or dpkg.
#   The full Qt ($web_qt_full) has the configuration the web build began with: the yardstick
#   that bench/web measures the program against, built only when the bench needs it.
#   The lean Qt ($web_qt_lite) has cmake/web/qt-lite.features on top (turned off, or on), and the
#   patches of cmake/web/qt-lite-patches/. Its folder is named after a hash of those files and
#   of the shared patches, so a change to any of them builds a new Qt.
#   build_web_qt DIR FEATURES_FILE PATCH_FOLDER...   builds a Qt into DIR/prefix, once

# The -DFEATURE_... options of a features file: its first word on each line that is not a
# comment, turned off, or turned on where it begins with "+".
web_qt_feature_options() {
    [[ -n $1 ]] || return 0
    awk '!/^[[:space:]]*(#|$)/ {
        if (sub(/^\+/, "", $1)) printf "-DFEATURE_%s=ON\n", $1
        else printf "-DFEATURE_%s=OFF\n", $1
    }' "$1"
}

web_qt_full=$cache/qt6-base-$qt_version
# The names of the features, not the reasons beside them: a reworded reason builds nothing.
web_qt_lite_hash=$({ web_qt_feature_options "$root/cmake/web/qt-lite.features"
    cat "$root"/cmake/web/qt-patches/*.patch "$root"/cmake/web/qt-lite-patches/*.patch; } |
    sha256sum | cut -c1-10)
web_qt_lite=$cache/qt6-base-$qt_version-lite-$web_qt_lite_hash

build_web_qt() {
    local qt=$1 features=$2
    shift 2
    local prefix=$qt/prefix
    [[ -f $prefix/.complete ]] && { echo "    not needed: reusing $prefix"; return; }
    mkdir -p "$qt/build"
    if [[ ! -f $qt/build/build.ninja ]]; then
        echo "    patching and configuring (a few minutes)"
        rm -rf "$qt/src-web"
        cp -a "$qt_source/src" "$qt/src-web"
        local folder patch
        for folder in "$@"; do
            for patch in "$folder"/*.patch; do
                [[ -e $patch ]] || continue
                echo "    applying $(basename "$patch")"
                patch -d "$qt/src-web" -p1 --quiet <"$patch"
            done
        done
        local -a chosen
        mapfile -t chosen < <(web_qt_feature_options "$features")
        # Only what the program uses: Core, Gui and Widgets (and Test in the full Qt), static and
        # without threads, with the libraries Qt bundles.
        run_logged "$qt/configure.log" cmake -G Ninja -S "$qt/src-web" -B "$qt/build" \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
            -DFEATURE_thread=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
            -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
            -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
            -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
            -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF "${chosen[@]}"
    fi
    ninja_with_progress "$qt/build" "Qt for WebAssembly in $(basename "$qt")" "$qt/build.log"
    echo "    installing into $prefix"
    run_logged "$qt/install.log" ninja -C "$qt/build" install
    [[ -z $features ]] || cp "$features" "$prefix/velbomat-qt-lite.features"
    touch "$prefix/.complete"
}
