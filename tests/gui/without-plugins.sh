#!/usr/bin/env bash
# Runs a program where Qt finds no plugin but its platform plugins: a copy of the program beside
# a qt.conf whose plugin folder holds nothing but platforms/. No image, icon engine or style
# plugin (Qt's SVG plugins among them) can then draw what the program must draw itself.
#
# Usage: without-plugins.sh PLATFORM_PLUGIN_DIR PROGRAM [ARGUMENT...]
set -euo pipefail

platforms=$1
program=$2
shift 2

here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
cp "$program" "$here/"
mkdir "$here/plugins"
ln -s "$platforms" "$here/plugins/platforms"
# Qt reads qt.conf from the program's folder; its paths are relative to that folder.
printf '[Paths]\nPlugins = plugins\n' >"$here/qt.conf"
unset QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
"$here/$(basename "$program")" "$@"
