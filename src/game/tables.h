// The game's constant tables and the per-racer constants, with texts as Windows-1251 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/ansi_string.h"

namespace cp1251 {

// Compile-time UTF-8 to Windows-1251 for the program's own texts: ASCII, the Cyrillic
// letters А..я and Ё/ё. Any other character is a build error.
template <std::size_t N>
struct Literal {
  char bytes[N] = {};
  std::size_t size = 0;
  consteval Literal(const char8_t (&utf8)[N]) {
    std::size_t i = 0;
    while (i + 1 < N) {
      const unsigned c = utf8[i];
      if (c < 0x80) {
        bytes[size++] = static_cast<char>(c);
        ++i;
        continue;
      }
      if ((c & 0xE0) != 0xC0 || i + 2 >= N) throw "only two-byte UTF-8 sequences are expected";
      const unsigned cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      unsigned out = 0;
      if (cp >= 0x410 && cp <= 0x44F)
        out = cp - 0x410 + 0xC0;
      else if (cp == 0x401)
        out = 0xA8;
      else if (cp == 0x451)
        out = 0xB8;
      else
        throw "character without a Windows-1251 form";
      bytes[size++] = static_cast<char>(static_cast<unsigned char>(out));
      i += 2;
    }
  }
  constexpr std::string_view view() const { return {bytes, size}; }
};

}  // namespace cp1251

// A Windows-1251 text written in UTF-8 in the source: CP1251(u8"Ставка:").
#define CP1251(utf8)                                         \
  ([]() -> std::string_view {                                \
    static constexpr ::cp1251::Literal literal_{utf8};       \
    return literal_.view();                                  \
  }())

constexpr int RacerCount = 4;
constexpr int BetCount = 10;
constexpr int MinimumStake = 50;
constexpr int PayoutFactor = 4;

// Indexed 1..5 (entry 0 unused, entry 5 never read).
const std::array<std::string_view, 6>& PanelCaptions();
const std::array<std::string_view, 6>& RacerNames();
// Indexed 0..9 by BetIndex.
constexpr std::array<std::int32_t, BetCount> BetAmounts = {50, 100, 500, 1000, 5000, 10000, 50000, 100000, 500000, 1000000};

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
