// The seam to the windowing system: what SDL does not ask or tell for us. Each windowing system that needs more
// than SDL has a room of its own behind this (x11/); every other video driver gets the plain one.
#pragma once

#include <cstdint>
#include <optional>

struct SDL_Window;

namespace brimto {

// Motif window-manager hints: the functions the manager offers and the decorations it draws.
constexpr std::uint32_t kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
                        kMwmFuncClose = 32;
constexpr std::uint32_t kMwmDecorBorder = 2, kMwmDecorResizeHandle = 4, kMwmDecorTitle = 8, kMwmDecorMenu = 16,
                        kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

struct WindowHints {
  std::uint32_t Functions = 0;
  std::uint32_t Decorations = 0;
  bool Dialog = false;  // window type dialog
  bool operator==(const WindowHints&) const = default;
};

// Left, right, top and bottom of the frame a window manager puts around the client area.
struct FrameExtents {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

// What the desktop says of the screen's density; 0 where it says nothing.
struct DesktopDensity {
  double FontDotsPerInch = 0;    // the desktop's font resolution (Xft.dpi on X11)
  double ScreenDotsPerInch = 0;  // the screen's pixels over its size in millimetres
};

// The plain windowing system: nothing to ask, nothing to watch; every query answers false.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // After the video system started: take over what the connection reports (refused requests, a lost display).
  virtual void WatchConnection() {}
  // Whether asking for the window's keyboard focus can succeed now (on X11: its frame is shown).
  virtual bool CanTakeFocus(SDL_Window*) { return true; }
  // Read before any window exists.
  virtual DesktopDensity Density() { return {}; }
  // Whether the windowing system shows a window's own pixels (SDL's window surface) with no renderer behind
  // them. Where it does not (Wayland), SDL makes each window surface a texture of an accelerated renderer.
  virtual bool ShowsWindowSurfaces() { return true; }
  // Whether a shown window is on the screen before anything is drawn in it. Where it is not (Wayland), a window
  // appears with its first picture, above every window that appeared before.
  virtual bool ShowsWindowsUndrawn() { return true; }

  // Whether a window manager runs on the window's screen.
  virtual bool WindowManagerRunning(SDL_Window*) { return false; }
  virtual void ApplyHints(SDL_Window*, const WindowHints&) {}
  virtual void SetClass(SDL_Window*, const char* /*name*/, const char* /*className*/) {}
  // Asks the window manager for the frame it will give this (not yet mapped) window and waits up to
  // timeoutMs for the answer; false when there is no manager or it does not answer.
  virtual bool RequestFrameExtents(SDL_Window*, int /*timeoutMs*/, FrameExtents&) { return false; }
  // The frame the window manager reports now; false when it reports none.
  virtual bool ReportedFrameExtents(SDL_Window*, FrameExtents&) { return false; }
  // Moves a mapped window so its frame's corner is at (left, top); false when that is not possible here.
  virtual bool MoveFrameTo(SDL_Window*, int /*left*/, int /*top*/) { return false; }
  // The size the window's client area really has, which can differ from the size asked for.
  virtual bool RealClientSize(SDL_Window*, int& /*width*/, int& /*height*/) { return false; }
  // Whether SDL, given a position for a window whose frame it does not know at the moment (one just back
  // from full screen), moves the frame's corner there (X11: the manager puts the returning frame at the
  // client's place). Elsewhere (Windows) SDL always puts the client area's corner at the given position.
  virtual bool PositionsTheFrameWhileItIsAway() { return false; }
  // Whether a key released after the window it was pressed in closed stays down in SDL's key state, so that
  // its next press in another window comes as a repeat (Windows: the release goes to no window of ours).
  virtual bool KeepsKeysOfClosedWindowsDown() { return false; }
  // Whether the program gets one surface only (a page's canvas), so every window but the main one is drawn
  // inside the main window's.
  virtual bool HasOneSurface() { return false; }
  // Whether a program can place its own windows and give the keyboard back to one of them. Where it cannot
  // (Wayland: the compositor puts each top-level window where it likes, and the keyboard stays with none after a
  // dialog closes), the dialogs and boxes are drawn inside the main window's surface, as with one surface.
  virtual bool PlacesWindows() { return true; }
  // Whether the windowing system takes a full-screen window out of full screen on its own (the browser, on
  // its own Esc), so the program must follow into its window mode.
  virtual bool LeavesFullScreenItself() { return false; }
};

// Wayland: no window-manager contract to speak to, so the plain one, but its windows show only what a renderer
// draws, and where they show is the compositor's choice.
class WaylandSystem final : public WindowSystem {
 public:
  bool ShowsWindowSurfaces() override { return false; }
  bool ShowsWindowsUndrawn() override { return false; }
  bool PlacesWindows() override { return false; }
};

// Windows: SDL places the client areas itself; a dialog closed by a key leaves that key down.
class WindowsSystem final : public WindowSystem {
 public:
  bool KeepsKeysOfClosedWindowsDown() override { return true; }
};

// The browser: one canvas for the whole program.
class BrowserSystem final : public WindowSystem {
 public:
  bool HasOneSurface() override { return true; }
  bool LeavesFullScreenItself() override { return true; }
};

// Whether the windows share the main window's one surface: where the windowing system has only one or cannot
// place a program's windows, or where BRIMTO_ONE_SURFACE=1 asked for it at start-up (read once), so the desktop
// can play the browser's windows.
bool WindowsShareOneSurface();
// What a windowing system itself asks for: its windows drawn inside the main window's surface.
bool SystemKeepsWindowsInOneSurface(WindowSystem& system);
// Tests choose the mode; nothing goes back to what the system and the environment say.
void OverrideOneSurface(std::optional<bool> shared);

// Before the video system starts: what a driver must be told before it comes up. On Wayland, SDL 2.26 draws
// window frames through libdecor, whose configure path crashes the program when the main window goes full
// screen; libdecor is used only where one of its plugins can draw frames (GNOME needs them), and otherwise
// it would only add that crash and its complaint on standard error.
void PrepareVideoDrivers();

// The windowing system of SDL's current video driver: its room where one is built in, else the plain one.
WindowSystem& CurrentWindowSystem();
// The same for a video driver named by SDL (null: none).
WindowSystem& WindowSystemForDriver(const char* driver);

// The rooms' own: each is defined only where its room is built (see CMakeLists.txt).
WindowSystem& X11WindowSystem();

}  // namespace brimto
