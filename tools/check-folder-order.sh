#!/bin/sh
# Fails when a file under src/ includes against the folders' order (the table of arrows below), stands outside
# every folder, or includes a system's headers outside that system's room.
# Usage: check-folder-order.sh [src folder], the project's src/ by default.
dir=${1:-$(dirname "$0")/../src}

# The folder a file or an include lies in: the toolkit's and the platform's rooms count one by one.
folder_of() {
  case $1 in
    toolkit/*/* | platform/*/*) printf '%s\n' "${1%/*}" | cut -d/ -f1-2 ;;
    toolkit/* | platform/*) printf '%s\n' "${1%%/*}" ;;
    */*) printf '%s\n' "${1%%/*}" ;;
    *) printf '\n' ;;
  esac
}

# The arrows: the folders each folder may include from (besides its own and base, which every folder may use).
allowed() {  # folder, included folder
  [ "$1" = "$2" ] && return 0
  case $1:$2 in
    base:*) return 1 ;;
    *:base) return 0 ;;
    app:input | app:scene | app:storage | app:game | app:toolkit/ui | app:toolkit/gfx | app:platform/system) return 0 ;;
    input:game | input:toolkit/ui | input:toolkit/gfx) return 0 ;;
    scene:game | scene:toolkit/gfx | scene:platform/system) return 0 ;;
    storage:platform/system) return 0 ;;
    toolkit/ui:toolkit/gfx | toolkit/ui:platform/system | toolkit/gfx:platform/system) return 0 ;;
    platform/x11:platform/system | platform/windows:platform/system | platform/web:platform/system) return 0 ;;
  esac
  return 1
}

known() {
  case $1 in
    app | input | scene | storage | game | base | toolkit/ui | toolkit/gfx) return 0 ;;
    platform/system | platform/x11 | platform/windows | platform/web) return 0 ;;
  esac
  return 1
}

status=0
breach() { echo "$1"; status=1; }
for f in $(cd "$dir" && find . \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort); do
  from=$(folder_of "$f")
  known "$from" || { breach "$f: every file lives in a folder of the table (no such folder: ${from:-src})"; continue; }
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    target=$(printf '%s\n' "$line" | sed -n 's/.*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1/p')
    case $target in
      \"*/*\")
        name=${target#\"}; name=${name%\"}
        to=$(folder_of "$name")
        case $name in support/* | bench/*) breach "$f:$line: the program includes nothing of the tests" ;; esac
        known "$to" || continue
        allowed "$from" "$to" || breach "$f:$line: the $from folder does not include from $to" ;;
      \"*\") ;;
      \<SDL*.h\> | \<SDL2/*\> | \<fontconfig/*\>)
        case $from in toolkit/* | platform/*) ;; *) breach "$f:$line: SDL and the font libraries belong in the toolkit and the platform" ;; esac ;;
      \<X11/*\>) [ "$from" = platform/x11 ] || breach "$f:$line: X11's headers belong in the x11 room" ;;
      \<[Ww]indows.h\> | \<shlobj.h\> | \<shellapi.h\> | \<knownfolders.h\> | \<win[a-z]*.h\> | \<io.h\>)
        [ "$from" = platform/windows ] || breach "$f:$line: Windows' headers belong in the windows room" ;;
      \<emscripten.h\> | \<emscripten/*\>)
        [ "$from" = platform/web ] || breach "$f:$line: emscripten's headers belong in the web room" ;;
    esac
  done <<LINES
$(grep -n '^[[:space:]]*#[[:space:]]*include' "$dir/$f")
LINES
done
exit $status
