// The Windows room reaching into X11's: the rooms check must refuse it (each such room stands on system alone).
#include "platform/x11/x11_window_system.h"
