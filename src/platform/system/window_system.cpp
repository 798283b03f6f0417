// Choosing the windowing system's room by SDL's video driver.
#include "platform/system/window_system.h"

#include <SDL.h>

#include <cstring>

namespace {
bool DriverIs(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, name) == 0;
}
}  // namespace

WindowSystem& CurrentWindowSystem() {
#if BRIMTO_HAVE_XLIB
  if (DriverIs("x11")) return X11WindowSystem();
#endif
  if (DriverIs("wayland")) {
    static WaylandSystem wayland;
    return wayland;
  }
  static WindowSystem plain;
  return plain;
}
