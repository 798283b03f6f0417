// The window scale: asked for on the command line, or the screen's density in whole steps of 96 dpi.
#include <gtest/gtest.h>

#include "platform/system/screen_scale.h"

namespace brimto {

namespace {

// Runs ChooseScaleFactor over a table of screens for a design of 640 x 480. Without a request the
// density is divided by 96 and rounded to the nearest whole step, then lowered until the scaled
// design fits the usable area, within 1 to 8. A request skips both the density and the room: 3 is
// kept on 1920 x 1080 although it needs 1440 rows.
TEST(WindowScale, RequestedOrTheDensityInWholeStepsOf96DpiLimitedByTheUsableArea) {
  struct Case {
    const char* what;
    // 0 means that no scale was asked for.
    int requested;
    double dpi;
    int usableW, usableH;
    int k;
  };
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
  // Twice the design needs 1280 x 960, so 959 rows or 1279 columns bring the scale down to 1.
  for (const Case& c : cases)
    EXPECT_EQ(ChooseScaleFactor(c.requested, c.dpi, c.usableW, c.usableH, 640, 480), c.k) << c.what;
}

}  // namespace

}  // namespace brimto
