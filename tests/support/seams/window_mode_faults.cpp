// The tests' layer over the full-screen switch (toolkit/gfx/window_mode_calls.h): the hook set in
// WindowModeFaultSeam first, then the system's switch, the same source built here as system_window_mode_calls.
// Test programs link this in place of brimto_window_mode_calls (brimto_add_test asks for it).
#include "support/seams/window_mode_faults.h"

#define window_mode_calls system_window_mode_calls
#include "toolkit/gfx/window_mode_calls.h"
#undef window_mode_calls

namespace brimto {

WindowModeFaults& WindowModeFaultSeam() {
  static WindowModeFaults faults;
  return faults;
}

namespace window_mode_calls {

void SetFullScreen(SDL_Window* window, bool fullScreen) {
  if (const auto& hook = WindowModeFaultSeam().beforeSwitch) hook(fullScreen);
  system_window_mode_calls::SetFullScreen(window, fullScreen);
}

}  // namespace window_mode_calls

}  // namespace brimto
