#!/usr/bin/env bash
# Checks an installed tree of the game as a distribution would: the program answers --version, and the
# desktop entry, the software-centre listing, the English catalogue, the icons, the manual page, the
# screenshot and the licence are in place and pass their validators without a word.
# Usage: check_tree.sh <prefix folder> <bindir> <component id> <version>
set -uo pipefail
prefix=$1 bindir=$2 id=$3 version=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Runs a validator; it must succeed and print nothing beyond the expected success line.
quiet() {
  local what=$1 allowed=$2; shift 2
  local out rc
  out=$("$@" 2>&1); rc=$?
  echo "\$ $* ; status $rc"
  [[ -n "$out" ]] && echo "$out"
  if [[ $rc -ne 0 ]]; then fail "$what: status $rc"; return; fi
  local rest
  rest=$(grep -v -x -F -e "$allowed" <<<"$out" | grep -v '^$' || true)
  [[ -z "$rest" ]] || fail "$what printed: $rest"
}
png_size() {  # width x height from a PNG's header
  local hex
  hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
  [[ ${#hex} -eq 16 ]] || { echo "?"; return; }
  echo "$((16#${hex:0:8}))x$((16#${hex:8:8}))"
}

bin=$prefix/$bindir/brimto
share=$prefix/share
if [[ -x "$bin" ]]; then
  out=$("$bin" --version 2>&1); rc=$?
  echo "\$ $bin --version ; status $rc"; echo "$out"
  [[ $rc -eq 0 && "$out" == "brimto $version" ]] || fail "--version said '$out' with status $rc"
else
  fail "no program at $bindir/brimto"
fi

desktop=$share/applications/$id.desktop
if [[ -f "$desktop" ]]; then
  quiet "desktop-file-validate" "" desktop-file-validate "$desktop"
  for line in "Name=Brimto!" "Exec=brimto" "TryExec=brimto" "Icon=brimto" "StartupWMClass=Brimto" \
              "Categories=Game;ArcadeGame;"; do
    grep -q -x -F "$line" "$desktop" || fail "the desktop entry lacks $line"
  done
  for key in GenericName Comment Keywords; do
    grep -q "^$key=" "$desktop" && grep -q "^$key\[ru\]=" "$desktop" || fail "the desktop entry lacks $key or $key[ru]"
  done
else
  fail "no desktop entry $id.desktop"
fi

metainfo=$share/metainfo/$id.metainfo.xml
if [[ -f "$metainfo" ]]; then
  # Nothing but the success: not even a note (controls in <requires> would bring one; the game needs a pointer
  # or a keyboard, either plays it whole, so both are only recommended).
  out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1); rc=$?
  echo "\$ appstreamcli validate --pedantic --no-net $metainfo ; status $rc"; echo "$out"
  [[ $rc -eq 0 ]] || fail "appstreamcli validate: status $rc"
  rest=$(grep -v -E '^(✔ Validation was successful\.?|)$' <<<"$out" || true)
  [[ -z "$rest" ]] || fail "appstreamcli validate printed: $rest"
  for want in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" "<binary>brimto</binary>" \
              '<content_attribute id="money-gambling">' "<release version=\"$version\"" '<project_license>MIT</project_license>' \
              '<summary xml:lang="ru">' '<translation type="gettext" source_locale="ru">brimto</translation>' \
              '<lang percentage="100">en</lang>' '<control>gamepad</control>'; do
    grep -q -F "$want" "$metainfo" || fail "the metainfo lacks $want"
  done
else
  fail "no metainfo $id.metainfo.xml"
fi

# The English catalogue where gettext's tools and the software centre look for it, with every text translated.
mo=$share/locale/en/LC_MESSAGES/brimto.mo
if [[ -f "$mo" ]]; then
  stats=$(msgunfmt "$mo" | msgfmt --statistics -o /dev/null - 2>&1)
  echo "\$ msgunfmt $mo | msgfmt --statistics"; echo "$stats"
  [[ "$stats" =~ ^[0-9]+\ translated\ messages\.$ ]] || fail "the English catalogue is not whole: $stats"
  grep -q -F "Congratulations! You won:" < <(msgunfmt "$mo") || fail "the English catalogue lacks the congratulation"
else
  fail "no English catalogue share/locale/en/LC_MESSAGES/brimto.mo"
fi
shot=$share/brimto/screenshots/betting.png
[[ -f "$shot" && $(png_size "$shot") == "640x480" ]] || fail "no 640x480 screenshot at share/brimto/screenshots/betting.png"

# Each size under the program's name and the component id's, the same picture; the scalable one an SVG.
for size in 16 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/brimto.png
  if [[ -f "$icon" ]]; then
    [[ $(png_size "$icon") == "${size}x${size}" ]] || fail "$icon is $(png_size "$icon")"
    cmp -s "$icon" "$share/icons/hicolor/${size}x${size}/apps/$id.png" || fail "no ${size}x${size} icon $id.png like brimto.png"
  else
    fail "no ${size}x${size} icon"
  fi
done
svg=$share/icons/hicolor/scalable/apps/brimto.svg
if [[ -f "$svg" ]]; then
  head -c 200 "$svg" | grep -q '<svg ' || fail "$svg is not an SVG"
  cmp -s "$svg" "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon $id.svg like brimto.svg"
else
  fail "no scalable icon"
fi

man=$share/man/man6/brimto.6.gz
if [[ -f "$man" ]]; then
  rendered=$(MANWIDTH=80 man -l "$man" 2>&1); rc=$?
  [[ $rc -eq 0 ]] || fail "man -l: status $rc"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
    grep -q "^$section\$" <<<"$rendered" || fail "the manual page has no $section section"
  done
  for word in --scale --integer-scale --no-integer-scale --window --lang LANGUAGE --help --version XDG_DATA_HOME XDG_CONFIG_HOME brimto.conf SDL_VIDEODRIVER rec.jpg Esc Alt+Enter F11 Ctrl+Q F1 D-pad; do
    grep -q -F -- "$word" <<<"$rendered" || fail "the manual page does not mention $word"
  done
  quiet "lexgrog" "$man: \"brimto - bet on one of four racers and beat the record\"" lexgrog "$man"
  warnings=$(man --warnings -l "$man" 2>&1 >/dev/null)
  echo "\$ man --warnings -l $man >/dev/null"; [[ -n "$warnings" ]] && echo "$warnings"
  [[ -z "$warnings" ]] || fail "man --warnings: $warnings"
  [[ $(od -An -tx1 -j4 -N4 "$man" | tr -d ' \n') == "00000000" ]] || fail "the manual page's gzip header holds a time stamp"
else
  fail "no manual page man6/brimto.6.gz"
fi

licence=
for name in LICENSE copyright; do
  [[ -f "$share/doc/brimto/$name" ]] && licence=$share/doc/brimto/$name
done
if [[ -n "$licence" ]]; then
  grep -q "Permission is hereby granted, free of charge" "$licence" || fail "$licence is not the MIT licence"
else
  fail "no licence in share/doc/brimto"
fi

[[ $failures -eq 0 ]] && echo "installed tree at $prefix: all checks passed"
exit $((failures > 0))
