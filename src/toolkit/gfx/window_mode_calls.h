// The system's call that puts a window in full screen or back in its window, in a library of its own so that
// the tests' builds can stand it on a fault layer (the display's other calls are not told apart by a test).
#pragma once

struct SDL_Window;

namespace brimto {

namespace window_mode_calls {

// Full screen at the desktop's own size, or back in the window; throws with the system's reason when it refuses.
void SetFullScreen(SDL_Window* window, bool fullScreen);

}  // namespace window_mode_calls

}  // namespace brimto
