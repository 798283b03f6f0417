#!/usr/bin/env bash
# Fails when a shipped program carries a seam for tests: the names the seams' sources (tests/support/seams)
# define (the environment variables they read, the types and functions their headers declare) searched for
# byte by byte in each program given, in each file of each .deb given (the -dbgsym one's debug file too),
# their debug sections unpacked first. --expect-seams turns it round, for a build that must have them: each
# file given must show at least one name, so a search gone blind shows too.
# Usage: check_seams.sh [--expect-seams] <source folder> <program, .deb or folder of .debs>...
set -uo pipefail
expect=0
if [[ ${1:-} == --expect-seams ]]; then expect=1; shift; fi
src=$1; shift
seams=$src/tests/support/seams
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/brimto-seams-XXXXXX")
trap 'rm -rf "$work"' EXIT

# getenv("NAME") in any of the seams' files; "class NAME", "struct NAME" and "type NAME(" at the start of a
# line (the namespace's own declarations, not members) in their headers, but not another library's type they
# only name ("struct _SDL_Joystick;").
variables=$(grep -h -o -E 'getenv\("[A-Za-z_][A-Za-z0-9_]*"\)' "$seams"/*.h "$seams"/*.cpp | sed -E 's/getenv\("(.*)"\)/\1/')
types=$(grep -h -E '^(class|struct) [A-Za-z_][A-Za-z0-9_]*' "$seams"/*.h | grep -v -E '^[a-z]+ [A-Za-z0-9_]+;' |
        awk '{print $2}')
functions=$(grep -h -o -E '^[A-Za-z_][A-Za-z0-9_:<>]*[&*]? +[A-Za-z_][A-Za-z0-9_]*\(' "$seams"/*.h |
            sed -E 's/.* ([A-Za-z_][A-Za-z0-9_]*)\($/\1/')
sort -u <<<"$variables"$'\n'"$types"$'\n'"$functions" | grep . >"$work/names"
echo "seam names: $(tr '\n' ' ' <"$work/names")"
# A reading of the sources that finds no variable or no symbol has lost its way, not found a clean program.
[[ -n "$variables" ]] || fail "no environment variable found in $seams"
[[ -n "$types$functions" ]] || fail "no type or function found in $seams' headers"

# Prints the seams' names found in one file; an ELF file is searched with its debug sections unpacked.
names_in() {
  local file=$1 plain=$work/plain
  if [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == 177ELF ]] &&
     objcopy --decompress-debug-sections "$file" "$plain" 2>/dev/null; then
    file=$plain
  fi
  LC_ALL=C grep -a -o -F -f "$work/names" "$file" | sort -u | tr '\n' ' '
}

check() {  # file, what it is called in the report
  local found
  found=$(names_in "$1")
  if [[ $expect -eq 1 ]]; then
    [[ -n "$found" ]] && echo "$2: seams found as they should be: $found" || fail "$2: no seam's name found"
  else
    [[ -z "$found" ]] && echo "$2: no seam" || fail "$2 carries the tests' seams: $found"
  fi
}

checked=0
for given in "$@"; do
  debs=()
  if [[ -d "$given" ]]; then
    debs=("$given"/*.deb)
    [[ -e "${debs[0]}" ]] || { fail "no .deb in $given (run make package)"; continue; }
  elif [[ $given == *.deb ]]; then
    debs=("$given")
  else
    [[ -f "$given" ]] || { fail "no program $given"; continue; }
    check "$given" "$given"
    checked=$((checked + 1))
    continue
  fi
  for deb in "${debs[@]}"; do
    root=$work/root
    rm -rf "$root"
    dpkg -x "$deb" "$root" || { fail "dpkg -x $deb failed"; continue; }
    while IFS= read -r -d '' file; do
      check "$file" "$(basename "$deb"):${file#"$root"}"
      checked=$((checked + 1))
    done < <(find "$root" -type f -print0)
  done
done
[[ $checked -gt 0 ]] || fail "nothing checked"
exit $((failures > 0))
