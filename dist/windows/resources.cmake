# The Windows resources of brimto.exe (icon, version information, manifest), included where the
# executable is defined.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(win_dir ${CMAKE_SOURCE_DIR}/dist/windows)
set(ICON ${CMAKE_CURRENT_BINARY_DIR}/brimto.ico)
set(MANIFEST ${win_dir}/brimto.manifest)
set(icon_pngs)
foreach(size 16 24 48 64 128 256)
  list(APPEND icon_pngs ${CMAKE_SOURCE_DIR}/assets/icons/brimto-${size}.png)
endforeach()
list(APPEND icon_pngs ${CMAKE_SOURCE_DIR}/assets/brimto.png)  # the 32-pixel one is the window's own
add_custom_command(OUTPUT ${ICON}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/pack-ico.py ${ICON} ${icon_pngs}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/pack-ico.py ${icon_pngs} VERBATIM)
string(REPLACE "." ";" version_parts ${PROJECT_VERSION})
list(GET version_parts 0 V1)
list(GET version_parts 1 V2)
list(GET version_parts 2 V3)
list(GET version_parts 3 V4)
configure_file(${win_dir}/brimto.rc.in ${CMAKE_CURRENT_BINARY_DIR}/brimto.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/brimto.rc PROPERTIES
  OBJECT_DEPENDS "${ICON};${MANIFEST}")
target_sources(brimto PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/brimto.rc)
# The image version in the PE header too (major and minor: the header has room for no more). Among the
# libraries, as the link line's last word on it comes after CMake's own (0.0, or the target's VERSION, which
# would also rename the program on this host).
target_link_libraries(brimto PRIVATE -Wl,--major-image-version,${V1},--minor-image-version,${V2})
# A window program: no console of its own (the stderr lines go to the console it was started from).
set_target_properties(brimto PROPERTIES WIN32_EXECUTABLE TRUE)
