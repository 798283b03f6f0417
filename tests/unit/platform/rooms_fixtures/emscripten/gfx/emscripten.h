// A gfx file that calls the browser outside its room: the rooms check must refuse it.
#include <emscripten/html5.h>
