#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf, SDL2_image, freetype, Box2D)
# from Debian's source packages as static WebAssembly libraries, into a prefix outside the
# source tree keyed by the versions. Prints the prefix. A second run with the same versions
# only prints it.
#
#   MANEKEN_WEB_CACHE  where prefixes are kept (default ~/.cache/maneken-web)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"

cache="${MANEKEN_WEB_CACHE:-$HOME/.cache/maneken-web}"
packages=(libsdl2 libsdl2-ttf libsdl2-image freetype box2d)

# A source list of our own beside the machine's: the machine's package lists stay untouched.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list.d/base.list"
fi
apt_opts=(-o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::Etc::SourceList=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")

source_version() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}
if [ -z "$(source_version libsdl2)" ]; then
  apt-get "${apt_opts[@]}" update -q >&2
fi

versions="emscripten-$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')"
for p in "${packages[@]}"; do
  v="$(source_version "$p")"
  [ -n "$v" ] || { echo "web deps: no source package $p" >&2; exit 1; }
  versions+=" $p-$v"
done
# Raised whenever the way the libraries are built changes, so old prefixes are not taken.
recipe=1
key="$(echo "$versions recipe-$recipe" | sha256sum | cut -c1-16)"
prefix="$cache/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
log="$cache/build-$key.log"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
echo "web deps: building $versions into $prefix (a few minutes, once; log: $log)" >&2
exec 3>&2 2>"$log"
trap 'echo "web deps: the build failed; the end of $log:" >&3; tail -n 30 "$log" >&3' ERR
jobs="${MANEKEN_WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"

fetch() {  # unpacked source folder of a package
  (cd "$work" && apt-get "${apt_opts[@]}" source -q --download-only "$1" >&2 &&
   dpkg-source -x --skip-patches "$(ls "$1"_*.dsc | head -1)" "src-$1" >&2 2>&1 || true)
  # Debian's patches are packaging fixes; the upstream sources build as they are.
  [ -d "$work/src-$1" ] || { echo "web deps: could not unpack $1" >&2; exit 1; }
  echo "$work/src-$1"
}

cm() {  # configure, build and install one CMake project
  local src="$1"; shift
  emcmake cmake -S "$src" -B "$src/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$src/build-web" -j"$jobs" >&2
  cmake --install "$src/build-web" >&2
}

step() { echo "web deps: $1" >&3; }

step SDL2
sdl="$(fetch libsdl2)"
cm "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_TEST=OFF

step freetype
ft="$(fetch freetype)"
cm "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

step SDL2_ttf
ttf="$(fetch libsdl2-ttf)"
cm "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_INSTALL=ON -DBUILD_SHARED_LIBS=OFF

step SDL2_image
img="$(fetch libsdl2-image)"
cm "$img" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_INSTALL=ON -DBUILD_SHARED_LIBS=OFF

step Box2D
b2="$(fetch box2d)"
cm "$b2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

echo "$versions" >"$prefix/.versions"
touch "$prefix/.complete"
trap - ERR
rm -rf "$work" "$log"
# Prefixes of other versions are of no more use.
for old in "$cache"/*/.complete; do
  [ "$(dirname "$old")" = "$prefix" ] || rm -rf "$(dirname "$old")" "$cache/work-$(basename "$(dirname "$old")")"
done
echo "$prefix"
