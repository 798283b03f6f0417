#!/usr/bin/env bash
# Builds the Debian source and binary packages from a clean copy of the tree, as a distribution would:
# dpkg-buildpackage in <out>/brimto-<version>/, so the .dsc, .deb, -dbgsym .deb and .changes land in <out>.
# Usage: build-package.sh [--source-only] <out folder> [jobs]   DEB_BUILD_OPTIONS is passed on (make test adds
# nocheck). --source-only lays out the copy alone and prints its folder (tools/build-in-clean-root.sh builds it
# in a clean root).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source_only=false
if [[ ${1:-} == --source-only ]]; then source_only=true; shift; fi
out=$1 jobs=${2:-$(nproc)}
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
src=$out/brimto-$version
rm -rf "$out"
mkdir -p "$src"
# The files of the checkout as they are now (tracked and new, not ignored); outside git, all but builds.
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$here" && git ls-files -z -c -o --exclude-standard | while IFS= read -r -d '' f; do
     [[ -e "$f" ]] && printf '%s\0' "$f"; done | tar --null -T - -cf -) | tar -xf - -C "$src"
else
  tar -C "$here" --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$src"
fi
if $source_only; then echo "$src"; exit 0; fi
cd "$src"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$jobs"
dpkg-buildpackage -us -uc
