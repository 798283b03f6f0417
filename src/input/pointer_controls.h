// What the main window's pointer handlers (DXDrawMouseMove, DXDrawMouseDown) do on the game surface: the
// hover code, and presses on the panels turned into the game's commands.
#pragma once

#include "game/game.h"
#include "game/layout.h"
#include "game/screen_state.h"
#include "input/commands.h"

namespace brimto {

// A hit area: the point must lie strictly inside on both axes.
struct HitArea {
  int Left, Right, Top, Bottom;
  bool Contains(int x, int y) const { return Left < x && x < Right && Top < y && y < Bottom; }
};

HitArea RacerPanelArea(ClientSize client, int racer);
HitArea StartPanelArea(ClientSize client);
HitArea StakeUpArea();
HitArea AboutPanelArea(ClientSize client);
HitArea StakeDownArea();

// The pointer's place and what it hovers over; nothing is hovered during a race.
void TrackPointer(ScreenState& screen, const GameState& state, ClientSize client, int x, int y);
// A press of any button: between races, the racer panels, start, stake up, the about panel and stake down,
// in that order.
void PressPanels(Game& game, ShellCommands& shell, ClientSize client, int x, int y);

}  // namespace brimto
