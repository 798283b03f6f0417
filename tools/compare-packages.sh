#!/usr/bin/env bash
# Builds the Debian packages twice from this tree, once with the headless tests run in the build and once with
# DEB_BUILD_OPTIONS=nocheck, each in a folder of its own (so the build's path differs too), and fails unless
# every .deb of the one is the same bytes as the other's. A difference is told member by member: the control
# fields, then each file of the unpacked trees that differs.
# Usage: compare-packages.sh <out folder> [jobs]   (make package-compare: build-deb-compare/)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$1 jobs=${2:-$(nproc)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
unset DEB_BUILD_OPTIONS
echo "== the tested build, in $out/tested"
"$here/tools/build-package.sh" "$out/tested" "$jobs" >"$out/tested.log" 2>&1 ||
  { tail -n 40 "$out/tested.log"; echo "the tested build failed; see $out/tested.log" >&2; exit 1; }
echo "== the build with nocheck, in $out/nocheck"
DEB_BUILD_OPTIONS=nocheck "$here/tools/build-package.sh" "$out/nocheck" "$jobs" >"$out/nocheck.log" 2>&1 ||
  { tail -n 40 "$out/nocheck.log"; echo "the nocheck build failed; see $out/nocheck.log" >&2; exit 1; }

status=0
shopt -s nullglob
tested=("$out"/tested/*.deb)
[[ ${#tested[@]} -gt 0 ]] || { echo "FAIL: the tested build wrote no .deb" >&2; exit 1; }
nocheck=("$out"/nocheck/*.deb)
[[ ${#nocheck[@]} -eq ${#tested[@]} ]] || { echo "FAIL: ${#tested[@]} .deb files against ${#nocheck[@]}" >&2; status=1; }
for deb in "${tested[@]}"; do
  name=$(basename "$deb") other=$out/nocheck/$(basename "$deb")
  if [[ ! -f "$other" ]]; then
    echo "FAIL: $name only in the tested build" >&2; status=1; continue
  fi
  if cmp -s "$deb" "$other"; then
    echo "same bytes: $name ($(sha256sum <"$deb" | cut -c1-16)…)"; continue
  fi
  echo "FAIL: $name differs between the tested and the nocheck build" >&2
  status=1
  diff <(dpkg-deb --info "$deb") <(dpkg-deb --info "$other") | sed 's/^/  control: /' || true
  diff <(dpkg-deb --contents "$deb") <(dpkg-deb --contents "$other") | sed 's/^/  list: /' || true
  a=$out/unpacked/tested/$name b=$out/unpacked/nocheck/$name
  rm -rf "$a" "$b"; mkdir -p "$a" "$b"
  dpkg-deb -x "$deb" "$a"; dpkg-deb -x "$other" "$b"
  diff -r -q --no-dereference "$a" "$b" | sed 's/^/  file: /' || true
done
[[ $status -eq 0 ]] && echo "the tested and the nocheck build give the same packages"
exit $status
