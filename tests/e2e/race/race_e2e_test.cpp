// The real program under Xvfb playing whole races: the settlement's message boxes, the record file, game over.
#include <gtest/gtest.h>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
namespace layout = e2e::layout;

const std::string kDefaultRecord = "Player\r\n1000\r\n";

class RaceEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { x_ = std::make_unique<e2e::XServer>(1024, 768); }
  void TearDown() override {
    game_.reset();
    x_.reset();
    if (!HasFailure())
      for (const auto& home : homes_) std::filesystem::remove_all(home);
  }

  // A fresh game (no record file yet) past its name dialog.
  void StartGame(const std::string& typedName) {
    game_.reset();
    homes_.push_back(e2e::FreshDataHome("race-" + std::to_string(homes_.size())));
    game_ = std::make_unique<e2e::GameProcess>(*x_, homes_.back());
    const auto id = e2e::AnswerNameDialog(*x_, typedName);
    ASSERT_TRUE(id) << "the name dialog did not appear or did not close; see " << homes_.back() / "game.log";
    main_ = *id;
    view_ = e2e::FrameView::Of(x_->WindowGeometry(main_));
    ASSERT_EQ(e2e::ReadFileBytes(RecordFile()), kDefaultRecord) << "the record file was not created";
  }
  std::filesystem::path RecordFile() const { return homes_.back() / "qumofiles" / "rec.jpg"; }

  // Waits for the settlement's message boxes (titled like the main window) and closes each with Enter.
  // Returns how many there were.
  int CloseMessageBoxes() {
    const e2e::BoxesClosed closed = e2e::CloseMessageBoxes(*x_, main_);
    EXPECT_FALSE(closed.stuck) << "Enter did not close message box " << closed.count + 1;
    return closed.count;
  }

  std::unique_ptr<e2e::XServer> x_;
  std::vector<std::filesystem::path> homes_;
  std::unique_ptr<e2e::GameProcess> game_;
  std::string main_;
  e2e::FrameView view_;
};

TEST_F(RaceEndToEnd, ARaceEndsWithTheWinnerAnnouncedAndTheNewBestStoredUnderTheTypedName) {
  ASSERT_NO_FATAL_FAILURE(StartGame("Аня"));
  e2e::ClickAt(*x_, view_, layout::RacerPanel(1));
  e2e::ClickAt(*x_, view_, layout::Start());

  // A lost bet shows the winner only; a won one adds the congratulation. With a fresh record file the record
  // in memory is 0, so either way the money, 1000 - 50 or 1000 - 50 + 4 * 50, beats it and is stored: the
  // file's own 1000 is the one this run created, not another copy's record.
  const int boxes = CloseMessageBoxes();
  ASSERT_TRUE(boxes == 1 || boxes == 2) << boxes << " message boxes after the race";
  // "Аня" in Windows-1251.
  const std::string expected = boxes == 2 ? "\xC0\xED\xFF\r\n1150\r\n" : "\xC0\xED\xFF\r\n950\r\n";
  EXPECT_TRUE(e2e::Eventually([&] { return e2e::ReadFileBytes(RecordFile()) == expected; }, 3s))
      << "record file holds \"" << e2e::ReadFileBytes(RecordFile()) << "\" after a race with " << boxes << " boxes";
  EXPECT_TRUE(game_->Running());

  // The panels are back: the next race can be chosen, and the chosen racer is still shown.
  e2e::MoveTo(*x_, view_, layout::kField);
  e2e::RacerPanelLooks seen{};
  const e2e::GameScreen screen;
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        seen = screen.RacerPanels(x_->Screenshot(), view_);
        return seen == e2e::RacerPanelLooks{e2e::PanelLook::Highlighted, e2e::PanelLook::Plain, e2e::PanelLook::Plain,
                                            e2e::PanelLook::Plain};
      },
      5s))
      << e2e::ToString(seen);
}

TEST_F(RaceEndToEnd, AStakeOfAMillionWithAThousandInHandEndsTheGameWhenLost) {
  // The winner is drawn at random: a won bet (one race in four) is checked too, then a new game tries again.
  constexpr int kAttempts = 5;
  bool lost = false;
  for (int attempt = 1; attempt <= kAttempts && !lost; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    ASSERT_NO_FATAL_FAILURE(StartGame(""));
    e2e::ClickAt(*x_, view_, layout::RacerPanel(4));
    // Nine steps up the ladder from 50 reach 1000000, its top: a tenth changes nothing.
    for (int i = 0; i < 9; ++i) e2e::ClickAt(*x_, view_, layout::StakeUp());
    ASSERT_TRUE(e2e::AwaitNextFrame(*x_, view_));
    const e2e::Image top = view_.Sample(x_->Screenshot(), layout::kStakeText);
    e2e::ClickAt(*x_, view_, layout::StakeUp());
    ASSERT_TRUE(e2e::AwaitNextFrame(*x_, view_));
    ASSERT_EQ(view_.Sample(x_->Screenshot(), layout::kStakeText), top) << "the stake was not at the ladder's top";
    e2e::ClickAt(*x_, view_, layout::Start());

    const int boxes = CloseMessageBoxes();
    if (boxes == 2) {
      // Won: 1000 - 1000000 + 4 * 1000000, a new record under the default name; the game goes on.
      EXPECT_TRUE(e2e::Eventually([&] { return e2e::ReadFileBytes(RecordFile()) == "Player!!!\r\n3001000\r\n"; }, 3s))
          << "record file after a won million: \"" << e2e::ReadFileBytes(RecordFile()) << "\"";
      EXPECT_TRUE(game_->Running()) << "the game ended after a won million";
      x_->Key("Escape");
      const auto status = game_->WaitForExit(5s);
      ASSERT_TRUE(status) << "Esc did not end the game";
      EXPECT_EQ(*status, 0);
      continue;
    }
    // Lost: the winner, "У вас не осталось денег", "Вы проиграли", then the program ends by itself.
    ASSERT_EQ(boxes, 3) << "message boxes after a million was lost";
    lost = true;
    const auto status = game_->WaitForExit(5s);
    ASSERT_TRUE(status) << "the program did not end after the game-over messages";
    EXPECT_EQ(*status, 0);
    // -999000 beats no record.
    EXPECT_EQ(e2e::ReadFileBytes(RecordFile()), kDefaultRecord);
  }
  if (!lost) GTEST_SKIP() << "every attempt won; the game-over path was not reached";
}

}  // namespace

}  // namespace brimto
