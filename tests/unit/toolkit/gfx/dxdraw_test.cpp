// The frame scaled into a window or screen: where it lands, what of the window goes out with it, and window
// points mapped back to frame points.
#include <gtest/gtest.h>

#include "input/pointer_controls.h"
#include "toolkit/gfx/dxdraw.h"

namespace brimto {

namespace {

// Checks the arithmetic that places a 640 x 480 frame in an output of another size and maps points
// back. FitFrame gives the rectangle that the other steps start from: ShownRows widens it to the
// rows sent out, and OutputToFrame turns a window point into a frame point, which TrackPointer
// then takes. PlanFrameScaling splits the enlargement into a whole factor and a remainder, and
// ClientCoversScreen compares plain sizes. An empty output, 0 x 0, must give an empty rectangle.
TEST(FrameFit, ScalesToFitKeepingTheAspectCentred) {
  struct Case {
    int w, h;
    FrameFit fit;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1920, 1080, {240, 0, 1440, 1080}},
      {1280, 1024, {0, 32, 1280, 960}},   {800, 600, {0, 0, 800, 600}},
      {641, 480, {0, 0, 640, 480}},       {320, 480, {0, 120, 320, 240}},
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
  // The factor is the largest whole one that fits both ways: 1920 x 1080 allows 3 across but 2
  // down, so the frame is 1280 x 960 at (320, 60). Odd borders round down, as 639 / 2 = 319 at
  // width 1279. Below factor 1 the frame shrinks by a fraction instead: 320 x 480 gives 320 x 240.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1279, 959, {319, 239, 640, 480}}, {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}}, {1920, 1440, {0, 0, 1920, 1440}},  {3840, 2160, {640, 120, 2560, 1920}},
      {2000, 500, {680, 10, 640, 480}},   {320, 480, {0, 120, 320, 240}},    {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const FrameFit f = FitFrame(c.w, c.h, 640, 480, true);
    EXPECT_EQ(f.X, c.fit.X) << c.w << "x" << c.h;
    EXPECT_EQ(f.Y, c.fit.Y) << c.w << "x" << c.h;
    EXPECT_EQ(f.W, c.fit.W) << c.w << "x" << c.h;
    EXPECT_EQ(f.H, c.fit.H) << c.w << "x" << c.h;
  }
}

TEST(ShownRows, AFrameBetweenBarsGoesOutAsItsRowsAcrossTheWholeWidth) {
  struct Case {
    const char* what;
    int w, h;
    bool wholeFactors;
    FrameFit rows;
  };
  const Case cases[] = {
      {"full screen, sharp: bars left and right, so the whole surface", 1920, 1080, false, {0, 0, 1920, 1080}},
      {"full screen, whole factors: bars on all sides", 1920, 1080, true, {0, 60, 1920, 960}},
      {"bars above and below", 1280, 1024, false, {0, 32, 1280, 960}},
      {"a frame filling the window", 1280, 960, true, {0, 0, 1280, 960}},
      {"a frame shrunk into a narrow window", 320, 480, false, {0, 120, 320, 240}},
  };
  for (const Case& c : cases) {
    // Only the top and height come from the fit; the left edge becomes 0 and the width the
    // window's. With whole factors in 1920 x 1080, {320, 60, 1280, 960} becomes {0, 60, 1920,
    // 960}.
    const FrameFit rows = ShownRows(FitFrame(c.w, c.h, 640, 480, c.wholeFactors), c.w);
    EXPECT_EQ(rows.X, c.rows.X) << c.what;
    EXPECT_EQ(rows.Y, c.rows.Y) << c.what;
    EXPECT_EQ(rows.W, c.rows.W) << c.what;
    EXPECT_EQ(rows.H, c.rows.H) << c.what;
  }
}

TEST(FrameScaling, NearestByTheLargestWholeFactorThenLinearForTheRest) {
  struct Case {
    int w, h;
    FrameScaling plan;
  };
  // The flag is set when the whole factor misses the size in either direction: 1440 x 1080 is 2.25
  // times, so factor 2 and then linear. The factor never falls below 1, so shrinking to 320 x 240
  // is linear alone, and an empty output needs no second step.
  const Case cases[] = {
      {640, 480, {1, false}},  {1280, 960, {2, false}}, {2560, 1920, {4, false}}, {1440, 1080, {2, true}},
      {2880, 2160, {4, true}}, {1279, 959, {1, true}},  {1281, 960, {2, true}},   {1280, 961, {2, true}},
      {320, 240, {1, true}},   {0, 0, {1, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlanFrameScaling(c.w, c.h, 640, 480), c.plan) << c.w << "x" << c.h;
  }
}

TEST(FrameFit, WindowPointsMapBackAndPointsInTheBarsHitNothing) {
  struct Case {
    int w, h, px, py;
    int fx, fy;
    int hover;  // with racer 1 chosen
  };
  // The fit's corner is taken off and the rest scaled back, rounding down. In 1920 x 1080, x =
  // 1679 gives 1439 * 640 / 1440 = 639, the last column, and x = 239 gives -1. Rounding towards
  // zero would make that 0 and put the bar's edge inside the frame.
  const Case cases[] = {
      {640, 480, 0, 0, 0, 0, 0},
      {640, 480, 500, 100, 500, 100, 1},
      {1920, 1080, 240, 0, 0, 0, 0},
      {1920, 1080, 240 + 500 * 9 / 4, 100 * 9 / 4, 500, 100, 1},  // racer panel 1, scaled 2.25 times
      {1920, 1080, 239, 500, -1, 222, 0},                         // left bar
      {1920, 1080, 1680, 100, 640, 44, 0},                        // right bar, beside racer panel row 1
      {1920, 1080, 1679, 200, 639, 88, 1},                        // last column of the frame
      {1280, 1024, 640, 31, 320, -1, 0},                          // top bar
      {1280, 1024, 640, 992, 320, 480, 0},                        // bottom bar, under the start panel
      {1280, 1024, 640, 991, 320, 479, 10},                       // last row: the start panel
      {1920, 1080, -50, -50, -129, -23, 0},                       // captured outside the window: rounded down
  };
  for (const Case& c : cases) {
    const FrameFit fit = FitFrame(c.w, c.h, 640, 480);
    int fx = 0, fy = 0;
    OutputToFrame(fit, 640, 480, c.px, c.py, fx, fy);
    EXPECT_EQ(fx, c.fx) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
    EXPECT_EQ(fy, c.fy) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
    GameState s;
    s.ChosenRacer = 1;
    // Fresh for each case, so that a hover code from the case before can't pass for this one's.
    ScreenState screen;
    // Mapped points are not clamped to the frame, so TrackPointer gets values such as -1 or 640
    // and must answer 0 for them.
    TrackPointer(screen, s, {640, 480}, fx, fy);
    EXPECT_EQ(screen.HoverCode, c.hover) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
  }
}

// Each side is compared by itself and may be larger. 1080 x 1920 has the area of the 1920 x 1080
// screen but is too narrow, so it does not cover it.
TEST(ClientCoversScreen, OnlyWhenBothWidthAndHeightReachTheScreens) {
  struct Case {
    const char* what;
    int clientWidth, clientHeight;
    bool covers;
  };
  // A 1920 x 1080 screen.
  const Case cases[] = {
      {"exactly the screen", 1920, 1080, true},     {"larger both ways", 1930, 1100, true},
      {"one column short", 1919, 1080, false},      {"one row short", 1920, 1079, false},
      {"wide enough, not tall", 2000, 1000, false}, {"tall enough, not wide", 1000, 2000, false},
      {"the size the window had", 640, 480, false}, {"turned on its side", 1080, 1920, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClientCoversScreen(c.clientWidth, c.clientHeight, 1920, 1080), c.covers) << c.what;
}

}  // namespace

}  // namespace brimto
