// The pointer handlers of the game surface: hover codes and presses on the panels.
#pragma once

#include <functional>

#include "game/game_state.h"
#include "game/layout.h"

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

void DXDrawMouseMove(GameState& state, ClientSize client, int x, int y);
// showAbout opens the about box modally and returns when it has closed.
void DXDrawMouseDown(GameState& state, ClientSize client, int x, int y, const std::function<void()>& showAbout);
