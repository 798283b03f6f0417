#!/usr/bin/env bash
# Checks how tools/build-deps.sh picks, fetches and unpacks Debian's source packages, on an offline archive of
# the test's own: tiny source packages named like the real ones in file: deb-src repositories, reached only
# through APT_CONFIG (with every network request sent to a closed port).
# Usage: check_build_deps.sh <build-deps.sh> <work folder> revisions|moved|upstream|forms
set -euo pipefail
script=$(realpath "$1") work=$(realpath -m "$2") case=$3
# A resolution is reused for an hour unless a run says otherwise, whatever the caller's environment says.
export BRIMTO_DEPS_REFRESH=3600
fail() { echo "FAIL ($case): $*" >&2; [[ ! -s ${err:-} ]] || { echo "--- its stderr:" >&2; cat "$err" >&2; }; exit 1; }

# The revisions the script once pinned (Debian 12's at the time), which the archive may no longer have.
first=(libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u4 harfbuzz=6.0.0+dfsg-3 libsdl2-ttf=2.20.1+dfsg-2)

package() {  # repository, source package, Debian version: a source package whose one patch writes its version
  local repo=$1 name=$2 version=$3 upstream=${3%-*} build
  build=$work/build/$name-$version
  mkdir -p "$build/$name-$upstream/debian/source" "$build/$name-$upstream/debian/patches" "$repo"
  echo "$name $upstream" >"$build/$name-$upstream/README"
  # The same upstream tarball, byte for byte, for every revision, as in the archive.
  (cd "$build" && tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner -c "$name-$upstream/README" |
     gzip -n >"${name}_$upstream.orig.tar.gz")
  cd "$build/$name-$upstream"
  echo "3.0 (quilt)" >debian/source/format
  printf '#!/usr/bin/make -f\n%%:\n\tdh $@\n' >debian/rules
  printf 'Source: %s\nMaintainer: Test <test@example.org>\nStandards-Version: 4.6.2\n\nPackage: %s-bin\nArchitecture: any\nDescription: fixture\n fixture\n' \
    "$name" "$name" >debian/control
  printf '%s (%s) bookworm; urgency=medium\n\n  * Fixture.\n\n -- Test <test@example.org>  Mon, 01 Jan 2024 00:00:00 +0000\n' \
    "$name" "$version" >debian/changelog
  printf -- '--- /dev/null\n+++ b/REVISION\n@@ -0,0 +1 @@\n+%s\n' "$version" >debian/patches/revision.patch
  echo revision.patch >debian/patches/series
  cd "$build"
  dpkg-source -b "$name-$upstream" >/dev/null 2>&1 || fail "dpkg-source -b $name $version"
  rm -rf "${build:?}/$name-$upstream"
  cp "$build"/* "$repo/"
  (cd "$repo" && dpkg-scansources . >Sources 2>/dev/null) || fail "dpkg-scansources in $repo"
}
archive() {  # repository, package=version...: a repository holding these source packages
  local repo=$1 p
  shift
  for p in "$@"; do package "$repo" "${p%%=*}" "${p#*=}"; done
}
drop() {  # repository, source package, Debian version: the archive no longer has that revision
  rm -f "$1/$2_$3".*
  (cd "$1" && dpkg-scansources . >Sources 2>/dev/null)
}

# apt's configuration: its own etc folder (so none of the machine's sources or settings count), and "system"
# lists and cache folders that must stay empty.
setup() {  # folder: a fresh machine
  base=$1 err=$1/stderr out=$1/stdout
  rm -rf "$base"
  mkdir -p "$base/etc/sources.list.d" "$base/etc/apt.conf.d" "$base/system/lists/partial" \
           "$base/system/cache/archives/partial"
  cat >"$base/apt.conf" <<CONF
Dir::Etc "$base/etc";
Dir::Etc::sourcelist "sources.list";
Dir::Etc::sourceparts "sources.list.d";
Dir::State::Lists "$base/system/lists";
Dir::Cache "$base/system/cache";
Acquire::http::Proxy "http://127.0.0.1:9";
Acquire::https::Proxy "http://127.0.0.1:9";
CONF
}
oneline() {  # type, repository...: one-line entries
  local type=$1 repo
  shift
  for repo in "$@"; do echo "$type [trusted=yes] file:$repo ./"; done
}
run() {  # build-deps.sh's arguments: its status in rc, its streams in $out and $err
  rc=0
  APT_CONFIG=$base/apt.conf BRIMTO_DEPS_CACHE=$base/cache "$script" "$@" >"$out" 2>"$err" || rc=$?
}
untouched() {
  [[ -z $(find "$base/system" ! -type d) ]] || fail "apt wrote into the system's folders: $(find "$base/system" ! -type d)"
}
expect_ok() { [[ $rc -eq 0 ]] || fail "build-deps.sh $* failed ($rc)"; }
says() { grep -qF -- "$1" "$err" || fail "stderr does not say \"$1\""; }
unpacked() {  # package=version...: each unpacked in the printed folder, with its own revision's patch applied
  local p name version tree
  [[ -f $(cat "$out")/.complete ]] || fail "no unpacked sources at \"$(cat "$out")\""
  for p in "$@"; do
    name=${p%%=*} version=${p#*=}
    tree=$(cat "$out")/$name-${version%-*}
    [[ -f $tree/README ]] || fail "$name not unpacked in $tree"
    [[ $(cat "$tree/REVISION" 2>/dev/null) == "$version" ]] ||
      fail "$name's tree has the patch of \"$(cat "$tree/REVISION" 2>/dev/null)\", not of $version"
  done
}
resolves() {  # package=version...: what --resolve prints
  run --resolve
  expect_ok --resolve
  [[ $(cat "$out") == "$(printf '%s\n' "$@" | tr '=' ' ')" ]] || fail "--resolve printed: $(cat "$out")"
}

case $case in
  revisions)
    # The archive has moved past the once pinned FreeType (two security updates, the newer sorting below the
    # older as text), and a backport offers a newer upstream version, which is not taken.
    setup "$work/revisions"
    archive "$base/main" libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u9 harfbuzz=6.0.0+dfsg-3 \
      libsdl2-ttf=2.20.1+dfsg-2
    archive "$base/security" freetype=2.12.1+dfsg-5+deb12u10
    archive "$base/backports" freetype=2.13.2+dfsg-1~bpo12+1 libsdl2=2.30.0+dfsg-1~bpo12+1
    oneline deb "$base/main" "$base/security" "$base/backports" >"$base/etc/sources.list"
    taken=(libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u10 harfbuzz=6.0.0+dfsg-3 libsdl2-ttf=2.20.1+dfsg-2)
    run --fetch-only
    expect_ok --fetch-only
    says "freetype 2.12.1+dfsg-5+deb12u10"
    says "libsdl2 2.26.5+dfsg-1"
    unpacked "${taken[@]}"
    resolves "${taken[@]}"
    # The folder a build goes to follows the revision: one more update, one new folder.
    run --target windows --print
    expect_ok --target windows --print
    before=$(cat "$out")
    [[ $before == "$base/cache/windows-"* ]] || fail "--print printed \"$before\""
    archive "$base/security" freetype=2.12.1+dfsg-5+deb12u11
    BRIMTO_DEPS_REFRESH=0 run --target windows --print
    expect_ok --target windows --print
    says "freetype 2.12.1+dfsg-5+deb12u11"
    [[ $(cat "$out") == "$base/cache/windows-"* && $(cat "$out") != "$before" ]] ||
      fail "after a new revision --print printed \"$(cat "$out")\" (before: $before)"
    # The private lists of sources not used for a day go; those in use stay.
    mkdir -p "$base/cache/apt-old" "$base/cache/apt-recent"
    touch -d '2 days ago' "$base/cache/apt-old/resolved"
    touch -d '2 hours ago' "$base/cache/apt-recent/resolved"
    run --resolve
    expect_ok --resolve
    [[ ! -e $base/cache/apt-old && -e $base/cache/apt-recent ]] ||
      fail "unused lists: $(cd "$base/cache" && echo apt-*)"
    untouched ;;
  moved)
    # A resolution made a moment ago is reused without asking the archive; when the archive has since
    # dropped the revision it names, the archive is asked again and the new revision taken.
    setup "$work/moved"
    archive "$base/main" libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u4 harfbuzz=6.0.0+dfsg-3 \
      libsdl2-ttf=2.20.1+dfsg-2
    oneline deb-src "$base/main" >"$base/etc/sources.list"
    resolves "${first[@]}"
    archive "$base/main" freetype=2.12.1+dfsg-5+deb12u5
    drop "$base/main" freetype 2.12.1+dfsg-5+deb12u4
    resolves "${first[@]}"
    says "min ago"
    run --fetch-only
    expect_ok --fetch-only
    says "asking it again"
    says "freetype 2.12.1+dfsg-5+deb12u5"
    unpacked libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u5
    untouched ;;
  upstream)
    # An archive without the named upstream version: an error naming the wanted one and what is offered,
    # and nothing fetched.
    while read -r label missing offered; do
      setup "$work/upstream-$label"
      set -- "${first[@]}"
      kept=()
      for p in "$@"; do [[ ${p%%=*} == "$missing" ]] || kept+=("$p"); done
      # shellcheck disable=SC2206  # the offered versions are words
      archive "$base/main" "${kept[@]}" ${offered:+$missing=$offered}
      oneline deb "$base/main" >"$base/etc/sources.list"
      run --fetch-only
      [[ $rc -ne 0 ]] || fail "$label: build-deps.sh --fetch-only succeeded"
      [[ ! -s $out ]] || fail "$label: it printed \"$(cat "$out")\""
      want=$(printf '%s\n' "${first[@]}" | sed -n "s/^$missing=\([0-9.]*\).*/\1/p")
      says "$missing"
      says "$want"
      [[ -z $offered ]] || says "$offered"
      [[ -z $(find "$base/cache" -name '*.dsc') ]] || fail "$label: sources were fetched"
      untouched
    done <<'CASES'
newer harfbuzz 7.0.0+dfsg-1
older libsdl2-ttf 2.20.0+dfsg-1
absent libsdl2
CASES
    ;;
  forms)
    # The sources in each of apt's forms, where apt's configuration (relative to Dir::Etc) says they are.
    while read -r form file type; do
      setup "$work/forms-$form"
      archive "$base/main" "${first[@]}"
      # The main list under another name, as apt's configuration may give it.
      [[ $file == sources.list || $file == sources.list.d/* ]] ||
        echo "Dir::Etc::sourcelist \"$file\";" >>"$base/apt.conf"
      case $form in
        deb822*) printf 'Types: %s\nURIs: file:%s\nSuites: ./\nTrusted: yes\n' "$type" "$base/main" >"$base/etc/$file" ;;
        *) { echo "# the fixture"; oneline "$type" "$base/main"; } >"$base/etc/$file" ;;
      esac
      resolves "${first[@]}"
      untouched
    done <<'CASES'
deb822 sources.list.d/fixture.sources deb
deb822-src sources.list.d/fixture.sources deb-src
list sources.list.d/fixture.list deb
main sources.list deb
main-src sources.list deb-src
deb822-main main.sources deb
CASES
    setup "$work/forms-none"
    run --resolve
    [[ $rc -ne 0 ]] || fail "no sources at all, and --resolve succeeded"
    says "apt names no sources" ;;
  *) echo "usage: check_build_deps.sh <build-deps.sh> <work folder> revisions|moved|upstream|forms" >&2; exit 2 ;;
esac
echo "ok ($case)"
