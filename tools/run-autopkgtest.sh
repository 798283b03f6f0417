#!/usr/bin/env bash
# Runs debian/tests against the package that tools/build-package.sh left in a folder: its .dsc (the tests
# and the sources they read) and its .deb. Without a root tarball on this machine itself (autopkgtest's null
# runner: the package and the tests' dependencies are installed here, as root); with one, in a throwaway
# root unpacked from it (the unshare runner, a user namespace: no schroot, no daemon, no root needed).
# Usage: run-autopkgtest.sh <package folder> [root tarball]
# A root tarball: mmdebstrap --variant=apt bookworm root.tar (the tests' dependencies come from the archive).
# The logs and a summary land in <package folder>/autopkgtest-null or autopkgtest-unshare.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 <package folder> [root tarball]" >&2; exit 2; }
pkgdir=$(cd "$1" && pwd)
root=${2:-}
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
dsc=$pkgdir/brimto_$version.dsc
deb=$pkgdir/brimto_${version}_$arch.deb
for f in "$dsc" "$deb"; do
  [[ -f $f ]] || { echo "error: $f is missing: build the package first (make package)" >&2; exit 1; }
done

# The unshare runner maps the root's users (uid 1 and up: _apt, the tests' own user) onto the caller's
# subordinate ids. A fresh system gives root none: one range of 65536 is given to it past every range
# already given, so it overlaps no other user's.
ensure_subordinate_ids() {
  local user end=100000
  user=$(id -un)
  if grep -q "^$user:" /etc/subuid 2>/dev/null && grep -q "^$user:" /etc/subgid 2>/dev/null; then return 0; fi
  if [[ $(id -u) -ne 0 ]]; then
    echo "error: $user has no subordinate ids in /etc/subuid and /etc/subgid; as root: usermod --add-subuids" \
      "N-M --add-subgids N-M $user" >&2
    exit 1
  fi
  end=$(cat /etc/subuid /etc/subgid 2>/dev/null | awk -F: -v end=$end '$3 && $2 + $3 > end { end = $2 + $3 } END { print end }')
  echo "Giving $user the subordinate ids $end-$((end + 65535)) for the unshare runner"
  usermod --add-subuids "$end-$((end + 65535))" --add-subgids "$end-$((end + 65535))" "$user"
}

if [[ -z $root ]]; then
  runner=(null)
  setup=()
  out=$pkgdir/autopkgtest-null
  # The null runner installs into this very system.
  [[ $(id -u) -eq 0 ]] || { echo "error: the null runner installs the package here: run it as root" >&2; exit 1; }
else
  [[ -f $root ]] || { echo "error: no root tarball at $root" >&2; exit 1; }
  ensure_subordinate_ids
  runner=(unshare --tarball "$(cd "$(dirname "$root")" && pwd)/$(basename "$root")")
  # A root made by mmdebstrap keeps no package lists: they are fetched before the dependencies are installed.
  setup=(--setup-commands 'apt-get update')
  out=$pkgdir/autopkgtest-unshare
fi
rm -rf "$out"

# The whole run is bounded: a test that hangs fails the run instead of holding it.
start=$SECONDS
status=0
timeout 1800 autopkgtest --output-dir "$out" --summary-file "$out.summary" \
  "${setup[@]}" --timeout-test 600 \
  "$dsc" "$deb" -- "${runner[@]}" || status=$?
echo "autopkgtest (${runner[0]}): exit status $status after $((SECONDS - start)) s; logs in $out"
cat "$out.summary" 2>/dev/null || true
exit "$status"
