# Sourced by the browser build's scripts: what Debian's emscripten needs to run here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# The system's library cache stays read-only; what emcc builds on first use goes beside the prefixes.
export EM_CACHE="${EM_CACHE:-${MANEKEN_WEB_CACHE:-$HOME/.cache/maneken-web}/emcache}"
if [ ! -d "$EM_CACHE/sysroot" ] && [ -d /usr/share/emscripten/cache/sysroot ]; then
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
fi
# The game's own sources compiled for the web, kept across builds and fresh clones alike.
if command -v ccache >/dev/null && [ -z "${EM_COMPILER_WRAPPER:-}" ]; then
  export EM_COMPILER_WRAPPER=ccache
  export CCACHE_DIR="${CCACHE_DIR:-${MANEKEN_WEB_CACHE:-$HOME/.cache/maneken-web}/ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
  export CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-2G}"
fi
