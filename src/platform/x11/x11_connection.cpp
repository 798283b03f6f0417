// The X11 room's connection side: refused requests and a lost connection, focus only for viewable windows,
// and the desktop's density, read on a connection of our own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/x11/x11_window_system.h"

namespace brimto {

namespace {

int ReportRequestError(Display* display, XErrorEvent* error) {
  // Each kind of failure once: a request repeated every frame must not flood the terminal.
  static std::set<std::pair<int, int>> reported;
  if (!reported.insert({error->error_code, error->request_code}).second) return 0;
  char what[128] = "";
  char request[128] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  const std::string number = std::to_string(error->request_code);
  XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request, sizeof request);
  std::fprintf(stderr, "brimto: the X server refused a request (%s, request %s); the game goes on\n", what, request);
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

}  // namespace

void X11System::WatchConnection() {
  XSetErrorHandler(ReportRequestError);
  XSetIOErrorHandler(EndOnLostConnection);
  WatchWindowEvents();
}

bool X11System::CanTakeFocus(SDL_Window* window) {
  XWindow x;
  if (!X11Of(window, x)) return true;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display, x.window, &attributes)) return false;
  // A mapped window whose frame the window manager hid is "unviewable": focusing it fails.
  return attributes.map_state == IsViewable;
}

DesktopDensity X11System::Density() {
  DesktopDensity d;
  // No window needs to exist yet: ask on a connection of our own.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return d;
  if (const char* value = XGetDefault(display, "Xft", "dpi")) {
    char* end = nullptr;
    const double dpi = std::strtod(value, &end);
    if (end != value && dpi > 0) d.FontDotsPerInch = dpi;
  }
  const int screen = DefaultScreen(display);
  const int mm = DisplayWidthMM(display, screen);
  if (mm > 0) d.ScreenDotsPerInch = DisplayWidth(display, screen) * 25.4 / mm;
  XCloseDisplay(display);
  return d;
}

WindowSystem& X11WindowSystem() {
  static X11System x11;
  return x11;
}

}  // namespace brimto
