// The real program under Xvfb, played to the game over by keyboard alone (xdotool's real X key events): the
// name by Enter, a racer by its number, the stake by Up and +, the help by F1 and Esc, F11 there and back,
// each race by Enter or Space and each box by Enter; and Ctrl+Q ending a second game.
#include <gtest/gtest.h>

#include "support/running_game.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
using e2e::PanelLook;
constexpr PanelLook P = PanelLook::Plain, H = PanelLook::Highlighted;

class KeysEndToEnd : public e2e::RunningGameTest {
 protected:
  void SetUp() override { OpenServer("keys", 1024, 768, true); }
  // A game past its name dialog, answered with Enter alone.
  void Start() {
    game_ = std::make_unique<e2e::GameProcess>(*x_, home_);
    const auto dialog = x_->WaitForWindow("Form1");
    ASSERT_TRUE(dialog) << "no name dialog; see " << home_ / "game.log";
    const auto main = x_->WaitForWindow("Brimto! v. 1,0");
    ASSERT_TRUE(main);
    x_->WaitForFocus(*dialog);
    x_->Type("Ira");
    x_->Key("Return");
    ASSERT_TRUE(x_->WaitForNoWindow("Form1", 5s)) << "Enter did not press the name dialog's OK";
    x_->WaitForFocus(*main);
    TakeMainWindow(*main);
  }
};

TEST_F(KeysEndToEnd, AWholeGameToItsEndByKeyboardAlone) {
  ASSERT_NO_FATAL_FAILURE(Start());
  e2e::MoveTo(*x_, view_, e2e::layout::kField);  // the pointer away from every panel, once, and never again
  e2e::RacerPanelLooks seen{};
  x_->Key("3");
  EXPECT_TRUE(PanelsBecome({P, P, H, P}, seen)) << "3 chose racer 3 as a click would: " << e2e::ToString(seen);
  x_->Key("KP_1");
  EXPECT_TRUE(PanelsBecome({H, P, P, P}, seen)) << "keypad 1: " << e2e::ToString(seen);

  // The stake as the stake panel shows it: 50, then Up, keypad + and + (the = key with Shift) make 1000, and
  // the top of the ladder (1000000) makes every race a game-deciding one.
  const e2e::Image stake50 = view_.Sample(x_->Screenshot(), e2e::layout::kStakeText);
  x_->Key("Up KP_Add shift+equal");
  ASSERT_TRUE(e2e::Eventually([&] { return view_.Sample(x_->Screenshot(), e2e::layout::kStakeText) != stake50; }, 3s))
      << "the stake keys did not change the stake shown";
  x_->Key("Down");
  x_->Key("Up Up Up Up Up Up Up Up Up Up Up");

  // F1 opens the help; Esc closes it and the game goes on.
  x_->Key("F1");
  const auto about = x_->WaitForWindow("About");
  ASSERT_TRUE(about) << "F1 did not open the help";
  x_->WaitForFocus(*about);
  x_->Key("Escape");
  ASSERT_TRUE(x_->WaitForNoWindow("About", 5s)) << "Esc did not close the help";
  EXPECT_TRUE(game_->Running()) << "Esc in the help ended the game";
  x_->WaitForFocus(main_);

  // F11 to full screen and back.
  const e2e::Geometry windowed = x_->WindowGeometry(main_);
  x_->Key("F11");
  ASSERT_TRUE(e2e::Eventually(
      [&] {
        return x_->WindowGeometry(main_) == e2e::Geometry{0, 0, 1024, 768};
      },
      5s))
      << "F11 did not go to full screen";
  x_->Key("F11");
  ASSERT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(main_) == windowed; }, 5s))
      << "the second F11 did not bring the window back: " << x_->WindowGeometry(main_);
  view_ = e2e::FrameView::Of(x_->WindowGeometry(main_));

  // A race at 1000000 with 1000 in hand: lost (three races in four), it ends the game by itself. Won, it leaves
  // 3001000, which fair races may take dozens of races to lose; that game is ended by Ctrl+Q, and a new one is
  // staked to the top by keys alone and tries again. Enter or Space starts, Enter closes every box.
  const e2e::Image top = view_.Sample(x_->Screenshot(), e2e::layout::kStakeText);
  constexpr int kGames = 5;
  bool gameOver = false;
  for (int game = 1; game <= kGames && !gameOver; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    if (game > 1) {
      ASSERT_NO_FATAL_FAILURE(Start());
      x_->Key("2");
      x_->Key("Up Up Up Up Up Up Up Up Up Up");
      ASSERT_TRUE(e2e::Eventually([&] { return view_.Sample(x_->Screenshot(), e2e::layout::kStakeText) == top; }, 3s))
          << "the stake keys did not reach the top of the ladder again";
    }
    x_->WaitForFocus(main_);
    x_->Key(game % 2 == 1 ? "Return" : "space");
    const e2e::BoxesClosed closed = e2e::CloseMessageBoxes(*x_, main_);
    ASSERT_FALSE(closed.stuck) << "Enter did not close box " << closed.count + 1;
    if (closed.count == 2) {  // the winner and the gain: won, and the game goes on
      EXPECT_TRUE(game_->Running()) << "the game ended after a won million";
      x_->WaitForFocus(main_);
      x_->Key("ctrl+q");
      const auto status = game_->WaitForExit(5s);
      ASSERT_TRUE(status) << "Ctrl+Q did not end the game after a won million";
      continue;
    }
    // The winner, no money left, the game lost: then the program ends by itself.
    ASSERT_EQ(closed.count, 3) << "message boxes after a million was staked with 1000 in hand";
    gameOver = true;
    const auto status = game_->WaitForExit(5s);
    ASSERT_TRUE(status) << "the game did not end after a lost million";
    EXPECT_EQ(*status, 0);
  }
  if (!gameOver) GTEST_SKIP() << "every game's million was won; the game over was not reached";
}

TEST_F(KeysEndToEnd, CtrlQEndsTheGame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  x_->Key("q");
  ASSERT_TRUE(e2e::AwaitNextFrame(*x_, view_));
  EXPECT_TRUE(game_->Running()) << "Q alone ended the game";
  x_->Key("ctrl+q");
  const auto status = game_->WaitForExit(3s);
  ASSERT_TRUE(status) << "Ctrl+Q did not end the game";
  EXPECT_EQ(*status, 0);
}

}  // namespace

}  // namespace brimto
