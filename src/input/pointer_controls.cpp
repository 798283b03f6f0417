// Pointer hover and press handling over the resting positions of the panels.
#include "input/pointer_controls.h"

#include "game/money.h"
#include "game/tables.h"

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

void DXDrawMouseMove(GameState& state, ClientSize client, int x, int y) {
  state.PointerX = x;
  state.PointerY = y;
  state.HoverCode = 0;
  if (state.Racing) return;
  // Every test runs; a later match overwrites an earlier one.
  for (int i = 1; i <= RacerCount; ++i)
    if (RacerPanelArea(client, i).Contains(x, y)) state.HoverCode = i;
  if (StartPanelArea(client).Contains(x, y)) state.HoverCode = HoverStart;
  if (StakeUpArea().Contains(x, y) && state.ChosenRacer != 0) state.HoverCode = HoverStakeUp;
  if (StakeDownArea().Contains(x, y) && state.ChosenRacer != 0) state.HoverCode = HoverStakeDown;
}

void DXDrawMouseDown(GameState& state, ClientSize client, int x, int y, const std::function<void()>& showAbout) {
  if (state.Racing) return;
  for (int i = 1; i <= RacerCount; ++i)
    if (RacerPanelArea(client, i).Contains(x, y)) state.ChosenRacer = i;
  // A start does not skip the steps after it.
  if (StartPanelArea(client).Contains(x, y) && state.ChosenRacer != 0) {
    state.Money = SaturatingAdd(state.Money, -static_cast<std::int64_t>(BetAmounts[static_cast<std::size_t>(state.BetIndex)]));
    state.StartHold = true;
    state.Racing = true;
    state.Winner = 0;
  }
  if (StakeUpArea().Contains(x, y) && state.ChosenRacer != 0 && state.BetIndex < BetCount - 1) ++state.BetIndex;
  if (AboutPanelArea(client).Contains(x, y) && showAbout) showAbout();
  if (StakeDownArea().Contains(x, y) && state.ChosenRacer != 0 && state.BetIndex > 0) --state.BetIndex;
}
