// Whether SDL's dummy driver can play a switch to full screen here, for the headless tests that switch.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

namespace brimto {

// SDL's dummy driver gives a full-screen window the screen's size everywhere but on Windows, where SDL 2.26
// leaves that resize to the windows driver's own messages (SDL_UpdateFullscreenMode sends it only
// #if !defined(__WIN32__)): there a switch to full screen cannot be played headless.
inline bool DummyDriverGoesFullScreen() {
  static const bool goes = [] {
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return true;
    bool covers = true;
    if (SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 48, 0)) {  // shown: a hidden one is not made full screen
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
      SDL_Rect screen{0, 0, 0, 0};
      int width = 0, height = 0;
      SDL_GetDisplayBounds(0, &screen);
      SDL_GetWindowSize(w, &width, &height);
      covers = width >= screen.w && height >= screen.h;
      SDL_DestroyWindow(w);
    }
    if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return covers;
  }();
  return goes;
}
#define SKIP_WHERE_THE_DUMMY_DRIVER_CANNOT_GO_FULL_SCREEN() \
  if (!DummyDriverGoesFullScreen()) GTEST_SKIP() << "SDL's dummy driver here never gives a window the whole screen"

}  // namespace brimto
