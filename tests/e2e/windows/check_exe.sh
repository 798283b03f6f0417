#!/bin/sh
# The Windows build's program as a player receives it: a 64-bit window program that imports Windows' own
# DLLs only, carries its icon (16 to 256 pixels), version information and DPI-aware manifest, finds its
# fonts beside it, and answers --version under Wine.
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
# The icon group: one entry per size, 16 to 256 pixels (256 is written as 0).
icons=$(printf '%s\n' "$resources" | grep -c 'RT_ICON')
[ "$icons" -ge 7 ] || bad "the icon has $icons sizes, not 7 (16, 24, 32, 48, 64, 128, 256)"

for f in LiberationSans-Regular.ttf LiberationSerif-Regular.ttf LICENSE.txt; do
  [ -s "$dir/fonts/$f" ] || bad "no fonts/$f beside the program"
done

out=$dir/check-exe-version.txt
rm -f "$out"
"$dir/wine-run.sh" "$exe" --version >"$out" 2>&1 || bad "--version ended with status $?"
[ "$(tr -d '\r' <"$out")" = "brimto $version" ] || bad "--version printed: $(cat "$out")"
[ $fail -eq 0 ] && echo "brimto.exe: 64-bit window program, system DLLs only, resources and fonts in place"
exit $fail
