# Runs the real program with answered command lines: exit status, and what goes to which stream. EMULATOR
# runs a cross-built one (Wine).
# Each row: arguments (comma-separated), expected status, the start of standard output, the start of
# standard error ("-" for empty).
# A generous bound for every run: under Wine a start can wait many seconds for a busy machine's wineserver, and
# the end of a run's output half a minute for the server where Wine's system processes started with that run's
# streams; a hang still fails.
set(bound 120)
set(rows
  "--help|0|Usage: brimto [--scale N]|-"
  "--version|0|brimto ${VERSION}\n|-"
  "--bogus|2|-|brimto: unknown option '--bogus'\nUsage: brimto"
  "--scale,0|2|-|brimto: --scale takes a whole number from 1 to 8, not '0'\nUsage:"
  "--scale|2|-|brimto: --scale needs a number from 1 to 8\nUsage:"
  "extra|2|-|brimto: unexpected argument 'extra'\nUsage:")
foreach(row ${rows})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 args)
  list(GET fields 1 want_rc)
  list(GET fields 2 want_out)
  list(GET fields 3 want_err)
  string(REPLACE "," ";" args "${args}")
  string(REPLACE "\\n" "\n" want_out "${want_out}")
  string(REPLACE "\\n" "\n" want_err "${want_err}")
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT ${bound})
  if(NOT rc STREQUAL want_rc)
    message(FATAL_ERROR "brimto ${args}: status ${rc}, expected ${want_rc}\n${out}${err}")
  endif()
  foreach(stream out err)
    set(want "${want_${stream}}")
    set(got "${${stream}}")
    if(want STREQUAL "-")
      if(NOT got STREQUAL "")
        message(FATAL_ERROR "brimto ${args}: std${stream} should be empty, holds:\n${got}")
      endif()
    else()
      string(FIND "${got}" "${want}" at)
      if(NOT at EQUAL 0)
        message(FATAL_ERROR "brimto ${args}: std${stream} should start with\n${want}\nbut is\n${got}")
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
