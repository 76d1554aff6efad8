#!/usr/bin/env bash
# The layers depend one way: shell (app/) -> windows (windows/) -> frame (app/frame/) -> calc
# (calc/). A project include in a lower layer that names a higher one fails this check.
#
# Usage: check-includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"

status=0
# check FOLDER ALLOWED_PREFIX...: every "…" include of the folder's own sources (not of its
# subfolders) must start with one of the prefixes.
check() {
    local folder=$1
    shift
    local file line target prefix ok
    while IFS= read -r file; do
        while IFS= read -r line; do
            target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
            [[ "$target" == */* ]] || continue # a generated moc file or a header beside the source
            ok=0
            for prefix in "$@"; do
                [[ "$target" == "$prefix"* ]] && ok=1
            done
            if ((!ok)); then
                echo "$file includes \"$target\", above its layer" >&2
                status=1
            fi
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    done < <(find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))
}

check calc calc/
check app/frame app/frame/ calc/
check windows windows/ app/frame/ calc/
check app app/ windows/ calc/

((status == 0)) && echo "OK: no include runs upward"
exit $status
