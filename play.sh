#!/usr/bin/env bash
# Sets up, builds and starts the game; with --web, builds the browser version and serves it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
if [ "${1:-}" = "--web" ]; then
  out="$(scripts/build-web.sh | tail -n 1)"
  port="${MANEKEN_WEB_PORT:-8080}"
  echo "Maneken Race in a browser: http://127.0.0.1:$port/  (Ctrl+C stops it)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target maneken
exec build/release/maneken "$@"
