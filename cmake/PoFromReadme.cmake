# Writes po/en.po from the translation table in README.md, the one place the English texts are written.
#   cmake -P cmake/PoFromReadme.cmake                      rewrites po/en.po
#   cmake -DOUTPUT=<file> -P cmake/PoFromReadme.cmake      writes it elsewhere (the tests compare the two)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT README)
  set(README "${root}/README.md")
endif()
if(NOT OUTPUT)
  set(OUTPUT "${root}/po/en.po")
endif()

file(STRINGS "${README}" lines ENCODING UTF-8)
set(inside FALSE)
set(body "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^<!-- translations:")
    set(inside TRUE)
    continue()
  endif()
  if(line MATCHES "^<!-- end of translations -->")
    set(inside FALSE)
    break()
  endif()
  if(NOT inside OR line MATCHES "^\\| Russian \\|" OR line MATCHES "^\\|---")
    continue()
  endif()
  if(NOT line MATCHES "^\\| ([^|]+) \\| ([^|]+) \\|")
    message(FATAL_ERROR "${README}: a row of the translation table is not '| Russian | English | where |': ${line}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" russian)
  string(STRIP "${CMAKE_MATCH_2}" english)
  if(russian MATCHES "[\"\\\\]" OR english MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${README}: quotes and backslashes are not written into the catalogue: ${line}")
  endif()
  string(APPEND body "\nmsgid \"${russian}\"\nmsgstr \"${english}\"\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${README}: no translation table between its markers")
endif()

file(WRITE "${OUTPUT}"
"# The game's English texts. Made from the table in README.md by cmake/PoFromReadme.cmake: edit the table,
# not this file.
msgid \"\"
msgstr \"\"
\"Project-Id-Version: brimto 1.0.0.4\\n\"
\"PO-Revision-Date: 2026-12-19 00:00+0000\\n\"
\"Last-Translator: The Brimto! developers\\n\"
\"Language-Team: English\\n\"
\"Language: en\\n\"
\"MIME-Version: 1.0\\n\"
\"Content-Type: text/plain; charset=UTF-8\\n\"
\"Content-Transfer-Encoding: 8bit\\n\"
\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"
${body}")
