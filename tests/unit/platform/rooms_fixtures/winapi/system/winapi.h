// A system file that calls Windows outside its room: the rooms check must refuse it.
#include <windows.h>
