// What each window tells the window manager (hints from its design) and what it learns back (frame, real size).
#pragma once

#include <cstdint>

struct SDL_Window;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
// The title-bar buttons a design asks for (a set of these bits).
constexpr unsigned biSystemMenu = 1, biMinimize = 2, biMaximize = 4;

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

// The hints of a design. A modal window never offers minimising: the window behind it is disabled, and with
// no task bar a minimised dead end could not be brought back.
WindowHints HintsFor(TBorderStyle style, unsigned borderIcons, bool modal);

// Left, right, top and bottom of the frame a window manager puts around the client area.
struct FrameExtents {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

// The X11 side. On other video drivers each call does nothing and the queries answer false.
namespace desktop {
// Whether a window manager runs on the window's screen.
bool WindowManagerRunning(SDL_Window* window);
void ApplyHints(SDL_Window* window, const WindowHints& hints);
void SetClass(SDL_Window* window, const char* name, const char* className);
// Asks the window manager for the frame it will give this (not yet mapped) window and waits up to
// timeoutMs for the answer; false when there is no manager or it does not answer.
bool RequestFrameExtents(SDL_Window* window, int timeoutMs, FrameExtents& extents);
// The frame the window manager reports now; false when it reports none.
bool ReportedFrameExtents(SDL_Window* window, FrameExtents& extents);
// Moves a mapped window so its frame's corner is at (left, top); false when that is not possible here.
bool MoveFrameTo(SDL_Window* window, int left, int top);
// The size the window's client area really has on the X server, which can differ from the size asked for.
bool RealClientSize(SDL_Window* window, int& width, int& height);
}  // namespace desktop
