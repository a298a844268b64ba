#!/usr/bin/env bash
# Runs the simulator's parallel jobs under ThreadSanitizer: builds maneken-sim with the `tsan`
# preset (build/tsan, the simulator alone) and races every shipped level with every player
# model on four threads; any data race stops it with a report and exit status 66.
#   tools/tsan-sim.sh [RACES]    (default 2 races per level and model)
# Not part of ./test.sh: a third build of the engine costs more than the whole suite on CI.
set -euo pipefail
cd "$(dirname "$0")/.."
races="${1:-2}"
cmake --preset tsan >/dev/null
cmake --build build/tsan -j"${MANEKEN_TSAN_JOBS:-4}" --target maneken-sim
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" \
  ./build/tsan/maneken-sim --races "$races" --player all --jobs 4 | tail -n 1
