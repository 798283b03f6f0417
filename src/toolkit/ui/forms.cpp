// Forms on SDL windows: placement, show and modal show, focus, and the routing of input to controls.
#include "toolkit/ui/forms.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "toolkit/gfx/dxdraw.h"
#include "platform/system/window_server.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/form_host.h"
#include "toolkit/ui/one_surface.h"

namespace brimto {

// ---- TControl ----

int TControl::FormLeft() const { return Left + (Parent ? Parent->FormLeft() : 0); }
int TControl::FormTop() const { return Top + (Parent ? Parent->FormTop() : 0); }
bool TControl::Focused() const { return Form && Form->ActiveControl() == this; }
void TControl::Invalidate() {
  if (Form) Form->Invalidate();
}

// ---- TScreen ----

namespace {
SDL_Rect screenOverride{0, 0, 0, 0};
int screenScale = 1;

SDL_Rect PrimaryBounds() {
  if (screenOverride.w > 0 && screenOverride.h > 0) return screenOverride;
  SDL_Rect r{0, 0, 640, 480};
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(0, &r) != 0) r = {0, 0, 640, 480};
  return r;
}

struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The frame as SDL knows it: SDL adds it back when it moves the window, so positions given to SDL use it.
Borders BordersOf(SDL_Window* w) {
  Borders b;
  if (w && SDL_GetWindowBordersSize(w, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
  return b;
}

// The frame the window manager reports now, which SDL may not have read yet.
Borders FrameOf(SDL_Window* w) {
  FrameExtents e;
  if (w && CurrentWindowSystem().ReportedFrameExtents(w, e)) return {e.Top, e.Left, e.Bottom, e.Right};
  return BordersOf(w);
}

int CentredOrigin(int screen, int outer) { return std::max(0, (screen - outer) / 2); }

bool EffectivelyVisible(const TControl* c) {
  for (; c; c = c->Parent)
    if (!c->Visible) return false;
  return true;
}
}  // namespace

FrameCorner CentredFrameCorner(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                               const FrameExtents& frame) {
  return {CentredOrigin(screenWidth, clientWidth + frame.Left + frame.Right),
          CentredOrigin(screenHeight, clientHeight + frame.Top + frame.Bottom)};
}

int TScreen::Width() { return PrimaryBounds().w; }
int TScreen::Height() { return PrimaryBounds().h; }
void TScreen::OverrideSize(int width, int height) { screenOverride = {0, 0, width, height}; }
int TScreen::PixelScale() { return screenScale; }
void TScreen::SetPixelScale(int scale) { screenScale = std::max(1, scale); }

// ---- TForm ----

TForm::TForm() = default;

TForm::~TForm() {
  if (embedded_) Desk().Remove(this);
  Host().UnregisterForm(this);
  if (window_) SDL_DestroyWindow(window_);
}

void TForm::SetCaption(const AnsiString& caption) {
  Caption = caption;
  Invalidate();  // an embedded window draws its title itself
  if (window_) SDL_SetWindowTitle(window_, Cp1251ToUtf8(Caption).c_str());
}

void TForm::SetIcon(const Surface& icon) {
  icon_ = std::make_unique<Surface>(icon.Width(), icon.Height(), PixelFormat::XRGB8888);
  icon_->Draw(icon, 0, 0);
  if (window_) SDL_SetWindowIcon(window_, icon_->Native());
}

void TForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  Invalidate();
  if (!window_) return;
  SDL_SetWindowBordered(window_, style == TBorderStyle::None ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(window_, style == TBorderStyle::Sizeable ? SDL_TRUE : SDL_FALSE);
  // SDL writes its own decoration hint above; ours says more.
  ApplyWindowManagerHints();
}

void TForm::ApplyWindowManagerHints() {
  CurrentWindowSystem().SetClass(window_, "brimto", "Brimto");
  CurrentWindowSystem().ApplyHints(window_, HintsFor(borderStyle_, BorderIcons, showingModal_));
}

int TForm::PixelScale() const { return scale_ > 0 ? scale_ : TScreen::PixelScale(); }

void TForm::SetPixelScale(int scale) {
  if (!window_) scale_ = std::max(1, scale);
}

void TForm::CreateWindowIfNeeded() {
  if (window_ || embedded_) return;
  scale_ = PixelScale();
  TForm* host = Host().MainForm();
  if (WindowsShareOneSurface() && host && host != this) {
    // No window of its own: the main window's surface shows it.
    embedded_ = true;
    host->ShowSurfaceEarly();
    Host().RegisterForm(this);
    return;
  }
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (borderStyle_ == TBorderStyle::None) flags |= SDL_WINDOW_BORDERLESS;
  if (borderStyle_ == TBorderStyle::Sizeable) flags |= SDL_WINDOW_RESIZABLE;
  window_ =
      SDL_CreateWindow(Cp1251ToUtf8(Caption).c_str(), left_, top_, ClientWidth * scale_, ClientHeight * scale_, flags);
  if (!window_) throw std::runtime_error(std::string("Cannot create a window: ") + SDL_GetError());
  if (icon_) SDL_SetWindowIcon(window_, icon_->Native());
  ApplyWindowManagerHints();
  // Making the window's surface later would move the window back to the origin on X11: make it now.
  if (PaintsControls()) SDL_GetWindowSurface(window_);
  Host().RegisterForm(this);
}

void TForm::ShowSurfaceEarly() {
  if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN)) return;
  CreateWindowIfNeeded();
  if (visible_) return;
  shownEarly_ = true;
  SDL_ShowWindow(window_);
}

FrameExtents TForm::OwnFrame() const {
  if (!embedded_ || borderStyle_ == TBorderStyle::None) return {};
  const int k = PixelScale();
  return {kFrameBorder * k, kFrameBorder * k, (kFrameBorder + kTitleBarHeight) * k, kFrameBorder * k};
}

void TForm::PaintPicture() {
  const FrameExtents frame = OwnFrame();
  const int w = client_->Width() + frame.Left + frame.Right, h = client_->Height() + frame.Top + frame.Bottom;
  if (!picture_ || picture_->Width() != w || picture_->Height() != h)
    picture_ = std::make_unique<Surface>(w, h, PixelFormat::XRGB8888);
  if (borderStyle_ != TBorderStyle::None) {
    // The title bar shows which window takes the input: the top one, unless a modal one stands before it.
    const bool active = Desk().Top() == this && !Host().IsBehindModal(this);
    const int k = PixelScale();
    PaintWindowFrame(*picture_, w / k, h / k, Caption, active, (BorderIcons & biSystemMenu) != 0, k);
  }
  SDL_Rect to{frame.Left, frame.Top, client_->Width(), client_->Height()};
  SDL_BlitSurface(client_->Native(), nullptr, picture_->Native(), &to);
}

std::vector<WindowLayer> TForm::Layers() const {
  if (Host().MainForm() != this || !WindowsShareOneSurface()) return {};
  return Desk().Layers();
}

std::uint32_t TForm::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

int TForm::Left() const {
  if (!window_) return left_;
  int x, y;
  SDL_GetWindowPosition(window_, &x, &y);
  return x - FrameOf(window_).left;
}

int TForm::Top() const {
  if (!window_) return top_;
  int x, y;
  SDL_GetWindowPosition(window_, &x, &y);
  return y - FrameOf(window_).top;
}

void TForm::SetLeft(int left) {
  left_ = left;
  if (!window_) return;
  int x, y;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_SetWindowPosition(window_, left + BordersOf(window_).left, y);
}

void TForm::SetTop(int top) {
  top_ = top;
  if (!window_) return;
  int x, y;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_SetWindowPosition(window_, x, top + BordersOf(window_).top);
}

int TForm::CurrentClientWidth() const {
  int w = ClientWidth * PixelScale(), h = ClientHeight * PixelScale();
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int TForm::CurrentClientHeight() const {
  int w = ClientWidth * PixelScale(), h = ClientHeight * PixelScale();
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return h;
}

int TForm::OuterWidth() const {
  if (embedded_) return CurrentClientWidth() + OwnFrame().Left + OwnFrame().Right;
  const Borders b = FrameOf(window_);
  return CurrentClientWidth() + b.left + b.right;
}

int TForm::OuterHeight() const {
  if (embedded_) return CurrentClientHeight() + OwnFrame().Top + OwnFrame().Bottom;
  const Borders b = FrameOf(window_);
  return CurrentClientHeight() + b.top + b.bottom;
}

bool TForm::PlaceBeforeFirstMap() {
  // Without a window manager there is no frame; with one, it tells the frame it will add before the window
  // shows, so the window appears centred on its real outer size at once.
  FrameExtents frame;
  const bool known = !CurrentWindowSystem().WindowManagerRunning(window_) ||
                     CurrentWindowSystem().RequestFrameExtents(window_, 300, frame);
  const FrameCorner corner =
      CentredFrameCorner(TScreen::Width(), TScreen::Height(), CurrentClientWidth(), CurrentClientHeight(), frame);
  // Before the map the position asked for is the frame's corner; SDL takes off the frame it knows of.
  const Borders sdl = BordersOf(window_);
  SDL_SetWindowPosition(window_, corner.Left + sdl.left, corner.Top + sdl.top);
  return known;
}

void TForm::PlaceOnFirstShow() {
  // Centred with the outer size as the window system reports it; never above or left of the screen. SDL
  // may not have heard of the new frame yet, so on X11 the frame is moved there directly.
  const int left = CentredOrigin(TScreen::Width(), OuterWidth());
  const int top = CentredOrigin(TScreen::Height(), OuterHeight());
  if (CurrentWindowSystem().MoveFrameTo(window_, left, top)) return;
  SetLeft(left);
  SetTop(top);
}

void TForm::ShowEmbedded() {
  const TForm* host = Host().MainForm();
  const int surfaceWidth = host->CurrentClientWidth(), surfaceHeight = host->CurrentClientHeight();
  // Centred on the surface as the desktop centres a window on the screen, never above or left of it; again
  // when the surface has changed its size since (the game went to full screen or back), else where it was left.
  if (Position == TPosition::ScreenCenter &&
      (!shownOnce_ || surfaceWidth != centredOnWidth_ || surfaceHeight != centredOnHeight_)) {
    left_ = CentredOrigin(surfaceWidth, OuterWidth());
    top_ = CentredOrigin(surfaceHeight, OuterHeight());
    centredOnWidth_ = surfaceWidth;
    centredOnHeight_ = surfaceHeight;
  }
  shownOnce_ = true;
  visible_ = true;
  Desk().Raise(this);
  Invalidate();
  PaintIfNeeded();
  if (OnShow) OnShow();
}

void TForm::Show() {
  if (shownEarly_ && !visible_ && window_) {
    shownEarly_ = false;
    // Where window surfaces show only through a renderer (Wayland), the bare surface's pictures went through
    // SDL's own renderer for it, and a window takes one renderer only: the display gets a window of its own.
    if (!CurrentWindowSystem().ShowsWindowSurfaces()) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  CreateWindowIfNeeded();
  if (embedded_) {
    ShowEmbedded();
    return;
  }
  const bool first = !shownOnce_;
  const bool placed = first && Position == TPosition::ScreenCenter && PlaceBeforeFirstMap();
  SDL_ShowWindow(window_);
  shownOnce_ = true;
  visible_ = true;
  SDL_RaiseWindow(window_);
  Invalidate();
  PaintIfNeeded();
  if (OnShow) OnShow();
  // Last, after the display may have made the native window anew.
  if (first && Position == TPosition::ScreenCenter && !placed) PlaceOnFirstShow();
}

void TForm::Hide() {
  if (window_) SDL_HideWindow(window_);
  const bool shown = visible_;
  visible_ = false;
  if (embedded_ && shown) {
    Desk().Remove(this);
    Desk().Recompose();
  }
}

bool TForm::Enabled() const { return !Host().IsBehindModal(this); }

bool TForm::BehindModal() const { return Host().IsBehindModal(this); }

int TForm::ShowModal() {
  TForm* behind = Host().TopModal() ? Host().TopModal() : Host().MainForm();
  // Hints and the owner go to the window manager before the window is mapped.
  showingModal_ = true;
  CreateWindowIfNeeded();
  ApplyWindowManagerHints();
  if (window_ && behind && behind != this && behind->Window()) SDL_SetWindowModalFor(window_, behind->Window());
  Show();
  if (window_) FocusWindow(window_);
  Host().PushModal(this);
  // Every window inside the surface shows anew which of them takes the input now.
  if (embedded_) Desk().Raise(this);
  ModalResult = mrNone;
  inModal_ = true;
  // The first focusable control in tab order takes the focus.
  if (!focus_) SelectNext(true);
  while (ModalResult == mrNone && !Host().Abandoned() && (answeredBeforeExit_ || !Host().Terminated()))
    Host().HandleMessage();
  inModal_ = false;
  showingModal_ = false;
  const int result = ModalResult == mrNone ? mrCancel : ModalResult;
  Hide();
  Host().PopModal(this);
  if (behind && behind != this && behind->Visible() && (behind->Window() || behind->Embedded())) {
    // Without a window manager the box's pixels stay on the window behind until something paints it.
    behind->RepaintUncovered();
    if (behind->Window()) {
      SDL_RaiseWindow(behind->Window());
      FocusWindow(behind->Window());
    }
    behind->Activate();  // the window behind becomes active again
  }
  return result;
}

void TForm::RepaintUncovered() {
  Invalidate();
  if (!display_) return;
  display_->InvalidateOutput();
  display_->RepaintWhileDown();
}

void TForm::Activate() {
  // A handler still running (the first activation waits in the name dialog) is not entered again.
  if (!OnActivate || inActivate_) return;
  inActivate_ = true;
  Host().Guard(OnActivate);
  inActivate_ = false;
}

void TForm::Close() {
  if (Host().MainForm() == this) {
    // The program ends once the running handler has returned to the message loop.
    Host().Terminate();
    return;
  }
  if (inModal_) {
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return;
  }
  Hide();
}

void TForm::SetFocus(TControl* control) {
  if (control == focus_) return;
  TControl* old = focus_;
  focus_ = control;
  if (old) old->FocusChanged(false);
  if (focus_) focus_->FocusChanged(true);
  Invalidate();
}

void TForm::SelectNext(bool forward) {
  std::vector<TControl*> stops;
  for (auto& c : controls_)
    if (c->TabOrder >= 0 && c->CanFocus() && c->Enabled && EffectivelyVisible(c.get())) stops.push_back(c.get());
  if (stops.empty()) return;
  std::stable_sort(stops.begin(), stops.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  auto it = std::find(stops.begin(), stops.end(), focus_);
  std::size_t index = 0;
  if (it != stops.end()) {
    const std::size_t pos = static_cast<std::size_t>(it - stops.begin());
    index = forward ? (pos + 1) % stops.size() : (pos + stops.size() - 1) % stops.size();
  } else if (!forward) {
    index = stops.size() - 1;
  }
  SetFocus(stops[index]);
}

void TForm::PaintIfNeeded() {
  if (!dirty_ || !visible_ || (!window_ && !embedded_) || !PaintsControls()) return;
  dirty_ = false;
  // The controls paint in design pixels onto a client surface of the window's scaled size.
  const int w = ClientWidth * PixelScale(), h = ClientHeight * PixelScale();
  if (!client_ || client_->Width() != w || client_->Height() != h)
    client_ = std::make_unique<Surface>(w, h, PixelFormat::XRGB8888);
  client_->Fill(client_->MapColor(Color));
  for (auto& c : controls_)
    if (EffectivelyVisible(c.get())) c->Paint(*client_);
  if (embedded_) {
    PaintPicture();
    Desk().Recompose();
    return;
  }
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  SDL_BlitSurface(client_->Native(), nullptr, target, nullptr);
  SDL_UpdateWindowSurface(window_);
}

namespace {
TControl* HitControl(const std::vector<std::unique_ptr<TControl>>& controls, int x, int y) {
  // Later controls lie over earlier ones (a panel's children come after the panel).
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    TControl* c = it->get();
    if (!EffectivelyVisible(c) || !c->Enabled) continue;
    const int l = c->FormLeft(), t = c->FormTop();
    if (x >= l && x < l + c->Width && y >= t && y < t + c->Height) return c;
  }
  return nullptr;
}

unsigned ShiftFromMod(Uint16 mod) {
  unsigned s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_ALT) s |= ssAlt;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  return s;
}
}  // namespace

void TForm::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (!Host().IsBehindModal(this)) CloseRequested();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          RepaintUncovered();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // A manager that ignores the hints may still minimise a window whose design cannot be: a modal
          // window, or one with no minimise button. Without a task bar it would be lost; bring it back.
          if (!(HintsFor(borderStyle_, BorderIcons, showingModal_).Functions & kMwmFuncMinimize))
            SDL_RestoreWindow(window_);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Invalidate();
          if (display_) display_->InvalidateOutput();
          if (OnResize) OnResize();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      DispatchMouse(event);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      DispatchKey(event);
      break;
    case SDL_TEXTINPUT:
      DispatchText(event);
      break;
    default:
      break;
  }
}

void TForm::DispatchMouse(const SDL_Event& event) {
  if (display_) {
    // The display fills the client area: its events carry frame coordinates.
    int wx = 0, wy = 0;
    if (event.type == SDL_MOUSEMOTION) {
      wx = event.motion.x;
      wy = event.motion.y;
    } else {
      wx = event.button.x;
      wy = event.button.y;
    }
    int fx = 0, fy = 0;
    OutputToFrame(display_->CurrentFit(), display_->SurfaceWidth, display_->SurfaceHeight - 1, wx, wy, fx, fy);
    const unsigned mods = ShiftFromMod(SDL_GetModState());
    if (event.type == SDL_MOUSEMOTION) {
      unsigned s = mods;
      if (event.motion.state & SDL_BUTTON_LMASK) s |= ssLeft;
      if (event.motion.state & SDL_BUTTON_RMASK) s |= ssRight;
      if (event.motion.state & SDL_BUTTON_MMASK) s |= ssMiddle;
      if (display_->OnMouseMove) display_->OnMouseMove(s, fx, fy);
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
      TMouseButton b;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          b = TMouseButton::Left;
          break;
        case SDL_BUTTON_RIGHT:
          b = TMouseButton::Right;
          break;
        case SDL_BUTTON_MIDDLE:
          b = TMouseButton::Middle;
          break;
        default:
          return;  // side buttons are not buttons of the game surface
      }
      unsigned s = mods;
      if (event.button.clicks >= 2) s |= ssDouble;
      if (display_->OnMouseDown) display_->OnMouseDown(b, s, fx, fy);
    }
    return;
  }
  // Dialog controls answer the left button only.
  if (event.type != SDL_MOUSEMOTION && event.button.button != SDL_BUTTON_LEFT) return;
  // Window pixels back to design pixels; a captured pointer left or above the window stays negative.
  const int wx = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
  const int wy = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
  const int x = DesignPixel(wx), y = DesignPixel(wy);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    TControl* c = HitControl(controls_, x, y);
    if (!c) return;
    if (c->CanFocus() && c->TabOrder >= 0) SetFocus(c);
    captured_ = c;
    c->MouseDown(x - c->FormLeft(), y - c->FormTop(), (SDL_GetModState() & KMOD_SHIFT) != 0);
    Invalidate();
  } else if (event.type == SDL_MOUSEBUTTONUP) {
    if (TControl* c = captured_) {
      captured_ = nullptr;
      c->MouseUp(x - c->FormLeft(), y - c->FormTop());
      Invalidate();
    }
  } else {
    TControl* c = captured_ ? captured_ : HitControl(controls_, x, y);
    if (c) {
      c->MouseMove(x - c->FormLeft(), y - c->FormTop(), captured_ != nullptr);
      if (captured_) Invalidate();
    }
  }
}

int TForm::DesignPixel(int windowPixel) const {
  const int k = PixelScale();
  return windowPixel >= 0 ? windowPixel / k : -((-windowPixel + k - 1) / k);
}

void TForm::DispatchKey(const SDL_Event& event) {
  std::uint16_t key = VirtualKeyFromSdl(event.key.keysym.sym);
  unsigned shift = ShiftFromMod(event.key.keysym.mod);
  if (event.type == SDL_KEYDOWN && event.key.repeat) shift |= ssRepeat;
  if (event.type == SDL_KEYUP) {
    if (focus_) focus_->KeyUp(key);
    Invalidate();
    return;
  }
  if (KeyPreview && OnKeyDown) OnKeyDown(key, shift);
  if (focus_ && focus_->KeyDown(key, shift)) {
    Invalidate();
    return;
  }
  if (key == VK_TAB) {
    SelectNext((shift & ssShift) == 0);
  } else if (key == VK_RETURN && DefaultButton && !(shift & (ssAlt | ssCtrl))) {
    // Alt+Enter and Ctrl+Enter are commands of their own, not a press of the default button.
    DefaultButton->Click();
  } else if (key == VK_ESCAPE && CancelButton) {
    CancelButton->Click();
  }
  Invalidate();
}

void TForm::PadButtonDown(std::uint16_t key) {
  if (KeyPreview && OnKeyDown) OnKeyDown(key, 0);
  if (key == VK_GAMEPAD_A && DefaultButton)
    DefaultButton->Click();
  else if (key == VK_GAMEPAD_B && CancelButton)
    CancelButton->Click();
  Invalidate();
}

void TForm::DispatchText(const SDL_Event& event) {
  if (!focus_) return;
  // Alt and Ctrl chords are commands, not text.
  if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) return;
  const AnsiString text = Utf8ToCp1251(event.text.text);
  if (!text.empty()) focus_->TextInput(text);
  Invalidate();
}

// ---- TDXForm ----

void TDXForm::StoreWindowPlacement() {
  if (!window_) return;  // the platform reports nothing for a window that does not exist
  int x, y, w, h;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  const Borders b = BordersOf(window_);
  placement_ = {x - b.left, y - b.top, w + b.left + b.right, h + b.top + b.bottom};
  storedBorders_[0] = b.top;
  storedBorders_[1] = b.left;
  storedBorders_[2] = b.bottom;
  storedBorders_[3] = b.right;
  placementStored_ = true;
}

void TDXForm::RestoreWindowPlacement() {
  if (!placementStored_ || !window_) return;
  placementStored_ = false;
  // The frame is not back yet (the border follows the restore). The client size is what the stored
  // frame leaves of the stored outer size. On X11 the position goes to the window as it is now, so the
  // window system puts the returning frame's corner there; where SDL places the client area itself
  // (Windows), the client goes inside the stored frame.
  const Borders stored{storedBorders_[0], storedBorders_[1], storedBorders_[2], storedBorders_[3]};
  SDL_SetWindowSize(window_, std::max(1, placement_.Width - stored.left - stored.right),
                    std::max(1, placement_.Height - stored.top - stored.bottom));
  const Borders at = CurrentWindowSystem().PositionsTheFrameWhileItIsAway() ? BordersOf(window_) : stored;
  SDL_SetWindowPosition(window_, placement_.Left + at.left, placement_.Top + at.top);
}

// ---- keys ----

std::uint16_t VirtualKeyFromSdl(int sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<std::uint16_t>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<std::uint16_t>('0' + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<std::uint16_t>(112 + (sym - SDLK_F1));
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<std::uint16_t>(VK_NUMPAD0 + 1 + (sym - SDLK_KP_1));
  switch (sym) {
    case SDLK_KP_0:
      return VK_NUMPAD0;
    case SDLK_KP_PLUS:
      return VK_ADD;
    case SDLK_KP_MINUS:
      return VK_SUBTRACT;
    // The main keyboard's plus shares its key with the equals sign on most layouts.
    case SDLK_PLUS:
    case SDLK_EQUALS:
      return VK_OEM_PLUS;
    case SDLK_MINUS:
      return VK_OEM_MINUS;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_END:
      return VK_END;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_DELETE:
      return VK_DELETE;
    default:
      return 0;
  }
}

}  // namespace brimto
