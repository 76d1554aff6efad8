#!/usr/bin/env bash
# make-ico.sh <svg> <ico>: the program's icon as a Windows .ico, rendered from its SVG at the
# sizes Explorer, the task bar and the Start menu ask for at 100 to 200 %.
set -euo pipefail
svg=$1 ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pngs=()
for size in 16 20 24 32 40 48 64 96 128 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/$size.png"
    pngs+=("$work/$size.png")
done
# The large size stays PNG-compressed inside the .ico, as Windows Vista and later read it.
icotool -c -o "$ico" "${pngs[@]:0:9}" -r "${pngs[9]}"
