// The settlement of a finished race: payout, the messages, the end of the game and a new record.
#pragma once

#include <cstdint>
#include <functional>

#include "game/game_state.h"
#include "base/ansi_string.h"

// What the settlement does outside the game state; the main window binds these.
struct SettlementActions {
  std::function<void(const AnsiString& text)> ShowMessage;  // modal; returns when closed
  std::function<void()> CloseMainWindow;
  std::function<AnsiString()> PlayerName;
  std::function<void(const AnsiString& name, std::int32_t money)> WriteRecord;  // may throw
};

void SettleRace(GameState& state, const SettlementActions& actions);
