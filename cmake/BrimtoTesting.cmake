# Helpers to declare GoogleTest programs and register them with CTest.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # A cross build has no GoogleTest of its target: build Debian's sources of it with the same compiler.
  set(BRIMTO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross build")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${BRIMTO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(lib gtest gmock gtest_main)  # GoogleTest names them GTest:: itself from 1.11 on
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
else()
  find_package(GTest QUIET)
endif()
if(NOT TARGET GTest::gtest OR NOT TARGET GTest::gmock)
  message(FATAL_ERROR "BRIMTO_TESTS is on, but GoogleTest (with GoogleMock) was not found. Install it "
                      "(Debian: googletest libgtest-dev libgmock-dev) or configure with -DBRIMTO_TESTS=OFF.")
endif()

# GoogleTest's header alone takes seconds to parse, and every test file includes it: it and the standard
# headers the tests share are compiled once into a precompiled header, with the tests' own options, which every
# test program reuses. A compiler that finds it does not fit (another option) parses the headers as before.
option(BRIMTO_TEST_PCH "Precompile the headers every test includes" ON)
set(brimto_test_options)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  # The tests' own code unoptimised: the game's code they test is built as it ships, in its libraries, while a
  # test file's expanded checks compile in less than half the time at -O0 (what keeps make test within CI's
  # time on two cores).
  set(brimto_test_options -O0)
endif()
# SDL's own compile flags (its pkg-config file defines _REENTRANT) on every test program, those that do not use
# it too: a precompiled header fits only a file compiled with the same definitions.
list(APPEND brimto_test_options $<TARGET_PROPERTY:Brimto::SDL2,INTERFACE_COMPILE_OPTIONS>)
set(brimto_test_definitions BRIMTO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" BRIMTO_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
if(BRIMTO_TEST_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/brimto_test_pch.cpp "// The translation unit the tests' precompiled header is made for.\n")
  add_library(brimto_test_pch STATIC ${CMAKE_BINARY_DIR}/brimto_test_pch.cpp)
  target_link_libraries(brimto_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_compile_options(brimto_test_pch PRIVATE ${brimto_test_options})
  target_compile_definitions(brimto_test_pch PRIVATE ${brimto_test_definitions})
  target_precompile_headers(brimto_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <array> <chrono> <cstdint> <cstdlib> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <sstream> <stdexcept> <string> <thread> <vector>)
endif()

if(BRIMTO_FONT_LOOKUP STREQUAL "fontconfig")
  include(${CMAKE_CURRENT_LIST_DIR}/BrimtoFontSets.cmake)
endif()

# brimto_add_test(<name> LABEL <unit|headless|e2e> SOURCES <files...> LIBS <targets...> [LOCK <resource>])
# LOCK: a resource the program's tests share with other tests (CTest runs no two holders at once).
function(brimto_add_test name)
  cmake_parse_arguments(T "" "LABEL;LOCK" "SOURCES;LIBS" ${ARGN})
  # While several people add test groups at once, a developer may skip groups whose sources are not there yet.
  if(BRIMTO_SKIP_INCOMPLETE_TESTS)
    foreach(src ${T_SOURCES})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        message(WARNING "skipping ${name}: ${src} is missing")
        return()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  # The text files and the full-screen switch stand on the tests' fault layers (tests/support/seams), here only.
  set_target_properties(${name} PROPERTIES BRIMTO_CALL_FAULTS ON)
  target_compile_options(${name} PRIVATE ${brimto_test_options})
  if(BRIMTO_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM brimto_test_pch)
  endif()
  if(WIN32)
    # Beside the program, where the fonts that travel with it are.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(${name} brimto_fonts)
  endif()
  # One environment entry only: a list here would be split into separate properties. Tests that need the
  # source or build folder get them compiled in.
  target_compile_definitions(${name} PRIVATE ${brimto_test_definitions})
  # End-to-end tests share nothing (each has an X server, a data folder and a Wine or Wayland session of its
  # own), so they run beside the rest; they wait on real windows and processes, hence the longer limit. A hung
  # test fails on its own instead of holding up the whole run.
  set(timeout 300)
  if(T_LABEL STREQUAL "e2e" OR T_LABEL STREQUAL "monkey")
    set(timeout 900)
  endif()
  # Under Wine the tests are listed when ctest runs, in the build's own prefix, not while building.
  set(discovery)
  if(CMAKE_CROSSCOMPILING)
    set(discovery DISCOVERY_MODE PRE_TEST)
  endif()
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "SDL_VIDEODRIVER=dummy" TIMEOUT ${timeout} ${lock}
    DISCOVERY_TIMEOUT 60 ${discovery})
  # A headless program's pictures, sizes and frame hashes hold under every font set: the whole program again
  # under each, one CTest entry a set. The sanitizer build runs each program once: what the font sets prove is
  # the pictures, which the plain build checks, while under the sanitizers they would double its longest stage.
  if(T_LABEL STREQUAL "headless" AND NOT BRIMTO_SANITIZE)
    foreach(set ${BRIMTO_HEADLESS_FONT_SETS})
      add_test(NAME ${name}.fonts-${set}
               COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${BRIMTO_FONT_SETS}/${set}.conf SDL_VIDEODRIVER=dummy
                       $<TARGET_FILE:${name}>)
      set_tests_properties(${name}.fonts-${set} PROPERTIES LABELS headless TIMEOUT ${timeout})
    endforeach()
  endif()
endfunction()
