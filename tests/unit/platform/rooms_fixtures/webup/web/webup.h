// The browser's room reaching up into gfx: the rooms check must refuse it (the web room stands on system alone).
#include "platform/system/clock.h"
#include "platform/gfx/dxdraw.h"
