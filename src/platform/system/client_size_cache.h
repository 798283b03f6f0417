// A window's real client size, kept between frames while nothing suggests it changed.
#pragma once

#include <cstdint>

namespace brimto {

// Asking the windowing system for a window's real size is a round trip, and the display asks every frame. The
// answer is kept until a window event comes (SDL reports every move and resize it learns of), and only while
// SDL's own figure agrees with it: where the two differ (a full screen the window manager has not granted yet)
// SDL can take the real size for its own without an event, so the windowing system is asked every time.
class ClientSizeCache {
 public:
  void CountWindowEvent() { ++events_; }

  // The size kept for the window; false when it must be asked again.
  bool Lookup(std::uint32_t windowId, int sdlWidth, int sdlHeight, int& width, int& height) const {
    if (!kept_ || windowId != windowId_ || events_ != eventsAtKeep_ || sdlWidth != width_ || sdlHeight != height_)
      return false;
    width = width_;
    height = height_;
    return true;
  }

  void Keep(std::uint32_t windowId, int width, int height) {
    kept_ = true;
    windowId_ = windowId;
    width_ = width;
    height_ = height;
    eventsAtKeep_ = events_;
  }

 private:
  bool kept_ = false;
  std::uint32_t windowId_ = 0;
  int width_ = 0, height_ = 0;
  std::uint64_t events_ = 0, eventsAtKeep_ = 0;
};

}  // namespace brimto
