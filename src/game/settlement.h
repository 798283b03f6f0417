// The settlement of a finished race: payout, the messages, the end of the game and a new record.
#pragma once

#include <cstdint>

#include "base/ansi_string.h"
#include "game/game_state.h"

namespace brimto {

// What the settlement does outside the game state.
class SettlementActions {
 public:
  virtual ~SettlementActions() = default;
  virtual void ShowMessage(const AnsiString& text) = 0;  // modal; returns when it is closed
  virtual void CloseMainWindow() = 0;
  // The new record, with the player's name; may throw, and the race stays settled.
  virtual void WriteRecord(const AnsiString& name, std::int32_t money) = 0;
};

void SettleRace(GameState& state, SettlementActions& actions);

}  // namespace brimto
