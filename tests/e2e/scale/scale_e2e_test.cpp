// The real program on dense screens under Xvfb: the scale taken from the screen, the desktop or the command
// line, the windows' sizes and places, and a click on the enlarged game surface.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace {

using namespace std::chrono_literals;
using e2e::PanelLook;
namespace layout = e2e::layout;

constexpr int kScreenWidth = 3840, kScreenHeight = 2160;

struct ScaleCase {
  const char* what;
  int serverDpi;                  // the X screen's density
  const char* xftDpi;             // the desktop's Xft.dpi resource, or nullptr
  std::vector<std::string> args;  // the game's command line
  int k;                          // the scale the windows must show
};

class ScaleEndToEnd : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleEndToEnd, WindowsAreKTimesTheirDesignCentredOnTheScaledSizeAndAClickOnTheScaledPanelChoosesIt) {
  const ScaleCase& c = GetParam();
  e2e::XServer x(kScreenWidth, kScreenHeight, false, c.serverDpi);
  if (c.xftDpi) x.Run(std::string("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:\t") + c.xftDpi + "\n'");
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
  EXPECT_EQ(m.x, (kScreenWidth - 640 * c.k) / 2);
  EXPECT_EQ(m.y, (kScreenHeight - 480 * c.k) / 2);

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
    ::testing::Values(ScaleCase{"192 dpi", 192, nullptr, {}, 2},
                      ScaleCase{"Xft dpi 288 on a 96 dpi screen", 96, "288", {}, 3},
                      ScaleCase{"scale 1 asked for at 192 dpi", 192, nullptr, {"--scale", "1"}, 1}),
    [](const ::testing::TestParamInfo<ScaleCase>& param) {
      std::string name;
      for (const char* p = param.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
