// The key handler and the display-mode switch, in their order.
#include "input/keyboard.h"

#include "platform/gfx/dxdraw.h"

void RunKeyCommands(std::uint16_t key, unsigned shift, ShellCommands& shell) {
  if (key == VK_ESCAPE) shell.CloseMainWindow();
  // Once per physical press: a held Alt+Enter would otherwise switch back and forth with the auto-repeat.
  if ((shift & ssAlt) && key == VK_RETURN && !(shift & ssRepeat)) shell.SwitchDisplayMode();
}

void SwitchDisplayMode(DisplayModeTarget& t) {
  t.FinalizeDisplay();
  if (t.FullScreenOption()) {
    t.RestorePlacement();
    t.SetCursor(crDefault);
    t.SetBorderStyle(bsSizeable);
    t.SetFullScreenOption(false);
  } else {
    t.StorePlacement();
    t.SetCursor(crNone);
    t.SetBorderStyle(bsNone);
    t.SetFullScreenOption(true);
  }
  t.InitializeDisplay();
}
