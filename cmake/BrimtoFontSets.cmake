# The font sets the tests run under where fontconfig finds the fonts: fontconfig configurations written into
# the build folder, so a test proves that what the program draws never follows the machine's fonts.
#   liberation         only the Liberation fonts the package depends on
#   liberation-dejavu  those beside DejaVu, which this set prefers for every generic family, for every family
#                      it lacks and even for the Liberation names (what a machine's or a user's rules may say)
#   sans-only          Liberation Sans alone, where every family fontconfig is asked for becomes that face
# Every headless test program runs once more under each of the first two (brimto_add_test), against the
# same golden pictures and recorded frame hashes.
set(BRIMTO_TEST_LIBERATION_FONTS /usr/share/fonts/truetype/liberation2 CACHE PATH
    "Folder of the Liberation fonts (fonts-liberation2) the tests' font sets offer")
set(BRIMTO_TEST_DECOY_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH
    "Folder of other fonts (fonts-dejavu-core) the tests' font sets offer beside them")
foreach(file ${BRIMTO_TEST_LIBERATION_FONTS}/LiberationSans-Regular.ttf
             ${BRIMTO_TEST_LIBERATION_FONTS}/LiberationSerif-Regular.ttf
             ${BRIMTO_TEST_DECOY_FONTS}/DejaVuSans.ttf ${BRIMTO_TEST_DECOY_FONTS}/DejaVuSerif.ttf)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "The tests' font sets need ${file} (Debian: fonts-liberation2 fonts-dejavu-core), or "
                        "set BRIMTO_TEST_LIBERATION_FONTS and BRIMTO_TEST_DECOY_FONTS to folders holding them.")
  endif()
endforeach()

set(BRIMTO_FONT_SETS ${CMAKE_BINARY_DIR}/fontsets)
file(MAKE_DIRECTORY ${BRIMTO_FONT_SETS}/sans-only)
file(COPY ${BRIMTO_TEST_LIBERATION_FONTS}/LiberationSans-Regular.ttf DESTINATION ${BRIMTO_FONT_SETS}/sans-only)
set(head "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<!-- Written by cmake/BrimtoFontSets.cmake. -->\n<fontconfig>\n  <cachedir>${BRIMTO_FONT_SETS}/cache</cachedir>\n")
set(prefer_dejavu "")
foreach(pair "sans-serif:DejaVu Sans" "serif:DejaVu Serif" "Liberation Sans:DejaVu Sans"
             "Liberation Serif:DejaVu Serif" "Arial:DejaVu Sans" "Times New Roman:DejaVu Serif")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 asked)
  list(GET pair 1 given)
  string(APPEND prefer_dejavu
         "  <alias binding=\"strong\"><family>${asked}</family><prefer><family>${given}</family></prefer></alias>\n")
endforeach()
file(WRITE ${BRIMTO_FONT_SETS}/liberation.conf "${head}  <dir>${BRIMTO_TEST_LIBERATION_FONTS}</dir>\n</fontconfig>\n")
file(WRITE ${BRIMTO_FONT_SETS}/liberation-dejavu.conf
     "${head}  <dir>${BRIMTO_TEST_DECOY_FONTS}</dir>\n  <dir>${BRIMTO_TEST_LIBERATION_FONTS}</dir>\n${prefer_dejavu}"
     "  <match target=\"pattern\"><edit name=\"family\" mode=\"append_last\"><string>DejaVu Sans</string></edit></match>\n"
     "</fontconfig>\n")
file(WRITE ${BRIMTO_FONT_SETS}/sans-only.conf "${head}  <dir>${BRIMTO_FONT_SETS}/sans-only</dir>\n</fontconfig>\n")
set(BRIMTO_HEADLESS_FONT_SETS liberation liberation-dejavu)
