// The one record of the game's rules: flags, counters, the record holder's name and the player's name.
#pragma once

#include <array>
#include <cstdint>

#include "base/ansi_string.h"

namespace brimto {

struct GameState {
  bool FieldBuilt = false;
  bool Racing = false;
  bool FinishPending = false;
  bool StartHold = false;
  std::array<std::int32_t, 5> StandingKeys{};  // indexed 1..4 by racer number
  std::array<std::int32_t, 5> Standings{};     // indexed 1..4 by place
  std::int32_t ChosenRacer = 0;
  std::int32_t BetIndex = 0;
  std::int32_t Winner = 0;
  std::int32_t Money = 0;
  std::int32_t HoldTicks = 0;
  std::int32_t RecordMoney = 0;
  AnsiString RecordName;
  // The name typed in the name dialog, which a new record takes. Until the dialog's OK it is the text the
  // main window's hidden label was designed with, where the name used to be kept.
  AnsiString PlayerName = "Label1";
};

}  // namespace brimto
