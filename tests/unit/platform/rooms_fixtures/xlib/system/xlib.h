// A system file that includes X11 outside its room: the rooms check must refuse it.
#include <X11/Xlib.h>
