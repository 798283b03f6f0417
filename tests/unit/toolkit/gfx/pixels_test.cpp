// The pixel loops against plain one-pixel-at-a-time loops, over every 16-bit value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "toolkit/gfx/pixels.h"
#include "toolkit/gfx/surface.h"

namespace brimto {

namespace {

constexpr std::uint32_t kGuard = 0xA5A5A5A5u;

std::vector<std::uint16_t> EveryValue() {
  std::vector<std::uint16_t> all(65536);
  std::iota(all.begin(), all.end(), std::uint16_t{0});
  return all;
}

TEST(WidenRgb565, PlainLoopRepeatsEachChannelsTopBits) {
  struct Case {
    std::uint16_t in;
    std::uint32_t out;
  } cases[] = {
      {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
      {0x001F, 0x0000FF}, {0x0821, 0x080408},  // the lowest bit of each channel: 8 of red and blue, 4 of green
      {0x8410, 0x848284},                      // the top bit of each: 128 + its own top bits repeated
  };
  for (const Case& c : cases) {
    std::uint32_t out = kGuard;
    WidenRgb565Plain(&c.in, &out, 1);
    EXPECT_EQ(out, c.out) << std::hex << "in 0x" << c.in;
  }
}

// Every value, at every start offset within a vector and with lengths that leave a tail, never writing past the end.
TEST(WidenRgb565, FastLoopMatchesThePlainOneForEveryValue) {
  const std::vector<std::uint16_t> all = EveryValue();
  for (const std::size_t offset : {0u, 1u, 3u, 7u}) {
    const std::size_t count = all.size() - offset;
    std::vector<std::uint32_t> fast(count + 1, kGuard), plain(count + 1, kGuard);
    WidenRgb565(all.data() + offset, fast.data(), count);
    WidenRgb565Plain(all.data() + offset, plain.data(), count);
    ASSERT_EQ(fast.back(), kGuard) << "wrote past the end at offset " << offset;
    for (std::size_t i = 0; i < count; ++i)
      ASSERT_EQ(fast[i], plain[i]) << std::hex << "pixel 0x" << all[offset + i] << " at offset " << offset;
  }
}

// Widened and enlarged at once, for every whole factor the display uses, over lengths that leave a tail
// after the vector groups; the plain loop is checked against one pixel widened and repeated.
TEST(WidenRgb565, EnlargedLoopsRepeatEachWidenedPixelFactorTimes) {
  const std::vector<std::uint16_t> all = EveryValue();
  for (int factor = 1; factor <= 8; ++factor)
    for (const std::size_t count : {1u, 7u, 8u, 15u, 16u, 17u, 640u, 65536u}) {
      const std::size_t n = static_cast<std::size_t>(factor), size = count * n;
      std::vector<std::uint32_t> fast(size + 1, kGuard), plain(size + 1, kGuard), widened(count);
      WidenRgb565Enlarged(all.data(), fast.data(), count, factor);
      WidenRgb565EnlargedPlain(all.data(), plain.data(), count, factor);
      WidenRgb565Plain(all.data(), widened.data(), count);
      ASSERT_EQ(fast.back(), kGuard) << "wrote past the end: factor " << factor << ", " << count << " pixels";
      for (std::size_t i = 0; i < size; ++i) {
        ASSERT_EQ(plain[i], widened[i / n]) << "plain, factor " << factor << ", place " << i;
        ASSERT_EQ(fast[i], plain[i]) << "factor " << factor << ", " << count << " pixels, place " << i;
      }
    }
}

// Two rows mixed at one weight: the ends (0 and 256 give either row exactly), halves rounded up, and the
// vector loop against the plain one with a tail.
// Two rows of XRGB8888 pixels from one fixed linear congruential sequence.
void FillTwoRowsAtRandom(std::vector<std::uint32_t>& a, std::vector<std::uint32_t>& b, std::uint32_t seed) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    a[i] = seed & 0xFFFFFF;
    b[i] = (seed >> 8) & 0xFFFFFF;
  }
}

TEST(BlendRows, EachChannelIsMixedByTheWeightAndRounded) {
  struct Case {
    std::uint32_t a, b;
    int w;
    std::uint32_t out;
  } cases[] = {
      {0x00FF8001, 0x00000000, 0, 0x00FF8001},   {0x00FF8001, 0x00102030, 256, 0x00102030},
      {0x00000000, 0x00FFFFFF, 128, 0x00808080}, {0x00000001, 0x00000000, 128, 0x00000001},  // 0.5 rounds up
      {0x00FF0000, 0x0000FF00, 64, 0x00BF4000},                                              // 191.25 and 63.75
  };
  for (const Case& c : cases) {
    std::uint32_t plain = kGuard;
    BlendRowsPlain(&c.a, &c.b, c.w, &plain, 1);
    EXPECT_EQ(plain, c.out) << std::hex << c.a << " and " << c.b << " at " << std::dec << c.w;
  }
  std::vector<std::uint32_t> a(103), b(103);
  FillTwoRowsAtRandom(a, b, 99);
  for (const int w : {0, 1, 14, 128, 185, 255, 256}) {
    std::vector<std::uint32_t> fast(a.size() + 1, kGuard), plain(a.size() + 1, kGuard);
    BlendRowsStreamed(a.data(), b.data(), w, fast.data(), a.size());
    FinishStreamedStores();
    BlendRowsPlain(a.data(), b.data(), w, plain.data(), a.size());
    EXPECT_EQ(fast, plain) << "weight " << w;
  }
}

// The streamed stores write the same pixels as the plain loops wherever the row starts (each of the four
// pixel offsets from a 16-byte boundary) and however long it is, and nothing past its end.
TEST(StreamedRows, BlendCopyAndWideningMatchThePlainLoopsAtEveryAlignmentAndLength) {
  std::vector<std::uint32_t> a(130), b(130);
  FillTwoRowsAtRandom(a, b, 7);
  std::vector<std::uint16_t> frame(a.size());
  std::transform(a.begin(), a.end(), frame.begin(), [](std::uint32_t p) { return static_cast<std::uint16_t>(p); });
  alignas(16) std::uint32_t streamed[140], plain[140];
  for (std::size_t offset = 0; offset < 4; ++offset)
    for (const std::size_t count : {0, 1, 3, 4, 5, 15, 16, 17, 31, 33, 64, 127, 130}) {
      for (const int w : {1, 77, 256}) {
        std::fill(std::begin(streamed), std::end(streamed), kGuard);
        std::fill(std::begin(plain), std::end(plain), kGuard);
        BlendRowsStreamed(a.data(), b.data(), w, streamed + offset, count);
        BlendRowsPlain(a.data(), b.data(), w, plain + offset, count);
        FinishStreamedStores();
        EXPECT_TRUE(std::equal(std::begin(streamed), std::end(streamed), std::begin(plain)))
            << "blend at offset " << offset << ", " << count << " pixels, weight " << w;
      }
      std::fill(std::begin(streamed), std::end(streamed), kGuard);
      std::fill(std::begin(plain), std::end(plain), kGuard);
      CopyPixelsStreamed(a.data(), streamed + offset, count);
      FinishStreamedStores();
      std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(count), plain + offset);
      EXPECT_TRUE(std::equal(std::begin(streamed), std::end(streamed), std::begin(plain)))
          << "copy at offset " << offset << ", " << count << " pixels";
      std::fill(std::begin(streamed), std::end(streamed), kGuard);
      std::fill(std::begin(plain), std::end(plain), kGuard);
      std::uint32_t* const row[] = {streamed + offset};
      WidenRgb565EnlargedStreamed(frame.data(), row, 1, count);
      FinishStreamedStores();
      WidenRgb565Plain(frame.data(), plain + offset, count);
      EXPECT_TRUE(std::equal(std::begin(streamed), std::end(streamed), std::begin(plain)))
          << "widening at offset " << offset << ", " << count << " pixels";
    }
}

// Doubled into two rows at once: both rows as the enlarging loop makes one, wherever each starts (aligned
// rows take the vector loop, others the plain way), and nothing written past either row's end.
TEST(StreamedRows, ADoubledRowGoesIntoBothRowsAsTheEnlargingLoopMakesIt) {
  std::vector<std::uint16_t> frame(70);
  std::uint32_t seed = 5;
  for (auto& p : frame) p = static_cast<std::uint16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
  alignas(16) std::uint32_t first[150], second[150];
  for (const auto& [firstOffset, secondOffset] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 1}, {3, 0}})
    for (const std::size_t count : {0, 1, 7, 8, 9, 15, 16, 17, 40, 70}) {
      std::fill(std::begin(first), std::end(first), kGuard);
      std::fill(std::begin(second), std::end(second), kGuard);
      std::vector<std::uint32_t> want(2 * count + 1, kGuard);
      WidenRgb565EnlargedPlain(frame.data(), want.data(), count, 2);
      std::uint32_t* const rows[] = {first + firstOffset, second + secondOffset};
      WidenRgb565EnlargedStreamed(frame.data(), rows, 2, count);
      FinishStreamedStores();
      for (const auto& [row, offset] : {std::pair{first, firstOffset}, {second, secondOffset}}) {
        EXPECT_TRUE(std::equal(want.begin(), want.end(), row + offset))
            << count << " pixels, rows at offsets " << firstOffset << " and " << secondOffset;
        EXPECT_TRUE(std::all_of(row, row + offset, [](std::uint32_t p) { return p == kGuard; }));
      }
    }
}

// Every value, in runs of lengths around the vector width, framed by guards that must stay.
TEST(FillPixels, SixteenBitFillMatchesAPlainFillForEveryValue) {
  for (const std::size_t count : {0u, 1u, 7u, 8u, 9u, 23u}) {
    std::vector<std::uint16_t> got(count + 2), want(count + 2);
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
      const auto value = static_cast<std::uint16_t>(v);
      std::fill(got.begin(), got.end(), std::uint16_t{0x5A5A});
      want = got;
      FillPixels16(got.data() + 1, count, value);
      std::fill_n(want.begin() + 1, count, value);
      ASSERT_EQ(got, want) << std::hex << "value 0x" << v << ", " << std::dec << count << " pixels";
    }
  }
}

TEST(FillPixels, ThirtyTwoBitFillMatchesAPlainFill) {
  for (const std::uint32_t value : {0x00000000u, 0xFFFFFFFFu, 0x7F7F7F7Fu, 0x00FF0000u, 0x12345678u, 0x01010100u}) {
    for (const std::size_t count : {0u, 1u, 3u, 4u, 5u, 17u}) {
      std::vector<std::uint32_t> got(count + 2, kGuard), want(count + 2, kGuard);
      FillPixels32(got.data() + 1, count, value);
      std::fill_n(want.begin() + 1, count, value);
      ASSERT_EQ(got, want) << std::hex << "value 0x" << value << ", " << std::dec << count << " pixels";
    }
  }
}

// A whole surface takes the fill in every pixel, also where rows are padded (an odd 16-bit width).
TEST(FillPixels, SurfaceFillReachesEveryPixel) {
  for (const int width : {640, 33}) {
    Surface surface(width, 5, PixelFormat::RGB565);
    surface.Fill(0x1234);
    Surface wide(width, 5, PixelFormat::XRGB8888);
    wide.Fill(0x00ABCDEF);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(surface.GetPixel(x, y), 0x1234u) << width << " wide, at " << x << "," << y;
        ASSERT_EQ(wide.GetPixel(x, y), 0x00ABCDEFu) << width << " wide, at " << x << "," << y;
      }
  }
}

}  // namespace

}  // namespace brimto
