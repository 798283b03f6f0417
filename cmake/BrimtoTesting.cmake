# Helpers to declare GoogleTest programs and register them with CTest.
include(GoogleTest)
find_package(GTest QUIET)
if(NOT TARGET GTest::gtest OR NOT TARGET GTest::gmock)
  message(FATAL_ERROR "BRIMTO_TESTS is on, but GoogleTest (with GoogleMock) was not found. Install it "
                      "(Debian: googletest libgtest-dev libgmock-dev) or configure with -DBRIMTO_TESTS=OFF.")
endif()

# brimto_add_test(<name> LABEL <unit|headless|e2e> SOURCES <files...> LIBS <targets...>)
function(brimto_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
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
  # One environment entry only: a list here would be split into separate properties. Tests that need the
  # source or build folder get them compiled in.
  target_compile_definitions(${name} PRIVATE BRIMTO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             BRIMTO_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # End-to-end tests time real windows and processes: they run one at a time, away from the parallel load.
  # A hung test fails on its own instead of holding up the whole run.
  set(serial FALSE)
  set(timeout 300)
  if(T_LABEL STREQUAL "e2e" OR T_LABEL STREQUAL "monkey")
    set(serial TRUE)
    set(timeout 900)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "SDL_VIDEODRIVER=dummy" RUN_SERIAL ${serial} TIMEOUT ${timeout}
    DISCOVERY_TIMEOUT 60)
endfunction()
