#!/bin/sh
# Fails when the platform layer's rooms include against their order: ui on gfx on system, each windowing
# system's room (x11), Windows' own room (windows) and the browser's (web) on system alone; no file outside the
# rooms, X11's headers only in the x11 room, Windows' only in the windows room and emscripten's only in the web room.
# Usage: check-platform-rooms.sh [folder], src/platform by default.
dir=${1:-$(dirname "$0")/../src/platform}
allowed() {  # room, included room
  case $1:$2 in
    system:system | gfx:gfx | gfx:system | ui:ui | ui:gfx | ui:system | x11:x11 | x11:system | windows:windows | windows:system | web:web | web:system) return 0 ;;
  esac
  return 1
}
status=0
for f in "$dir"/*.h "$dir"/*.cpp; do
  [ -e "$f" ] || continue
  echo "$f: every platform file lives in a room (system, gfx, ui, x11, windows, web)"
  status=1
done
for f in "$dir"/*/*.h "$dir"/*/*.cpp; do
  [ -e "$f" ] || continue
  room=$(basename "$(dirname "$f")")
  case $room in system | gfx | ui | x11 | windows | web) ;; *) echo "$f: no such room: $room"; status=1; continue ;; esac
  while IFS= read -r line; do
    target=$(printf '%s\n' "$line" | sed -n 's/.*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1/p')
    case $target in
      \"platform/*/*\")
        to=${target#\"platform/}; to=${to%%/*}
        allowed "$room" "$to" || { echo "$f:$line: the $room room does not include from $to"; status=1; } ;;
      \"platform/*\") echo "$f:$line: includes a platform file outside the rooms"; status=1 ;;
      \<X11/*\>) [ "$room" = x11 ] || { echo "$f:$line: X11's headers belong in the x11 room"; status=1; } ;;
      \<[Ww]indows.h\> | \<shlobj.h\> | \<shellapi.h\> | \<knownfolders.h\> | \<win[a-z]*.h\> | \<io.h\>)
        [ "$room" = windows ] || { echo "$f:$line: Windows' headers belong in the windows room"; status=1; } ;;
      \<emscripten.h\> | \<emscripten/*\>)
        [ "$room" = web ] || { echo "$f:$line: emscripten's headers belong in the web room"; status=1; } ;;
    esac
  done <<LINES
$(grep -n '^[[:space:]]*#[[:space:]]*include' "$f")
LINES
done
exit $status
