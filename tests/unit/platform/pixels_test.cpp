// The pixel loops against plain one-pixel-at-a-time loops, over every 16-bit value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/gfx/pixels.h"
#include "platform/gfx/surface.h"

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
      {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x001F, 0x0000FF},
      {0x0821, 0x080408},  // the lowest bit of each channel: 8 of red and blue, 4 of green
      {0x8410, 0x848284},  // the top bit of each: 128 + its own top bits repeated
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
