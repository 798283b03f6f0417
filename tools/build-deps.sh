#!/usr/bin/env bash
# Builds the libraries a cross build links statically (SDL2, FreeType, HarfBuzz, SDL2_ttf) from Debian's source
# packages, with Debian's patches, into a cache folder outside the tree keyed by target and versions, and
# prints that folder. A second run with the same versions and build recipe reuses it.
# Usage: build-deps.sh --target windows|web [--jobs N] [--print] [--record-checks]
#   --print  only print the folder the target's libraries are (or would be) in; build nothing.
#   --record-checks  (web) build without the recorded results of the libraries' configure checks, running
#            every check, and write their results anew into cmake/web-deps/ (after a change of versions or of
#            emscripten).
# BRIMTO_DEPS_CACHE overrides the cache's root (${XDG_CACHE_HOME:-$HOME/.cache}/brimto-deps).
set -euo pipefail

# The source packages, pinned to Debian 12's versions.
SDL2_SRC=libsdl2 SDL2_VERSION=2.26.5+dfsg-1
FREETYPE_SRC=freetype FREETYPE_VERSION=2.12.1+dfsg-5+deb12u4
HARFBUZZ_SRC=harfbuzz HARFBUZZ_VERSION=6.0.0+dfsg-3
TTF_SRC=libsdl2-ttf TTF_VERSION=2.20.1+dfsg-2

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
target= jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)} print_only=0 record=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --target) target=${2:-}; shift 2 ;;
    --target=*) target=${1#--target=}; shift ;;
    --jobs) jobs=${2:-}; shift 2 ;;
    --print) print_only=1; shift ;;
    --record-checks) record=1; shift ;;
    *) echo "build-deps.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
checks_dir=$root/cmake/web-deps
case $target in
  windows)
    [[ $record -eq 0 ]] || { echo "build-deps.sh: --record-checks is for --target web" >&2; exit 2; }
    # The recipe's own files: the toolchain file.
    recipe=("$root/cmake/mingw-w64-x86_64.cmake") ;;
  web)
    command -v emcc >/dev/null || { echo "build-deps.sh: emcc not found (package emscripten)" >&2; exit 1; }
    emcc_version=$(emcc --version | sed -n '1s/.*) \([0-9][0-9.]*\).*/\1/p')
    # The recorded check results, which hold for this emscripten only.
    shopt -s nullglob
    recipe=("$checks_dir"/*.cmake)
    shopt -u nullglob ;;
  *) echo "usage: build-deps.sh --target windows|web [--jobs N] [--print] [--record-checks]" >&2; exit 2 ;;
esac

# The key: the target, the four versions, emscripten's for the web, and the recipe (this script and the
# target's own files).
versions="$SDL2_VERSION $FREETYPE_VERSION $HARFBUZZ_VERSION $TTF_VERSION"
key=$( { echo "$target $versions${emcc_version:+ emcc $emcc_version}"; cat "$0" "${recipe[@]}"; } |
       sha256sum | cut -c1-16)
cache=${BRIMTO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimto-deps}
prefix=$cache/$target-$key
[[ $record -eq 0 ]] || prefix=$cache/$target-record
if [[ $print_only -eq 1 || ( $record -eq 0 && -f $prefix/.complete ) ]]; then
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

work=$cache/work-${prefix##*/}
rm -rf "$work" "$prefix"
mkdir -p "$work"
configure=(cmake)
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$prefix" -DBUILD_SHARED_LIBS=OFF
        "-DCMAKE_PREFIX_PATH=$prefix")
case $target in
  windows)
    common+=("-DCMAKE_TOOLCHAIN_FILE=${recipe[0]}" "-DBRIMTO_DEPS_PREFIX=$prefix")
    sdl_extra=() ;;
  web)
    configure=(emcmake cmake)
    # Debian's emscripten optimiser needs acorn, which Debian keeps in its own node folder.
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    # emcc runs the first python3 on PATH; Debian's emscripten is Debian's and meant for Debian's python3,
    # and a version manager's python3 wrapper ahead of it on PATH costs half a second a compile.
    [[ -n ${EMSDK_PYTHON:-} || ! -x /usr/bin/python3 ]] || export EMSDK_PYTHON=/usr/bin/python3
    common+=("-DCMAKE_FIND_ROOT_PATH=$prefix")
    sdl_extra=(-DSDL_THREADS=OFF) ;;
esac
# Under emscripten every configure check is a compile and a link of its own, seconds each, and SDL2 has
# about 160 of them: most of a cold build. Their results are fixed by the pinned versions and emscripten's,
# so they are recorded in cmake/web-deps/<name>.cmake (--record-checks) and given to CMake as its initial
# cache, which skips them; a file whose first line names other versions is not used.
record_checks() {  # name, source package, version: writes the check results of name's configure
  local cache_file=$work/$1/CMakeCache.txt out=$checks_dir/$1.cmake
  mkdir -p "$checks_dir"
  { echo "# $2 $3, emcc $emcc_version: the results of its configure checks (tools/build-deps.sh --record-checks)."
    # A check leaves its result as an internal entry whose help text begins "Have " or "Test ".
    awk '/^\/\/(Have|Test) / { help = substr($0, 3); next }
         help != "" && /^[A-Za-z0-9_]+:INTERNAL=/ {
           i = index($0, ":INTERNAL="); gsub(/"/, "\\\"", help)
           printf "set(%s \"%s\" CACHE INTERNAL \"%s\")\n", substr($0, 1, i - 1), substr($0, i + 10), help
         }
         { help = "" }' "$cache_file" | LC_ALL=C sort; } >"$out"
  say "recorded $(($(wc -l <"$out") - 1)) check results of $1 in $out"
}
build() {  # name, source package, version, options...
  local name=$1 package=$2 version=$3 tree t0 t1 checks=$checks_dir/$1.cmake seeded=()
  tree=$(src_dir "$package")
  shift 3
  if [[ $target == web && $record -eq 0 && -f $checks ]]; then
    if [[ $(head -n1 "$checks") == "# $package $version, emcc $emcc_version:"* ]]; then
      seeded=(-C "$checks")
    else
      say "$checks is for other versions; $name's checks run"
    fi
  fi
  say "building $name"
  t0=$(date +%s)
  "${configure[@]}" "${seeded[@]}" -S "$tree" -B "$work/$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
    t1=$(date +%s) &&
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { echo "build-deps.sh: building $name failed; the log: $work/$name.log" >&2; tail -n 30 "$work/$name.log" >&2; exit 1; }
  say "built $name: configured in $((t1 - t0)) s, compiled and installed in $(($(date +%s) - t1)) s"
  [[ $record -eq 0 ]] || record_checks "$name" "$package" "$version"
}
start=$(date +%s)
# SDL2 and FreeType, then HarfBuzz on it, build side by side (SDL2_ttf needs all three): HarfBuzz is one big
# source file compiled on one core, the longest step, and SDL2 keeps the other core busy meanwhile.
build sdl2 "$SDL2_SRC" "$SDL2_VERSION" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${sdl_extra[@]}" &
sdl2_pid=$!
(
  build freetype "$FREETYPE_SRC" "$FREETYPE_VERSION" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # HarfBuzz shapes SDL_ttf's texts as Debian's own SDL_ttf does, so the texts come out as on Linux, pixel
  # for pixel (the golden pictures and recorded games hold them).
  build harfbuzz "$HARFBUZZ_SRC" "$HARFBUZZ_VERSION" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF
) &
fonts_pid=$!
failed=0
wait "$sdl2_pid" || failed=1
wait "$fonts_pid" || failed=1
[[ $failed -eq 0 ]] || exit 1
build sdl2_ttf "$TTF_SRC" "$TTF_VERSION" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
rm -rf "$work"
if [[ $record -eq 1 ]]; then
  rm -rf "$prefix"
  say "recorded the check results in $(($(date +%s) - start)) s; commit cmake/web-deps/"
  exit 0
fi
touch "$prefix/.complete"
say "built in $(($(date +%s) - start)) s with -j $jobs: $prefix"
echo "$prefix"
