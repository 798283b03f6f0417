// End-to-end helpers for native Wayland: a compositor of the test's own (weston on its X11 backend inside the
// test's Xvfb, its own socket and runtime folder) that real X input reaches through weston's window.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace e2e {

class WaylandCompositor {
 public:
  // An output of width x height in a window at the X screen's corner; throws when weston does not come up.
  explicit WaylandCompositor(const XServer& x, int width = 1024, int height = 768);
  ~WaylandCompositor();
  WaylandCompositor(const WaylandCompositor&) = delete;
  WaylandCompositor& operator=(const WaylandCompositor&) = delete;

  const std::string& Socket() const { return socket_; }
  const std::filesystem::path& RuntimeDir() const { return runtime_; }
  // A game on this compositor: SDL's Wayland driver, this socket and runtime folder (start it without DISPLAY).
  Environment GameEnvironment() const;
  // The compositor's output on the X screen.
  Geometry Output() const { return output_; }
  // The output as it shows now.
  Image Screenshot() const;
  // weston's X11 backend moves its pointer by the differences between X motion events, clamped at the
  // output's edges, and takes the X position as it is only when the pointer enters its window: a pointer
  // moved in steps drifts away from the X pointer. Every move here leaves the window and comes back in.
  void MoveMouse(int x, int y) const;
  void Click(int x, int y) const;
  void MoveTo(const FrameView& view, Point framePoint) const;
  void ClickAt(const FrameView& view, Point framePoint) const;
  // The X pointer beside the output; weston's own pointer stays at the output's corner, where no window of
  // the game comes, the same in every screenshot.
  void ParkPointer() const;

 private:
  void Stop();

  const XServer& x_;
  std::filesystem::path runtime_;
  std::string socket_;
  Geometry output_;
  pid_t weston_ = -1;
};

// The smallest rectangle holding every pixel where two pictures of one size differ (in the pictures'
// coordinates); empty (0 x 0) when they are the same.
Geometry DifferingArea(const Image& a, const Image& b);

}  // namespace e2e

}  // namespace brimto
