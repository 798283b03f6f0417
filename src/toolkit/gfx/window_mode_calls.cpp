// The window's full-screen switch on SDL.
#include "toolkit/gfx/window_mode_calls.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace brimto {

namespace window_mode_calls {

void SetFullScreen(SDL_Window* window, bool fullScreen) {
  if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    throw std::runtime_error(std::string("Cannot set the display mode: ") + SDL_GetError());
}

}  // namespace window_mode_calls

}  // namespace brimto
