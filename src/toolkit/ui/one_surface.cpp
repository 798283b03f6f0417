// The windows inside the one surface: z-order, hit-testing and dragging by the title bar, and their pictures
// shown over the main window's frame.
#include "toolkit/ui/one_surface.h"

#include <SDL.h>

#include <algorithm>

#include "toolkit/gfx/dxdraw.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/form_host.h"
#include "toolkit/ui/forms.h"

namespace brimto {

// Never destroyed, as the application: a window destroyed at the process's exit still leaves the desk.
OneSurfaceDesk& Desk() {
  static OneSurfaceDesk* const desk = new OneSurfaceDesk;
  return *desk;
}

WindowPart PartOfWindow(const TForm& form, int x, int y) {
  if (form.BorderStyle() == TBorderStyle::None) return WindowPart::Client;
  const int k = form.PixelScale();
  const int w = form.OuterWidth() / k, h = form.OuterHeight() / k;
  if (x < kFrameBorder || y < kFrameBorder || x >= w - kFrameBorder || y >= h - kFrameBorder) return WindowPart::Frame;
  if (y >= kFrameBorder + kTitleBarHeight) return WindowPart::Client;
  const TRect close = CloseBoxRect(w);
  if ((form.BorderIcons & biSystemMenu) && x >= close.Left && x < close.Right && y >= close.Top && y < close.Bottom)
    return WindowPart::CloseBox;
  return WindowPart::TitleBar;
}

void OneSurfaceDesk::Raise(TForm* form) {
  stack_.erase(std::remove(stack_.begin(), stack_.end(), form), stack_.end());
  stack_.push_back(form);
  for (TForm* f : stack_) f->Invalidate();
}

void OneSurfaceDesk::Remove(TForm* form) {
  stack_.erase(std::remove(stack_.begin(), stack_.end(), form), stack_.end());
  if (pressed_ == form) pressed_ = nullptr;
  if (dragging_ == form) dragging_ = nullptr;
  for (TForm* f : stack_) f->Invalidate();
}

void OneSurfaceDesk::Reset() {
  pressed_ = nullptr;
  dragging_ = nullptr;
}

TForm* OneSurfaceDesk::WindowAt(int x, int y) const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    TForm* f = *it;
    if (!f->Visible()) continue;
    if (x >= f->Left() && x < f->Left() + f->OuterWidth() && y >= f->Top() && y < f->Top() + f->OuterHeight()) return f;
  }
  return nullptr;
}

std::vector<WindowLayer> OneSurfaceDesk::Layers() const {
  std::vector<WindowLayer> layers;
  for (TForm* f : stack_)
    if (f->Visible() && f->Picture()) layers.push_back({f->Picture(), f->Left(), f->Top()});
  return layers;
}

void OneSurfaceDesk::Recompose() {
  TForm* host = Host().MainForm();
  if (!host || !host->Window()) return;
  TDXDraw* display = host->Display();
  if (display && display->Recompose()) return;
  // No frame to show yet (a box of the main window's creation): the windows over black.
  SDL_Surface* target = SDL_GetWindowSurface(host->Window());
  if (!target) return;
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  for (const WindowLayer& layer : Layers()) {
    SDL_Rect to{layer.X, layer.Y, layer.Picture->Width(), layer.Picture->Height()};
    SDL_BlitSurface(layer.Picture->Native(), nullptr, target, &to);
  }
  SDL_UpdateWindowSurface(host->Window());
}

void OneSurfaceDesk::Forward(TForm* form, const SDL_Event& event, int x, int y) {
  // Surface pixels to the window's client pixels, as its own window would have reported them.
  const FrameExtents frame = form->OwnFrame();
  SDL_Event moved = event;
  if (event.type == SDL_MOUSEMOTION) {
    moved.motion.x = x - form->Left() - frame.Left;
    moved.motion.y = y - form->Top() - frame.Top;
  } else {
    moved.button.x = x - form->Left() - frame.Left;
    moved.button.y = y - form->Top() - frame.Top;
  }
  Host().Guard([&] { form->HandleEvent(moved); });
}

bool OneSurfaceDesk::RoutePointer(const SDL_Event& event) {
  const bool motion = event.type == SDL_MOUSEMOTION;
  const int x = motion ? event.motion.x : event.button.x;
  const int y = motion ? event.motion.y : event.button.y;
  if (dragging_) {
    TForm* f = dragging_;
    if (motion) {
      // The title bar stays within the surface, so the window can always be taken back.
      const TForm* host = Host().MainForm();
      const int k = f->PixelScale();
      const int w = host ? host->CurrentClientWidth() : f->OuterWidth();
      const int h = host ? host->CurrentClientHeight() : f->OuterHeight();
      const int left = std::clamp(x - grabX_, 32 * k - f->OuterWidth(), std::max(0, w - 32 * k));
      const int top = std::clamp(y - grabY_, 0, std::max(0, h - (kFrameBorder + kTitleBarHeight) * k));
      if (left != f->Left() || top != f->Top()) {
        f->SetLeft(left);
        f->SetTop(top);
        Recompose();
      }
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
      dragging_ = nullptr;
    }
    return true;
  }
  if (pressed_) {
    // The window a button went down in has the pointer until the button is up, wherever it goes.
    TForm* f = pressed_;
    if (event.type == SDL_MOUSEBUTTONUP) pressed_ = nullptr;
    Forward(f, event, x, y);
    return true;
  }
  TForm* f = WindowAt(x, y);
  if (!f) return false;
  // A window behind a modal one takes nothing, as the desktop disables it.
  if (Host().IsBehindModal(f)) return true;
  const int k = f->PixelScale();
  const int dx = (x - f->Left()) / k, dy = (y - f->Top()) / k;
  switch (PartOfWindow(*f, dx, dy)) {
    case WindowPart::Client:
      if (event.type == SDL_MOUSEBUTTONDOWN) pressed_ = f;
      Forward(f, event, x, y);
      return true;
    case WindowPart::TitleBar:
      if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        dragging_ = f;
        grabX_ = x - f->Left();
        grabY_ = y - f->Top();
      }
      return true;
    case WindowPart::CloseBox:
      if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT)
        Host().Guard([f] { f->CloseRequested(); });
      return true;
    case WindowPart::Frame:
      return true;
  }
  return true;
}

}  // namespace brimto
