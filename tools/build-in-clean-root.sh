#!/usr/bin/env bash
# Builds the Debian packages exactly as a distribution's build daemon does: in a fresh copy of the clean
# bookworm root (tools/clean-root.sh: essential packages and apt only, cached, brought up to date), apt-get
# build-dep installs what debian/control's Build-Depends name and nothing else, and dpkg-buildpackage -us -uc
# runs as an unprivileged user with no home, the headless tests on (unless DEB_BUILD_OPTIONS says nocheck).
# The .dsc, source tarball, .deb files (the -dbgsym one too), .buildinfo and .changes land in <out>, as
# make package leaves them (tests/unit/install/check_deb.sh reads them through BRIMTO_PACKAGE_DIR).
# Usage: build-in-clean-root.sh <out folder> [jobs]   (as root; make package-clean-root)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$1 jobs=${2:-$(nproc)}
. "$here/tools/clean-root.sh"

seconds() { echo "$EPOCHREALTIME"; }
took() { awk -v what="$1" -v t0="$2" -v t1="$EPOCHREALTIME" 'BEGIN { printf "build-in-clean-root: %s took %.1f s\n", what, t1 - t0 }' >&2; }

root=$(mktemp -d "${TMPDIR:-/tmp}/brimto-root.XXXXXX")
trap 'clean_root_remove "$root"' EXIT
t=$(seconds); clean_root_unpack "$root"; took "the root (made or unpacked)" "$t"
t=$(seconds); clean_root_refresh "$root"; took "the root's refresh" "$t"

# The source as make package copies it, inside the root where the builder owns it.
src=$("$here/tools/build-package.sh" --source-only "$root/build")
name=$(basename "$src")
chown -R 1000:1000 "$root/build"
options="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$jobs"
# A build-dep profile follows nocheck, as dpkg-buildpackage's own check would want it.
profiles=
[[ " $options " == *" nocheck "* ]] && profiles=nocheck
t=$(seconds)
clean_root_exec "$root" "
  cd /build/$name
  DEB_BUILD_PROFILES='$profiles' apt-get -q -y --no-install-recommends build-dep ./
  apt-get -q clean
  grep -q '^builder:' /etc/passwd || { echo 'builder:x:1000:1000:builder:/nonexistent:/bin/sh' >>/etc/passwd;
                                       echo 'builder:x:1000:' >>/etc/group; }"
took "apt-get build-dep" "$t"
t=$(seconds)
clean_root_exec "$root" "
  cd /build/$name
  exec setpriv --reuid=1000 --regid=1000 --clear-groups --reset-env -- \\
    env PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent USER=builder LOGNAME=builder LANG=C.UTF-8 \\
        DEB_BUILD_OPTIONS='$options' DEB_BUILD_PROFILES='$profiles' dpkg-buildpackage -us -uc"
took "dpkg-buildpackage" "$t"

rm -rf "$out"
mkdir -p "$out"
find "$root/build" -maxdepth 1 -type f -exec cp -t "$out" {} +
ls -l "$out" >&2
