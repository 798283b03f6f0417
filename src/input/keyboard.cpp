// The key handler, the betting keys as presses on the panels, and the display-mode switch, in their order.
#include "input/keyboard.h"

#include "game/tables.h"
#include "input/pointer_controls.h"
#include "toolkit/gfx/dxdraw.h"

namespace brimto {

namespace {

PanelPoint Centre(const HitArea& a) { return {(a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2}; }

}  // namespace

ShellKey ShellKeyFor(std::uint16_t key, unsigned shift) {
  if (key == VK_ESCAPE) return ShellKey::Close;
  if (key == 'Q' && (shift & ssCtrl)) return ShellKey::Close;
  // Once per physical press: a held Alt+Enter would otherwise switch back and forth with the auto-repeat.
  if (shift & ssRepeat) return ShellKey::None;
  if ((shift & ssAlt) && key == VK_RETURN) return ShellKey::SwitchDisplayMode;
  if (key == VK_F11 || key == VK_GAMEPAD_VIEW) return ShellKey::SwitchDisplayMode;
  return ShellKey::None;
}

std::optional<PanelPoint> BettingPress(std::uint16_t key, unsigned shift, int chosenRacer, ClientSize client) {
  if (shift & (ssAlt | ssCtrl)) return std::nullopt;
  if (key >= '1' && key <= '4') return Centre(RacerPanelArea(client, key - '0'));
  if (key >= VK_NUMPAD0 + 1 && key <= VK_NUMPAD0 + 4) return Centre(RacerPanelArea(client, key - VK_NUMPAD0));
  switch (key) {
    case VK_GAMEPAD_DPAD_RIGHT:
    case VK_GAMEPAD_RIGHT_SHOULDER:
      return Centre(RacerPanelArea(client, chosenRacer % RacerCount + 1));
    case VK_GAMEPAD_DPAD_LEFT:
    case VK_GAMEPAD_LEFT_SHOULDER:
      return Centre(RacerPanelArea(client, chosenRacer <= 1 ? RacerCount : chosenRacer - 1));
    // The arrows overlap: each key presses the part that is its arrow's alone.
    case VK_UP:
    case VK_ADD:
    case VK_OEM_PLUS:
    case VK_GAMEPAD_DPAD_UP:
      return PanelPoint{StakeUpArea().Left + 10, StakeUpArea().Top + 10};
    case VK_DOWN:
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
    case VK_GAMEPAD_DPAD_DOWN:
      return PanelPoint{StakeDownArea().Right - 10, StakeDownArea().Bottom - 10};
    case VK_RETURN:
    case VK_SPACE:
    case VK_GAMEPAD_A:
      // A held key would start the next race the moment the panels are back.
      if (shift & ssRepeat) return std::nullopt;
      return Centre(StartPanelArea(client));
    case VK_F1:
    case VK_GAMEPAD_MENU:
      if (shift & ssRepeat) return std::nullopt;
      return Centre(AboutPanelArea(client));
    default:
      return std::nullopt;
  }
}

void RunKeyCommands(std::uint16_t key, unsigned shift, Game& game, ClientSize client, ShellCommands& shell) {
  switch (ShellKeyFor(key, shift)) {
    case ShellKey::Close:
      shell.CloseMainWindow();
      return;
    case ShellKey::SwitchDisplayMode:
      shell.SwitchDisplayMode();
      return;
    case ShellKey::None:
      break;
  }
  if (const auto press = BettingPress(key, shift, game.State().ChosenRacer, client))
    PressPanels(game, shell, client, press->X, press->Y);
}

void SwitchDisplayMode(DisplayModeTarget& t) {
  t.FinalizeDisplay();
  if (t.FullScreenOption()) {
    t.RestorePlacement();
    t.SetCursor(crDefault);
    t.SetBorderStyle(TBorderStyle::Sizeable);
    t.SetFullScreenOption(false);
  } else {
    t.StorePlacement();
    t.SetCursor(crNone);
    t.SetBorderStyle(TBorderStyle::None);
    t.SetFullScreenOption(true);
  }
  t.InitializeDisplay();
}

}  // namespace brimto
