// The X11 room's window-manager side: Motif hints, window type and class, frame extents, real client size.
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

#include "platform/x11/x11_window_system.h"

namespace brimto {

#ifndef SDL_VIDEO_DRIVER_X11
#error "the X11 room needs SDL with its X11 video driver"
#endif

// Gives the X11 handles behind an SDL window, and false for a null window or under another video
// driver. The calls below start with it, so on such a driver they do nothing or answer false.
bool X11Of(SDL_Window* w, XWindow& out) {
  if (!w) return false;
  SDL_SysWMinfo info;
  // SDL reads this version to know which layout of the structure the caller was built with, so it
  // must be set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  out.display = info.info.x11.display;
  out.window = info.info.x11.window;
  return out.display && out.window;
}

namespace {

// False lets the server create a name it does not know yet. Reading a property by such a new atom
// then simply finds nothing.
Atom AtomOf(::Display* d, const char* name) { return XInternAtom(d, name, False); }

// A property of 32-bit items; empty when the window has none of that type.
bool ReadLongs(::Display* d, ::Window w, Atom property, Atom type, long* values, unsigned long count) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so count is the number of items. A property of another
  // type still returns Success but with no items, hence the checks below.
  if (XGetWindowProperty(d, w, property, 0, static_cast<long>(count), False, type, &actualType, &format, &items, &after,
                         &data) != Success)
    return false;
  // A property shorter than asked is refused whole: three items where four are wanted give false,
  // and values stays untouched.
  const bool ok = data && actualType == type && format == 32 && items >= count;
  // Xlib hands 32-bit items out as longs.
  if (ok) std::memcpy(values, data, count * sizeof(long));
  if (data) XFree(data);
  return ok;
}

// Looks in the root window's list of supported atoms, of which the first 4096 are read. A missing
// list means not supported.
bool Supported(::Display* d, const char* name) {
  const Atom wanted = AtomOf(d, name);
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, DefaultRootWindow(d), AtomOf(d, "_NET_SUPPORTED"), 0, 4096, False, XA_ATOM, &actualType,
                         &format, &items, &after, &data) != Success)
    return false;
  bool found = false;
  if (data && format == 32)
    for (unsigned long i = 0; i < items && !found; ++i) found = reinterpret_cast<const Atom*>(data)[i] == wanted;
  if (data) XFree(data);
  return found;
}

// The property holds left, right, top, bottom in that order: 4, 4, 24, 4 gives Left 4 and Top 24.
// On failure e keeps what it had.
bool ReadExtents(const XWindow& x, FrameExtents& e) {
  long v[4] = {};
  if (!ReadLongs(x.display, x.window, AtomOf(x.display, "_NET_FRAME_EXTENTS"), XA_CARDINAL, v, 4)) return false;
  e = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
  return true;
}

}  // namespace

bool X11System::WindowManagerRunning(SDL_Window* window) {
  XWindow x;
  if (!X11Of(window, x)) return false;
  long check = 0;
  return ReadLongs(x.display, DefaultRootWindow(x.display), AtomOf(x.display, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW,
                   &check, 1) &&
         check != 0;
}

void X11System::ApplyHints(SDL_Window* window, const WindowHints& hints) {
  XWindow x;
  if (!X11Of(window, x)) return;
  // These two flags tell the manager that the functions and decorations fields count. A dialog
  // frame from HintsFor is sent as 3, 36, 10, 0, 0.
  constexpr long kFunctionsAndDecorations = 1 | 2;
  // Xlib takes items of format 32 as an array of long, also where a long has 64 bits, so these
  // must not become 32-bit integers.
  long motif[5] = {kFunctionsAndDecorations, static_cast<long>(hints.Functions), static_cast<long>(hints.Decorations),
                   0, 0};
  const Atom motifAtom = AtomOf(x.display, "_MOTIF_WM_HINTS");
  XChangeProperty(x.display, x.window, motifAtom, motifAtom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  long type =
      static_cast<long>(AtomOf(x.display, hints.Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL"));
  XChangeProperty(x.display, x.window, AtomOf(x.display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  XFlush(x.display);
}

void X11System::SetClass(SDL_Window* window, const char* name, const char* className) {
  XWindow x;
  if (!X11Of(window, x)) return;
  XClassHint hint;
  hint.res_name = const_cast<char*>(name);
  hint.res_class = const_cast<char*>(className);
  XSetClassHint(x.display, x.window, &hint);
  XFlush(x.display);
}

bool X11System::RequestFrameExtents(SDL_Window* window, int timeoutMs, FrameExtents& extents) {
  XWindow x;
  if (!X11Of(window, x) || !WindowManagerRunning(window) || !Supported(x.display, "_NET_REQUEST_FRAME_EXTENTS"))
    return false;
  // An old answer must go first, or the loop below would take it for the new one.
  XDeleteProperty(x.display, x.window, AtomOf(x.display, "_NET_FRAME_EXTENTS"));
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = x.window;
  e.xclient.message_type = AtomOf(x.display, "_NET_REQUEST_FRAME_EXTENTS");
  e.xclient.format = 32;
  // The request goes to the root window with the substructure masks, which is how it reaches the
  // window manager.
  XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(x.display);
  // The answer is a property on the window; SDL's event loop takes the notification, so look at the property.
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(timeoutMs);
  for (;;) {
    XSync(x.display, False);
    // Read before the deadline is tested, so a timeout of 0 still gets one look.
    if (ReadExtents(x, extents)) break;
    if (SDL_GetTicks64() >= end) return false;
    SDL_Delay(2);
  }
  // Let SDL read the notification too, so its own border sizes agree.
  SDL_PumpEvents();
  return true;
}

bool X11System::ReportedFrameExtents(SDL_Window* window, FrameExtents& extents) {
  XWindow x;
  return X11Of(window, x) && ReadExtents(x, extents);
}

bool X11System::MoveFrameTo(SDL_Window* window, int left, int top) {
  XWindow x;
  if (!X11Of(window, x)) return false;
  // With the default north-west gravity a managed window's requested position is its frame's corner.
  XMoveWindow(x.display, x.window, left, top);
  // Wait until SDL has heard where the window went, so nothing moves it back from an older position.
  const Uint64 end = SDL_GetTicks64() + 200;
  for (;;) {
    XSync(x.display, False);
    SDL_PumpEvents();
    int rootX = 0, rootY = 0, sdlX = 0, sdlY = 0;
    ::Window child = 0;
    // Under a manager the window's parent is usually its frame, so its place on the screen has to
    // be translated to root coordinates.
    XTranslateCoordinates(x.display, x.window, DefaultRootWindow(x.display), 0, 0, &rootX, &rootY, &child);
    SDL_GetWindowPosition(window, &sdlX, &sdlY);
    FrameExtents e;
    ReadExtents(x, e);
    int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
    const bool sdlKnowsFrame =
        SDL_GetWindowBordersSize(window, &top_, &left_, &bottom_, &right_) == 0 && left_ == e.Left && top_ == e.Top;
    // With left 100, top 50 and a frame of 4 and 24, the client area must be at (104, 74) for both
    // the server and SDL. Running out of time also returns true: the result says the move was
    // requested, not that it was seen to arrive.
    if ((rootX - e.Left == left && rootY - e.Top == top && sdlX == rootX && sdlY == rootY && sdlKnowsFrame) ||
        SDL_GetTicks64() >= end)
      return true;
    SDL_Delay(5);
  }
}

namespace {
// SDL ignores what a watch returns. The cache pointer is the one given at registration, so the
// X11System must outlive the watch.
int CountWindowEvents(void* cache, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT) static_cast<ClientSizeCache*>(cache)->CountWindowEvent();
  return 0;
}
}  // namespace

void X11System::WatchWindowEvents() {
  // SDL forgets its watches when it shuts down: a later run in the same process adds this one again.
  SDL_DelEventWatch(CountWindowEvents, &clientSizes_);
  // Removing the same pair of function and pointer first keeps a repeated call from counting each
  // event twice.
  SDL_AddEventWatch(CountWindowEvents, &clientSizes_);
}

bool X11System::RealClientSize(SDL_Window* window, int& width, int& height) {
  int sdlWidth = 0, sdlHeight = 0;
  SDL_GetWindowSize(window, &sdlWidth, &sdlHeight);
  const Uint32 id = SDL_GetWindowID(window);
  // A hit spares the round trip to the X server. On a miss the server is asked, and only a
  // successful answer is kept under the window's id.
  if (clientSizes_.Lookup(id, sdlWidth, sdlHeight, width, height)) return true;
  XWindow x;
  if (!X11Of(window, x)) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display, x.window, &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  clientSizes_.Keep(id, width, height);
  return true;
}

}  // namespace brimto
