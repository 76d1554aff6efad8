#!/usr/bin/env bash
# Builds the routines' sweep (tests/calc/RoutineSweep.cpp) natively and for WebAssembly, runs
# both, the second under Node, and compares their results line for line: every routine over the
# property tests' inputs and a seeded random sweep. Where the native long double is the x87's,
# the native run also checks every result against it. Exits non-zero on any difference.
#
#   tests/web/compare-routines.sh [seed [count]]     (defaults: 1 and 1000000 cases per routine)
#
# Needs only emscripten (em++), node and CMake, besides a native C++20 compiler (c++, g++ or
# clang++; CXX chooses); with GoogleTest's source (Debian: googletest) it also runs the
# routines' tests under Node, and with python3 it checks both builds against the exact-rational
# reference (tests/calc/exact-reference.py). OUT chooses the working folder (default
# build/web-routines).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seed=${1:-1}
count=${2:-1000000}
out=${OUT:-$root/build/web-routines}
mkdir -p "$out"

for tool in em++ node cmake; do
    command -v "$tool" >/dev/null || { echo "compare-routines: $tool is missing" >&2; exit 2; }
done
cxx=${CXX:-}
if [[ -z $cxx ]]; then
    for candidate in c++ g++ clang++; do
        if command -v "$candidate" >/dev/null; then cxx=$candidate; break; fi
    done
fi
[[ -n $cxx ]] || { echo "compare-routines: no native C++ compiler" >&2; exit 2; }

# The routines' sources, their tests and the flags the project compiles them with (its
# warnings, no contraction into FMA, ...), as CMake lists them (cmake/RoutineLists.cmake) in a
# build folder that configures the routines alone. The warnings are errors here: the routines
# must build clean with both compilers.
echo "0. The routines' sources and flags, from CMake"
cmake -S "$root" -B "$out/cmake" -DCMAKE_CXX_COMPILER="$cxx" -DVELBOMAT_GUI=OFF \
    -DVELBOMAT_TESTS=OFF >"$out/cmake.log" 2>&1 || {
    cat "$out/cmake.log" >&2
    echo "compare-routines: CMake could not configure the routines" >&2
    exit 2
}
mapfile -t calc_sources <"$out/cmake/routines/sources.txt"
mapfile -t calc_tests <"$out/cmake/routines/tests.txt"
mapfile -t calc_flags <"$out/cmake/routines/flags.txt"
flags=(-O2 "${calc_flags[@]}" -Werror -I"$root/tests/calc")
sources=("${calc_sources[@]}" "$root"/tests/calc/RoutineSweep.cpp)

echo "1. Native build ($cxx)"
"$cxx" "${flags[@]}" "${sources[@]}" -o "$out/sweep-native"

echo "2. WebAssembly build (em++ $(em++ --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p'))"
# emcc's optimiser needs Debian's acorn; the cache of emscripten's libraries goes where we may
# write when the system's is not ours.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [[ -z ${EM_CACHE:-} ]]; then
    system_cache=$(em-config CACHE 2>/dev/null || true)
    if [[ -z $system_cache || ! -w $system_cache ]]; then
        export EM_CACHE=$out/em-cache
        if [[ -n $system_cache && -d $system_cache && ! -d $EM_CACHE ]]; then
            cp -r "$system_cache" "$EM_CACHE"
        fi
    fi
fi
em++ "${flags[@]}" -sENVIRONMENT=node "${sources[@]}" -o "$out/sweep.js"

echo "3. Native run: seed $seed, $count random cases per routine"
native_start=$EPOCHREALTIME
# Where the native long double is the x87's, the native run also checks every result against it.
x87=0
"$out/sweep-native" "$seed" "$count" >"$out/native.txt" 2>"$out/native-x87.txt" || x87=$?
native_end=$EPOCHREALTIME
echo "4. WebAssembly run under Node $(node --version)"
# Node fetches a plain path and fails without this.
node --no-experimental-fetch "$out/sweep.js" "$seed" "$count" >"$out/wasm.txt"
wasm_end=$EPOCHREALTIME
awk -v a="$native_start" -v b="$native_end" -v c="$wasm_end" \
    'BEGIN { printf "   %.1f s native, %.1f s WebAssembly\n", b - a, c - b }'

echo "5. Comparison"
cat "$out/native.txt"
if [[ -s $out/native-x87.txt ]]; then
    sed 's/^/native /' "$out/native-x87.txt"
fi
if ((x87 != 0)); then
    echo "compare-routines: the native run failed its check against the x87" >&2
    exit 1
fi
total=$(awk 'NR > 1 { n += $4 } END { print n }' "$out/native.txt")
status=0
if cmp -s "$out/native.txt" "$out/wasm.txt"; then
    echo "compare-routines: 0 differences: $total results alike bit for bit, native and WebAssembly"
else
    status=1
    differing=$(diff "$out/native.txt" "$out/wasm.txt" | grep -c '^<' || true)
    echo "compare-routines: $differing of $(($(wc -l <"$out/native.txt") - 1)) lines differ:" >&2
    diff "$out/native.txt" "$out/wasm.txt" >&2 || true
    # Result by result, to name the first cases where the two builds part.
    "$out/sweep-native" "$seed" "$count" --dump >"$out/native-dump.txt" 2>/dev/null || true
    node --no-experimental-fetch "$out/sweep.js" "$seed" "$count" --dump >"$out/wasm-dump.txt"
    cases=$(paste "$out/native-dump.txt" "$out/wasm-dump.txt" |
            awk -F'\t' '$1 != $2 { if (++n <= 5) print "  native " $1 ", wasm " $2 > "/dev/stderr" }
                        END { print n + 0 }')
    echo "compare-routines: $cases of $total results differ (the first ones above)" >&2
fi

# Each build's results against the steps worked out again in exact rational arithmetic, a
# reference that, unlike the x87's long double, holds for WebAssembly too: the property tests'
# inputs and the random sweep, as many results of each as Python works out in seconds
# (REFERENCE_COUNT of each output, default 20000).
reference_count=${REFERENCE_COUNT:-20000}
if command -v python3 >/dev/null; then
    echo "6. The exact-rational reference: seed $seed, the first $reference_count results of each output"
    for build in native WebAssembly; do
        dump=$out/reference-$build-dump.txt
        dumped=0
        if [[ $build == native ]]; then
            # Its check against the x87 passed above; its summary on stderr is not wanted here.
            "$out/sweep-native" "$seed" "$reference_count" --dump >"$dump" 2>/dev/null ||
                dumped=$?
        else
            node --no-experimental-fetch "$out/sweep.js" "$seed" "$reference_count" --dump \
                >"$dump" || dumped=$?
        fi
        start=$EPOCHREALTIME
        checked=0
        python3 "$root/tests/calc/exact-reference.py" --each "$reference_count" <"$dump" >"$out/reference-$build.txt" ||
            checked=$?
        seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
        if ((dumped == 0 && checked == 0)); then
            echo "$(tail -n 1 "$out/reference-$build.txt") ($build)"
            echo "   $seconds s"
        else
            status=1
            cat "$out/reference-$build.txt" >&2
            echo "compare-routines: the exact-rational reference failed ($build): the sweep" \
                 "exited with $dumped, the reference with $checked" >&2
        fi
    done
else
    echo "6. The exact-rational reference: skipped, no python3"
fi

# The routines' own tests (worked examples, ties, table edges, property tests) in WebAssembly,
# from GoogleTest's source where it is installed (Debian: googletest). The comparisons with the
# x87 among them skip themselves there.
gtest=${GTEST_SOURCE:-/usr/src/googletest/googletest}
if [[ -f $gtest/src/gtest-all.cc ]]; then
    echo "7. The routines' tests in WebAssembly"
    # GoogleTest's own source is built once, and without the project's warnings.
    if [[ ! -f $out/gtest_main.o || $gtest/src/gtest-all.cc -nt $out/gtest_main.o ]]; then
        em++ -O2 -std=c++20 -I"$gtest/include" -I"$gtest" -c "$gtest/src/gtest-all.cc" \
            -o "$out/gtest-all.o"
        em++ -O2 -std=c++20 -I"$gtest/include" -c "$gtest/src/gtest_main.cc" -o "$out/gtest_main.o"
    fi
    em++ "${flags[@]}" -I"$gtest/include" -sENVIRONMENT=node "${calc_sources[@]}" \
        "${calc_tests[@]}" "$out/gtest-all.o" "$out/gtest_main.o" -o "$out/calc_tests.js"
    if node --no-experimental-fetch "$out/calc_tests.js" >"$out/calc_tests.txt" 2>&1; then
        passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' "$out/calc_tests.txt")
        skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?,.*/\1/p' "$out/calc_tests.txt")
        echo "compare-routines: the routines' tests passed in WebAssembly: $passed passed, ${skipped:-0} skipped (the comparisons with the x87)"
    else
        status=1
        grep -E 'Failure|FAILED' "$out/calc_tests.txt" | head -20 >&2
        echo "compare-routines: the routines' tests failed in WebAssembly ($out/calc_tests.txt)" >&2
    fi
else
    echo "7. The routines' tests in WebAssembly: skipped, no GoogleTest source in $gtest"
fi
exit $status
