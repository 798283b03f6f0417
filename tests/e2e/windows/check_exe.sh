#!/bin/sh
# The Windows build's program as a player receives it: a 64-bit window program that imports Windows' own
# DLLs only, carries its icon (16 to 256 pixels, with alpha), version information (also the PE image
# version) and DPI-aware manifest, finds its fonts beside it, and answers --version under Wine.
# Usage: check_exe.sh BUILD_WINDOWS_DIR VERSION
set -u
dir=$1 version=$2
exe=$dir/brimto.exe
fail=0
bad() { echo "FAIL: $*"; fail=1; }
[ -f "$exe" ] || { echo "FAIL: no $exe (make windows builds it)"; exit 1; }

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
printf '%s\n' "$headers" | grep -q '^Magic[[:space:]]*020b' || bad "not a PE32+ (64-bit) program"
printf '%s\n' "$headers" | grep -q '(Windows GUI)' || bad "not a window (GUI subsystem) program"
# Windows' own libraries, and no compiler runtime (libstdc++, libgcc, winpthread) beside the program.
system_dlls=' advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll setupapi.dll
  shell32.dll user32.dll version.dll winmm.dll comdlg32.dll dinput8.dll dxguid.dll hid.dll shcore.dll '
imports=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || bad "no imports found"
for dll in $imports; do
  case $system_dlls in *" $dll"[[:space:]]*) ;; *) bad "imports $dll, which is not one of Windows' own" ;; esac
done

resources=$(x86_64-w64-mingw32-windres "$exe" -O rc 2>&1) || bad "cannot read the resources: $resources"
v=$(echo "$version" | sed 's/\./, /g')
printf '%s\n' "$resources" | grep -q "FILEVERSION $v\$" || bad "no file version $v"
printf '%s\n' "$resources" | grep -q "VALUE \"ProductName\", \"Brimto!\"" || bad "no product name"
printf '%s\n' "$resources" | grep -q "VALUE \"FileVersion\", \"$version\"" || bad "no file version text $version"
printf '%s\n' "$resources" | grep -q 'PerMonitorV2' || bad "the manifest asks for no per-monitor DPI awareness"
# The image version in the PE header: the version's first two numbers.
image=$(printf '%s\n' "$headers" | sed -n 's/^M\(aj\|in\)orImageVersion[[:space:]]*//p' | tr '\n' .)
[ "$image" = "$(echo "$version" | cut -d. -f1-2)." ] || bad "the PE image version is ${image%.}"
# The icon, as Windows draws icons with their edges: every size from 16 to 256 pixels with an alpha channel,
# a 32-bit bitmap below 256 and an RGBA PNG at 256 (a PNG without alpha shows with red and blue swapped).
res=$dir/check-exe.res
x86_64-w64-mingw32-windres "$exe" -O res -o "$res" || bad "cannot write the resources out"
icons=$(python3 "$(dirname "$0")/icon_entries.py" "$res" | sort -n | tr '\n' ',')
want='16x16 bmp 32,24x24 bmp 32,32x32 bmp 32,48x48 bmp 32,64x64 bmp 32,128x128 bmp 32,256x256 png rgba,'
[ "$icons" = "$want" ] || bad "the icon's pictures are: $icons"

for f in LiberationSans-Regular.ttf LiberationSerif-Regular.ttf LICENSE.txt; do
  [ -s "$dir/fonts/$f" ] || bad "no fonts/$f beside the program"
done

out=$dir/check-exe-version.txt
rm -f "$out"
"$dir/wine-run.sh" "$exe" --version >"$out" 2>&1 || bad "--version ended with status $?"
[ "$(tr -d '\r' <"$out")" = "brimto $version" ] || bad "--version printed: $(cat "$out")"
[ $fail -eq 0 ] && echo "brimto.exe: 64-bit window program, system DLLs only, resources and fonts in place"
exit $fail
