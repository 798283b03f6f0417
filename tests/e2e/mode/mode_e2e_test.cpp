// The real program under Xvfb and openbox with real keys: Alt+Enter to full screen and back, Enter, Esc.
#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

#include "support/running_game.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
using e2e::PanelLook;
using e2e::RacerPanelLooks;
namespace layout = e2e::layout;

constexpr PanelLook P = PanelLook::Plain;
constexpr PanelLook H = PanelLook::Highlighted;

// A wide screen, so the 640x480 frame is scaled by 1.5 and letterboxed left and right in full screen.
constexpr int kScreenWidth = 1280, kScreenHeight = 720;
const e2e::Geometry kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

// The game ends in some of the tests (by Esc), so the end is not checked after them.
class ModeEndToEnd : public e2e::RunningGameTest {
 protected:
  void SetUp() override {
    OpenServer("mode", kScreenWidth, kScreenHeight, true);
    StartGame();
  }
  e2e::Geometry Main() const { return x_->WindowGeometry(main_); }
  std::filesystem::path RecordFile() const { return home_ / "qumofiles" / "rec.jpg"; }
};

TEST_F(ModeEndToEnd, AltEnterFillsTheScreenWithTheScaledFrameAndAgainBringsBackTheWindowInPlace) {
  const e2e::Geometry windowed = Main();
  ASSERT_EQ(windowed.width, 640);
  ASSERT_EQ(windowed.height, 480);

  // Enter without Alt does nothing.
  x_->Key("Return");
  ASSERT_TRUE(e2e::AwaitNextFrame(*x_, e2e::FrameView::Of(windowed)));
  EXPECT_EQ(Main(), windowed) << "Enter alone changed the window";
  EXPECT_TRUE(game_->Running());

  x_->Key("alt+Return");
  ASSERT_TRUE(e2e::Eventually([&] { return Main() == kWholeScreen; }, 5s))
      << "Alt+Enter did not make the window cover the screen; it is " << Main();

  // The frame is 960x720 between bars 160 wide; a click on a racer panel as drawn there chooses that racer.
  const e2e::FrameView full = e2e::FrameView::Of(kWholeScreen);
  ASSERT_EQ(full.x, 160);
  ASSERT_EQ(full.width, 960);
  RacerPanelLooks seen{};
  e2e::MoveTo(*x_, full, layout::kField);
  ASSERT_TRUE(PanelsBecome(full, {P, P, P, P}, seen)) << "the scaled frame: " << e2e::ToString(seen);
  e2e::ClickAt(*x_, full, layout::RacerPanel(3));
  e2e::MoveTo(*x_, full, layout::kField);
  EXPECT_TRUE(PanelsBecome(full, {P, P, H, P}, seen)) << "after a click on scaled panel 3: " << e2e::ToString(seen);

  // Back with the keypad's Enter, which counts as Enter.
  x_->Key("alt+KP_Enter");
  ASSERT_TRUE(e2e::Eventually([&] { return Main() != kWholeScreen; }, 5s))
      << "Alt+Enter on the keypad did not leave full screen";
  EXPECT_TRUE(e2e::Eventually([&] { return Main() == windowed; }, 2s))
      << "the window came back at " << Main() << " instead of its stored place " << windowed;
  const e2e::FrameView back = e2e::FrameView::Of(Main());
  EXPECT_TRUE(PanelsBecome(back, {P, P, H, P}, seen)) << "back in the window: " << e2e::ToString(seen);
  EXPECT_TRUE(game_->Running());
}

TEST_F(ModeEndToEnd, EscDuringARaceEndsTheProgramAtOnceAndLeavesTheRecordFile) {
  const std::string recordBefore = e2e::ReadFileBytes(RecordFile());
  ASSERT_EQ(recordBefore, "Player\r\n1000\r\n");

  const e2e::FrameView view = e2e::FrameView::Of(Main());
  e2e::ClickAt(*x_, view, layout::RacerPanel(2));
  e2e::ClickAt(*x_, view, layout::Start());
  // The race runs once the start panel has slid out of its place.
  ASSERT_TRUE(e2e::Eventually([&] { return screen_.StartPanel(x_->Screenshot(), view) == PanelLook::Neither; }, 3s))
      << "the race did not start";

  x_->Key("Escape");
  const auto status = game_->WaitForExit(1s);
  ASSERT_TRUE(status) << "the program still runs a second after Esc";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(e2e::ReadFileBytes(RecordFile()), recordBefore);
}

// The mode a game ends in comes back at the next start, after the name dialog; --window keeps the window.
TEST_F(ModeEndToEnd, TheModeAtExitSurvivesARestartAndWindowOverridesIt) {
  const std::filesystem::path settings = home_ / "config" / "brimto" / "brimto.conf";
  x_->Key("alt+Return");
  ASSERT_TRUE(e2e::Eventually([&] { return Main() == kWholeScreen; }, 5s)) << "no full screen: " << Main();
  x_->Key("Escape");
  ASSERT_TRUE(game_->WaitForExit(2s)) << "Esc did not end the game";
  EXPECT_NE(e2e::ReadFileBytes(settings).find("full_screen=1\n"), std::string::npos) << e2e::ReadFileBytes(settings);

  // The next start asks the name in a window, then goes to full screen by itself.
  ASSERT_NO_FATAL_FAILURE(StartGame()) << "the second start";
  ASSERT_TRUE(e2e::Eventually([&] { return Main() == kWholeScreen; }, 5s))
      << "the second start did not come back in full screen: " << Main();
  RacerPanelLooks seen{};
  const e2e::FrameView full = e2e::FrameView::Of(kWholeScreen);
  e2e::MoveTo(*x_, full, layout::kField);
  EXPECT_TRUE(PanelsBecome(full, {P, P, P, P}, seen)) << "the frame in full screen: " << e2e::ToString(seen);
  x_->Key("Escape");
  ASSERT_TRUE(game_->WaitForExit(2s));

  ASSERT_NO_FATAL_FAILURE(StartGame({"--window"})) << "the third start";
  ASSERT_TRUE(e2e::AwaitNextFrame(*x_, e2e::FrameView::Of(Main())));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Main().width, 640) << "--window still went to full screen: " << Main();
  EXPECT_EQ(Main().height, 480);
  x_->Key("Escape");
  ASSERT_TRUE(game_->WaitForExit(2s));
  EXPECT_NE(e2e::ReadFileBytes(settings).find("full_screen=0\n"), std::string::npos) << e2e::ReadFileBytes(settings);
}

// A signal that asks the program to end ends it at once, by that signal, and the mode it was in is kept.
TEST_F(ModeEndToEnd, AnEndSignalKeepsTheModeAndEndsByTheSignal) {
  const std::filesystem::path settings = home_ / "config" / "brimto" / "brimto.conf";
  bool fullScreen = false;  // the mode the game is in
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    if (signal != SIGTERM) {
      ASSERT_NO_FATAL_FAILURE(StartGame()) << "the next start";
      ASSERT_TRUE(e2e::Eventually([&] { return (Main() == kWholeScreen) == fullScreen; }, 5s))
          << "the mode did not come back: " << Main();
    }
    x_->Key("alt+Return");
    fullScreen = !fullScreen;
    ASSERT_TRUE(e2e::Eventually([&] { return (Main() == kWholeScreen) == fullScreen; }, 5s))
        << "Alt+Enter did not switch: " << Main();
    ASSERT_EQ(kill(game_->Pid(), signal), 0);
    const auto status = game_->WaitForExit(2s);
    ASSERT_TRUE(status) << "the program still runs after the signal";
    EXPECT_EQ(*status, 128 + signal) << "ended by the signal";
    EXPECT_NE(e2e::ReadFileBytes(settings).find(fullScreen ? "full_screen=1\n" : "full_screen=0\n"), std::string::npos)
        << e2e::ReadFileBytes(settings);
  }
}

}  // namespace

}  // namespace brimto
