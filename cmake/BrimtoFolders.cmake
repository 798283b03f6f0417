# Each library sees the headers of its own folder and of the libraries it links, nothing else of src/: its
# include folder holds links to those folders alone, so an include against the folders' order does not build.
#   brimto_folder_includes(<target> PUBLIC|PRIVATE|INTERFACE <folder under src>...)
function(brimto_folder_includes target scope)
  set(root ${CMAKE_BINARY_DIR}/include-folders/${target}-${scope})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
