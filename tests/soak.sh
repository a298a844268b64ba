#!/usr/bin/env bash
# Soak: many simulated races on every shipped level under the sanitizer build. Fails on any
# sanitizer report, on a race that does not end (a stuck runner, the time limit) and on a
# simulator that dies.
#   tests/soak.sh [RACES] [BUILD_DIR]
# RACES (default 2000) are spread evenly over the levels, with seeds no other run uses.
# Without BUILD_DIR the sanitizer preset is configured and maneken-sim built in build/sanitize.
set -euo pipefail

races="${1:-2000}"
if ! [[ "$races" =~ ^[0-9]+$ ]] || [ "$races" -lt 1 ]; then
    echo "usage: $0 [RACES] [BUILD_DIR]" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ge 2 ]; then
    build="$2"
else
    build="$root/build/sanitize"
    (cd "$root" && cmake --preset sanitize >/dev/null && cmake --build "$build" -j"$(nproc)" --target maneken-sim >/dev/null)
fi
sim="$build/maneken-sim"
if [ ! -x "$sim" ]; then
    echo "soak: no simulator at $sim" >&2
    exit 1
fi

levels=$(find "$root/data/levels" -maxdepth 1 -name '*.tmj' | wc -l)
if [ "$levels" -eq 0 ]; then
    echo "soak: no levels in $root/data/levels" >&2
    exit 1
fi
cores=$(nproc)
per_level=$(( (races + levels - 1) / levels ))
# Enough jobs per level to keep every core busy.
chunks=$(( (cores + levels - 1) / levels ))
[ "$chunks" -gt "$per_level" ] && chunks=$per_level
per_chunk=$(( (per_level + chunks - 1) / chunks ))

work="$(mktemp -d "${TMPDIR:-/tmp}/maneken-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

jobs_file="$work/jobs"
: >"$jobs_file"
total=0
for level in $(seq 1 "$levels"); do
    left=$per_level
    for chunk in $(seq 0 $((chunks - 1))); do
        n=$per_chunk
        [ "$n" -gt "$left" ] && n=$left
        [ "$n" -le 0 ] && break
        left=$((left - n))
        # Seeds from 100000 up: apart from the seeds the test suite's own races use.
        echo "$level $n $((100000 + chunk * per_chunk))" >>"$jobs_file"
        total=$((total + n))
    done
done

run_job() {
    local level="$1" n="$2" seed="$3" out="$work/level$1-seed$3"
    if "$sim" --level "$level" --races "$n" --seed "$seed" >"$out.out" 2>"$out.err"; then
        echo ok >"$out.status"
    else
        echo "exit $?" >"$out.status"
    fi
}
export -f run_job
export sim work
start=$(date +%s)
xargs -P "$cores" -L 1 bash -c 'run_job "$@"' _ <"$jobs_file"

failed=0
for status in "$work"/*.status; do
    base="${status%.status}"
    report=""
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$base.err"; then
        report="sanitizer report"
    elif [ "$(cat "$status")" != ok ]; then
        report="$(cat "$status")"
    fi
    if [ -n "$report" ]; then
        failed=$((failed + 1))
        echo "soak: $(basename "$base"): $report" >&2
        tail -n 30 "$base.err" "$base.out" >&2
    fi
done
echo "soak: $total races on $levels levels in $(( $(date +%s) - start )) s, $failed failed jobs"
[ "$failed" -eq 0 ]
