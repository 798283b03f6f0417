#!/bin/sh
# Fails when a file of the race core (src/game/) includes anything but the core's own headers, the shared
# vocabulary (src/base/) and the C++ standard library. Usage: check-core-includes.sh [folder], src/game by default.
dir=${1:-$(dirname "$0")/../src/game}
base=$(dirname "$0")/../src/base
std='algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono cinttypes climits
clocale cmath compare complex concepts condition_variable cstddef cstdint cstdio cstdlib cstring ctime
cwchar deque exception expected filesystem format forward_list functional initializer_list iomanip ios
iosfwd iostream istream iterator limits list map memory mutex new numbers numeric optional ostream queue
random ranges ratio regex set source_location span sstream stack stdexcept string string_view
system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
variant vector version'
status=0
for f in "$dir"/*; do
  case $f in *.h|*.cpp) ;; *) continue ;; esac
  grep -n '^[[:space:]]*#[[:space:]]*include' "$f" | while IFS= read -r line; do
    target=$(printf '%s\n' "$line" | sed -n 's/.*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1/p')
    case $target in
      \"game/*\") name=${target#\"game/}; name=${name%\"}
                  case $name in */*) ;; *) [ -f "$dir/$name" ] && continue ;; esac ;;
      \"base/*\") name=${target#\"base/}; name=${name%\"}
                  case $name in */*) ;; *) [ -f "$base/$name" ] && continue ;; esac ;;
      \<*\>) name=${target#<}; name=${name%>}
             for s in $std; do [ "$s" = "$name" ] && continue 2; done ;;
    esac
    echo "$f:$line: the race core includes only its own headers, src/base and the standard library"
    echo bad
  done
done | { out=$(cat); if [ -n "$out" ]; then printf '%s\n' "$out" | grep -v '^bad$'; exit 1; fi; }
