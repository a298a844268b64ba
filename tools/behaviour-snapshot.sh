#!/usr/bin/env bash
# Captures what a refactoring must leave alone, so two builds compare with `diff -r`:
#   tools/behaviour-snapshot.sh BUILD_DIR OUT_DIR
# - sim/seed-S.json: `maneken-sim --json` over every shipped level, wall times removed;
# - scenarios/NAME/: each tests/scenarios/NAME.txt played headless with a fixed seed in a
#   fresh data folder: its exit status, trace, messages, the data folder's files (the
#   analytics log without its wall-clock stamps) and the screenshots it takes. Every path handed to the game is relative, so no output names
#   the machine's temporary folders.
# The scripts and fixture levels are this checkout's; BUILD_DIR may be any build of the game.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
out="$2"
repo="$(cd "$(dirname "$0")/.." && pwd)"
for program in maneken maneken-sim; do
    [[ -x "$build/$program" ]] || { echo "$0: no $build/$program; build it first" >&2; exit 2; }
done

rm -rf "$out"
mkdir -p "$out/sim" "$out/scenarios"
out="$(cd "$out" && pwd)"

for seed in 3 11; do
    status=0
    "$build/maneken-sim" --json --races 4 --seed "$seed" >"$out/sim/raw.json" || status=$?
    python3 "$repo/tools/snapshot_strip.py" sim <"$out/sim/raw.json" >"$out/sim/seed-$seed.json"
    echo "$status" >"$out/sim/seed-$seed.status"
    rm "$out/sim/raw.json"
done

# The seed and levels each script is written for (as its test runs it); the rest use seed 5.
scenario_args() {
    case "$1" in
        screenshots-menu) echo "--seed 4" ;;
        screenshots-results | playthrough) echo "--seed 7 --levels levels" ;;
        *) echo "--seed 5" ;;
    esac
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for script in "$repo"/tests/scenarios/*.txt; do
    name="$(basename "$script" .txt)"
    run="$work/$name"
    mkdir -p "$run/data" "$run/levels"
    cp "$script" "$run/script.txt"
    cp "$repo"/tests/fixtures/playthrough/*.tmj "$run/levels/"
    status=0
    # shellcheck disable=SC2046  # the arguments are words on purpose
    (cd "$run" && "$build/maneken" --headless --script script.txt --trace trace.jsonl --data-dir data \
        $(scenario_args "$name") >stdout.txt 2>stderr.txt) || status=$?
    dest="$out/scenarios/$name"
    mkdir -p "$dest"
    echo "$status" >"$dest/status"
    for file in trace.jsonl stdout.txt stderr.txt; do
        [[ -f "$run/$file" ]] && cp "$run/$file" "$dest/"
    done
    cp -r "$run/data" "$dest/data"
    # The lock file holds the process id of the run.
    rm -f "$dest/data/maneken.lock"
    # The analytics log stamps each line with the wall clock.
    if [[ -f "$dest/data/analytics.jsonl" ]]; then
        python3 "$repo/tools/snapshot_strip.py" analytics <"$run/data/analytics.jsonl" >"$dest/data/analytics.jsonl"
    fi
    find "$run" -maxdepth 1 -name '*.png' -exec cp {} "$dest/" \;
done
echo "snapshot in $out"
