#!/bin/sh
# The Windows packages of make windows-package under Wine. The zip holds the program, its fonts and their
# licence, the licence and a plain-text README. The NSIS installer carries the program's version information;
# silently it installs for the current user alone (%LOCALAPPDATA%\Programs\Brimto, the user's uninstall entry
# with its version, size, folder, publisher and web address, one Start menu shortcut at the top, no desktop
# one), or with /AllUsers for everyone (the 64-bit program folder, the machine's entry and Start menu); an
# install into another folder replaces the one there, leaving one uninstaller; and each uninstaller, started
# as Windows starts it from the entry, leaves nothing of ours but the player's record.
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

# The installer's version information, as the program's.
resources=$(x86_64-w64-mingw32-windres "$setup" -O rc 2>&1) || bad "cannot read the installer's resources: $resources"
v=$(echo "$version" | sed 's/\./, /g')
printf '%s\n' "$resources" | grep -q "FILEVERSION $v\$" || bad "the installer has no file version $v"
printf '%s\n' "$resources" | grep -q "PRODUCTVERSION $v\$" || bad "the installer has no product version $v"
printf '%s\n' "$resources" | grep -q 'VALUE "ProductName", "Brimto!"' || bad "the installer has no product name"
printf '%s\n' "$resources" | grep -q "VALUE \"FileVersion\", \"$version\"" || bad "the installer has no file version text"

prefix=$dir/wine-prefix
export WINEPREFIX=$prefix WINEDEBUG=-all
run() { "$dir/wine-run.sh" "$@"; }
# The prefix's user folder (C:\users\<name>), made by its first run.
run cmd /c exit
user=
for u in "$prefix"/drive_c/users/*; do
  [ "$(basename "$u")" != Public ] && [ -d "$u/AppData/Roaming" ] && user=$u
done
[ -n "$user" ] || { echo "FAIL: no user folder in the Wine prefix"; exit 1; }
mine="$user/AppData/Local/Programs/Brimto"
machines="$prefix/drive_c/Program Files/Brimto"
elsewhere="$prefix/drive_c/Games/Brimto"
menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
machine_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Brimto'
vendor='Software\The Brimto! developers'
record="$user/AppData/Roaming/qumofiles/rec.jpg"

# A value of a registry key ("" when it or the key is missing).
value() { run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"; }
has_key() { run reg query "$1" >/dev/null 2>&1; }
# Whatever an earlier run left: both scopes' installs, entries and shortcuts.
clean() {
  rm -rf "$mine" "$machines" "$elsewhere" "$menu/Brimto!.lnk" "$machine_menu/Brimto!.lnk"
  for hive in HKCU HKLM; do
    run reg delete "$hive\\$key" /f >/dev/null 2>&1
    run reg delete "$hive\\$vendor" /f >/dev/null 2>&1
  done
}
# Every Uninstall.exe of ours in the prefix.
uninstallers() { find "$prefix/drive_c" -path '*Brimto*' -name Uninstall.exe | sort | tr '\n' ' '; }
# Runs the quiet uninstall command of the entry in HIVE, as Windows' settings would, and waits for its work
# to end: it runs a copy of itself from the temporary folder and returns at once; the entry goes last.
uninstall() {
  command=$(value "$1\\$key" QuietUninstallString)
  program=$(printf '%s' "$command" | sed -n 's/^"\([^"]*\)".*/\1/p')
  [ -n "$program" ] || { bad "no quiet uninstall command in $1 (it reads: $command)"; return; }
  run "$program" /S || bad "the uninstaller ended with status $?"
  i=0
  while has_key "$1\\$key" && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
}
# Nothing of ours left in either scope but the record.
nothing_left() {
  for folder in "$mine" "$machines" "$elsewhere"; do
    [ -e "$folder" ] && bad "$1: left $(cd "$folder" && find . | tr '\n' ' ') in ${folder#"$prefix"/}"
  done
  for link in "$menu/Brimto!.lnk" "$machine_menu/Brimto!.lnk"; do
    [ -e "$link" ] && bad "$1: left the shortcut ${link#"$prefix"/}"
  done
  for hive in HKCU HKLM; do
    has_key "$hive\\$key" && bad "$1: left the uninstall entry in $hive"
    has_key "$hive\\$vendor" && bad "$1: left $hive\\$vendor"
  done
  [ -f "$record" ] || bad "$1: the player's record went too"
}
installed_in() {
  for f in brimto.exe LICENSE.txt README.txt Uninstall.exe fonts/LiberationSans-Regular.ttf \
           fonts/LiberationSerif-Regular.ttf fonts/LICENSE.txt; do
    [ -f "$1/$f" ] || bad "$2: not installed: ${1#"$prefix"/}/$f"
  done
}

clean
mkdir -p "$(dirname "$record")"
printf 'Player\r\n5000\r\n' >"$record"

# For the current user, silently, with no choice made.
run "$setup" /S || bad "the installer ended with status $?"
installed_in "$mine" "for the user"
out=$dir/check-packages-version.txt
run "$mine/brimto.exe" --version >"$out" 2>&1 || bad "the installed program's --version ended with status $?"
[ "$(tr -d '\r' <"$out")" = "brimto $version" ] || bad "the installed program's --version printed: $(cat "$out")"
[ -f "$menu/Brimto!.lnk" ] || bad "no Start menu shortcut at the top of the user's Programs"
[ -n "$(find "$user" -name 'Brimto!.lnk' -path '*Desktop*' 2>/dev/null)" ] && bad "a desktop shortcut, which was not asked for"
has_key "HKLM\\$key" && bad "the user's install wrote the machine's uninstall entry"
entry="HKCU\\$key"
[ "$(value "$entry" DisplayName)" = "Brimto!" ] || bad "the entry's name is: $(value "$entry" DisplayName)"
[ "$(value "$entry" DisplayVersion)" = "$version" ] || bad "the entry's version is: $(value "$entry" DisplayVersion)"
[ "$(value "$entry" Publisher)" = "The Brimto! developers" ] || bad "the entry's publisher is: $(value "$entry" Publisher)"
[ "$(value "$entry" URLInfoAbout)" = "https://brimto.org/" ] || bad "the entry's web address is: $(value "$entry" URLInfoAbout)"
location=$(value "$entry" InstallLocation)
case $location in *'\AppData\Local\Programs\Brimto') ;; *) bad "the entry's folder is: $location" ;; esac
# The size in KiB: about the installed files' (the program and the fonts: several MiB).
size=$(($(value "$entry" EstimatedSize)))
files=$(du -sk "$mine" | cut -f1)
{ [ "$size" -gt $((files / 2)) ] && [ "$size" -le $((files * 2)) ]; } || bad "the entry's size is $size KiB for $files KiB of files"

# Again, into another folder: the first install goes, and one uninstaller is left.
run "$setup" /S '/D=C:\Games\Brimto' || bad "the installer into another folder ended with status $?"
installed_in "$elsewhere" "into another folder"
[ -e "$mine" ] && bad "the install it replaced is still there: $(cd "$mine" && find . | tr '\n' ' ')"
[ "$(uninstallers)" = "$elsewhere/Uninstall.exe " ] || bad "uninstallers after the second install: $(uninstallers)"
[ "$(value "$entry" InstallLocation)" = 'C:\Games\Brimto' ] || bad "the entry names: $(value "$entry" InstallLocation)"
uninstall HKCU
nothing_left "the user's uninstall"

# For all users.
run "$setup" /S /AllUsers || bad "the installer for all users ended with status $?"
installed_in "$machines" "for all users"
[ -f "$machine_menu/Brimto!.lnk" ] || bad "no Start menu shortcut for all users"
[ -e "$menu/Brimto!.lnk" ] && bad "the install for all users made the user's own shortcut"
has_key "HKCU\\$key" && bad "the install for all users wrote the user's uninstall entry"
[ "$(value "HKLM\\$key" DisplayVersion)" = "$version" ] || bad "no machine's uninstall entry with the version"
uninstall HKLM
nothing_left "the uninstall for all users"

rm -f "$record"
[ $fail -eq 0 ] && echo "the zip and the installer are whole; installed for the user, into another folder and for all users, run and uninstalled without a trace"
exit $fail
