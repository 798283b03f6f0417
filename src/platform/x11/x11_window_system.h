// The X11 room: Xlib for what SDL does not ask the X server (hints, frame extents, density, errors, focus).
#pragma once

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/system/client_size_cache.h"
#include "platform/system/window_system.h"

namespace brimto {

class X11System final : public WindowSystem {
 public:
  void WatchConnection() override;
  bool CanTakeFocus(SDL_Window* window) override;
  DesktopDensity Density() override;

  bool WindowManagerRunning(SDL_Window* window) override;
  void ApplyHints(SDL_Window* window, const WindowHints& hints) override;
  void SetClass(SDL_Window* window, const char* name, const char* className) override;
  bool RequestFrameExtents(SDL_Window* window, int timeoutMs, FrameExtents& extents) override;
  bool ReportedFrameExtents(SDL_Window* window, FrameExtents& extents) override;
  bool MoveFrameTo(SDL_Window* window, int left, int top) override;
  bool RealClientSize(SDL_Window* window, int& width, int& height) override;
  bool PositionsTheFrameWhileItIsAway() override { return true; }

 private:
  void WatchWindowEvents();
  ClientSizeCache clientSizes_;  // the display asks for the real size every frame
};

// The X display and window behind an SDL window; false when the window is not an X11 one.
struct XWindow {
  ::Display* display = nullptr;
  ::Window window = 0;
};
bool X11Of(SDL_Window* w, XWindow& out);

}  // namespace brimto
