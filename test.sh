#!/usr/bin/env bash
# Sets up, builds and runs every test: the release build's, then the sanitizer build's.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs="$(nproc)"
for preset in release sanitize; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done
