// The outer frame's corner that centres a window on the screen, with each side of the frame the window
// manager adds.
#include <gtest/gtest.h>

#include "toolkit/ui/forms.h"

namespace brimto {

namespace {

TEST(CentredFrameCorner, CentresTheClientAreaWithEachSideOfItsFrameAndNeverLeavesTheScreen) {
  struct Case {
    const char* what;
    int screenWidth, screenHeight;
    FrameExtents frame;
    FrameCorner corner;
  };
  // The main window's 640 x 480; the sides of each frame are told apart by their sizes.
  const Case cases[] = {
      {"no frame", 1024, 768, {}, {192, 144}},
      {"left side", 1024, 768, {.Left = 3}, {190, 144}},
      {"right side", 1024, 768, {.Right = 7}, {188, 144}},
      {"title bar", 1024, 768, {.Top = 20}, {192, 134}},
      {"bottom edge", 1024, 768, {.Bottom = 6}, {192, 141}},
      {"a whole frame", 1024, 768, {.Left = 1, .Right = 1, .Top = 22, .Bottom = 5}, {191, 130}},
      {"half pixels round down", 1025, 769, {}, {192, 144}},
      {"a screen the frame does not fit", 800, 453, {.Top = 24}, {80, 0}},
      {"a screen narrower than the frame", 600, 768, {.Left = 4, .Right = 4}, {0, 144}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CentredFrameCorner(c.screenWidth, c.screenHeight, 640, 480, c.frame), c.corner) << c.what;
}

}  // namespace

}  // namespace brimto
