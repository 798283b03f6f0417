// The program under Xvfb played to its game over by a game controller alone: SDL's virtual joystick inside
// the tests' build of the program (brimto_seamed), its buttons fed through BRIMTO_TEST_PAD, seen by the game
// through SDL's game controller events as any controller would be.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
using e2e::PanelLook;
constexpr PanelLook P = PanelLook::Plain, H = PanelLook::Highlighted;

class ControllerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<e2e::XServer>(1024, 768, true);
    home_ = e2e::FreshDataHome("controller");
  }
  void TearDown() override {
    game_.reset();
    x_.reset();
    if (!HasFailure()) std::filesystem::remove_all(home_);
  }
  void Send(const std::string& line) {
    std::ofstream(feed_, std::ios::app) << line << "\n";
    std::this_thread::sleep_for(60ms);  // the program takes one line each 10 ms at the most
  }
  // A button pressed and let go.
  void Press(const std::string& button) {
    Send(button + " down");
    Send(button + " up");
  }
  bool PanelsBecome(const e2e::FrameView& view, const e2e::RacerPanelLooks& want, e2e::RacerPanelLooks& seen) {
    return e2e::Eventually(
        [&] {
          seen = screen_.RacerPanels(x_->Screenshot(), view);
          return seen == want;
        },
        3s);
  }
  // The settlement's boxes (titled like the main window) answered with A; how many there were.
  int AnswerBoxesWithA(const std::string& main) {
    int answered = 0;
    for (;;) {
      const bool box = e2e::Eventually(
          [&] {
            for (const auto& id : x_->Windows("Brimto! v. 1,0"))
              if (id != main) return true;
            return !game_->Running();
          },
          answered == 0 ? 60s : 1500ms);
      if (!box || !game_->Running()) return answered;
      Press("a");
      ++answered;
      std::this_thread::sleep_for(200ms);
    }
  }

  // A game of its own controller file past its name dialog, answered with A alone.
  void StartGame() {
    feed_ = home_ / ("pad" + std::to_string(++games_));
    std::ofstream(feed_).flush();
    game_ = std::make_unique<e2e::GameProcess>(
        *x_, home_, std::vector<std::pair<std::string, std::string>>{{"BRIMTO_TEST_PAD", feed_.string()}},
        std::vector<std::string>{}, e2e::SeamedGameBinary());
    const auto dialog = x_->WaitForWindow("Form1");
    ASSERT_TRUE(dialog) << "no name dialog; see " << home_ / "game.log";
    const auto main = x_->WaitForWindow("Brimto! v. 1,0");
    ASSERT_TRUE(main);
    main_ = *main;
    x_->WaitForFocus(*dialog);
    Send("plug");
    Press("a");
    ASSERT_TRUE(x_->WaitForNoWindow("Form1", 5s)) << "A did not press the name dialog's OK; see " << home_ / "game.log";
    x_->WaitForFocus(main_);
  }

  std::unique_ptr<e2e::XServer> x_;
  std::filesystem::path home_, feed_;
  int games_ = 0;
  std::string main_;
  std::unique_ptr<e2e::GameProcess> game_;
  e2e::GameScreen screen_;
};

TEST_F(ControllerEndToEnd, AWholeGameToItsEndByAControllerAlone) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  e2e::FrameView view = e2e::FrameView::Of(x_->WindowGeometry(main_));
  e2e::MoveTo(*x_, view, e2e::layout::kField);  // the pointer away from the panels, once

  e2e::RacerPanelLooks seen{};
  Press("dpright");
  EXPECT_TRUE(PanelsBecome(view, {H, P, P, P}, seen)) << "right from no racer: " << e2e::ToString(seen);
  Press("dpleft");
  EXPECT_TRUE(PanelsBecome(view, {P, P, P, H}, seen)) << "left from racer 1: " << e2e::ToString(seen);
  Press("leftshoulder");
  EXPECT_TRUE(PanelsBecome(view, {P, P, H, P}, seen)) << "the left shoulder: " << e2e::ToString(seen);

  // Start opens the help, B closes it.
  Press("start");
  ASSERT_TRUE(x_->WaitForWindow("About")) << "Start did not open the help";
  Press("b");
  ASSERT_TRUE(x_->WaitForNoWindow("About", 5s)) << "B did not close the help";

  // Back to full screen and back.
  const e2e::Geometry windowed = x_->WindowGeometry(main_);
  Press("back");
  ASSERT_TRUE(e2e::Eventually(
      [&] {
        return x_->WindowGeometry(main_) == e2e::Geometry{0, 0, 1024, 768};
      },
      5s))
      << "Back did not go to full screen";
  Press("back");
  ASSERT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(main_) == windowed; }, 5s))
      << "the second Back did not bring the window back";

  // The stake to the top of the ladder, then races until the money is gone and the game ends.
  const e2e::Image stake50 = view.Sample(x_->Screenshot(), e2e::layout::kStakeText);
  Press("dpup");
  ASSERT_TRUE(e2e::Eventually([&] { return view.Sample(x_->Screenshot(), e2e::layout::kStakeText) != stake50; }, 3s))
      << "the D-pad's up did not change the stake";
  for (int i = 0; i < 9; ++i) Press("dpup");
  std::this_thread::sleep_for(500ms);  // one step to spare: 50 and nine steps make the top
  const e2e::Image top = view.Sample(x_->Screenshot(), e2e::layout::kStakeText);

  // A race at 1000000 with 1000 in hand: lost (three races in four), it ends the game by itself. Won, it leaves
  // 3001000, which fair races may take dozens of races to lose; that game is ended by Esc on the keyboard, and
  // a new one is played by the controller to the top stake and tries again.
  constexpr int kGames = 5;
  bool gameOver = false;
  for (int game = 1; game <= kGames && !gameOver; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    if (game > 1) {
      ASSERT_NO_FATAL_FAILURE(StartGame());
      view = e2e::FrameView::Of(x_->WindowGeometry(main_));
      Press("dpright");
      for (int i = 0; i < 10; ++i) Press("dpup");
      ASSERT_TRUE(e2e::Eventually([&] { return view.Sample(x_->Screenshot(), e2e::layout::kStakeText) == top; }, 3s))
          << "the D-pad did not reach the top of the ladder again";
    }
    Press("a");
    const int boxes = AnswerBoxesWithA(main_);
    if (boxes == 2) {  // the winner and the gain: won, and the game goes on
      EXPECT_TRUE(game_->Running()) << "the game ended after a won million";
      x_->WaitForFocus(main_);
      x_->Key("Escape");
      ASSERT_TRUE(game_->WaitForExit(5s)) << "Esc did not end the game after a won million";
      continue;
    }
    // The winner, no money left, the game lost: then the program ends by itself.
    ASSERT_EQ(boxes, 3) << "message boxes after a million was staked with 1000 in hand; see " << home_ / "game.log";
    gameOver = true;
    const auto status = game_->WaitForExit(5s);
    ASSERT_TRUE(status) << "the game did not end after a lost million";
    EXPECT_EQ(*status, 0);
  }
  if (!gameOver) GTEST_SKIP() << "every game's million was won; the game over was not reached";
}

}  // namespace

}  // namespace brimto
