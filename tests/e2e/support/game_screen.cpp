// Reading the panels' pictures off a screenshot of the game.
#include "support/game_screen.h"

#include "game/layout.h"
#include "input/pointer_controls.h"

namespace brimto {

namespace e2e {
namespace {

// The strip of a panel above its caption: the caption starts 16 rows down, and the pointer image, which the
// tests keep at least 14 rows below a panel's top, does not reach it.
constexpr Geometry kPlateStrip{2, 2, 196, 12};
// Mean channel difference below which a sample counts as showing a picture; the 16-bit frame alone stays under 4.
constexpr double kMatch = 12.0;

Point Centre(const HitArea& a) { return {(a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2}; }

}  // namespace

namespace layout {
Point RacerPanel(int racer) { return Centre(RacerPanelArea(ClientSize{}, racer)); }
Point Start() { return Centre(StartPanelArea(ClientSize{})); }
Point StakeUp() {
  const HitArea up = StakeUpArea(), down = StakeDownArea();
  return Centre({up.Left, down.Left, up.Top, down.Top});
}
Point StakeDown() {
  const HitArea up = StakeUpArea(), down = StakeDownArea();
  return Centre({up.Right, down.Right, up.Bottom, down.Bottom});
}
Point About() { return Centre(AboutPanelArea(ClientSize{})); }
}  // namespace layout

BoxesClosed CloseMessageBoxes(const XServer& x, const std::string& mainWindow) {
  constexpr char kTitle[] = "Brimto! v. 1,0";
  BoxesClosed closed;
  // A race covers 5000 pixels at 5 to 500 pixels a second: usually some ten seconds, rarely much more.
  std::chrono::milliseconds timeout = std::chrono::seconds(90);
  while (const auto box = x.WaitForOtherWindow(kTitle, mainWindow, timeout)) {
    x.WaitForFocus(*box);
    x.Key("Return");
    const bool gone = Eventually(
        [&] {
          for (const auto& id : x.Windows(kTitle))
            if (id == *box) return false;
          return true;
        },
        std::chrono::seconds(3));
    if (!gone) {
      closed.stuck = true;
      break;
    }
    ++closed.count;
    timeout = std::chrono::milliseconds(1500);  // the next box follows the closed one at once
  }
  return closed;
}

bool AwaitNextFrame(const XServer& x, const FrameView& view) {
  // Two spots in turn, so the pointer always moves.
  static bool second = false;
  second = !second;
  const Image before = x.Screenshot();
  MoveTo(x, view, second ? Point{layout::kField.x + 60, layout::kField.y} : layout::kField);
  return Eventually([&] { return !(x.Screenshot() == before); }, std::chrono::seconds(3));
}

void MoveTo(const XServer& x, const FrameView& view, Point framePoint) {
  x.MoveMouse(view.ScreenX(framePoint.x), view.ScreenY(framePoint.y));
}

void ClickAt(const XServer& x, const FrameView& view, Point framePoint) {
  x.Click(view.ScreenX(framePoint.x), view.ScreenY(framePoint.y));
}

const char* ToString(PanelLook look) {
  switch (look) {
    case PanelLook::Plain:
      return "plain (c1)";
    case PanelLook::Highlighted:
      return "highlighted (c0)";
    case PanelLook::Neither:
      return "neither picture";
  }
  return "?";
}

std::string ToString(const RacerPanelLooks& looks) {
  std::string out;
  for (std::size_t i = 0; i < looks.size(); ++i)
    out += (i ? ", " : "") + std::string("racer ") + std::to_string(i + 1) + " " + ToString(looks[i]);
  return out;
}

GameScreen::GameScreen()
    : plain_(LoadPicture(SourceDir() / "assets" / "c1.bmp")),
      highlighted_(LoadPicture(SourceDir() / "assets" / "c0.bmp")) {}

PanelLook GameScreen::PanelAt(const Image& shot, const FrameView& view, Point framePlace) const {
  const Image sample = view.Sample(
      shot, {framePlace.x + kPlateStrip.x, framePlace.y + kPlateStrip.y, kPlateStrip.width, kPlateStrip.height});
  const double toPlain = MeanDifference(sample, plain_.Crop(kPlateStrip));
  const double toHighlighted = MeanDifference(sample, highlighted_.Crop(kPlateStrip));
  if (toPlain < kMatch && toPlain < toHighlighted) return PanelLook::Plain;
  if (toHighlighted < kMatch && toHighlighted < toPlain) return PanelLook::Highlighted;
  return PanelLook::Neither;
}

PanelLook GameScreen::RacerPanel(const Image& shot, const FrameView& view, int racer) const {
  const HitArea a = RacerPanelArea(ClientSize{}, racer);
  return PanelAt(shot, view, {a.Left, a.Top});
}

RacerPanelLooks GameScreen::RacerPanels(const Image& shot, const FrameView& view) const {
  RacerPanelLooks looks{};
  for (int racer = 1; racer <= 4; ++racer) looks[static_cast<std::size_t>(racer - 1)] = RacerPanel(shot, view, racer);
  return looks;
}

PanelLook GameScreen::StartPanel(const Image& shot, const FrameView& view) const {
  const HitArea a = StartPanelArea(ClientSize{});
  return PanelAt(shot, view, {a.Left, a.Top});
}

}  // namespace e2e

}  // namespace brimto
