// The real program on dense screens under Xvfb: the scale taken from the screen, the desktop or the command
// line, the windows' sizes and places, and a click on the enlarged game surface.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
using e2e::PanelLook;
namespace layout = e2e::layout;

constexpr int kScreenWidth = 3840, kScreenHeight = 2160;

struct ScaleCase {
  const char* what;
  bool windowManager;
  int serverDpi;                  // the X screen's density
  const char* xftDpi;             // the desktop's Xft.dpi resource, or nullptr
  std::vector<std::string> args;  // the game's command line
  int k;                          // the scale the windows must show
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.what; }

class ScaleEndToEnd : public ::testing::TestWithParam<ScaleCase> {};

// The frame a window manager put around a window: left, right, top, bottom (all 0 without one).
struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};
Extents FrameExtents(const e2e::XServer& x, const std::string& id) {
  Extents e;
  const std::string line = x.Run("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
  const auto eq = line.find('=');
  if (eq != std::string::npos)
    std::sscanf(line.c_str() + eq + 1, " %d , %d , %d , %d", &e.left, &e.right, &e.top, &e.bottom);
  return e;
}

TEST_P(ScaleEndToEnd, WindowsAreKTimesTheirDesignCentredOnTheScaledSizeAndAClickOnTheScaledPanelChoosesIt) {
  const ScaleCase& c = GetParam();
  e2e::XServer x(kScreenWidth, kScreenHeight, c.windowManager, c.serverDpi);
  if (c.xftDpi)
    x.Run(std::string("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:\t") + c.xftDpi + "\n'");
  const auto home = e2e::FreshDataHome("scale");
  e2e::GameProcess game(x, home, {}, c.args);

  const auto dialog = x.WaitForWindow("Form1");
  ASSERT_TRUE(dialog) << "the name dialog did not appear; see " << home / "game.log";
  const e2e::Geometry d = x.WindowGeometry(*dialog);
  EXPECT_EQ(d.width, 161 * c.k);
  EXPECT_EQ(d.height, 70 * c.k);
  EXPECT_EQ(d.x, (kScreenWidth - 161 * c.k) / 2);
  EXPECT_EQ(d.y, (kScreenHeight - 70 * c.k) / 2);

  const auto mainWindow = e2e::AnswerNameDialog(x);
  ASSERT_TRUE(mainWindow) << "the name dialog did not close; see " << home / "game.log";
  const e2e::Geometry m = x.WindowGeometry(*mainWindow);
  EXPECT_EQ(m.width, 640 * c.k);
  EXPECT_EQ(m.height, 480 * c.k);
  // Centred on its outer size: the scaled client area and the frame a window manager adds.
  const Extents f = FrameExtents(x, *mainWindow);
  if (c.windowManager) {
    EXPECT_GT(f.top, 0) << "the window manager put no frame around the main window";
  }
  EXPECT_EQ(m.x - f.left, (kScreenWidth - (640 * c.k + f.left + f.right)) / 2);
  EXPECT_EQ(m.y - f.top, (kScreenHeight - (480 * c.k + f.top + f.bottom)) / 2);

  // A click on racer 3's panel where it shows at this scale chooses racer 3; the panel stays highlighted.
  const e2e::FrameView view = e2e::FrameView::Of(m);
  e2e::GameScreen screen;
  e2e::ClickAt(x, view, layout::RacerPanel(3));
  e2e::MoveTo(x, view, layout::kField);
  e2e::RacerPanelLooks seen{};
  const e2e::RacerPanelLooks want{PanelLook::Plain, PanelLook::Plain, PanelLook::Highlighted, PanelLook::Plain};
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        seen = screen.RacerPanels(x.Screenshot(), view);
        return seen == want;
      },
      5s))
      << e2e::ToString(seen);
  EXPECT_TRUE(game.Running());
  if (!HasFailure()) std::filesystem::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaleEndToEnd,
    ::testing::Values(ScaleCase{"192 dpi", false, 192, nullptr, {}, 2},
                      ScaleCase{"192 dpi under a window manager", true, 192, nullptr, {}, 2},
                      ScaleCase{"Xft dpi 288 on a 96 dpi screen", false, 96, "288", {}, 3},
                      ScaleCase{"scale 1 asked for at 192 dpi", false, 192, nullptr, {"--scale", "1"}, 1}),
    [](const ::testing::TestParamInfo<ScaleCase>& param) {
      std::string name;
      for (const char* p = param.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace

}  // namespace brimto
