// The keyboard and controller commands: Esc (Ctrl+Q) ends the game, Alt+Enter (F11, Back) switches between
// the window and full screen, and between races the betting screen's keys and buttons press its panels.
#pragma once

#include <cstdint>
#include <optional>

#include "game/game.h"
#include "game/layout.h"
#include "input/commands.h"
#include "toolkit/ui/forms.h"

namespace brimto {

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

// What the main window's key handler (FormKeyDown) does with every key-down, controller buttons included:
// the shell's keys, then the betting press through the pointer's own press (PressPanels), so a key does
// exactly what the press does (and, like it, nothing during a race).
void RunKeyCommands(std::uint16_t key, unsigned shift, Game& game, ClientSize client, ShellCommands& shell);

// What the display-mode switch acts on: the main window and its display.
class DisplayModeTarget {
 public:
  virtual ~DisplayModeTarget() = default;
  virtual void FinalizeDisplay() = 0;
  virtual bool FullScreenOption() = 0;  // TDXDrawOption::FullScreen in the display's options
  virtual void StorePlacement() = 0;
  virtual void RestorePlacement() = 0;
  virtual void SetCursor(int cursor) = 0;
  virtual void SetBorderStyle(TBorderStyle style) = 0;
  virtual void SetFullScreenOption(bool fullScreen) = 0;
  virtual void InitializeDisplay() = 0;  // throws when the display cannot come up in that mode
};

// Finalise, then change the mode's settings, then initialise: the option takes effect only at initialisation.
void SwitchDisplayMode(DisplayModeTarget& target);

}  // namespace brimto
