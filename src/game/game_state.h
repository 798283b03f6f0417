// The one record of the game's rules: flags, counters and the record holder's name.
#pragma once

#include <array>
#include <cstdint>

#include "base/ansi_string.h"

struct GameState {
  bool FieldBuilt = false;
  bool Racing = false;
  bool FinishPending = false;
  bool StartHold = false;
  std::array<std::int32_t, 5> StandingKeys{};  // indexed 1..4 by racer number
  std::array<std::int32_t, 5> Standings{};     // indexed 1..4 by place
  std::int32_t ChosenRacer = 0;
  std::int32_t BetIndex = 0;
  std::int32_t PointerX = 0;
  std::int32_t PointerY = 0;
  std::int32_t PanelShift = 0;
  std::int32_t HoverCode = 0;
  std::int32_t Winner = 0;
  std::int32_t Money = 0;
  std::int32_t HoldTicks = 0;
  std::int32_t RecordMoney = 0;
  AnsiString RecordName;
};

// Hover codes besides the racer numbers 1..4.
constexpr int HoverStart = 10;
constexpr int HoverStakeUp = 20;
constexpr int HoverStakeDown = 30;
