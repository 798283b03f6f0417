// The real program on native Wayland: weston inside the test's Xvfb, the game on SDL's Wayland driver with no
// X display, driven by X input that weston passes on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "support/game_screen.h"
#include "support/wayland_session.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
namespace layout = e2e::layout;

// The name dialog's and the main window's client sizes at window scale 1.
constexpr int kDialogWidth = 161, kDialogHeight = 70;
constexpr int kMainWidth = 640, kMainHeight = 480;

// A picture beside the game's log, for a failing test to point to.
void SavePicture(const e2e::Image& image, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width << " " << image.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
}

class WaylandEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<e2e::XServer>(1280, 1024);
    // An output a little larger than the main window: weston places each window at random within it, so
    // the name dialog always lands over the main window, and shows only when it is stacked above it.
    compositor_ = std::make_unique<e2e::WaylandCompositor>(*x_, 700, 560);
    home_ = e2e::FreshDataHome("wayland");
  }
  void TearDown() override {
    game_.reset();
    compositor_.reset();
    x_.reset();
    if (!HasFailure()) std::filesystem::remove_all(home_);
  }
  std::filesystem::path RecordFile() const { return home_ / "qumofiles" / "rec.jpg"; }
  std::string Log() const { return e2e::ReadFileBytes(home_ / "game.log"); }

  // The output once it has held still for a moment (the game draws only what changed).
  e2e::Image StillOutput() const {
    e2e::Image last = compositor_->Screenshot();
    e2e::Eventually(
        [&] {
          const e2e::Image now = compositor_->Screenshot();
          const bool still = now == last;
          last = now;
          return still;
        },
        5s, 150ms);
    return last;
  }

  // The whole X screen once the output has held still.
  e2e::Image StillOutputOnScreen() const {
    StillOutput();
    return x_->Screenshot();
  }

  std::unique_ptr<e2e::XServer> x_;
  std::unique_ptr<e2e::WaylandCompositor> compositor_;
  std::filesystem::path home_;
  std::unique_ptr<e2e::GameProcess> game_;
};

TEST_F(WaylandEndToEnd, TheGameStartsTakesATypedNameGoesFullScreenAndRacesWithNoXDisplay) {
  const e2e::Image bare = compositor_->Screenshot();
  game_ = std::make_unique<e2e::GameProcess>(nullptr, home_, compositor_->GameEnvironment());

  // The name dialog and the main window, then nothing more: the dialog waits for its answer.
  ASSERT_TRUE(e2e::Eventually([&] { return e2e::DifferingArea(bare, compositor_->Screenshot()).width > 0; }, 15s))
      << "no window appeared on the compositor; see " << home_ / "game.log";
  const e2e::Image withDialog = StillOutput();
  ASSERT_TRUE(game_->Running()) << Log();

  // The name goes from the X server through weston to the dialog: only the dialog's picture changes.
  x_->Type("Tester");
  const e2e::Image typed = StillOutput();
  const e2e::Geometry edit = e2e::DifferingArea(withDialog, typed);
  ASSERT_GT(edit.width, 0) << "the typed name did not show";

  x_->Key("Tab Return");
  ASSERT_TRUE(e2e::Eventually([&] { return !(compositor_->Screenshot() == typed); }, 5s)) << "OK was not pressed";
  const e2e::Image afterDialog = StillOutput();
  // Where the dialog was: its own size, holding the edit that showed the name.
  const e2e::Geometry dialog = e2e::DifferingArea(typed, afterDialog);
  SavePicture(typed, home_ / "with-dialog.ppm");
  SavePicture(afterDialog, home_ / "after-dialog.ppm");
  EXPECT_EQ(dialog.width, kDialogWidth) << dialog;
  EXPECT_EQ(dialog.height, kDialogHeight) << dialog;
  EXPECT_TRUE(edit.x >= dialog.x && edit.y >= dialog.y && edit.x + edit.width <= dialog.x + dialog.width &&
              edit.y + edit.height <= dialog.y + dialog.height)
      << "the typed text at " << edit << " is outside the dialog at " << dialog;
  // What is left over the bare output is the main window, at its design size.
  e2e::Geometry main = e2e::DifferingArea(bare, afterDialog);
  ASSERT_EQ(main.width, kMainWidth) << main;
  ASSERT_EQ(main.height, kMainHeight) << main;
  main.x += compositor_->Output().x;
  main.y += compositor_->Output().y;
  const e2e::FrameView window = e2e::FrameView::Of(main);

  const e2e::GameScreen screen;
  const e2e::RacerPanelLooks plain{e2e::PanelLook::Plain, e2e::PanelLook::Plain, e2e::PanelLook::Plain,
                                   e2e::PanelLook::Plain};
  compositor_->MoveTo(window, layout::kField);
  EXPECT_EQ(screen.RacerPanels(StillOutputOnScreen(), window), plain) << "the main window's frame";

  // Full screen: after the dialog the keyboard is nowhere (weston gives it back to no window); a click on
  // the field, which does nothing in the game, gives it to the main window, as a player would.
  compositor_->ClickAt(window, layout::kField);
  x_->Key("alt+Return");
  const e2e::FrameView whole = e2e::FrameView::Of(compositor_->Output());
  e2e::RacerPanelLooks seen{};
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        seen = screen.RacerPanels(x_->Screenshot(), whole);
        return seen == plain;
      },
      5s))
      << "the frame does not fill the output after Alt+Enter: " << e2e::ToString(seen);
  ASSERT_TRUE(game_->Running()) << "ended with status " << game_->WaitForExit(0ms).value_or(-1) << ": " << Log();

  // At rest: what the game took of the processor over a few seconds, for the notes (not asserted: speed
  // belongs to the benchmarks).
  const auto cpuTicks = [&] {
    std::ifstream stat("/proc/" + std::to_string(game_->Pid()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) user = std::stoll(field);
      if (i == 15) system = std::stoll(field);
    }
    return user + system;
  };
  compositor_->ParkPointer();
  std::this_thread::sleep_for(1s);
  const long long before = cpuTicks();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(4s);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double percent =
      100.0 * static_cast<double>(cpuTicks() - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  RecordProperty("cpu_at_rest_percent", std::to_string(percent));
  std::printf("processor at rest in full screen on Wayland: %.2f%% of a core\n", percent);

  // A race from the keyboard in full screen (1 picks the first racer, Enter presses START): the panels
  // slide away.
  x_->Key("1 Return");
  EXPECT_TRUE(
      e2e::Eventually([&] { return screen.RacerPanel(x_->Screenshot(), whole, 1) == e2e::PanelLook::Neither; }, 5s))
      << "the race did not start";

  x_->Key("Escape");
  const auto status = game_->WaitForExit(5s);
  ASSERT_TRUE(status) << "Esc did not end the game";
  EXPECT_EQ(*status, 0) << Log();
}

// A renderer that cannot be made (SDL told to refuse the one Wayland's window surfaces need, as the game itself
// did) ends start-up with status 1 and one line of ours, and no box that would need the same display.
TEST_F(WaylandEndToEnd, ADisplayThatCannotComeUpEndsTheProgramWithStatusOneAndOneLine) {
  e2e::Environment environment = compositor_->GameEnvironment();
  environment.emplace_back("SDL_FRAMEBUFFER_ACCELERATION", "0");
  const e2e::Image bare = compositor_->Screenshot();
  game_ = std::make_unique<e2e::GameProcess>(nullptr, home_, environment);
  const auto status = game_->WaitForExit(15s);
  ASSERT_TRUE(status) << "the program still runs; see " << home_ / "game.log";
  EXPECT_EQ(*status, 1);
  std::istringstream lines(Log());
  std::vector<std::string> said;
  for (std::string line; std::getline(lines, line);) said.push_back(line);
  ASSERT_EQ(said.size(), 1u) << Log();
  EXPECT_EQ(said[0].rfind("brimto: Cannot initialize the display: ", 0), 0u) << said[0];
  EXPECT_EQ(e2e::DifferingArea(bare, compositor_->Screenshot()).width, 0) << "a window was left on the output";
}

// With an X display there too, SDL keeps X11: the main window is an X window with the game's title.
TEST_F(WaylandEndToEnd, WithDisplaySetTheGameStaysOnX11) {
  e2e::Environment environment{{"WAYLAND_DISPLAY", compositor_->Socket()},
                               {"XDG_RUNTIME_DIR", compositor_->RuntimeDir().string()}};
  game_ = std::make_unique<e2e::GameProcess>(x_.get(), home_, environment);
  EXPECT_TRUE(x_->WaitForWindow("Form1")) << Log();
  EXPECT_TRUE(x_->WaitForWindow("Brimto! v. 1,0")) << Log();
}

}  // namespace

}  // namespace brimto
