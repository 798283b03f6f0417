// The frame's sharp-bilinear scaling on the processor: the taps, and every output pixel against them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/gfx/frame_scaler.h"
#include "support/reference_pixels.h"

namespace brimto {

namespace {

TEST(FrameScaling, SharpBilinearTapsBlendOnlyAcrossTheEdgesOfWholeFactorBlocks) {
  struct Case {
    int out, frame, factor, index;
    ScaleTap tap;
  };
  const Case cases[] = {
      {1280, 640, 2, 0, {0, 0, 0}},       {1280, 640, 2, 201, {100, 100, 0}},  // twice: every tap one pixel
      {1440, 640, 2, 0, {0, 0, 0}},       {1440, 640, 2, 224, {99, 100, 14}},   {1440, 640, 2, 225, {99, 100, 242}},
      {1440, 640, 2, 226, {100, 100, 0}}, {1440, 640, 2, 227, {100, 101, 185}}, {1440, 640, 2, 1439, {639, 639, 0}},
      {1000, 640, 1, 1, {0, 1, 118}},  // no whole step: plain linear
      {3, 2, 1, 1, {0, 1, 128}},
  };
  for (const Case& c : cases) {
    const std::vector<ScaleTap> taps = SharpBilinearTaps(c.out, c.frame, c.factor);
    ASSERT_EQ(static_cast<int>(taps.size()), c.out);
    const ScaleTap& t = taps[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(t, c.tap) << c.frame << " to " << c.out << " by " << c.factor << ", pixel " << c.index << ": " << t.From
                        << "," << t.To << "," << t.Weight;
  }
  for (const ScaleTap& t : SharpBilinearTaps(1280, 640, 2)) EXPECT_EQ(t.Weight, 0);
}

TEST(FrameScaling, TheProcessorScalerBlendsEachOutputPixelFromItsFourTaps) {
  // A frame of varied colours, with a row below it that must never show.
  Surface frame(64, 49, PixelFormat::RGB565);
  std::uint32_t seed = 12345;
  for (int y = 0; y < 49; ++y)
    for (int x = 0; x < 64; ++x) {
      seed = seed * 1664525u + 1013904223u;
      frame.SetPixel(x, y, y == 48 ? 0xFFFF : (seed >> 16));
    }
  struct Case {
    int w, h, factor;
  };
  // 150 wide leaves a tail after the groups of four, and every other row of it starts off a 16-byte boundary.
  for (const Case c : {Case{128, 96, 2}, Case{288, 216, 4}, Case{100, 75, 1}, Case{64, 48, 1}, Case{150, 113, 2}}) {
    FrameScaler scaler;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.w) * c.h, 0xDEADBEEF);
    scaler.Scale(frame, 48, c.factor, c.w, c.h, out.data(), c.w * 4);
    const auto cols = SharpBilinearTaps(c.w, 64, c.factor), rows = SharpBilinearTaps(c.h, 48, c.factor);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const ScaleTap& tx = cols[static_cast<std::size_t>(x)];
        const ScaleTap& ty = rows[static_cast<std::size_t>(y)];
        auto at = [&frame](int fx, int fy) { return Wide(static_cast<std::uint16_t>(frame.GetPixel(fx, fy))); };
        const std::uint32_t want = Mix(Mix(at(tx.From, ty.From), at(tx.To, ty.From), tx.Weight),
                                       Mix(at(tx.From, ty.To), at(tx.To, ty.To), tx.Weight), ty.Weight);
        const std::uint32_t got = out[static_cast<std::size_t>(y) * c.w + x] & 0xFFFFFF;
        if (got != want && ++wrong <= 3) ADD_FAILURE() << c.w << "x" << c.h << " at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
  }
}

}  // namespace

}  // namespace brimto
