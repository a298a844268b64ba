# Sourced by the browser build's scripts: what Debian's emscripten needs to run here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# The system's library cache stays read-only; what emcc builds on first use goes beside the prefixes.
export EM_CACHE="${EM_CACHE:-${MANEKEN_WEB_CACHE:-$HOME/.cache/maneken-web}/emcache}"
if [ ! -d "$EM_CACHE/sysroot" ] && [ -d /usr/share/emscripten/cache/sysroot ]; then
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
fi
