// The two keyboard commands: Esc ends the game, Alt+Enter switches between the window and full screen.
#pragma once

#include <cstdint>
#include <functional>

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
};

void FormKeyDown(std::uint16_t key, unsigned shift, const KeyCommands& commands);

// Finalise, then change the mode's settings, then initialise: the option takes effect only at initialisation.
void SwitchDisplayMode(const DisplayModeTarget& target);
