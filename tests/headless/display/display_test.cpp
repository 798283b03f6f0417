// The display in a real window on the dummy driver: what reaches the screen, and the pacing of presents.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/dxdraw.h"
#include "platform/forms.h"
#include "support/fake_clock.h"

namespace {

struct DisplayWindow : ::testing::Test {
  FakeClock clock;
  TForm form;
  TDXDraw draw;
  void SetUp() override {
    Application().Initialize();
    form.ClientWidth = 640;
    form.ClientHeight = 480;
    form.Caption = "display test";
    draw.SetOwner(&form);
    draw.SetClock(&clock);
    form.SetDisplay(&draw);
    form.Show();
    draw.Initialize();
  }
  void TearDown() override { draw.Finalize(); }
};

TEST_F(DisplayWindow, AFrameTheScreenAlreadyShowsIsNotSentAgain) {
  draw.BackSurface()->Fill(0);
  draw.Flip();
  draw.Flip();
  EXPECT_EQ(draw.PresentCount(), 1u);
  draw.BackSurface()->SetPixel(639, 479, 0xFFFF);  // the last row shown
  draw.Flip();
  EXPECT_EQ(draw.PresentCount(), 2u);
  draw.BackSurface()->SetPixel(0, 480, 0xFFFF);  // the row below the frame is never shown
  draw.Flip();
  EXPECT_EQ(draw.PresentCount(), 2u);
  draw.InvalidateOutput();  // uncovered or resized: shown again
  draw.Flip();
  EXPECT_EQ(draw.PresentCount(), 3u);
}

TEST_F(DisplayWindow, FramesArePacedToTheRefreshWithoutSpinning) {
  // The dummy driver has no vertical blank: the display sleeps out the rest of each refresh period.
  draw.BackSurface()->Fill(0);
  const std::uint64_t slept = clock.sleptMs;
  for (int i = 0; i < 10; ++i) draw.Flip();
  EXPECT_GE(clock.sleptMs - slept, 9u * 15u);
  EXPECT_LE(clock.sleptMs - slept, 10u * 17u);
}

TEST_F(DisplayWindow, NothingIsShownWhileTheDisplayIsDown) {
  draw.Finalize();
  EXPECT_FALSE(draw.CanDraw());
  EXPECT_EQ(draw.BackSurface(), nullptr);
  draw.Flip();
  EXPECT_EQ(draw.PresentCount(), 0u);
  draw.Initialize();
  EXPECT_TRUE(draw.CanDraw());
}

}  // namespace
