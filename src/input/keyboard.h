// The two keyboard commands: Esc ends the game, Alt+Enter switches between the window and full screen.
#pragma once

#include <cstdint>

#include "input/commands.h"
#include "platform/ui/forms.h"

// The main window's key handler (FormKeyDown): the commands of a key that reached it.
void RunKeyCommands(std::uint16_t key, unsigned shift, ShellCommands& shell);

// What the display-mode switch acts on: the main window and its display.
class DisplayModeTarget {
 public:
  virtual ~DisplayModeTarget() = default;
  virtual void FinalizeDisplay() = 0;
  virtual bool FullScreenOption() = 0;  // doFullScreen in the display's options
  virtual void StorePlacement() = 0;
  virtual void RestorePlacement() = 0;
  virtual void SetCursor(int cursor) = 0;
  virtual void SetBorderStyle(TBorderStyle style) = 0;
  virtual void SetFullScreenOption(bool fullScreen) = 0;
  virtual void InitializeDisplay() = 0;  // throws when the display cannot come up in that mode
};

// Finalise, then change the mode's settings, then initialise: the option takes effect only at initialisation.
void SwitchDisplayMode(DisplayModeTarget& target);
