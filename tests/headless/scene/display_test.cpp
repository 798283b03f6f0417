// The display in a real window on the dummy driver: what reaches the screen, and the pacing of presents.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/gfx/dxdraw.h"
#include "toolkit/ui/application.h"
#include "toolkit/ui/forms.h"
#include "support/fake_clock.h"

namespace brimto {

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

// Frames drawn anew (as every tick draws them) keep the frame on the screen by swapping buffers, not by
// copying it: alike frames are still found alike, through any number of swaps, and changed ones sent.
TEST_F(DisplayWindow, AFrameDrawnAnewIsComparedWithTheOneOnTheScreenWithoutACopy) {
  Surface& back = *draw.BackSurface();
  struct Step {
    std::uint32_t pixel;  // drawn at (10, 10) over black
    std::uint64_t presents;
  };
  const Step steps[] = {{0, 1}, {0, 1}, {5, 2}, {5, 2}, {5, 2}, {0, 3}, {7, 4}, {7, 4}, {0, 5}};
  for (const Step& step : steps) {
    draw.BeginFrame();
    back.Fill(0);
    back.SetPixel(10, 10, step.pixel);
    draw.Flip();
    EXPECT_EQ(draw.PresentCount(), step.presents) << "pixel " << step.pixel;
    EXPECT_EQ(back.GetPixel(10, 10), step.pixel) << "the back surface holds the frame just shown";
  }
  // Drawn over in place after a frame drawn anew: the display cannot know what changed, and sends it.
  back.SetPixel(20, 20, 3);
  draw.Flip();
  EXPECT_EQ(draw.PresentCount(), 6u);
  draw.Flip();  // kept by a copy now: found alike
  EXPECT_EQ(draw.PresentCount(), 6u);
  draw.BeginFrame();
  back.Fill(0);
  draw.Flip();
  EXPECT_EQ(draw.PresentCount(), 7u) << "(20, 20) went back to black";
}

TEST_F(DisplayWindow, FramesArePacedToTheRefreshWithoutSpinning) {
  // The dummy driver has no vertical blank: the display sleeps to a fixed grid of 60 Hz deadlines,
  // for frames sent and for frames the screen already shows alike.
  constexpr std::uint64_t kPeriod = 1000000000u / 60;
  draw.BackSurface()->Fill(0);
  draw.Flip();  // starts the grid
  const std::uint64_t start = clock.paceNs;
  for (int i = 0; i < 30; ++i) {
    draw.BackSurface()->SetPixel(0, 0, static_cast<std::uint32_t>(i + 1));
    draw.Flip();
  }
  for (int i = 0; i < 30; ++i) draw.FlipUnchanged();
  EXPECT_EQ(clock.paceNs - start, 60 * kPeriod);
  EXPECT_EQ(clock.sleptPaceNs, 60 * kPeriod);
  EXPECT_EQ(draw.PresentCount(), 31u);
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

// One row of what the window shows, as the red channel (0..255) of each pixel.
std::vector<int> ShownRow(const TForm& form, int y) {
  SDL_Surface* shown = SDL_GetWindowSurface(form.Window());
  std::vector<int> row;
  if (!shown || y >= shown->h) return row;
  for (int x = 0; x < shown->w; ++x) {
    Uint32 p = 0;
    const Uint8* at = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * shown->format->BytesPerPixel;
    SDL_memcpy(&p, at, shown->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(p, shown->format, &r, &g, &b);
    row.push_back(r);
  }
  return row;
}

TEST(DisplayScaling, OneFramePixelLineKeepsItsFullStrengthCoreAndGetsSoftEdgesOnlyAtOddFactors) {
  // A frame of black with one white column: at a whole factor it becomes an equal block of pure pixels;
  // at 4.5 times it is enlarged 4 times by nearest-neighbour, then filtered, so a core of at least three
  // full-strength pixels stays (linear filtering alone would leave at most one) and its edges are blended
  // (nearest-neighbour alone would blend none).
  using Step = TDXDraw::LinearStep;
  struct Case {
    int w, h;
    bool integerScale;
    Step step;
    int firstSolid, solid;  // expected run of full-strength pixels (first column, count); -1: at least `solid`
    bool blended;
  };
  const Case cases[] = {
      {640, 480, false, Step::Auto, 100, 1, false},        {1280, 960, false, Step::Auto, 200, 2, false},
      {2880, 2160, false, Step::Processor, -1, 3, true},   {2880, 2160, false, Step::Renderer, -1, 3, true},
      {2880, 2160, true, Step::Auto, 160 + 400, 4, false},
  };
  Application().Initialize();
  for (const Case& c : cases) {
    FakeClock clock;
    TForm form;
    TDXDraw draw;
    form.ClientWidth = c.w;
    form.ClientHeight = c.h;
    form.Caption = "scaling test";
    draw.SetOwner(&form);
    draw.SetClock(&clock);
    draw.IntegerScale = c.integerScale;
    draw.LinearScaling = c.step;
    form.SetDisplay(&draw);
    form.Show();
    draw.Initialize();
    draw.BackSurface()->Fill(0);
    for (int y = 0; y < 480; ++y) draw.BackSurface()->SetPixel(100, y, 0xFFFF);
    draw.Flip();
    const std::vector<int> row = ShownRow(form, c.h / 2);
    ASSERT_EQ(static_cast<int>(row.size()), c.w);
    int solid = 0, first = -1, blended = 0;
    for (int x = 0; x < c.w; ++x) {
      if (row[x] >= 250) {
        if (first < 0) first = x;
        ++solid;
      } else if (row[x] > 5) {
        ++blended;
      }
    }
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.integerScale ? " whole" : "") +
                             (c.step == Step::Processor  ? " processor"
                              : c.step == Step::Renderer ? " renderer"
                                                         : "");
    if (c.firstSolid >= 0) {
      EXPECT_EQ(first, c.firstSolid) << what;
      EXPECT_EQ(solid, c.solid) << what;
    } else {
      EXPECT_GE(solid, c.solid) << what;
    }
    EXPECT_EQ(blended > 0, c.blended) << what << ": " << blended << " blended pixels";
    draw.Finalize();
  }
}

}  // namespace

}  // namespace brimto
