#!/usr/bin/env bash
# Checks that every place that names the release agrees with CMake's project version: --version, the
# Debian package's version (debian/changelog), the manual page's footer, the listing's newest release,
# NEWS and the README; and that NEWS, the listing and debian/changelog give the releases the same dates.
# Usage: check_version.sh <source folder> <program> <built manual page> <built metainfo> <version>
set -uo pipefail
src=$1 program=$2 man=$3 metainfo=$4 version=$5
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# NEWS: "<version> (<date>)" heads each release, newest first.
mapfile -t news < <(grep -E '^[0-9][^ ]* \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$' "$src/NEWS")
[[ ${#news[@]} -gt 0 ]] || fail "NEWS names no release"
news_version=${news[0]%% *}
release_date=${news[0]#*(}; release_date=${release_date%)}

# The listing's releases in order: version and date of each, and each with a description.
mapfile -t listed < <(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | sed 's/.*version="\([^"]*\)" date="\([^"]*\)"/\1 (\2)/')
[[ "${listed[*]}" == "${news[*]}" ]] || fail "the listing's releases (${listed[*]}) are not NEWS's (${news[*]})"
described=$(awk '/<release /{open=1; d=0} open && /<description>/{d=1} /<\/release>/{if (!d) print "none"; open=0}' "$metainfo")
[[ -z "$described" ]] || fail "a release in the listing has no description"

changelog_version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Date)" +%F)

footer=$(MANWIDTH=80 man -l "$man" 2>/dev/null | tail -n 1 | tr -s ' ')
program_version=$("$program" --version 2>&1)

# Each place and the version it names.
while IFS='|' read -r what said; do
  [[ "$said" == "$version" ]] || fail "$what says '$said', the project's version is $version"
done <<TABLE
--version|${program_version#brimto }
debian/changelog|$changelog_version
NEWS|$news_version
the listing's newest release|${listed[0]%% *}
the manual page's footer|$(sed -n 's/^Brimto! \([^ ]*\) .*/\1/p' <<<"$footer")
the README's --version line|$(sed -n 's/.*| prints `brimto \([^`]*\)`.*/\1/p' "$src/README.md")
TABLE
[[ "$program_version" == "brimto $version" ]] || fail "--version printed '$program_version'"
[[ "$changelog_date" == "$release_date" ]] || fail "debian/changelog dates the release $changelog_date, NEWS $release_date"
[[ "$footer" == *" $release_date "* ]] || fail "the manual page's footer '$footer' lacks the date $release_date"

[[ $failures -eq 0 ]] && echo "version $version of $release_date everywhere: ${#news[@]} release(s)"
exit $((failures > 0))
