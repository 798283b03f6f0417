# Runs the real program with answered command lines: exit status, and what goes to which stream. EMULATOR
# runs a cross-built one (Wine).
# Each row: arguments (comma-separated; ${esc} is ESC, ${ff} the byte 0xff, ${long} 20 KB of letters, within what a Windows command line holds; no
# unpaired "[", which would hide the list's separators), expected status, the start of standard output, the
# start of standard error ("-" for empty; a closing "$" for the whole stream), and how the run is made, if not
# plainly: ">full" writes standard output to /dev/full, "-NAME" unsets that variable (SDL_VIDEODRIVER is dummy
# otherwise), "native" nothing more. Those last rows are the native system's only: a cross-built program has no
# /dev/full, nor Wayland to be kept from, and Windows hands a program its arguments in the ANSI code page's
# characters, not as the bytes given.
# A generous bound for every run: under Wine a start can wait many seconds for a busy machine's wineserver, and
# the end of a run's output half a minute for the server where Wine's system processes started with that run's
# streams; a hang still fails.
set(bound 120)
# An empty field (a run with no arguments) is a field.
cmake_policy(SET CMP0007 NEW)
string(ASCII 27 esc)
string(ASCII 255 ff)
string(REPEAT "a" 20000 long)
string(REPEAT "a" 60 sixty)
set(no_session "-SDL_VIDEODRIVER,-DISPLAY,-WAYLAND_DISPLAY,-WAYLAND_SOCKET,-XDG_RUNTIME_DIR")
set(rows
  "--help|0|Usage: brimto [--scale N]|-"
  "--version|0|brimto ${VERSION}\n$|-"
  "--bogus|2|-|brimto: unknown option '--bogus'\nUsage: brimto"
  "--scale,0|2|-|brimto: --scale takes a whole number from 1 to 8, not '0'\nUsage:"
  "--scale|2|-|brimto: --scale needs a number from 1 to 8\nUsage:"
  "extra|2|-|brimto: unexpected argument 'extra'\nUsage:"
  # Nothing may follow --help or --version but other options; any other argument is refused after any option.
  "--version,extra|2|-|brimto: unexpected argument 'extra'\nUsage:"
  "--help,extra|2|-|brimto: unexpected argument 'extra'\nUsage:"
  "--help,--bogus|2|-|brimto: unknown option '--bogus'\nUsage:"
  "--version,--scale,9|2|-|brimto: --scale takes a whole number from 1 to 8, not '9'\nUsage:"
  "--scale,2,extra|2|-|brimto: unexpected argument 'extra'\nUsage:"
  "--window,--integer-scale,extra|2|-|brimto: unexpected argument 'extra'\nUsage:"
  "--lang,en,extra|2|-|brimto: unexpected argument 'extra'\nUsage:"
  # What was typed stays on the one error line: quoted, its control and stray bytes escaped, a long one cut.
  "a\nb|2|-|brimto: unexpected argument 'a\\nb'\nUsage:"
  "--${esc}c${ff}|2|-|brimto: unknown option '--\\x1bc\\xff'\nUsage:|native"
  "--scale,\n|2|-|brimto: --scale takes a whole number from 1 to 8, not '\\n'\nUsage:"
  "${long}|2|-|brimto: unexpected argument '${sixty}…'\nUsage:"
  # An answer that cannot be written is a failed run, said on standard error.
  "--version|1|-|brimto: write error: |>full"
  "--help|1|-|brimto: write error: |>full"
  # No session at all: our one line, none from a display library before it.
  "|1|-|brimto: no display found (DISPLAY and WAYLAND_DISPLAY are not set)\n$|${no_session}")
foreach(row ${rows})
  string(REPLACE "|" ";" fields "${row}")
  list(LENGTH fields count)
  list(GET fields 0 args)
  list(GET fields 1 want_rc)
  list(GET fields 2 want_out)
  list(GET fields 3 want_err)
  set(how "")
  if(count GREATER 4)
    list(GET fields 4 how)
    if(EMULATOR)
      continue()
    endif()
  endif()
  string(REPLACE "," ";" args "${args}")
  set(env "")
  set(out_to OUTPUT_VARIABLE out)
  string(REPLACE "," ";" how "${how}")
  foreach(step ${how})
    if(step STREQUAL ">full")
      set(out_to OUTPUT_FILE /dev/full)
      set(out "")
    elseif(step MATCHES "^-(.*)")
      list(APPEND env "--unset=${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(env)
    set(env ${CMAKE_COMMAND} -E env ${env})
  endif()
  execute_process(COMMAND ${env} ${EMULATOR} ${PROGRAM} ${args} RESULT_VARIABLE rc ${out_to} ERROR_VARIABLE err
                  TIMEOUT ${bound})
  string(REPLACE ";" " " shown "${args}")
  string(SUBSTRING "${shown}" 0 80 shown)
  if(NOT rc STREQUAL want_rc)
    message(FATAL_ERROR "brimto ${shown}: status ${rc}, expected ${want_rc}\n${out}${err}")
  endif()
  foreach(stream out err)
    set(want "${want_${stream}}")
    set(got "${${stream}}")
    if(want STREQUAL "-")
      if(NOT got STREQUAL "")
        message(FATAL_ERROR "brimto ${shown}: std${stream} should be empty, holds:\n${got}")
      endif()
    elseif(want MATCHES "^(.*)\\$$")
      if(NOT got STREQUAL CMAKE_MATCH_1)
        message(FATAL_ERROR "brimto ${shown}: std${stream} should be\n${CMAKE_MATCH_1}\nbut is\n${got}")
      endif()
    else()
      string(FIND "${got}" "${want}" at)
      if(NOT at EQUAL 0)
        message(FATAL_ERROR "brimto ${shown}: std${stream} should start with\n${want}\nbut is\n${got}")
      endif()
    endif()
  endforeach()
endforeach()
# The error is one line before the usage.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --nope ERROR_VARIABLE err OUTPUT_QUIET RESULT_VARIABLE rc
                TIMEOUT ${bound})
string(FIND "${err}" "\nUsage:" at)
string(SUBSTRING "${err}" 0 ${at} first)
if(first MATCHES "\n")
  message(FATAL_ERROR "the error takes more than one line:\n${err}")
endif()
# A recording that cannot be written ends start-up with one clear line.
execute_process(COMMAND ${CMAKE_COMMAND} -E env BRIMTO_RECORD=/nonexistent-folder/game.replay ${EMULATOR} ${PROGRAM}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${bound})
if(NOT rc STREQUAL "1" OR NOT err STREQUAL "brimto: cannot write the recording /nonexistent-folder/game.replay\n")
  message(FATAL_ERROR "an unwritable recording: status ${rc}, standard error:\n${err}")
endif()
