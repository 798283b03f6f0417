// What the player's clicks and keys ask of the windows rather than of the game: the about box, the end,
// and the display mode. The main window answers them.
#pragma once

namespace brimto {

class ShellCommands {
 public:
  virtual ~ShellCommands() = default;
  // Opens the about box modally; returns when it has closed.
  virtual void ShowAbout() = 0;
  virtual void CloseMainWindow() = 0;
  virtual void SwitchDisplayMode() = 0;
};

}  // namespace brimto
