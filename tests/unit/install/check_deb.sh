#!/usr/bin/env bash
# Checks the built Debian packages (make package): the source package and the -dbgsym package beside the
# game's, its control fields, its file list, lintian's verdict on the whole upload, and the tree it unpacks
# (with dpkg -x) into a scratch root, the installed program run from there.
# Usage: check_deb.sh <folder with the .deb> <scratch root> <component id> <version>
set -uo pipefail
debdir=$1 root=$2 id=$3 version=$4
here=$(dirname "$0")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

shopt -s nullglob
debs=("$debdir"/brimto_"$version"_*.deb)
if [[ ${#debs[@]} -ne 1 ]]; then
  echo "FAIL: expected one brimto_${version}_*.deb in $debdir, found ${#debs[@]} (run make package)" >&2
  exit 1
fi
deb=${debs[0]}
echo "package: $deb"
arch=${deb##*_}; arch=${arch%.deb}
changes=$debdir/brimto_${version}_$arch.changes
for file in "$debdir/brimto_$version.dsc" "$debdir/brimto-dbgsym_${version}_$arch.deb" "$changes"; do
  [[ -f "$file" ]] || fail "make package wrote no $(basename "$file")"
done

info=$(dpkg-deb --info "$deb"); rc=$?
echo "\$ dpkg-deb --info ; status $rc"; echo "$info"
[[ $rc -eq 0 ]] || fail "dpkg-deb --info: status $rc"
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == brimto ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not the program's $version"
depends=$(field Depends)
names=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
for dep in fonts-liberation2 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libc6 libstdc++6; do
  grep -q -x -F "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done

# On Wayland the window's title bar comes from a libdecor plugin.
[[ $(field Recommends) == *libdecor-0-plugin-1-cairo* ]] || fail "Recommends lacks libdecor-0-plugin-1-cairo: $(field Recommends)"

contents=$(dpkg-deb --contents "$deb"); rc=$?
[[ $rc -eq 0 ]] || fail "dpkg-deb --contents: status $rc"
for path in ./usr/games/brimto ./usr/share/doc/brimto/copyright ./usr/share/doc/brimto/changelog.gz \
            ./usr/share/doc/brimto/changelog.Debian.gz ./usr/share/locale/en/LC_MESSAGES/brimto.mo; do
  grep -q -E " $path\$" <<<"$contents" || fail "the package lacks $path"
done
grep -E ' \./usr/games/brimto$' <<<"$contents" | grep -q '^-rwxr-xr-x root/root' || fail "usr/games/brimto is not root's 0755"
outside=$(grep -v -E ' \./(usr/((games|share)(/.*)?)?)?$' <<<"$contents")
[[ -z "$outside" ]] || fail "files outside usr/games and usr/share: $outside"

# lintian on the whole upload (source, game, debug symbols): no errors, and no warnings but the one every
# first upload gets.
verdict=$(lintian --pedantic --tag-display-limit 0 "$changes" 2>&1 | grep -v '^running with root privileges'); rc=$?
echo "\$ lintian --pedantic $changes"; [[ -n "$verdict" ]] && echo "$verdict"
grep -E '^[EW]: ' <<<"$verdict" | grep -v -E '^W: [^:]+: initial-upload-closes-no-bugs' | grep -q . &&
  fail "lintian reports errors or warnings"

rm -rf "$root"
mkdir -p "$root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
# The upstream change log is NEWS; the package's own is debian/changelog's.
doc=$root/usr/share/doc/brimto
cmp -s <(zcat "$doc/changelog.gz") "$here/../../../NEWS" || fail "usr/share/doc/brimto/changelog.gz is not NEWS"
zcat "$doc/changelog.Debian.gz" | head -1 | grep -q "^brimto ($version) " ||
  fail "usr/share/doc/brimto/changelog.Debian.gz does not start with version $version"
out=$(appstreamcli validate-tree --pedantic --no-net "$root" 2>&1); rc=$?
echo "\$ appstreamcli validate-tree --pedantic --no-net ; status $rc"; echo "$out"
# Nothing but the success, as in check_tree.sh.
rest=$(grep -v -E '^(✔ Validation was successful\.?|[^ ]+\.metainfo\.xml|)$' <<<"$out" || true)
[[ $rc -eq 0 && -z "$rest" ]] || fail "appstreamcli validate-tree: $rest"
"$here/check_tree.sh" "$root/usr" games "$id" "$version" || fail "the unpacked tree fails its checks"

[[ $failures -eq 0 ]] && echo "package $deb: all checks passed" && rm -rf "$root"
exit $((failures > 0))
