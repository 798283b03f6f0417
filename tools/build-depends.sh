#!/usr/bin/env bash
# Prints the package names of debian/control's Build-Depends, one per line: the one list the Makefile's
# package lists start from. debhelper-compat is printed as debhelper, the package that provides it.
# Usage: build-depends.sh [--no-check] [control file]   --no-check leaves out what only the tests need
# (entries marked <!nocheck>).
set -euo pipefail
nocheck=0
if [[ ${1:-} == --no-check ]]; then nocheck=1; shift; fi
control=${1:-$(dirname "$0")/../debian/control}
# The field runs from "Build-Depends:" over its continuation lines (those starting with a space).
awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
     on && /^[ \t]/ { print; next }
     { on = 0 }' "$control" |
  tr ',' '\n' |
  while read -r entry; do
    [[ -z "$entry" ]] && continue
    [[ $nocheck -eq 1 && "$entry" == *'<!nocheck>'* ]] && continue
    name=${entry%%[ (<\[:]*}
    [[ "$name" == debhelper-compat ]] && name=debhelper
    echo "$name"
  done
