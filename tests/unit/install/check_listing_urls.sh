#!/usr/bin/env bash
# The listing's bug-tracker and source-browser links: none by default, and both in place (and valid) when
# a packager configures BRIMTO_BUGTRACKER_URL and BRIMTO_VCS_BROWSER_URL.
# Usage: check_listing_urls.sh <source folder> <default build's metainfo> <scratch build folder> <component id>
set -uo pipefail
src=$1 default=$2 scratch=$3 id=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

grep -q -E '<url type="(bugtracker|vcs-browser)">' "$default" && fail "the default listing names a bug tracker or source browser"

rm -rf "$scratch"
bugs=https://bugs.example.org/brimto code=https://code.example.org/brimto
cmake -S "$src" -B "$scratch" -G Ninja -DBRIMTO_BUGTRACKER_URL=$bugs -DBRIMTO_VCS_BROWSER_URL=$code >/dev/null ||
  { echo "FAIL: configuring with both links" >&2; exit 1; }
listing=$scratch/dist/$id.metainfo.xml
for want in "<url type=\"bugtracker\">$bugs</url>" "<url type=\"vcs-browser\">$code</url>"; do
  grep -q -x -F "  $want" "$listing" || fail "the listing lacks $want"
done
out=$(appstreamcli validate --pedantic --no-net "$listing" 2>&1) || fail "appstreamcli validate: $out"
echo "$out"
[[ $failures -eq 0 ]] && echo "listing links: none by default, both when configured" && rm -rf "$scratch"
exit $((failures > 0))
