#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each for SECONDS, in parallel, seeded with the shipped levels, the fixtures and sample replays.
#   tests/fuzz/run.sh SECONDS [BUILD_DIR]      (default build/fuzz)
# New inputs collect in BUILD_DIR/corpus/<target>, so later runs start where earlier ones
# stopped; a crash leaves its input in BUILD_DIR/artifacts/ and fails the run.
set -euo pipefail

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
    echo "usage: $0 SECONDS [BUILD_DIR]" >&2
    exit 2
fi
seconds="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${2:-$root/build/fuzz}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi

mkdir -p "$build/logs"
if ! { cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DMANEKEN_FUZZ=ON -DMANEKEN_TESTS=OFF -DMANEKEN_BENCH=OFF -DMANEKEN_WERROR=OFF &&
       cmake --build "$build" -j"$(nproc)" --target fuzz_level_file fuzz_prefs fuzz_replay; } >"$build/logs/build.log" 2>&1; then
    tail -n 40 "$build/logs/build.log" >&2
    echo "fuzz: build failed (full log: $build/logs/build.log)" >&2
    exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# target, its longest input in bytes, then its seed folders. -timeout (one input's time) only
# catches a hang: far above what an input takes under the sanitizers on a busy machine.
run_one() {
    local target="$1" max_len="$2"
    shift 2
    mkdir -p "$build/corpus/$target" "$build/artifacts"
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="$here/json.dict" -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$@" >"$build/logs/$target.log" 2>&1
}

prefs_seeds=("$here/seeds/prefs")
[ -d "$root/tests/fixtures/prefs" ] && prefs_seeds+=("$root/tests/fixtures/prefs")

# Levels are far below 32 KiB; a preference file must be able to pass its 1 MiB cap and to
# nest deep enough to have crashed the writer (50,000 levels: 100 KB).
run_one fuzz_level_file 32768 "$root/data/levels" "$root/tests/fixtures/levels" &
level_pid=$!
run_one fuzz_prefs 1100000 "${prefs_seeds[@]}" &
prefs_pid=$!
# A replay of an hour's racing stays far below 4 MiB; 64 KiB covers every shape of one.
run_one fuzz_replay 65536 "$here/seeds/replay" &
replay_pid=$!

status=0
for pair in "fuzz_level_file:$level_pid" "fuzz_prefs:$prefs_pid" "fuzz_replay:$replay_pid"; do
    target="${pair%%:*}"
    if wait "${pair##*:}"; then
        echo "fuzz: $target: $(grep -aEo 'Done [0-9]+ runs in [0-9]+ second\(s\)' "$build/logs/$target.log" | tail -n 1)," \
             "corpus $(find "$build/corpus/$target" -type f | wc -l) inputs"
    else
        status=1
        tail -n 60 "$build/logs/$target.log" >&2
        echo "fuzz: $target FAILED (log: $build/logs/$target.log, input in $build/artifacts/)" >&2
    fi
done
exit $status
