#!/usr/bin/env bash
# Builds the libraries a cross build links statically (SDL2, FreeType, HarfBuzz, SDL2_ttf) from Debian's source
# packages, with Debian's patches, into a cache folder outside the tree keyed by target and versions, and
# prints that folder. A second run with the same versions and build recipe reuses it.
# Usage: build-deps.sh --target windows|web [--jobs N] [--print] [--record-checks]
#        build-deps.sh [--target T] --resolve | --fetch-only
#   --print  only print the folder the target's libraries are (or would be) in; build nothing.
#   --record-checks  (web) build without the recorded results of the libraries' configure checks, running
#            every check, and write their results anew into cmake/web-deps/ (after a change of versions or of
#            emscripten).
#   --resolve  only print the Debian revision taken of each library ("<source package> <version>").
#   --fetch-only  only fetch and unpack the source packages (shared by the targets) and print their folder.
# The libraries are named by upstream version; each is built from the newest Debian revision of that version
# the archive offers now, read from the machine's own apt sources (any of their forms, wherever apt's
# configuration says they are, APT_CONFIG included) through private lists, so the system's apt setup is never
# touched. What the archive offered is asked again at most once in BRIMTO_DEPS_REFRESH seconds (3600).
# BRIMTO_DEPS_CACHE overrides the cache's root (${XDG_CACHE_HOME:-$HOME/.cache}/brimto-deps).
set -euo pipefail
# The whole script is one block, read before any of it runs: a checkout that changes this file during a
# build of minutes does not change the rest of the run under it.
{

# The source packages by upstream version (Debian 12's). The archive keeps only the newest revision of each,
# so a revision is never pinned: a security update is one rebuild, not a failed fetch.
SDL2_SRC=libsdl2 SDL2_UPSTREAM=2.26.5
FREETYPE_SRC=freetype FREETYPE_UPSTREAM=2.12.1
HARFBUZZ_SRC=harfbuzz HARFBUZZ_UPSTREAM=6.0.0
TTF_SRC=libsdl2-ttf TTF_UPSTREAM=2.20.1
wanted=("$SDL2_SRC=$SDL2_UPSTREAM" "$FREETYPE_SRC=$FREETYPE_UPSTREAM" "$HARFBUZZ_SRC=$HARFBUZZ_UPSTREAM"
        "$TTF_SRC=$TTF_UPSTREAM")

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
target='' jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)} mode=build record=0
usage="usage: build-deps.sh --target windows|web [--jobs N] [--print] [--record-checks] | [--target T] --resolve | --fetch-only"
while [[ $# -gt 0 ]]; do
  case $1 in
    --target) target=${2:-}; shift 2 ;;
    --target=*) target=${1#--target=}; shift ;;
    --jobs) jobs=${2:-}; shift 2 ;;
    --print) mode=print; shift ;;
    --resolve) mode=resolve; shift ;;
    --fetch-only) mode=fetch; shift ;;
    --record-checks) record=1; shift ;;
    *) echo "build-deps.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
say() { echo "build-deps: $*" >&2; }
die() { echo "build-deps.sh: $*" >&2; exit 1; }
checks_dir=$root/cmake/web-deps
case $target in
  windows)
    [[ $record -eq 0 ]] || { echo "build-deps.sh: --record-checks is for --target web" >&2; exit 2; }
    # The recipe's own files: the toolchain file.
    recipe=("$root/cmake/mingw-w64-x86_64.cmake") ;;
  web)
    command -v emcc >/dev/null || die "emcc not found (package emscripten)"
    emcc_version=$(emcc --version | sed -n '1s/.*) \([0-9][0-9.]*\).*/\1/p')
    # The recorded check results, which hold for this emscripten only.
    shopt -s nullglob
    recipe=("$checks_dir"/*.cmake)
    shopt -u nullglob ;;
  '') [[ $mode == resolve || $mode == fetch ]] || { echo "$usage" >&2; exit 2; } ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
cache=${BRIMTO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimto-deps}
mkdir -p "$cache"

# The apt sources: a deb-src copy of every entry apt itself reads (the main list and the parts folder, as its
# configuration names them, one-line .list files and deb822 .sources files alike), used through lists and a
# cache folder of our own beside it, keyed by the copy; the lists stay, so asking the archive again costs
# only its unchanged Release files. Several helpers may share the cache, so a lock guards each apt folder.
apt_sources() {
  local list='' parts='' f staged key main
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  staged=$(mktemp -d "$cache/.sources.XXXXXX")
  mkdir "$staged/parts"
  # apt tells the forms apart by the file's ending, the main list's too. One-line entries: deb becomes
  # deb-src, options and all, and an entry listed both ways is kept once. deb822 stanzas: each one's Types
  # field (any case) becomes deb-src, and every other field stays as it is.
  copy() {  # file, copy
    case $1 in
      *.sources) awk 'tolower($0) ~ /^types:/ { print "Types: deb-src"; next } { print }' "$1" >"$2" ;;
      *) awk '/^[ \t]*deb(-src)?[ \t]/ { sub(/^[ \t]*deb(-src)?/, "deb-src"); if (!seen[$0]++) print }' "$1" >"$2" ;;
    esac
  }
  main=$staged/main.list
  [[ $list != *.sources ]] || main=$staged/main.sources
  if [[ -f $list && -r $list ]]; then copy "$list" "$main"; else touch "$main"; fi
  shopt -s nullglob
  for f in "${parts%/}"/*.list "${parts%/}"/*.sources; do
    [[ ! -r $f ]] || copy "$f" "$staged/parts/${f##*/}"
  done
  shopt -u nullglob
  if ! grep -rqs -e '^deb-src' -e '^Types: deb-src' "$staged"; then
    rm -rf "$staged"
    die "apt names no sources in $list or in $parts (*.list, *.sources)"
  fi
  key=$(cd "$staged" && find . -type f | LC_ALL=C sort | while read -r f; do echo "$f"; cat "$f"; done |
        sha256sum | cut -c1-16)
  apt_dir=$cache/apt-$key
  # Put in place in one rename, so a run beside this one finds the folder whole or not at all.
  mkdir -p "$staged/lists/partial" "$staged/cache/archives/partial"
  if [[ -d $apt_dir ]] || ! mv -T "$staged" "$apt_dir" 2>/dev/null; then rm -rf "$staged"; fi
  # The folders of sources no longer named (a repository added for a moment, say) go after a day unused:
  # their lists are tens of megabytes each.
  shopt -s nullglob
  for f in "$cache"/apt-*/resolved; do
    [[ $f != "$apt_dir/resolved" && -n $(find "$f" -mmin +1440) ]] || continue
    ( flock -n 9 && rm -rf "${f%/resolved}" ) 9>"${f%/resolved}/lock" || true
  done
  shopt -u nullglob
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/${main##*/}" -o "Dir::Etc::SourceParts=$apt_dir/parts"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
            -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
}

upstream_of() {  # a Debian version's upstream version: no epoch, no Debian revision, no repack suffix (+dfsg)
  local v=${1#*:}
  [[ $v != *-* ]] || v=${v%-*}
  v=${v%[+~]dfsg*}
  v=${v%[+~]ds*}
  echo "$v"
}

# The resolution: for each source package, the newest revision of its upstream version the lists offer,
# kept in the apt folder with the time it was made. resolved holds "<package>=<version> ..." after it.
resolve() {  # [fresh]: ask the archive even if the last resolution is recent
  local fresh=${1:-0} file=$apt_dir/resolved refresh=${BRIMTO_DEPS_REFRESH:-3600} age w name want v best offered
  exec 9>"$apt_dir/lock"
  flock 9
  if [[ $fresh -eq 0 && -f $file && $(head -n1 "$file") == "${wanted[*]}" ]]; then
    age=$(( $(date +%s) - $(stat -c %Y "$file") ))
    if [[ $age -ge 0 && $age -lt $refresh ]]; then
      resolved=$(sed -n 2p "$file") reused=$age
      exec 9>&-
      return 0
    fi
  fi
  reused=
  if ! apt-get "${apt_opts[@]}" -qq update >&2; then
    # Offline: the lists of the last update still say what the archive offered then.
    compgen -G "$apt_dir/lists/*Sources*" >/dev/null || die "apt-get update failed and there are no lists from before"
    say "apt-get update failed; resolving from the lists of $(date -r "$apt_dir/lists" '+%F %R')"
  fi
  resolved=
  for w in "${wanted[@]}"; do
    name=${w%%=*} want=${w#*=} best=
    offered=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$name" 2>/dev/null |
              awk -v n="$name" '/^Package: / { p = ($2 == n) } p && /^Version: / { print $2 }' | LC_ALL=C sort -u) || true
    [[ -n $offered ]] || die "the archive offers no source package $name (wanted: upstream version $want)"
    for v in $offered; do
      [[ $(upstream_of "$v") == "$want" ]] || continue
      if [[ -z $best ]] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done
    offered=$(echo "$offered" | paste -sd ' ')
    [[ -n $best ]] || die "$name: wanted upstream version $want, the archive offers ${offered// /, }"
    resolved+="${resolved:+ }$name=$best"
  done
  printf '%s\n%s\n' "${wanted[*]}" "$resolved" >"$file.new"
  mv "$file.new" "$file"
  exec 9>&-
}
version_of() {  # the resolved Debian version of a source package
  local w
  for w in $resolved; do [[ ${w%%=*} != "$1" ]] || { echo "${w#*=}"; return; }; done
  die "no resolved version of $1"
}
tell() {  # on stderr, the revisions taken
  local list=${resolved// /, }
  say "Debian's revisions: ${list//=/ }${reused:+ (as the archive offered them $((reused / 60)) min ago)}"
}

# Sources: fetched once per set of resolved versions, shared by the targets. apt has checked every file
# against the archive's signed index; dpkg-source unpacks and applies Debian's patches (FreeType's carry
# security fixes).
fetch() {
  local dsc
  sources=$cache/sources-$(echo "$resolved" | sha256sum | cut -c1-16)
  exec 7>"$sources.lock"
  flock 7
  if [[ ! -f $sources/.complete ]]; then
    rm -rf "$sources"
    mkdir -p "$sources"
    say "fetching the source packages"
    # shellcheck disable=SC2086  # resolved is a list of words
    (cd "$sources" && apt-get "${apt_opts[@]}" -qq source --only-source --download-only $resolved >&2) ||
      { exec 7>&-; return 1; }
    for dsc in "$sources"/*.dsc; do
      (cd "$sources" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
    done
    touch "$sources/.complete"
  fi
  exec 7>&-
}

apt_sources
resolve
tell
if [[ $mode == resolve ]]; then
  echo "$resolved" | tr ' =' '\n '
  exit 0
fi

# The key: the target, the four resolved versions, emscripten's for the web, and the recipe (this script and
# the target's own files).
locate() {
  key=$( { echo "$target $resolved${emcc_version:+ emcc $emcc_version}"; cat "$0" "${recipe[@]}"; } |
         sha256sum | cut -c1-16)
  prefix=$cache/$target-$key
  [[ $record -eq 0 ]] || prefix=$cache/$target-record
}
built() { [[ $record -eq 0 && -f $prefix/.complete ]]; }
if [[ $mode != fetch ]]; then
  locate
  if [[ $mode == print ]] || built; then
    echo "$prefix"
    exit 0
  fi
fi
if ! fetch; then
  # A resolution reused from a while ago may name a revision the archive has since replaced.
  [[ -n $reused ]] || die "fetching the source packages failed"
  say "the archive no longer offers these revisions; asking it again"
  resolve 1
  tell
  fetch || die "fetching the source packages failed"
  [[ $mode == fetch ]] || locate
fi
if [[ $mode == fetch ]]; then
  echo "$sources"
  exit 0
fi
# One build of a folder at a time; a run that waited here finds it built.
exec 8>"$prefix.lock"
flock 8
if built; then
  echo "$prefix"
  exit 0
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
# about 160 of them: most of a cold build. Their results are fixed by the upstream source and emscripten's
# version, so they are recorded in cmake/web-deps/<name>.cmake (--record-checks) and given to CMake as its
# initial cache, which skips them; a file whose first line names another upstream version or emscripten is
# not used. Debian's revision is left out of that line: a patch that adds a check only has it run, one that
# drops a check leaves an entry nothing reads.
record_checks() {  # name, source package, upstream version: writes the check results of name's configure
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
  local name=$1 package=$2 upstream=$3 tree t0 t1 checks=$checks_dir/$1.cmake seeded=()
  tree=$(src_dir "$package")
  shift 3
  if [[ $target == web && $record -eq 0 && -f $checks ]]; then
    if [[ $(head -n1 "$checks") == "# $package $upstream, emcc $emcc_version:"* ]]; then
      seeded=(-C "$checks")
    else
      say "$checks is for other versions; $name's checks run"
    fi
  fi
  say "building $name ($package $(version_of "$package"))"
  t0=$(date +%s)
  "${configure[@]}" "${seeded[@]}" -S "$tree" -B "$work/$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
    t1=$(date +%s) &&
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { echo "build-deps.sh: building $name failed; the log: $work/$name.log" >&2; tail -n 30 "$work/$name.log" >&2; exit 1; }
  say "built $name: configured in $((t1 - t0)) s, compiled and installed in $(($(date +%s) - t1)) s"
  [[ $record -eq 0 ]] || record_checks "$name" "$package" "$upstream"
}
start=$(date +%s)
# SDL2 and FreeType, then HarfBuzz on it, build side by side (SDL2_ttf needs all three): HarfBuzz is one big
# source file compiled on one core, the longest step, and SDL2 keeps the other core busy meanwhile.
build sdl2 "$SDL2_SRC" "$SDL2_UPSTREAM" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${sdl_extra[@]}" &
sdl2_pid=$!
(
  build freetype "$FREETYPE_SRC" "$FREETYPE_UPSTREAM" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # HarfBuzz shapes SDL_ttf's texts as Debian's own SDL_ttf does, so the texts come out as on Linux, pixel
  # for pixel (the golden pictures and recorded games hold them).
  build harfbuzz "$HARFBUZZ_SRC" "$HARFBUZZ_UPSTREAM" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF
) &
fonts_pid=$!
failed=0
wait "$sdl2_pid" || failed=1
wait "$fonts_pid" || failed=1
[[ $failed -eq 0 ]] || exit 1
build sdl2_ttf "$TTF_SRC" "$TTF_UPSTREAM" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
rm -rf "$work"
if [[ $record -eq 1 ]]; then
  rm -rf "$prefix"
  say "recorded the check results in $(($(date +%s) - start)) s; commit cmake/web-deps/"
  exit 0
fi
touch "$prefix/.complete"
say "built in $(($(date +%s) - start)) s with -j $jobs: $prefix"
echo "$prefix"
exit
}
