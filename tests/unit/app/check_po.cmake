# po/en.po is what README.md's translation table makes: the table is the one place the texts are written.
# -DSOURCE=<project folder> -DSCRATCH=<file to write>
execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${SCRATCH} -P ${SOURCE}/cmake/PoFromReadme.cmake
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake/PoFromReadme.cmake failed on README.md")
endif()
file(READ ${SCRATCH} made)
file(READ ${SOURCE}/po/en.po committed)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "po/en.po is not what README.md's table makes: run cmake -P cmake/PoFromReadme.cmake")
endif()
