#!/usr/bin/env bash
# The clean Debian root: a bookworm tree of the apt variant (essential packages and apt, nothing else),
# made once by mmdebstrap, kept as a tarball outside the tree, brought up to date each time it is used, and a
# command run inside a fresh copy of it. What builds the package as a distribution does
# (tools/build-in-clean-root.sh) and whatever else needs a machine with nothing installed use it.
#
#   tools/clean-root.sh tarball          the cached tarball's path (printed), made when it is missing, else
#                                        brought up to date (for a runner of its own, such as autopkgtest's)
#   tools/clean-root.sh run DIR COMMAND  COMMAND (bash) as root inside a fresh copy of the root, brought up to
#                                        date first (apt-get update, upgrade), with DIR bound at /build and the
#                                        package lists there, so apt-get install works at once; the copy is
#                                        removed after; the status is COMMAND's
# or, sourced (". tools/clean-root.sh"), its functions: clean_root_tarball, clean_root_unpack ROOT,
# clean_root_refresh ROOT, clean_root_exec ROOT COMMAND [BIND] (as root, BIND at /build), clean_root_remove ROOT
# (clean_root_tarball alone makes it when missing and does not refresh it). Sourcing it sets -euo pipefail.
#
# The tarball: <cache>/roots/bookworm-<arch>-<key>.tar, the cache being tools/build-deps.sh's
# (${BRIMTO_DEPS_CACHE:-${XDG_CACHE_HOME:-~/.cache}/brimto-deps}), the key a hash of what goes into it: the
# suite, the variant, the architecture, this recipe's revision and the machine's apt configuration for
# reaching its mirror (its sources, and its Acquire options for proxies and the validity
# of release files, taken from apt itself and handed to mmdebstrap as apt's own configuration, so no host
# is named here). A refresh that upgrades anything writes the tarball anew, so it never goes stale and the
# next use upgrades nothing. Made and rewritten under a lock, through a temporary and a rename.
#
# Made in mmdebstrap's root mode and entered by chroot, in mount and process namespaces of its own (so every
# mount goes when the command ends): both need root, which the developers' machines and CI are; unshare mode
# would need subordinate user ids that a fresh machine may not have set up.
set -euo pipefail

CLEAN_ROOT_SUITE=bookworm
CLEAN_ROOT_REVISION=1  # raise when the recipe below changes what goes into the tarball
clean_root_cache=${BRIMTO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimto-deps}/roots

clean_root_die() { echo "clean-root: $*" >&2; exit 1; }

# The machine's apt configuration for its mirror, as apt.conf lines (the Acquire options that reach it).
clean_root_apt_options() {
  apt-config dump | grep -E '^Acquire::((https?|ftp)::Proxy|Check-Valid-Until|Check-Date|Retries|(https?)::Proxy::)' || true
}

# The machine's source files, as apt finds them; not those of local repositories (file:, copy:, cdrom:, as
# autopkgtest adds for a while), which the root cannot reach and which would change its key.
clean_root_source_files() {
  local list parts f
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  for f in "$list" "$parts"*.list "$parts"*.sources; do
    [[ -f "$f" ]] || continue
    grep -q -E '(^|[[:space:]])(file|copy|cdrom):' "$f" && continue
    echo "$f"
  done
  return 0
}

clean_root_tarball() {
  [[ $(id -u) -eq 0 ]] || clean_root_die "needs root (mmdebstrap's root mode, chroot)"
  command -v mmdebstrap >/dev/null || "$(dirname "${BASH_SOURCE[0]}")"/ensure-packages.sh mmdebstrap >&2
  local arch sources key tarball tmp opts
  arch=$(dpkg --print-architecture)
  mapfile -t sources < <(clean_root_source_files)
  [[ ${#sources[@]} -gt 0 ]] || clean_root_die "apt has no sources on this machine"
  key=$( { echo "$CLEAN_ROOT_SUITE apt $arch $CLEAN_ROOT_REVISION"; clean_root_apt_options; cat "${sources[@]}"; } |
         sha256sum | cut -c1-16)
  tarball=$clean_root_cache/$CLEAN_ROOT_SUITE-$arch-$key.tar
  mkdir -p "$clean_root_cache"
  (
    flock 9
    if [[ ! -f "$tarball" ]]; then
      tmp=$clean_root_cache/.new-$$-$(basename "$tarball")
      opts=$tmp.apt.conf
      clean_root_apt_options >"$opts"
      echo "clean-root: making $tarball" >&2
      mmdebstrap --quiet --mode=root --format=tar --variant=apt --architectures="$arch" --aptopt="$opts" \
        "$CLEAN_ROOT_SUITE" "$tmp" "${sources[@]}" >&2 || { rm -f "$tmp" "$opts"; exit 1; }
      rm -f "$opts"
      mv "$tmp" "$tarball"
    fi
  ) 9>"$clean_root_cache/.lock"
  echo "$tarball"
}

clean_root_unpack() {
  local root=$1 tarball
  tarball=$(clean_root_tarball)
  mkdir -p "$root"
  chmod 0755 "$root"
  tar --numeric-owner --xattrs -xpf "$tarball" -C "$root"
  # The machine's resolver, so apt inside reaches the mirror by the same names.
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  echo "$tarball" >"$root/.clean-root-tarball"
}

# Runs COMMAND (bash) as root inside ROOT, with BIND (a folder of this machine) at /build when given.
clean_root_exec() {
  local root=$1 command=$2 bind=${3:-}
  [[ -n "$bind" ]] && mkdir -p "$root/build"
  unshare --mount --pid --fork --kill-child -- bash -euc '
    root=$1 bind=$2 command=$3
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    [[ -n "$bind" ]] && mount --bind "$bind" "$root/build"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
      DEBIAN_FRONTEND=noninteractive /bin/bash -euc "$command"' clean-root "$root" "$bind" "$command"
}

# Brings ROOT up to date (with the new packages an upgrade may need, so none is kept back for good); when that
# upgraded anything, the cached tarball is written anew from it (without
# the package lists and downloaded archives, as mmdebstrap leaves it). The lists stay in ROOT for its use.
clean_root_refresh() {
  local root=$1 tarball before after
  tarball=$(cat "$root/.clean-root-tarball")
  before=$(md5sum <"$root/var/lib/dpkg/status")
  clean_root_exec "$root" 'apt-get -q update && apt-get -q -y --with-new-pkgs upgrade && apt-get -q clean' >&2
  after=$(md5sum <"$root/var/lib/dpkg/status")
  [[ "$before" == "$after" ]] && return 0
  echo "clean-root: packages were upgraded; writing $tarball anew" >&2
  (
    flock 9
    tar --numeric-owner --xattrs -C "$root" --exclude=./.clean-root-tarball --exclude='./var/lib/apt/lists/*' \
      --exclude='./var/cache/apt/*.bin' --exclude=./etc/resolv.conf -cf "$clean_root_cache/.new-$$.tar" .
    mv "$clean_root_cache/.new-$$.tar" "$tarball"
  ) 9>"$clean_root_cache/.lock"
}

clean_root_remove() {
  local root=$1
  # Nothing is mounted there any more (the namespaces took the mounts with them); refuse to follow one anyway.
  if findmnt -R -n -o TARGET "$root" >/dev/null 2>&1; then clean_root_die "$root still has mounts; left in place"; fi
  rm -rf --one-file-system "$root"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  case ${1:-} in
    tarball)
      root=$(mktemp -d "${TMPDIR:-/tmp}/brimto-root.XXXXXX")
      trap 'clean_root_remove "$root"' EXIT
      clean_root_unpack "$root"
      clean_root_refresh "$root"
      cat "$root/.clean-root-tarball"
      ;;
    run)
      [[ $# -eq 3 ]] || clean_root_die "usage: $0 run DIR COMMAND"
      bind=$(cd "$2" && pwd)
      root=$(mktemp -d "${TMPDIR:-/tmp}/brimto-root.XXXXXX")
      trap 'clean_root_remove "$root"' EXIT
      clean_root_unpack "$root"
      clean_root_refresh "$root"
      clean_root_exec "$root" "$3" "$bind"
      ;;
    *) clean_root_die "usage: $0 tarball | run DIR COMMAND" ;;
  esac
fi
