// A missing display, the windowing system told to watch the connection, and focus only for windows that can take it.
#include "platform/system/window_server.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/system/window_system.h"

namespace brimto {

namespace {

bool Empty(const char* s) { return s == nullptr || *s == '\0'; }

}  // namespace

const char* NoDisplayReason(const char* videoDriverAsked, const char* display, const char* waylandDisplay,
                            const char* chosenDriver) {
  if (!Empty(videoDriverAsked) || Empty(chosenDriver)) return "";
  if (std::strcmp(chosenDriver, "offscreen") != 0 && std::strcmp(chosenDriver, "dummy") != 0) return "";
  if (Empty(display) && Empty(waylandDisplay)) return "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
  return "no display found (the display that DISPLAY or WAYLAND_DISPLAY names cannot be opened)";
}

std::string VideoDriversToTry(const char* videoDriverAsked, const char* waylandDisplay, const char* waylandSocket,
                              const char* runtimeDir, std::span<const std::string_view> compiled) {
  if (!Empty(videoDriverAsked) || !Empty(waylandDisplay) || !Empty(waylandSocket) || !Empty(runtimeDir)) return "";
  std::string drivers;
  bool wayland = false;
  for (const std::string_view driver : compiled) {
    if (driver == "wayland") {
      wayland = true;
      continue;
    }
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  // A build without Wayland (Windows, the browser) keeps SDL's own choice; so does one with nothing but Wayland,
  // where SDL's own error says what is missing.
  return wayland ? drivers : "";
}

void WatchDisplayConnection() {
  const char* reason = NoDisplayReason(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                       std::getenv("WAYLAND_DISPLAY"), SDL_GetCurrentVideoDriver());
  if (*reason) throw std::runtime_error(reason);
  CurrentWindowSystem().WatchConnection();
}

void FocusWindow(SDL_Window* window) {
  if (!window) return;
  if (!CurrentWindowSystem().CanTakeFocus(window)) {
    SDL_RaiseWindow(window);
    return;
  }
  SDL_SetWindowInputFocus(window);
}

}  // namespace brimto
