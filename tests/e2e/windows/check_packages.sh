#!/bin/sh
# The Windows packages of make windows-package: the zip holds the program, its fonts and their licence, the
# licence and a plain-text README; the NSIS installer installs silently under Wine into the 64-bit program
# folder, the installed program answers --version, and the uninstaller removes all it installed.
# Usage: check_packages.sh BUILD_WINDOWS_DIR VERSION
set -u
dir=$1 version=$2
fail=0
bad() { echo "FAIL: $*"; fail=1; }
zip=$dir/brimto-$version-windows-x64.zip
setup=$dir/brimto-$version-setup.exe
[ -f "$zip" ] || { echo "FAIL: no $zip (make windows-package makes it)"; exit 1; }
[ -f "$setup" ] || { echo "FAIL: no $setup (make windows-package makes it)"; exit 1; }

listing=$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')
want="LICENSE.txt README.txt brimto.exe fonts/LICENSE.txt fonts/LiberationSans-Regular.ttf fonts/LiberationSerif-Regular.ttf "
[ "$listing" = "$want" ] || bad "the zip holds: $listing"
unzip -p "$zip" README.txt | file - | grep -q text || bad "README.txt is not plain text"
unzip -p "$zip" fonts/LICENSE.txt | grep -q 'SIL Open Font License' || bad "the fonts travel without their licence"

prefix=$dir/wine-prefix
export WINEPREFIX=$prefix WINEDEBUG=-all
root="$prefix/drive_c/Program Files/Brimto"
run() { "$dir/wine-run.sh" "$@"; }
# The uninstaller runs a copy of itself from the temporary folder and returns at once: its work is done once
# the folder it removes has gone (within a minute). The prefix's server outlives them all by half a minute,
# so waiting for the server to end would wait for that too.
gone() {
  i=0
  while [ -e "$1" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
  [ ! -e "$1" ]
}
rm -rf "$root"
run "$setup" /S || bad "the installer ended with status $?"
for f in brimto.exe LICENSE.txt README.txt Uninstall.exe fonts/LiberationSans-Regular.ttf fonts/LiberationSerif-Regular.ttf \
         fonts/LICENSE.txt; do
  [ -f "$root/$f" ] || bad "not installed: Program Files/Brimto/$f"
done
out=$dir/check-packages-version.txt
run "$root/brimto.exe" --version >"$out" 2>&1 || bad "the installed program's --version ended with status $?"
[ "$(cat "$out")" = "brimto $version" ] || bad "the installed program's --version printed: $(cat "$out")"
run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brimto' >/dev/null 2>&1 ||
  bad "no uninstall entry in the registry"

run "$root/Uninstall.exe" /S || bad "the uninstaller ended with status $?"
gone "$root" || bad "the uninstaller left: $(cd "$root" && find . | tr '\n' ' ')"
run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brimto' >/dev/null 2>&1 &&
  bad "the uninstall entry stayed in the registry"
[ $fail -eq 0 ] && echo "the zip and the installer are whole; installed, run and uninstalled without a trace"
exit $fail
