#!/usr/bin/env bash
# Builds the browser version into build/web/: the page (index.html, maneken.js/.wasm/.data and
# the files beside them, ready for any static web host) and the simulator as maneken-sim.js
# for node. The libraries come from scripts/web/deps.sh's cache; the first build makes them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web/env.sh
prefix="$(scripts/web/deps.sh)"
out="${MANEKEN_WEB_BUILD:-build/web}"
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DMANEKEN_WERROR=ON \
  -DMANEKEN_WEB_PREFIX="$prefix" >/dev/null
# Progress on standard error: standard output names the folder only.
cmake --build "$out" -j"${MANEKEN_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}" --target maneken maneken-sim >&2
echo "$out"
