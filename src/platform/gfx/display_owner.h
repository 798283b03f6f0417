// What the display needs of the window it draws into; the window implements it, so the display does not
// depend on the windows' header.
#pragma once

struct SDL_Window;

namespace brimto {

class DisplayOwner {
 public:
  virtual SDL_Window* Window() const = 0;
  // Sets the window-manager hints again after a mode change.
  virtual void ApplyWindowManagerHints() = 0;
  // A modal window of the application stands in front of this one.
  virtual bool BehindModal() const = 0;

 protected:
  ~DisplayOwner() = default;
};

}  // namespace brimto
