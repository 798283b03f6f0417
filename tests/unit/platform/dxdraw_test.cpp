// The frame scaled into a window or screen: where it lands, and window points mapped back to frame points.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input/pointer_controls.h"
#include "platform/dxdraw.h"
#include "platform/frame_scaler.h"
#include "platform/screen_scale.h"

namespace {

TEST(FrameFit, ScalesToFitKeepingTheAspectCentred) {
  struct Case {
    int w, h;
    FrameFit fit;
  };
  // The tighter side sets the scale and the spare is split in two. At 1920x1080 the height gives
  // 1080 x 640 / 480 = 1440 columns, and the 480 left over put X at 240. A single spare column, as
  // at 641, halves to 0. An empty window gives an empty fit.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},      {1920, 1080, {240, 0, 1440, 1080}}, {1280, 1024, {0, 32, 1280, 960}},
      {800, 600, {0, 0, 800, 600}},      {641, 480, {0, 0, 640, 480}},       {320, 480, {0, 120, 320, 240}},
      {3840, 2160, {480, 0, 2880, 2160}}, {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const FrameFit f = FitFrame(c.w, c.h, 640, 480);
    EXPECT_EQ(f.X, c.fit.X) << c.w << "x" << c.h;
    EXPECT_EQ(f.Y, c.fit.Y) << c.w << "x" << c.h;
    EXPECT_EQ(f.W, c.fit.W) << c.w << "x" << c.h;
    EXPECT_EQ(f.H, c.fit.H) << c.w << "x" << c.h;
  }
}

TEST(FrameFit, WholeFactorsOnlyLeaveBordersAndStillShrinkAFrameTooBig) {
  struct Case {
    int w, h;
    FrameFit fit;
  };
  // At 1920x1080 the sides allow 3 and 2.25 times, so the factor is 2: 1280x960 with bars of 320
  // and 60. At 1279x959 twice just fails, and the spare 639 and 479 halve downwards to 319 and
  // 239. Below one whole step, 320x480 shrinks as in the other mode.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},      {1279, 959, {319, 239, 640, 480}}, {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}}, {1920, 1440, {0, 0, 1920, 1440}}, {3840, 2160, {640, 120, 2560, 1920}},
      {2000, 500, {680, 10, 640, 480}},  {320, 480, {0, 120, 320, 240}},   {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const FrameFit f = FitFrame(c.w, c.h, 640, 480, true);
    EXPECT_EQ(f.X, c.fit.X) << c.w << "x" << c.h;
    EXPECT_EQ(f.Y, c.fit.Y) << c.w << "x" << c.h;
    EXPECT_EQ(f.W, c.fit.W) << c.w << "x" << c.h;
    EXPECT_EQ(f.H, c.fit.H) << c.w << "x" << c.h;
  }
}

TEST(FrameScaling, NearestByTheLargestWholeFactorThenLinearForTheRest) {
  struct Case {
    int w, h;
    FrameScaling plan;
  };
  // Each plan is the whole factor and whether a linear step follows. 1440x1080 is 2.25 times, so 2
  // and then linear, and one column beyond the exact double, 1281, is enough to need it. Shrinking
  // keeps factor 1 and leaves the work to the linear step.
  const Case cases[] = {
      {640, 480, {1, false}},   {1280, 960, {2, false}},  {2560, 1920, {4, false}}, {1440, 1080, {2, true}},
      {2880, 2160, {4, true}},  {1279, 959, {1, true}},   {1281, 960, {2, true}},   {1280, 961, {2, true}},
      {320, 240, {1, true}},    {0, 0, {1, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlanFrameScaling(c.w, c.h, 640, 480), c.plan) << c.w << "x" << c.h;
  }
}

TEST(FrameScaling, SharpBilinearTapsBlendOnlyAcrossTheEdgesOfWholeFactorBlocks) {
  struct Case {
    int out, frame, factor, index;
    ScaleTap tap;
  };
  // Weight is the share of To in 256ths. Pixel 224 of 1440 has its centre at 224.5 x 1280 / 1440 -
  // 0.5 = 199.06 in the doubled row. Doubled pixels 199 and 200 come from frame pixels 99 and 100,
  // and 0.06 gives weight 14. Pixel 226 falls between 200 and 201, both from frame pixel 100, so
  // nothing blends. At the ends the taps are held inside the frame.
  const Case cases[] = {
      {1280, 640, 2, 0, {0, 0, 0}},       {1280, 640, 2, 201, {100, 100, 0}},  // twice: every tap one pixel
      {1440, 640, 2, 0, {0, 0, 0}},       {1440, 640, 2, 224, {99, 100, 14}},  {1440, 640, 2, 225, {99, 100, 242}},
      {1440, 640, 2, 226, {100, 100, 0}}, {1440, 640, 2, 227, {100, 101, 185}}, {1440, 640, 2, 1439, {639, 639, 0}},
      {1000, 640, 1, 1, {0, 1, 118}},  // no whole step: plain linear
      {3, 2, 1, 1, {0, 1, 128}},
  };
  for (const Case& c : cases) {
    const std::vector<ScaleTap> taps = SharpBilinearTaps(c.out, c.frame, c.factor);
    // The length has to be right before the index below may be used, so a mismatch ends the test.
    ASSERT_EQ(static_cast<int>(taps.size()), c.out);
    const ScaleTap& t = taps[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(t, c.tap) << c.frame << " to " << c.out << " by " << c.factor << ", pixel " << c.index << ": " << t.From
                        << "," << t.To << "," << t.Weight;
  }
  // At an exact multiple no pixel may blend, checked here over the whole row.
  for (const ScaleTap& t : SharpBilinearTaps(1280, 640, 2)) EXPECT_EQ(t.Weight, 0);
}

// The frame as XRGB8888, one pixel: the reference widening.
std::uint32_t Wide(std::uint16_t p) {
  const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  // The top bits are repeated in the low ones so that full stays full: a 5-bit 31 becomes 248 | 7
  // = 255, and 0 stays 0.
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int w) {
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    // Each channel is blended on its own, with 128 added to round to nearest. 0 and 255 at weight
    // 128 give 32768 >> 8 = 128, and weight 0 returns the first colour exactly.
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((ca * (256 - w) + cb * w + 128) >> 8) << shift;
  }
  return out;
}

TEST(FrameScaling, TheProcessorScalerBlendsEachOutputPixelFromItsFourTaps) {
  // A frame of varied colours, with a row below it that must never show.
  Surface frame(64, 49, PixelFormat::RGB565);
  // A fixed start makes the same frame on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  for (int y = 0; y < 49; ++y)
    for (int x = 0; x < 64; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // Row 48 is plain white. The scaler is told of 48 rows, so any reading past the last one
      // would brighten the bottom of the output.
      frame.SetPixel(x, y, y == 48 ? 0xFFFF : (seed >> 16));
    }
  struct Case {
    int w, h, factor;
  };
  // The sizes cover an exact double, 4.5 times with blending between blocks, a purely linear 1.56
  // times, and an unscaled copy.
  for (const Case c : {Case{128, 96, 2}, Case{288, 216, 4}, Case{100, 75, 1}, Case{64, 48, 1}}) {
    SharpBilinearScaler scaler;
    // The buffer starts with a marker so that pixels the scaler never writes show up as wrong.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.w) * c.h, 0xDEADBEEF);
    // The last argument is the length of an output row in bytes, four for each pixel.
    scaler.Scale(frame, 48, c.factor, c.w, c.h, out.data(), c.w * 4);
    // The expected picture uses the same tap function as its input, so this test checks the
    // blending, while the taps themselves are pinned by the test above.
    const auto cols = SharpBilinearTaps(c.w, 64, c.factor), rows = SharpBilinearTaps(c.h, 48, c.factor);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const ScaleTap& tx = cols[static_cast<std::size_t>(x)];
        const ScaleTap& ty = rows[static_cast<std::size_t>(y)];
        auto at = [&frame](int fx, int fy) { return Wide(static_cast<std::uint16_t>(frame.GetPixel(fx, fy))); };
        // Columns are blended first, then rows. Each Mix rounds, so the other order could differ
        // by one and fail this exact comparison.
        const std::uint32_t want = Mix(Mix(at(tx.From, ty.From), at(tx.To, ty.From), tx.Weight),
                                       Mix(at(tx.From, ty.To), at(tx.To, ty.To), tx.Weight), ty.Weight);
        // The top byte carries no colour in XRGB, so it is left out of the comparison.
        const std::uint32_t got = out[static_cast<std::size_t>(y) * c.w + x] & 0xFFFFFF;
        // Every wrong pixel is counted but only the first three are reported, which keeps a broken
        // scaler from flooding the log.
        if (got != want && ++wrong <= 3) ADD_FAILURE() << c.w << "x" << c.h << " at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
  }
}

TEST(WindowScale, RequestedOrTheDensityInWholeStepsOf96DpiLimitedByTheUsableArea) {
  struct Case {
    const char* what;
    int requested;
    double dpi;
    int usableW, usableH;
    int k;
  };
  // The density is divided by 96 and rounded, so 143.9 gives 1 and 144 gives 2. The result is then
  // cut to what fits: four times needs 1920 rows, and 1800 / 480 leaves 3. It stays between 1 and
  // 8. A requested factor skips the fit: 3 is kept at 1080 rows, though it needs 1440.
  const Case cases[] = {
      {"a plain screen", 0, 96, 1920, 1080, 1},
      {"unknown density", 0, 0, 3840, 2160, 1},
      {"just under one and a half steps", 0, 143.9, 3840, 2160, 1},
      {"one and a half steps round up", 0, 144, 3840, 2160, 2},
      {"twice the density", 0, 192, 3840, 2160, 2},
      {"three times, and room for it", 0, 288, 3840, 2160, 3},
      {"four times, and just room for it", 0, 384, 3840, 2160, 4},
      {"four times, with room for three only", 0, 384, 3840, 1800, 3},
      {"twice, but a panel leaves 959 rows", 0, 192, 3840, 959, 1},
      {"twice, on exactly enough room", 0, 192, 1280, 960, 2},
      {"twice, one column short", 0, 192, 1279, 2000, 1},
      {"a screen smaller than the design stays at 1", 0, 192, 600, 400, 1},
      {"a density beyond eight steps", 0, 96 * 12, 100000, 100000, 8},
      {"asked for: taken as it is", 3, 96, 1920, 1080, 3},
      {"asked for 1 on a dense screen", 1, 192, 3840, 2160, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseScaleFactor(c.requested, c.dpi, c.usableW, c.usableH, 640, 480), c.k) << c.what;
}

TEST(FrameFit, WindowPointsMapBackAndPointsInTheBarsHitNothing) {
  struct Case {
    int w, h, px, py;
    int fx, fy;
    int hover;  // with racer 1 chosen
  };
  // At 1920x1080 the frame starts at column 240 and is scaled 2.25 times, so column 1680 maps to
  // (1680 - 240) / 2.25 = 640, one past the last. Rounding down matters above and left of the
  // frame: row 31 at 1280x1024 maps to -0.5, and cutting that to 0 would put a point in the bar on
  // the frame's first row.
  const Case cases[] = {
      {640, 480, 0, 0, 0, 0, 0},
      {640, 480, 500, 100, 500, 100, 1},
      {1920, 1080, 240, 0, 0, 0, 0},
      {1920, 1080, 240 + 500 * 9 / 4, 100 * 9 / 4, 500, 100, 1},  // racer panel 1, scaled 2.25 times
      {1920, 1080, 239, 500, -1, 222, 0},                          // left bar
      {1920, 1080, 1680, 100, 640, 44, 0},                         // right bar, beside racer panel row 1
      {1920, 1080, 1679, 200, 639, 88, 1},                         // last column of the frame
      {1280, 1024, 640, 31, 320, -1, 0},                           // top bar
      {1280, 1024, 640, 992, 320, 480, 0},                         // bottom bar, under the start panel
      {1280, 1024, 640, 991, 320, 479, 10},                        // last row: the start panel
      {1920, 1080, -50, -50, -129, -23, 0},  // captured outside the window: rounded down
  };
  for (const Case& c : cases) {
    const FrameFit fit = FitFrame(c.w, c.h, 640, 480);
    int fx = 0, fy = 0;
    OutputToFrame(fit, 640, 480, c.px, c.py, fx, fy);
    EXPECT_EQ(fx, c.fx) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
    EXPECT_EQ(fy, c.fy) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
    GameState s;
    s.ChosenRacer = 1;
    // The mapped point goes through the real hover code, which shows that points in the bars miss
    // every panel without a separate check for the bars.
    DXDrawMouseMove(s, {640, 480}, fx, fy);
    EXPECT_EQ(s.HoverCode, c.hover) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
  }
}

}  // namespace
