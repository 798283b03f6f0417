#!/bin/sh
# Two builds of one commit give the same Windows packages, byte for byte: the program is built again from
# these sources in a folder of its own (on the libraries the Windows build used), packed by cpack, and its
# program, zip and installer compared with the Windows build's.
# Usage: check_reproducible.sh BUILD_WINDOWS_DIR SOURCE_DIR SCRATCH_DIR VERSION
set -u
dir=$1 source=$2 again=$3 version=$4
fail=0
bad() { echo "FAIL: $*"; fail=1; }
zip=brimto-$version-windows-x64.zip
setup=brimto-$version-setup.exe
for f in "$zip" "$setup"; do
  [ -f "$dir/$f" ] || { echo "FAIL: no $dir/$f (make windows-package makes it)"; exit 1; }
done
deps=$(sed -n 's/^BRIMTO_DEPS_PREFIX:[A-Z]*=//p' "$dir/CMakeCache.txt")
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$dir/CMakeCache.txt")
[ -d "$deps" ] || { echo "FAIL: the Windows build's libraries are not at '$deps'"; exit 1; }
rm -rf "$again"
log=$again.log
{
  cmake -S "$source" -B "$again" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" \
    -DBRIMTO_DEPS_PREFIX="$deps" -DCMAKE_BUILD_TYPE="$type" &&
    cmake --build "$again" -j 2 --target brimto brimto_fonts &&
    (cd "$again" && cpack -G "NSIS;ZIP")
} >"$log" 2>&1 || { echo "FAIL: the second build failed; see $log"; tail -20 "$log"; exit 1; }
for f in "$zip" "$setup"; do
  cmp -s "$dir/$f" "$again/$f" || bad "$f differs between the two builds: $(cmp "$dir/$f" "$again/$f")"
done
unzip -p "$dir/$zip" brimto.exe >"$again/first.exe"
unzip -p "$again/$zip" brimto.exe >"$again/second.exe"
cmp -s "$again/first.exe" "$again/second.exe" || bad "the shipped brimto.exe differs: $(cmp "$again/first.exe" "$again/second.exe")"
if [ $fail -eq 0 ]; then
  echo "two builds give the same program, zip and installer ($(wc -c <"$dir/$zip") and $(wc -c <"$dir/$setup") bytes)"
  rm -rf "$again" "$log"
fi
exit $fail
