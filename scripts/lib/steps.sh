# shellcheck shell=bash
# Shared by scripts/windows and scripts/web: the numbered steps of a long build, with the time
# since its start, and the runs of the tools whose output goes to a log that is shown only when
# they fail. Sourced, not run, by a script under `set -euo pipefail`.
#   steps_begin TOTAL              the clock starts; the steps are counted out of TOTAL
#   step N TEXT                    a step's heading, with the time so far
#   elapsed                        the time so far, as 12m05s
#   run_logged LOG COMMAND...      the command with its output in LOG; on failure, the end of
#                                  LOG and the script ends with the command's status
#   ninja_with_progress DIR WHAT LOG [TARGET...]
#                                  ninja in DIR on $jobs jobs (default: every core), a line
#                                  every 5 % of the way; the whole output in LOG

steps_total=0
steps_started=$SECONDS

steps_begin() {
    steps_total=$1
    steps_started=$SECONDS
}

step() {
    printf '\n==> [%s/%s] %s   (%s elapsed)\n' "$1" "$steps_total" "$2" "$(elapsed)"
}

elapsed() {
    local s=$((SECONDS - steps_started))
    printf '%dm%02ds' $((s / 60)) $((s % 60))
}

run_logged() {
    local log=$1
    shift
    local status=0
    "$@" >"$log" 2>&1 || status=$?
    if ((status != 0)); then
        echo "$(basename "$1") failed; the end of $log:" >&2
        tail -n 40 "$log" >&2
        exit "$status"
    fi
}

ninja_with_progress() {
    local dir=$1 what=$2 log=$3
    shift 3
    local status=0
    NINJA_STATUS='[%f/%t] ' ninja -C "$dir" -j"${jobs:-$(nproc)}" "$@" 2>&1 | tee "$log" |
        awk -v what="$what" '
        /^\[[0-9]+\/[0-9]+\] / {
            split(substr($1, 2), n, "/"); percent = int(n[1] * 100 / n[2])
            if (percent >= shown + 5 || n[1] == n[2]) {
                printf "    %s: %3d %% (%d of %d steps)\n", what, percent, n[1], n[2]; shown = percent
                fflush()
            }
        }' || status=$?
    if [[ $status -ne 0 ]]; then
        echo "$what failed; the end of $log:" >&2
        grep -v '^\[[0-9]*/[0-9]*\] ' "$log" | tail -40 >&2
        exit "$status"
    fi
}
