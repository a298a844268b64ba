#!/usr/bin/env bash
# The browser build for the test suite; skipped (77) on a machine without emscripten.
set -euo pipefail
if ! command -v emcc >/dev/null || ! command -v apt-get >/dev/null; then
  echo "SKIP: emscripten is not installed (scripts/setup.sh installs it)"
  exit 77
fi
"$1/scripts/build-web.sh"
