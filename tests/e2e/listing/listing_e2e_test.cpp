// The program as the desktop lists it: the software-centre screenshot (the betting screen of the real
// program under Xvfb, kept in dist/ and installed with the listing; BRIMTO_UPDATE_GOLDEN=1 takes it anew),
// and the desktop entry's window class, which must be the real window's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
namespace layout = e2e::layout;
using e2e::PanelLook;

// Writes the picture as a PNG with no time stamps, so a new shot of the same screen is the same file.
void SavePng(const e2e::Image& image, const std::filesystem::path& path) {
  const std::filesystem::path ppm = path.string() + ".ppm";
  {
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  }
  const std::string cmd =
      "convert '" + ppm.string() + "' -strip -define png:exclude-chunks=date,time '" + path.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::filesystem::remove(ppm);
}

TEST(ListingScreenshot, TheBettingScreenWithARacerChosenAndTheStakeRaised) {
  e2e::XServer x(1024, 768);
  const auto home = e2e::FreshDataHome("listing");
  // A record to show in its panel: "Саша" in Windows-1251, 25000.
  std::filesystem::create_directories(home / "qumofiles");
  std::ofstream(home / "qumofiles" / "rec.jpg", std::ios::binary) << "\xD1\xE0\xF8\xE0\r\n25000\r\n";
  e2e::GameProcess game(x, home);
  const auto main = e2e::AnswerNameDialog(x, "Игрок");
  ASSERT_TRUE(main) << "the name dialog did not appear or did not close; see " << home / "game.log";
  const e2e::FrameView view = e2e::FrameView::Of(x.WindowGeometry(*main));
  ASSERT_EQ(view.width, e2e::FrameView::kFrameWidth) << "the window is not at its design size";

  // Racer 2 chosen, the stake raised twice, the pointer resting on the start panel.
  const e2e::GameScreen screen;
  e2e::ClickAt(x, view, layout::RacerPanel(2));
  for (int i = 0; i < 2; ++i) {
    const e2e::Image before = view.Sample(x.Screenshot(), layout::kStakeText);
    e2e::ClickAt(x, view, layout::StakeUp());
    ASSERT_TRUE(e2e::Eventually([&] { return view.Sample(x.Screenshot(), layout::kStakeText) != before; }, 3s));
  }
  e2e::MoveTo(x, view, {layout::Start().x + 60, layout::Start().y});
  e2e::Image shot;
  ASSERT_TRUE(e2e::Eventually(
      [&] {
        shot = x.Screenshot();
        return screen.StartPanel(shot, view) == PanelLook::Highlighted &&
               screen.RacerPanels(shot, view) ==
                   e2e::RacerPanelLooks{PanelLook::Plain, PanelLook::Highlighted, PanelLook::Plain, PanelLook::Plain};
      },
      3s))
      << "the start panel and racer 2 are not both highlighted";
  const e2e::Image frame = view.Sample(shot, {0, 0, e2e::FrameView::kFrameWidth, e2e::FrameView::kFrameHeight});

  const std::filesystem::path kept = e2e::SourceDir() / "dist" / "screenshot-betting.png";
  const char* update = std::getenv("BRIMTO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    SavePng(frame, kept);
  }
  ASSERT_TRUE(std::filesystem::exists(kept)) << kept << " is missing (run with BRIMTO_UPDATE_GOLDEN=1 to take it)";
  // Glyph edges may differ by a shade between font builds; a different screen differs by far more.
  const double diff = e2e::MeanDifference(e2e::LoadPicture(kept), frame);
  EXPECT_LT(diff, 1.0) << "the kept screenshot no longer shows the betting screen (run with "
                          "BRIMTO_UPDATE_GOLDEN=1 to take it anew)";
  EXPECT_TRUE(game.Running());
  std::filesystem::remove_all(home);
}

// Docks and task bars match a window to its launcher through StartupWMClass.
TEST(DesktopEntry, StartupWMClassIsTheMainWindowsClass) {
  std::ifstream entry(e2e::SourceDir() / "dist" / "brimto.desktop.in");
  std::string line, wmClass;
  while (std::getline(entry, line)) {
    if (line.rfind("StartupWMClass=", 0) == 0) wmClass = line.substr(line.find('=') + 1);
  }
  ASSERT_FALSE(wmClass.empty()) << "the desktop entry names no StartupWMClass";

  e2e::XServer x(1024, 768);
  const auto home = e2e::FreshDataHome("wmclass");
  e2e::GameProcess game(x, home);
  const auto main = e2e::AnswerNameDialog(x);
  ASSERT_TRUE(main) << "the name dialog did not appear or did not close; see " << home / "game.log";
  // xprop shows it as: WM_CLASS(STRING) = "instance", "class"
  const std::string shown = x.Run("xprop -id " + *main + " WM_CLASS");
  EXPECT_NE(shown.find(", \"" + wmClass + "\""), std::string::npos)
      << "StartupWMClass=" << wmClass << ", but the main window has " << shown;
  std::filesystem::remove_all(home);
}

}  // namespace

}  // namespace brimto
