// The game's constant tables and the per-racer constants, with texts as Windows-1251 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/ansi_string.h"
#include "base/cp1251_literal.h"

namespace brimto {

constexpr int RacerCount = 4;
constexpr int BetCount = 10;
constexpr int MinimumStake = 50;
constexpr int PayoutFactor = 4;

// Indexed 1..5 (entry 0 unused, entry 5 never read).
const std::array<std::string_view, 6>& PanelCaptions();
const std::array<std::string_view, 6>& RacerNames();
// Indexed 0..9 by BetIndex.
constexpr std::array<std::int32_t, BetCount> BetAmounts = {50,    100,   500,    1000,   5000,
                                                           10000, 50000, 100000, 500000, 1000000};

// Per-racer constants, for racer number n = 1..4.
constexpr int RacerLaneY(int n) { return 70 * n + 70; }
constexpr int RacerStartX(int n) { return 10 - 10 * n; }
constexpr int FinishMarkerX(int n) { return 5000 - 10 * n; }
constexpr int FinishMarkerY(int n) { return 70 * n + 50; }
constexpr int FinishLimit(int n, int racerWidth) { return 5020 - 10 * n - racerWidth; }
constexpr int RankingBias(int n) { return 10 * n; }
constexpr int PanelRowTop(int n) { return 70 * n; }
constexpr int CaptionTop(int n) { return 70 * n + 16; }
// Standings text colour (red, green, blue) as r + 256g + 65536b.
constexpr std::uint32_t StandingsColor(int n) {
  constexpr std::uint32_t colors[5] = {0, 0x0000FF, 0xFF0000, 0x008000, 0x800080};
  return colors[n];
}

}  // namespace brimto
