#!/usr/bin/env bash
# Builds the libraries a cross build links statically (SDL2, FreeType, HarfBuzz, SDL2_ttf) from Debian's source
# packages, with Debian's patches, into a cache folder outside the tree keyed by target and versions, and
# prints that folder. A second run with the same versions and build recipe reuses it.
# Usage: build-deps.sh --target windows|web [--jobs N] [--print]
#   --print  only print the folder the target's libraries are (or would be) in; build nothing.
# BRIMTO_DEPS_CACHE overrides the cache's root (${XDG_CACHE_HOME:-$HOME/.cache}/brimto-deps).
set -euo pipefail

# The source packages, pinned to Debian 12's versions.
SDL2_SRC=libsdl2 SDL2_VERSION=2.26.5+dfsg-1
FREETYPE_SRC=freetype FREETYPE_VERSION=2.12.1+dfsg-5+deb12u4
HARFBUZZ_SRC=harfbuzz HARFBUZZ_VERSION=6.0.0+dfsg-3
TTF_SRC=libsdl2-ttf TTF_VERSION=2.20.1+dfsg-2

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
target= jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)} print_only=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --target) target=${2:-}; shift 2 ;;
    --target=*) target=${1#--target=}; shift ;;
    --jobs) jobs=${2:-}; shift 2 ;;
    --print) print_only=1; shift ;;
    *) echo "build-deps.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
case $target in
  windows) toolchain=$root/cmake/mingw-w64-x86_64.cmake ;;
  web) toolchain= ;;
  *) echo "usage: build-deps.sh --target windows|web [--jobs N] [--print]" >&2; exit 2 ;;
esac

# The key: the target, the three versions and the recipe (this script and the toolchain file).
versions="$SDL2_VERSION $FREETYPE_VERSION $HARFBUZZ_VERSION $TTF_VERSION"
key=$( { echo "$target $versions"; cat "$0";
         [[ -z $toolchain ]] || cat "$toolchain"; } | sha256sum | cut -c1-16)
cache=${BRIMTO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimto-deps}
prefix=$cache/$target-$key
if [[ $print_only -eq 1 || -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi
say() { echo "build-deps: $*" >&2; }

# Sources: fetched once per set of versions, shared by the targets. apt reads a private deb-src copy of the
# system's own sources through folders of its own, so the system's apt setup is never touched.
sources=$cache/sources-$(echo "$versions" | sha256sum | cut -c1-16)
if [[ ! -f $sources/.complete ]]; then
  system_sources=/etc/apt/sources.list.d/debian.sources
  [[ -r $system_sources ]] || { echo "build-deps.sh: cannot read $system_sources" >&2; exit 1; }
  rm -rf "$sources"
  mkdir -p "$sources/apt/parts" "$sources/apt/lists/partial" "$sources/apt/cache/archives/partial"
  sed 's/^Types: deb$/Types: deb-src/' "$system_sources" >"$sources/apt/parts/src.sources"
  apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$sources/apt/parts"
            -o "Dir::State::Lists=$sources/apt/lists" -o "Dir::Cache=$sources/apt/cache"
            -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
  say "fetching the source packages"
  apt-get "${apt_opts[@]}" -qq update >&2
  (cd "$sources" && apt-get "${apt_opts[@]}" -qq source --download-only \
     "$SDL2_SRC=$SDL2_VERSION" "$FREETYPE_SRC=$FREETYPE_VERSION" "$HARFBUZZ_SRC=$HARFBUZZ_VERSION" \
     "$TTF_SRC=$TTF_VERSION" >&2)
  # apt has checked every file against the archive's signed index; dpkg-source unpacks and applies Debian's
  # patches (FreeType's carry security fixes).
  for dsc in "$sources"/*.dsc; do
    (cd "$sources" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
  done
  rm -rf "$sources/apt"
  touch "$sources/.complete"
fi
src_dir() {  # the unpacked tree of a source package: <name>-<upstream version>
  local d
  d=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1)
  [[ -n $d ]] || { echo "build-deps.sh: no unpacked source for $1 in $sources" >&2; exit 1; }
  echo "$d"
}

work=$cache/work-$target-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
configure=(cmake)
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$prefix" -DBUILD_SHARED_LIBS=OFF
        "-DCMAKE_PREFIX_PATH=$prefix")
case $target in
  windows)
    common+=("-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DBRIMTO_DEPS_PREFIX=$prefix")
    sdl_extra=() ;;
  web)
    command -v emcmake >/dev/null || { echo "build-deps.sh: emcmake not found (package emscripten)" >&2; exit 1; }
    configure=(emcmake cmake)
    # Debian's emscripten optimiser needs acorn, which Debian keeps in its own node folder.
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    common+=("-DCMAKE_FIND_ROOT_PATH=$prefix")
    sdl_extra=(-DSDL_THREADS=OFF) ;;
esac
build() {  # name, source tree, options...
  local name=$1 tree=$2
  shift 2
  say "building $name"
  "${configure[@]}" -S "$tree" -B "$work/$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { echo "build-deps.sh: building $name failed; the log: $work/$name.log" >&2; tail -n 30 "$work/$name.log" >&2; exit 1; }
}
start=$(date +%s)
build sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${sdl_extra[@]}"
build freetype "$(src_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# HarfBuzz shapes SDL_ttf's texts as Debian's own SDL_ttf does, so the texts come out as on Linux, pixel
# for pixel (the golden pictures and recorded games hold them).
build harfbuzz "$(src_dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF
build sdl2_ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
rm -rf "$work"
touch "$prefix/.complete"
say "built in $(($(date +%s) - start)) s with -j $jobs: $prefix"
echo "$prefix"
