// The keyboard and controller commands: Esc (Ctrl+Q) ends the game, Alt+Enter (F11, Back) switches between
// the window and full screen, and between races the betting screen's keys and buttons press its panels.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "game/game_state.h"
#include "game/layout.h"
#include "platform/ui/forms.h"

// What the display-mode switch acts on, bound by the main window to its display and to itself.
struct DisplayModeTarget {
  std::function<void()> FinalizeDisplay;
  std::function<bool()> FullScreenOption;  // doFullScreen in the display's options
  std::function<void()> StorePlacement;
  std::function<void()> RestorePlacement;
  std::function<void(int cursor)> SetCursor;
  std::function<void(TBorderStyle)> SetBorderStyle;
  std::function<void(bool fullScreen)> SetFullScreenOption;
  std::function<void()> InitializeDisplay;  // throws when the display cannot come up in that mode
};

struct KeyCommands {
  std::function<void()> CloseMainWindow;
  std::function<void()> SwitchDisplayMode;
  // Opens the about box modally and returns when it has closed (as the pointer's press does).
  std::function<void()> ShowAbout;
};

// What the window keys ask for, whatever the game is doing.
enum class ShellKey { None, Close, SwitchDisplayMode };
ShellKey ShellKeyFor(std::uint16_t key, unsigned shift);

// A frame point inside one panel's hit area alone.
struct PanelPoint {
  int X, Y;
  bool operator==(const PanelPoint&) const = default;
};
// The betting screen's key or controller button as the press it stands for: 1-4 (main keys and keypad) a
// racer's panel; the controller's left/right and shoulders the previous/next racer's (round the four, from
// the last or the first when none is chosen); Up, + and the controller's up the stake-up arrow; Down, - and
// its down the stake-down arrow; Enter (without Alt), Space and A the start panel; F1 and Start the about
// panel. Ctrl and Alt chords and auto-repeated starts press nothing.
std::optional<PanelPoint> BettingPress(std::uint16_t key, unsigned shift, int chosenRacer, ClientSize client);

// The main window's key handler (every key-down, controller buttons included): the shell's keys, then the
// betting press through the pointer's own press handler, so a key does exactly what the press does (and,
// like it, nothing during a race).
void FormKeyDown(std::uint16_t key, unsigned shift, GameState& state, ClientSize client, const KeyCommands& commands);

// Finalise, then change the mode's settings, then initialise: the option takes effect only at initialisation.
void SwitchDisplayMode(const DisplayModeTarget& target);
