// The program's side of the display connection: a display that is missing or lost, failed requests, and focus
// requests the window system can grant.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct SDL_Window;

namespace brimto {

// After the video system started: ends start-up with an error when no real display was found (SDL fell back to
// a window-less driver nobody asked for), and on X11 takes over the connection's error handling: a failed
// request of ours is reported once and play goes on; a lost connection ends the program at once with status 1.
void WatchDisplayConnection();

// Why the video system that started shows nothing, or empty when it is a real display (or one asked for by
// SDL_VIDEODRIVER, as the headless tests do). Takes the environment's values and the chosen driver.
const char* NoDisplayReason(const char* videoDriverAsked, const char* display, const char* waylandDisplay,
                            const char* chosenDriver);

// Before the video system starts: the drivers SDL is to try, in its own order (`compiled`), as a value for
// SDL_VIDEODRIVER's hint; empty leaves the choice to SDL. In a build with a Wayland driver, without a session
// (no WAYLAND_DISPLAY, WAYLAND_SOCKET or XDG_RUNTIME_DIR), that driver can only fail, and its library would say
// so on stderr before the program's own line, so it is left out; a driver asked for by SDL_VIDEODRIVER is left
// alone.
std::string VideoDriversToTry(const char* videoDriverAsked, const char* waylandDisplay, const char* waylandSocket,
                              const char* runtimeDir, std::span<const std::string_view> compiled);

// Gives the window the keyboard focus when the window system can (on X11: the window is viewable, its frame
// shown); otherwise only raises it, so no request fails.
void FocusWindow(SDL_Window* window);

}  // namespace brimto
