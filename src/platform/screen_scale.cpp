// Choosing the window scale: the rule, and the screen's density from the desktop, SDL or the X server.
#include "platform/screen_scale.h"

#include <SDL.h>
#if BRIMTO_HAVE_XLIB
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

int ChooseScaleFactor(int requested, double dotsPerInch, int usableWidth, int usableHeight, int designWidth,
                      int designHeight) {
  if (requested > 0) return requested;
  int k = dotsPerInch > 0 ? static_cast<int>(std::floor(dotsPerInch / kDesignDotsPerInch + 0.5)) : 1;
  k = std::clamp(k, 1, kMaxScaleFactor);
  if (designWidth > 0 && designHeight > 0 && usableWidth > 0 && usableHeight > 0)
    k = std::min(k, std::max(1, std::min(usableWidth / designWidth, usableHeight / designHeight)));
  return k;
}

namespace {

// What the X server says, on a connection of our own (no window needs to exist yet): the Xft.dpi
// resource, or the core screen's pixels per inch.
struct XDensity {
  double xft = 0;
  double screen = 0;
};

XDensity ReadXDensity() {
  XDensity d;
#if BRIMTO_HAVE_XLIB
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return d;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return d;
  if (const char* value = XGetDefault(display, "Xft", "dpi")) {
    char* end = nullptr;
    const double dpi = std::strtod(value, &end);
    if (end != value && dpi > 0) d.xft = dpi;
  }
  const int screen = DefaultScreen(display);
  const int mm = DisplayWidthMM(display, screen);
  if (mm > 0) d.screen = DisplayWidth(display, screen) * 25.4 / mm;
  XCloseDisplay(display);
#endif
  return d;
}

}  // namespace

double ScreenDotsPerInch() {
  const XDensity x = ReadXDensity();
  if (x.xft > 0) return x.xft;
  // SDL reports nothing where the output has no physical size (virtual X servers).
  float diagonal = 0, horizontal = 0, vertical = 0;
  if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0 && horizontal > 0) return horizontal;
  return x.screen;
}

int ScaleFactorForScreen(int requested, int designWidth, int designHeight) {
  if (requested > 0) return requested;
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  return ChooseScaleFactor(0, ScreenDotsPerInch(), usable.w, usable.h, designWidth, designHeight);
}
