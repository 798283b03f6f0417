// A missing display, X errors and a lost X connection; focus only for windows that can take it.
#include "platform/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRIMTO_HAVE_XLIB)
#include <X11/Xlib.h>
#include <unistd.h>
#endif

namespace {

bool Empty(const char* s) { return s == nullptr || *s == '\0'; }

bool UsingX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRIMTO_HAVE_XLIB)
int ReportRequestError(Display* display, XErrorEvent* error) {
  // Each kind of failure once: a request repeated every frame must not flood the terminal.
  static std::set<std::pair<int, int>> reported;
  if (!reported.insert({error->error_code, error->request_code}).second) return 0;
  char what[128] = "";
  char request[128] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  const std::string number = std::to_string(error->request_code);
  XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request, sizeof request);
  std::fprintf(stderr, "brimto: the X server refused a request (%s, request %s); the game goes on\n", what,
               request);
  return 0;
}

[[noreturn]] int EndOnLostConnection(Display* display) {
  // Nothing more can be shown or asked: leave at once. Shutting the video system down would wait on the
  // dead connection, and the record file is only ever replaced whole, so there is nothing to save.
  const char* name = display ? DisplayString(display) : "";
  std::fprintf(stderr, "brimto: lost the connection to the display %s\n", name ? name : "");
  std::fflush(stderr);
  _exit(1);
}

bool ViewableOnX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  // A mapped window whose frame the window manager hid is "unviewable": focusing it fails.
  return attributes.map_state == IsViewable;
}
#endif

}  // namespace

const char* NoDisplayReason(const char* videoDriverAsked, const char* display, const char* waylandDisplay,
                            const char* chosenDriver) {
  if (!Empty(videoDriverAsked) || Empty(chosenDriver)) return "";
  if (std::strcmp(chosenDriver, "offscreen") != 0 && std::strcmp(chosenDriver, "dummy") != 0) return "";
  if (Empty(display) && Empty(waylandDisplay)) return "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
  return "no display found (the display that DISPLAY or WAYLAND_DISPLAY names cannot be opened)";
}

void WatchDisplayConnection() {
  const char* reason = NoDisplayReason(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                       std::getenv("WAYLAND_DISPLAY"), SDL_GetCurrentVideoDriver());
  if (*reason) throw std::runtime_error(reason);
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRIMTO_HAVE_XLIB)
  if (UsingX11()) {
    XSetErrorHandler(ReportRequestError);
    XSetIOErrorHandler(EndOnLostConnection);
  }
#endif
}

void FocusWindow(SDL_Window* window) {
  if (!window) return;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRIMTO_HAVE_XLIB)
  if (UsingX11() && !ViewableOnX11(window)) {
    SDL_RaiseWindow(window);
    return;
  }
#endif
  SDL_SetWindowInputFocus(window);
}
