// Choosing the window scale: the rule, and the screen's density from the desktop, SDL or the screen's size.
#include "platform/system/screen_scale.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/system/window_system.h"

namespace brimto {

int ChooseScaleFactor(int requested, double dotsPerInch, int usableWidth, int usableHeight, int designWidth,
                      int designHeight) {
  if (requested > 0) return requested;
  int k = dotsPerInch > 0 ? static_cast<int>(std::floor(dotsPerInch / kDesignDotsPerInch + 0.5)) : 1;
  k = std::clamp(k, 1, kMaxScaleFactor);
  if (designWidth > 0 && designHeight > 0 && usableWidth > 0 && usableHeight > 0)
    k = std::min(k, std::max(1, std::min(usableWidth / designWidth, usableHeight / designHeight)));
  return k;
}

double ScreenDotsPerInch() {
  const DesktopDensity desktop = CurrentWindowSystem().Density();
  if (desktop.FontDotsPerInch > 0) return desktop.FontDotsPerInch;
  // SDL reports nothing where the output has no physical size (virtual X servers).
  float diagonal = 0, horizontal = 0, vertical = 0;
  if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0 && horizontal > 0) return horizontal;
  return desktop.ScreenDotsPerInch;
}

int ScaleFactorForScreen(int requested, int designWidth, int designHeight) {
  if (requested > 0) return requested;
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  return ChooseScaleFactor(0, ScreenDotsPerInch(), usable.w, usable.h, designWidth, designHeight);
}

}  // namespace brimto
