// The program's side of the display connection: a display that is missing or lost, failed requests, and focus
// requests the window system can grant.
#pragma once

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

// Gives the window the keyboard focus when the window system can (on X11: the window is viewable, its frame
// shown); otherwise only raises it, so no request fails.
void FocusWindow(SDL_Window* window);

}  // namespace brimto
