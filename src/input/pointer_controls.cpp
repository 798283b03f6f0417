// Pointer hover and press handling over the resting positions of the panels.
#include "input/pointer_controls.h"

#include "game/tables.h"

namespace brimto {

HitArea RacerPanelArea(ClientSize client, int racer) {
  return {client.Width - 200, client.Width, PanelRowTop(racer), PanelRowTop(racer) + 50};
}

HitArea StartPanelArea(ClientSize client) {
  const int half = client.Width / 2;
  return {half - 100, half + 100, client.Height - 50, client.Height};
}

HitArea StakeUpArea() { return {220, 270, 20, 70}; }

HitArea AboutPanelArea(ClientSize client) { return {client.Width - 50, client.Width, 0, 50}; }

HitArea StakeDownArea() { return {240, 290, 40, 90}; }

void TrackPointer(ScreenState& screen, const GameState& state, ClientSize client, int x, int y) {
  screen.PointerX = x;
  screen.PointerY = y;
  screen.HoverCode = 0;
  if (state.Racing) return;
  // Every test runs; a later match overwrites an earlier one.
  for (int i = 1; i <= RacerCount; ++i)
    if (RacerPanelArea(client, i).Contains(x, y)) screen.HoverCode = i;
  if (StartPanelArea(client).Contains(x, y)) screen.HoverCode = HoverStart;
  if (StakeUpArea().Contains(x, y) && state.ChosenRacer != 0) screen.HoverCode = HoverStakeUp;
  if (StakeDownArea().Contains(x, y) && state.ChosenRacer != 0) screen.HoverCode = HoverStakeDown;
}

void PressPanels(Game& game, ShellCommands& shell, ClientSize client, int x, int y) {
  if (!game.TakesBets()) return;
  for (int i = 1; i <= RacerCount; ++i)
    if (RacerPanelArea(client, i).Contains(x, y)) game.ChooseRacer(i);
  // A start does not skip the steps after it.
  if (StartPanelArea(client).Contains(x, y)) game.StartRace();
  if (StakeUpArea().Contains(x, y)) game.RaiseStake();
  if (AboutPanelArea(client).Contains(x, y)) shell.ShowAbout();
  if (StakeDownArea().Contains(x, y)) game.LowerStake();
}

}  // namespace brimto
