// Every loop set the processor runs against the plain one (and the plain one against the reference arithmetic):
// widths that leave tails, weights at their ends, rows at every place within a cache line; and which set is chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/reference_pixels.h"
#include "toolkit/gfx/frame_scaler.h"
#include "toolkit/gfx/pixels.h"

namespace brimto {

namespace {

constexpr std::uint32_t kGuard = 0xA5A5A5A5u;
constexpr std::size_t kWidths[] = {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 640};
constexpr int kWeights[] = {0, 1, 2, 127, 128, 129, 254, 255, 256};

std::uint32_t Next(std::uint32_t& seed) { return seed = seed * 1664525u + 1013904223u; }

std::vector<std::uint16_t> RandomFrameRow(std::size_t count, std::uint32_t seed) {
  std::vector<std::uint16_t> row(count);
  for (auto& p : row) p = static_cast<std::uint16_t>(Next(seed) >> 16);
  return row;
}

// Any four bytes, the top one too: the blends must carry it as the plain loop does.
std::vector<std::uint32_t> RandomPixels(std::size_t count, std::uint32_t seed) {
  std::vector<std::uint32_t> row(count);
  for (auto& p : row) p = Next(seed) ^ (Next(seed) >> 13);
  return row;
}

// A row of `count` pixels starting `offset` pixels past a 64-byte boundary, with guards around it.
class GuardedRow {
 public:
  GuardedRow(std::size_t count, std::size_t offset) : store_(count + offset + 48, kGuard), count_(count) {
    const auto misaligned = reinterpret_cast<std::uintptr_t>(store_.data()) % 64 / 4;
    at_ = store_.data() + (misaligned ? 16 - misaligned : 0) + offset;
  }
  std::uint32_t* data() { return at_; }
  std::vector<std::uint32_t> Pixels() const { return {at_, at_ + count_}; }
  // Every pixel outside the row still its guard.
  bool GuardsHold() const {
    const std::uint32_t* end = at_ + count_;
    return std::all_of(store_.data(), static_cast<const std::uint32_t*>(at_), [](auto p) { return p == kGuard; }) &&
           std::all_of(end, store_.data() + store_.size(), [](auto p) { return p == kGuard; });
  }

 private:
  std::vector<std::uint32_t> store_;
  std::uint32_t* at_;
  std::size_t count_;
};

std::string Where(const PixelLoops& loops, std::size_t count, std::size_t offset) {
  return std::string(loops.name) + ", " + std::to_string(count) + " pixels at " + std::to_string(offset) +
         " past a cache line";
}

TEST(PixelPaths, TheWidestSetTheProcessorHasIsChosenOnce) {
  const auto paths = PixelPaths();
  ASSERT_FALSE(paths.empty());
  EXPECT_STREQ(paths.front()->name, "plain");
  EXPECT_EQ(&ChosenPixelLoops(), paths.back());
  std::vector<std::string> names;
  for (const PixelLoops* p : paths) names.push_back(p->name);
#if defined(__x86_64__)
  EXPECT_NE(std::find(names.begin(), names.end(), "sse2"), names.end());
#if defined(__GNUC__) || defined(__clang__)
  __builtin_cpu_init();
  EXPECT_EQ(std::string(ChosenPixelLoops().name), __builtin_cpu_supports("avx2") ? "avx2" : "sse2");
#endif
#endif
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "a set listed twice";
}

// Widening, cached and streamed, and enlarged across by whole factors (past the widest one taken from the
// registers, 8, too).
TEST(PixelPaths, WideningMatchesThePlainLoopAtEveryLengthAndPlace) {
  const std::vector<std::uint16_t> frame = RandomFrameRow(640, 3);
  std::vector<std::uint32_t> want(640);
  for (std::size_t i = 0; i < want.size(); ++i) want[i] = Wide(frame[i]);
  for (const PixelLoops* loops : PixelPaths())
    for (const std::size_t count : kWidths)
      for (std::size_t offset = 0; offset < 16; offset += 3) {
        const std::vector<std::uint32_t> expected(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(count));
        for (const bool streamed : {false, true}) {
          GuardedRow out(count, offset);
          std::uint32_t* const row[] = {out.data()};
          if (streamed)  // a row widened and streamed is one enlarged by 1 into one row
            loops->widenEnlargedStreamed(frame.data(), row, 1, count);
          else
            loops->widen(frame.data(), out.data(), count);
          FinishStreamedStores();
          EXPECT_EQ(out.Pixels(), expected) << Where(*loops, count, offset);
          EXPECT_TRUE(out.GuardsHold()) << Where(*loops, count, offset);
        }
        for (const int factor : {2, 3, 4, 9}) {
          const auto n = static_cast<std::size_t>(factor);
          std::vector<std::uint32_t> enlarged(count * n);
          for (std::size_t i = 0; i < enlarged.size(); ++i) enlarged[i] = want[i / n];
          GuardedRow out(count * n, offset);
          loops->widenEnlarged(frame.data(), out.data(), count, factor);
          EXPECT_EQ(out.Pixels(), enlarged) << Where(*loops, count, offset) << ", factor " << factor;
          EXPECT_TRUE(out.GuardsHold()) << Where(*loops, count, offset) << ", factor " << factor;
        }
      }
}

// One frame row into each of its `factor` output rows: all rows on a cache line's start (the loops from the
// registers), and rows at other places (the ones that make the row once and copy it).
TEST(PixelPaths, ARowEnlargedIntoItsOutputRowsMatchesThePlainLoop) {
  const std::vector<std::uint16_t> frame = RandomFrameRow(640, 11);
  for (const PixelLoops* loops : PixelPaths())
    for (const int factor : {1, 2, 3, 5, 8, 9})
      for (const std::size_t count : {0, 1, 8, 15, 16, 17, 33, 640})
        for (const std::size_t stagger : {0, 1, 4, 8}) {
          const auto n = static_cast<std::size_t>(factor);
          std::vector<std::uint32_t> want(count * n);
          WidenRgb565EnlargedPlain(frame.data(), want.data(), count, factor);
          std::vector<GuardedRow> rows;
          std::vector<std::uint32_t*> starts;
          for (std::size_t k = 0; k < n; ++k) rows.emplace_back(count * n, k % 2 ? stagger : 0);
          for (GuardedRow& row : rows) starts.push_back(row.data());
          loops->widenEnlargedStreamed(frame.data(), starts.data(), factor, count);
          FinishStreamedStores();
          for (std::size_t k = 0; k < n; ++k) {
            EXPECT_EQ(rows[k].Pixels(), want)
                << Where(*loops, count, stagger) << ", factor " << factor << ", row " << k;
            EXPECT_TRUE(rows[k].GuardsHold()) << Where(*loops, count, stagger) << ", factor " << factor;
          }
        }
}

TEST(PixelPaths, BlendsAndCopiesMatchThePlainLoopsAtEveryLengthPlaceAndWeight) {
  const std::vector<std::uint32_t> a = RandomPixels(640, 5), b = RandomPixels(640, 6);
  for (const PixelLoops* loops : PixelPaths())
    for (const std::size_t count : kWidths)
      for (std::size_t offset = 0; offset < 16; offset += 3) {
        for (const int w : kWeights) {
          std::vector<std::uint32_t> want(count);
          BlendRowsPlain(a.data(), b.data(), w, want.data(), count);
          GuardedRow out(count, offset);
          loops->blendRowsStreamed(a.data(), b.data(), w, out.data(), count);
          FinishStreamedStores();
          EXPECT_EQ(out.Pixels(), want) << Where(*loops, count, offset) << ", weight " << w;
          EXPECT_TRUE(out.GuardsHold()) << Where(*loops, count, offset) << ", weight " << w;
        }
        GuardedRow copied(count, offset);
        loops->copyStreamed(a.data(), copied.data(), count);
        FinishStreamedStores();
        EXPECT_EQ(copied.Pixels(),
                  std::vector<std::uint32_t>(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(count)))
            << Where(*loops, count, offset);
        EXPECT_TRUE(copied.GuardsHold()) << Where(*loops, count, offset);
      }
}

// Every pair of channel values at every weight: the vector loops' shortcuts (one multiply, a rounding multiply)
// must round exactly as a(256 - w) + bw + 128 over 256 does, the plain loop too.
TEST(PixelPaths, EveryPairOfChannelsAtEveryWeightRoundsAsTheReference) {
  std::vector<std::uint32_t> a(16384), b(16384);
  for (std::uint32_t pair = 0; pair < 65536; ++pair) {
    const std::uint32_t shift = pair % 4 * 8;
    a[pair / 4] |= (pair & 0xFF) << shift;
    b[pair / 4] |= (pair >> 8) << shift;
  }
  for (int w = 0; w <= 256; ++w) {
    std::vector<std::uint32_t> want(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) want[i] = Mix(a[i], b[i], w) | (Mix(a[i] >> 24, b[i] >> 24, w) << 24);
    for (const PixelLoops* loops : PixelPaths()) {
      std::vector<std::uint32_t> got(a.size());
      loops->blendRowsStreamed(a.data(), b.data(), w, got.data(), a.size());
      FinishStreamedStores();
      ASSERT_EQ(got, want) << loops->name << ", weight " << w;
    }
  }
}

// A widened row scaled across: the scaler's own taps (enlarged by a whole factor and linearly, enlarged
// linearly only, and reduced, which no group of eight holds), and taps made by hand with weights 256 and 1.
TEST(PixelPaths, ARowScaledAcrossMixesEachColumnsTwoPixelsAsTheReference) {
  const std::vector<std::uint16_t> frame = RandomFrameRow(640, 17);
  struct Case {
    const char* what;
    std::vector<ScaleTap> taps;
    std::size_t frameWidth;
  };
  std::vector<ScaleTap> byHand;
  for (int x = 0; x < 29; ++x) byHand.push_back({x / 2, x / 2 + 1, x % 3 == 0 ? 256 : x % 3 == 1 ? 1 : 255});
  const Case cases[] = {
      {"640 to 1024", SharpBilinearTaps(1024, 640, 1), 640},
      {"640 to 1440 by 2", SharpBilinearTaps(1440, 640, 2), 640},
      {"64 to 150 by 2", SharpBilinearTaps(150, 64, 2), 64},
      {"64 to 100", SharpBilinearTaps(100, 64, 1), 64},
      {"640 to 300", SharpBilinearTaps(300, 640, 1), 640},
      {"by hand, weights 256, 1, 255", byHand, 16},
      {"640 to 1280 by 2", SharpBilinearTaps(1280, 640, 2), 640},
  };
  for (const Case& c : cases) {
    const ColumnTaps laid = LayOutColumnTaps(c.taps);
    std::vector<std::uint32_t> widened(c.frameWidth + kAcrossSpare, kGuard);
    WidenRgb565Plain(frame.data(), widened.data(), c.frameWidth);
    std::vector<std::uint32_t> want(c.taps.size());
    for (std::size_t x = 0; x < want.size(); ++x) {
      const ScaleTap& t = c.taps[x];
      want[x] = Mix(widened[static_cast<std::size_t>(t.From)], widened[static_cast<std::size_t>(t.To)], t.Weight);
    }
    for (const PixelLoops* loops : PixelPaths()) {
      GuardedRow out(want.size(), 0);
      loops->scaleAcross(widened.data(), laid, out.data());
      EXPECT_EQ(out.Pixels(), want) << loops->name << ", " << c.what;
      EXPECT_TRUE(out.GuardsHold()) << loops->name << ", " << c.what;
    }
  }
}

}  // namespace

}  // namespace brimto
