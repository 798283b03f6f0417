// What the window shows of one frame at every scale the display uses: each pixel against a reference worked
// out from the frame alone, through the straight path and through the texture and renderer alike, and the
// bars around the frame black whenever they were last drawn anew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/frame_scaler.h"
#include "toolkit/ui/application.h"
#include "toolkit/ui/forms.h"
#include "support/fake_clock.h"
#include "support/reference_pixels.h"

namespace brimto {

namespace {

constexpr int kW = 640, kH = 480;

// Varied colours in every pixel, with runs of equal ones (as real frames have), and a white row below the
// frame that must never show.
void PaintFrame(Surface& back, std::uint32_t seed) {
  for (int y = 0; y <= kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const std::uint32_t p = (x / 7 + y) % 5 == 0 ? 0x07E0u : seed >> 16;
      back.SetPixel(x, y, y == kH ? 0xFFFF : p);
    }
}

// The whole window as it should be: the frame enlarged by the whole factor, then linear for the rest,
// exactly as the taps say; black bars around it.
std::vector<std::uint32_t> Expected(const Surface& back, int w, int h, bool integerScale) {
  const FrameFit fit = FitFrame(w, h, kW, kH, integerScale);
  const FrameScaling plan = PlanFrameScaling(fit.W, fit.H, kW, kH);
  const auto cols = SharpBilinearTaps(fit.W, kW, plan.WholeFactor),
             rows = SharpBilinearTaps(fit.H, kH, plan.WholeFactor);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0), wide(static_cast<std::size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) wide[static_cast<std::size_t>(y) * kW + x] = Wide(back.GetPixel(x, y));
  auto at = [&wide](int x, int y) { return wide[static_cast<std::size_t>(y) * kW + x]; };
  for (int y = 0; y < fit.H; ++y) {
    const ScaleTap& ty = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < fit.W; ++x) {
      const ScaleTap& tx = cols[static_cast<std::size_t>(x)];
      const std::uint32_t top = Mix(at(tx.From, ty.From), at(tx.To, ty.From), tx.Weight);
      const std::uint32_t pixel =
          ty.Weight ? Mix(top, Mix(at(tx.From, ty.To), at(tx.To, ty.To), tx.Weight), ty.Weight) : top;
      out[static_cast<std::size_t>(fit.Y + y) * w + fit.X + x] = pixel;
    }
  }
  return out;
}

std::vector<std::uint32_t> Shown(SDL_Window* window) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> out;
  if (!s || s->format->format != SDL_PIXELFORMAT_RGB888) return out;
  out.resize(static_cast<std::size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) out[static_cast<std::size_t>(y) * s->w + x] = row[x] & 0xFFFFFF;
  }
  return out;
}

// Where the two pictures first differ, or an empty string.
std::string FirstDifference(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want, int w) {
  if (got.size() != want.size()) return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
  std::size_t wrong = 0, first = 0;
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i] && wrong++ == 0) first = i;
  if (!wrong) return {};
  char text[160];
  std::snprintf(text, sizeof text, "%zu pixels differ, first at %zu,%zu: %06X, not %06X", wrong, first % w, first / w,
                got[first], want[first]);
  return text;
}

// A window with pictures over its frame, as windows drawn inside one surface are.
struct LayeredForm : TForm {
  std::vector<WindowLayer> layers;
  std::vector<WindowLayer> Layers() const override { return layers; }
};

struct ScaledWindow {
  FakeClock clock;
  LayeredForm form;
  TDXDraw draw;
  ScaledWindow(int w, int h, bool integerScale, bool straight) {
    form.ClientWidth = w;
    form.ClientHeight = h;
    form.Caption = "scaled output test";
    draw.SetOwner(&form);
    draw.SetClock(&clock);
    draw.IntegerScale = integerScale;
    draw.PresentStraightToWindow = straight;
    form.SetDisplay(&draw);
    form.Show();
    draw.Initialize();
  }
  ~ScaledWindow() { draw.Finalize(); }
};

struct Size {
  int w, h;
  bool integerScale;
};

std::string Name(const Size& s, bool straight) {
  return std::to_string(s.w) + "x" + std::to_string(s.h) + (s.integerScale ? " whole factors" : "") +
         (straight ? "" : " through the renderer");
}

TEST(ScaledOutput, EveryScaleShowsExactlyTheEnlargedFrameInBlackBars) {
  Application().Initialize();
  std::vector<Size> sizes;
  for (int n = 1; n <= 8; ++n) sizes.push_back({kW * n, kH * n, false});
  sizes.push_back({1920, 1080, true});   // 2x with bars on all four sides
  sizes.push_back({1024, 768, false});   // 1.6x: linear only
  sizes.push_back({1920, 1080, false});  // 2.25x with bars left and right
  sizes.push_back({2880, 2160, false});  // 4.5x
  sizes.push_back({700, 900, false});    // taller than wide: bars above and below, 1.09x
  for (const Size& s : sizes)
    for (bool straight : {true, false}) {
      ScaledWindow win(s.w, s.h, s.integerScale, straight);
      PaintFrame(*win.draw.BackSurface(), 7u + s.w);
      win.draw.Flip();
      EXPECT_EQ(
          FirstDifference(Shown(win.form.Window()), Expected(*win.draw.BackSurface(), s.w, s.h, s.integerScale), s.w),
          "")
          << Name(s, straight);
      // The next frame differs everywhere.
      PaintFrame(*win.draw.BackSurface(), 99u + s.h);
      win.draw.Flip();
      EXPECT_EQ(win.draw.PresentCount(), 2u) << Name(s, straight);
      EXPECT_EQ(
          FirstDifference(Shown(win.form.Window()), Expected(*win.draw.BackSurface(), s.w, s.h, s.integerScale), s.w),
          "")
          << Name(s, straight) << ", second frame";
    }
}

// A frame that differs from the one on the screen in a few rows only: the window shows it exactly, and the
// rows of the window that show none of those frame rows are left as they are, not made again.
TEST(ScaledOutput, AFrameChangedInAFewRowsIsScaledAndSentInTheRowsThatShowThemAlone) {
  Application().Initialize();
  struct Band {
    int first, last;
  };
  // The top and bottom rows, one row, and rows that end and start a whole-factor block of the sharp scales.
  const Band bands[] = {{0, 0}, {479, 479}, {200, 200}, {101, 102}, {10, 300}};
  const Size sizes[] = {{640, 480, false},  {1280, 960, false}, {1920, 1440, false},
                        {1920, 1080, true}, {1024, 768, false}, {1920, 1080, false}};
  for (const Size& s : sizes)
    for (const Band& band : bands) {
      const std::string what = Name(s, true) + ", rows " + std::to_string(band.first) + "-" + std::to_string(band.last);
      ScaledWindow win(s.w, s.h, s.integerScale, true);
      Surface& back = *win.draw.BackSurface();
      PaintFrame(back, 5);
      win.draw.Flip();
      // The next frame, drawn anew as a tick draws it, differs in the band's rows alone.
      std::vector<std::uint32_t> before;
      for (int y = 0; y <= kH; ++y)
        for (int x = 0; x < kW; ++x) before.push_back(back.GetPixel(x, y));
      win.draw.BeginFrame();
      for (int y = 0; y <= kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const std::uint32_t p = before[static_cast<std::size_t>(y) * kW + x];
          back.SetPixel(x, y, y >= band.first && y <= band.last ? ~p & 0xFFFF : p);
        }
      // A mark in a window row far from the band, which a present of every row would paint over.
      const FrameFit fit = FitFrame(s.w, s.h, kW, kH, s.integerScale);
      const int farRow = band.first > kH / 2 ? fit.Y : fit.Y + fit.H - 1;
      SDL_Surface* surface = SDL_GetWindowSurface(win.form.Window());
      auto* mark =
          reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + farRow * surface->pitch) + fit.X;
      *mark = 0x123456;
      win.draw.Flip();
      EXPECT_EQ(*mark & 0xFFFFFF, 0x123456u) << what << ": a row that shows no changed frame row was made again";
      *mark = Expected(back, s.w, s.h, s.integerScale)[static_cast<std::size_t>(farRow) * s.w + fit.X];
      EXPECT_EQ(FirstDifference(Shown(win.form.Window()), Expected(back, s.w, s.h, s.integerScale), s.w), "") << what;
    }
}

// A picture over the frame taken away, and the next frame changed in rows far from it: none of it stays.
TEST(ScaledOutput, APictureOverTheFrameLeavesNoTraceWhenTheNextFrameChangesElsewhere) {
  Application().Initialize();
  for (const Size& s : {Size{1920, 1080, false}, Size{1280, 960, false}}) {
    ScaledWindow win(s.w, s.h, s.integerScale, true);
    Surface& back = *win.draw.BackSurface();
    PaintFrame(back, 3);
    Surface picture(60, 40, PixelFormat::RGB565);
    picture.Fill(0xF81F);
    const FrameFit fit = FitFrame(s.w, s.h, kW, kH, s.integerScale);
    win.form.layers = {{&picture, fit.X + 30, fit.Y + 20}};
    win.draw.Flip();
    win.form.layers.clear();
    win.draw.BeginFrame();
    for (int x = 0; x < kW; ++x) back.SetPixel(x, 470, ~back.GetPixel(x, 470) & 0xFFFF);
    win.draw.Flip();
    EXPECT_EQ(FirstDifference(Shown(win.form.Window()), Expected(back, s.w, s.h, s.integerScale), s.w), "")
        << Name(s, true);
  }
}

// The whole-factor choice changed between two frames in the same window: the frame at its new place and size,
// with nothing of the old one around it, though the frame itself changed in one row only.
TEST(ScaledOutput, AFrameMovedByTheWholeFactorChoiceLeavesNothingOfItsOldPlace) {
  Application().Initialize();
  for (const bool integerScale : {false, true}) {
    ScaledWindow win(1920, 1080, integerScale, true);
    Surface& back = *win.draw.BackSurface();
    PaintFrame(back, 11);
    win.draw.Flip();
    win.draw.IntegerScale = !integerScale;
    win.draw.BeginFrame();
    for (int x = 0; x < kW; ++x) back.SetPixel(x, 240, ~back.GetPixel(x, 240) & 0xFFFF);
    win.draw.Flip();
    EXPECT_EQ(FirstDifference(Shown(win.form.Window()), Expected(back, 1920, 1080, !integerScale), 1920), "")
        << (integerScale ? "whole factors, then sharp" : "sharp, then whole factors");
  }
}

TEST(ScaledOutput, BarsAreDrawnAgainWhenTheScreenLostThemAndAfterAResize) {
  Application().Initialize();
  ScaledWindow win(1920, 1080, false, true);
  Surface& back = *win.draw.BackSurface();
  PaintFrame(back, 1);
  win.draw.Flip();
  // Something else drew over a bar (the screen was covered and uncovered): told so, the display draws it anew.
  auto scribble = [&win] {
    SDL_Surface* s = SDL_GetWindowSurface(win.form.Window());
    SDL_Rect bar{0, 0, 200, 1080};
    SDL_FillRect(s, &bar, 0x00FF00FF);
  };
  scribble();
  win.draw.InvalidateOutput();
  win.draw.Flip();
  EXPECT_EQ(FirstDifference(Shown(win.form.Window()), Expected(back, 1920, 1080, false), 1920), "")
      << "after an expose";
  // A resize: bars where the frame was, and the other way round.
  SDL_SetWindowSize(win.form.Window(), 1000, 1200);
  Application().ProcessMessages();
  PaintFrame(back, 2);
  win.draw.Flip();
  EXPECT_EQ(FirstDifference(Shown(win.form.Window()), Expected(back, 1000, 1200, false), 1000), "") << "after a resize";
}

}  // namespace

}  // namespace brimto
