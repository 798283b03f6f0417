// Windows drawn inside the main window's one surface (a page's canvas): their stacking, their frame and title
// bar of ours, and the pointer's way to them.
#pragma once

#include <vector>

#include "toolkit/gfx/display_owner.h"
#include "platform/system/window_system.h"

union SDL_Event;

namespace brimto {

class TForm;

// Where a point of an embedded window's outer area lies.
enum class WindowPart { Client, TitleBar, CloseBox, Frame };
// The part at (x, y), in design pixels from the window's outer corner.
WindowPart PartOfWindow(const TForm& form, int x, int y);

// The windows shown inside the surface, bottom first. The main window is the surface itself: it shows their
// pictures over its display's frame (TForm::Layers), and its pointer events come here first.
class OneSurfaceDesk {
 public:
  // A window shown goes on top; every window's title bar may change its look.
  void Raise(TForm* form);
  void Remove(TForm* form);
  const std::vector<TForm*>& Stack() const { return stack_; }
  TForm* Top() const { return stack_.empty() ? nullptr : stack_.back(); }
  // The topmost shown window whose outer area holds the point (surface pixels).
  TForm* WindowAt(int x, int y) const;
  std::vector<WindowLayer> Layers() const;
  // The pictures changed: the surface shows them again now.
  void Recompose();
  // A pointer event of the main window: true when it was a window's (given to it, or dropped because a modal
  // window stands in front of that one), false when it belongs to the main window itself.
  bool RoutePointer(const SDL_Event& event);
  // Forgets a press or a drag in progress (a run of the program ended).
  void Reset();

 private:
  void Forward(TForm* form, const SDL_Event& event, int x, int y);
  std::vector<TForm*> stack_;
  TForm* pressed_ = nullptr;   // the window a button went down in: it has the pointer until the button is up
  TForm* dragging_ = nullptr;  // the window moved by its title bar
  int grabX_ = 0, grabY_ = 0;  // the pointer from the dragged window's corner
};

OneSurfaceDesk& Desk();

}  // namespace brimto
