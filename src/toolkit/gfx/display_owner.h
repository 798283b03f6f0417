// What the display needs of the window it draws into; the window implements it, so the display does not
// depend on the windows' header.
#pragma once

#include <vector>

struct SDL_Window;

namespace brimto {

class Surface;

// A picture shown over the display's frame at a place of the window (in window pixels): a window drawn
// inside the one surface.
struct WindowLayer {
  const Surface* Picture = nullptr;
  int X = 0, Y = 0;
};

class DisplayOwner {
 public:
  virtual SDL_Window* Window() const = 0;
  // Sets the window-manager hints again after a mode change.
  virtual void ApplyWindowManagerHints() = 0;
  // A modal window of the application stands in front of this one.
  virtual bool BehindModal() const = 0;
  // What is shown over the frame, bottom first; the display draws it over every frame it presents.
  virtual std::vector<WindowLayer> Layers() const { return {}; }

 protected:
  ~DisplayOwner() = default;
};

}  // namespace brimto
