// Windows from fixed designs: the form, its controls' base class, the screen, and the form with stored placement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/gfx/display_owner.h"
#include "toolkit/gfx/surface.h"
#include "platform/system/cp1251.h"
#include "platform/system/shift_state.h"
#include "toolkit/ui/window_manager.h"

struct SDL_Window;
union SDL_Event;

namespace brimto {

class TForm;
class TCanvas;

enum class TPosition { Designed, ScreenCenter };

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// Virtual key codes the game and the dialogs look at.
constexpr std::uint16_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
                        VK_ESCAPE = 27, VK_SPACE = 32, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
                        VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46;
constexpr std::uint16_t VK_NUMPAD0 = 0x60, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_F1 = 0x70, VK_F11 = 0x7A,
                        VK_OEM_PLUS = 0xBB, VK_OEM_MINUS = 0xBD;
// A game controller's buttons arrive as keys of their own, as on the system the game was designed for.
constexpr std::uint16_t VK_GAMEPAD_A = 0xC3, VK_GAMEPAD_B = 0xC4, VK_GAMEPAD_RIGHT_SHOULDER = 0xC6,
                        VK_GAMEPAD_LEFT_SHOULDER = 0xC7, VK_GAMEPAD_DPAD_UP = 0xCB, VK_GAMEPAD_DPAD_DOWN = 0xCC,
                        VK_GAMEPAD_DPAD_LEFT = 0xCD, VK_GAMEPAD_DPAD_RIGHT = 0xCE, VK_GAMEPAD_MENU = 0xCF,
                        VK_GAMEPAD_VIEW = 0xD0;

// Base of every control placed on a form (or on a panel of a form). Positions are relative to the parent.
class TControl {
 public:
  virtual ~TControl() = default;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Enabled = true;
  int TabOrder = -1;           // -1: not a tab stop
  TControl* Parent = nullptr;  // a panel, or null for the form itself
  TForm* Form = nullptr;

  // Position on the form's client area.
  int FormLeft() const;
  int FormTop() const;
  bool Focused() const;
  virtual bool CanFocus() const { return false; }
  void Invalidate();

  virtual void Paint(Surface& /*client*/) {}
  virtual void MouseDown(int /*x*/, int /*y*/, bool /*shift*/) {}  // x, y relative to the control
  virtual void MouseUp(int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*x*/, int /*y*/, bool /*buttonDown*/) {}
  // Returns true when the key was used by the control.
  virtual bool KeyDown(std::uint16_t /*key*/, unsigned /*shift*/) { return false; }
  virtual void KeyUp(std::uint16_t /*key*/) {}
  virtual void TextInput(const AnsiString& /*cp1251*/) {}
  virtual void FocusChanged(bool /*focused*/) {}
  // Presses the control (buttons); Enter on a form presses its Default button this way.
  virtual void Click() {}
};

// The screen the windows are placed on (the primary display).
struct TScreen {
  static int Width();
  static int Height();
  // Tests stand in a screen of another size; 0 x 0 goes back to the real one.
  static void OverrideSize(int width, int height);
  // How many screen pixels every window gives one pixel of its design (1 until the program sets it).
  static int PixelScale();
  static void SetPixelScale(int scale);
};

// The corner of a window's outer frame (its client area with the frame around it) centred on the screen,
// never above or left of it.
struct FrameCorner {
  int Left = 0, Top = 0;
  bool operator==(const FrameCorner&) const = default;
};
FrameCorner CentredFrameCorner(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                               const FrameExtents& frame);

class TForm : public DisplayOwner {
 public:
  TForm();
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Design values.
  AnsiString Caption;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TPosition Position = TPosition::Designed;
  bool KeyPreview = false;
  TColor Color = RGBColor(192, 192, 192);  // the button-face colour
  unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
  int ModalResult = mrNone;

  // Events.
  std::function<void()> OnActivate;
  std::function<void(std::uint16_t& key, unsigned shift)> OnKeyDown;
  std::function<void()> OnResize;
  // Runs after every Show (the display initialises itself on the first).
  std::function<void()> OnShow;

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  void SetCaption(const AnsiString& caption);
  // The picture the window system shows for the window (title bar, task bar).
  void SetIcon(const Surface& icon);

  // Outer position and size as the window system reports them (frame included).
  int Left() const;
  int Top() const;
  void SetLeft(int left);
  void SetTop(int top);
  int OuterWidth() const;
  int OuterHeight() const;
  // Current client size in screen pixels (the frame scales the game's frame into it).
  int CurrentClientWidth() const;
  int CurrentClientHeight() const;
  // Screen pixels per design pixel: the window and its controls are shown this many times their design's
  // size, and pointer positions are mapped back into design pixels. Fixed once the window exists; until
  // then it follows the screen's scale unless set.
  int PixelScale() const;
  void SetPixelScale(int scale);

  bool Visible() const { return visible_; }
  void Show();
  void Hide();
  int ShowModal();
  void Close();
  // Runs OnActivate, unless it is already running.
  void Activate();
  bool InModal() const { return inModal_; }
  bool Enabled() const;

  // Controls, in creation order; the form owns them.
  template <class T, class... A>
  T* Add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    raw->Form = this;
    controls_.push_back(std::move(c));
    return raw;
  }
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  TControl* ActiveControl() const { return focus_; }
  void SetFocus(TControl* control);
  void SelectNext(bool forward);
  // The button Enter presses when the focused control does not use it.
  TControl* DefaultButton = nullptr;
  TControl* CancelButton = nullptr;

  void Invalidate() { dirty_ = true; }
  // Something over the window went away: its controls or its display's frame are shown again.
  void RepaintUncovered();
  // Repaints the client area from the controls when something changed.
  virtual void PaintIfNeeded();

  // A display that fills the client area: pointer events go to it, mapped into its frame.
  void SetDisplay(class TDXDraw* display) { display_ = display; }
  TDXDraw* Display() const { return display_; }

  // Platform side.
  SDL_Window* Window() const override { return window_; }
  std::uint32_t WindowId() const;
  virtual void HandleEvent(const SDL_Event& event);
  // A game controller's button (a VK_GAMEPAD_ key): the key preview sees it; A presses the default button
  // and B the cancel button, as Enter and Esc do.
  void PadButtonDown(std::uint16_t key);
  // What the window manager is told about this window: its class, and the hints of its design. Also called
  // by the display, since SDL makes a new native window when a renderer needs one of another kind.
  void ApplyWindowManagerHints() override;
  bool BehindModal() const override;
  // The windows drawn over the main window's frame where the windows share its surface.
  std::vector<WindowLayer> Layers() const override;

  // Drawn inside the main window's surface, with no window of its own (toolkit/ui/one_surface.h): every
  // window but the main one where the windows share one surface, decided when the window is first needed.
  bool Embedded() const { return embedded_; }
  // An embedded window's picture: its frame and title bar of ours around the client area.
  const Surface* Picture() const { return picture_.get(); }
  // The frame around the client area that is ours to draw (embedded windows), in surface pixels.
  FrameExtents OwnFrame() const;
  // Called by the form's frame when the window system closes it.
  virtual void CloseRequested() { Close(); }

 protected:
  void CreateWindowIfNeeded();
  // The main window's surface comes up bare, before the main window is shown, for a window inside it.
  void ShowSurfaceEarly();
  void ShowEmbedded();
  // An embedded window's picture from its client area, with our frame around it.
  void PaintPicture();
  // Centres the window on its outer size: before the first map when the window manager tells the frame
  // in advance (true), otherwise after it.
  bool PlaceBeforeFirstMap();
  void PlaceOnFirstShow();
  virtual void DispatchMouse(const SDL_Event& event);
  // A window coordinate in design pixels (rounded down).
  int DesignPixel(int windowPixel) const;
  virtual void DispatchKey(const SDL_Event& event);
  virtual void DispatchText(const SDL_Event& event);
  // Whether this form draws its controls onto the window surface (dialogs) or presents through its own renderer.
  virtual bool PaintsControls() const { return true; }

  SDL_Window* window_ = nullptr;
  TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
  bool visible_ = false;
  bool shownOnce_ = false;
  bool shownEarly_ = false;  // the surface came up bare for a window inside it, before the form was shown
  bool inModal_ = false;
  // A modal window that waits for its answer even after the program was told to end (message boxes:
  // an error raised after the main window closed is still shown).
  bool answeredBeforeExit_ = false;
  bool showingModal_ = false;  // from ShowModal until the modal loop ends
  bool inActivate_ = false;
  bool dirty_ = true;
  TControl* focus_ = nullptr;
  TControl* captured_ = nullptr;
  std::vector<std::unique_ptr<TControl>> controls_;
  int left_ = 0, top_ = 0;  // outer origin while there is no window
  int scale_ = 0;           // 0: the screen's
  std::unique_ptr<Surface> client_;
  std::unique_ptr<Surface> picture_;  // embedded: frame, title bar and client
  bool embedded_ = false;
  int centredOnWidth_ = 0, centredOnHeight_ = 0;  // embedded: the surface's size when the window was centred
  std::unique_ptr<Surface> icon_;
  TDXDraw* display_ = nullptr;
};

// A form that keeps one stored window placement for the display-mode switch.
class TDXForm : public TForm {
 public:
  struct Placement {
    int Left = 0, Top = 0, Width = 0, Height = 0;  // outer rectangle
  };
  // Stores the placement only when the platform reports it.
  void StoreWindowPlacement();
  // Applies the stored placement once; a second restore without a new store does nothing.
  void RestoreWindowPlacement();
  bool PlacementStored() const { return placementStored_; }

 private:
  Placement placement_;
  int storedBorders_[4] = {};  // top, left, bottom, right of the framed window whose placement was stored
  bool placementStored_ = false;
};

// Maps an SDL key event's key to the virtual key code the handlers see (0 for keys nobody uses).
std::uint16_t VirtualKeyFromSdl(int sdlKeycode);

}  // namespace brimto
