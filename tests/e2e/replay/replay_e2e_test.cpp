// A whole game played in the real program under Xvfb with real X input and recorded (BRIMTO_RECORD), once in
// the window and once in full screen; the recording is then played headless and must give every frame again.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/layout.h"
#include "game/tables.h"
#include "input/pointer_controls.h"
#include "support/game_screen.h"
#include "support/replay_player.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280, kScreenHeight = 720;

// A frame point inside the area and in none of the others, from the game's own hit areas.
e2e::Point Inside(const HitArea& area, std::initializer_list<HitArea> others = {}) {
  for (int y = (area.Top + area.Bottom) / 2; y < area.Bottom; ++y)
    for (int x = (area.Left + area.Right) / 2; x > area.Left; --x) {
      bool alone = area.Contains(x, y);
      for (const HitArea& o : others) alone = alone && !o.Contains(x, y);
      if (alone) return {x, y};
    }
  ADD_FAILURE() << "no point of its own in the area";
  return {};
}

class RecordedGame : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { x_ = std::make_unique<e2e::XServer>(kScreenWidth, kScreenHeight, true); }
  void TearDown() override {
    game_.reset();
    x_.reset();
    if (!HasFailure()) std::filesystem::remove_all(home_);
  }

  // Closes the settlement's message boxes with Enter; false once no box came.
  int CloseMessageBoxes() {
    const e2e::BoxesClosed closed = e2e::CloseMessageBoxes(*x_, main_);
    EXPECT_FALSE(closed.stuck) << "Enter did not close message box " << closed.count + 1;
    return closed.count;
  }

  std::unique_ptr<e2e::XServer> x_;
  std::filesystem::path home_;
  std::unique_ptr<e2e::GameProcess> game_;
  std::string main_;
};

TEST_P(RecordedGame, IsPlayedToGameOverAndReplayedFrameForFrame) {
  const bool fullScreen = GetParam();
  home_ = e2e::FreshDataHome(fullScreen ? "recorded-full-screen" : "recorded-window");
  const std::filesystem::path recording = home_ / "game.replay";
  game_ = std::make_unique<e2e::GameProcess>(
      *x_, home_, std::vector<std::pair<std::string, std::string>>{{"BRIMTO_RECORD", recording.string()}});
  const auto id = e2e::AnswerNameDialog(*x_, "Ива");
  ASSERT_TRUE(id) << "the name dialog did not appear or did not close; see " << home_ / "game.log";
  main_ = *id;
  if (fullScreen) {
    // The keys go to the main window once it has the focus and shows frames again.
    ASSERT_TRUE(x_->WaitForFocus(main_));
    ASSERT_TRUE(e2e::AwaitNextFrame(*x_, e2e::FrameView::Of(x_->WindowGeometry(main_))));
    x_->Key("alt+Return");
    const e2e::Geometry whole{0, 0, kScreenWidth, kScreenHeight};
    ASSERT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(main_) == whole; }, 5s)) << "no full screen";
  }
  // Read anew for every click: the window is placed once more after the name dialog.
  const auto view = [&] { return e2e::FrameView::Of(x_->WindowGeometry(main_)); };

  // Every race risks enough that a lost one ends the game: the smallest stake above the money less 50 (a
  // zero-drift walk at a fixed stake may go on for dozens of races). The chosen racer changes every race, so
  // no racer that keeps winning can keep the game going either.
  // The window is placed once more after the name dialog: clicks wait until the frame shows where it is.
  ASSERT_TRUE(e2e::AwaitNextFrame(*x_, view())) << "no frame after the name dialog";
  const ClientSize client;
  int betIndex = 0;
  std::int64_t money = 1000;
  int races = 0;
  std::string history;
  while (game_->Running() && races < 8) {
    int wanted = 0;
    while (wanted + 1 < BetCount && BetAmounts[static_cast<std::size_t>(wanted)] <= money - 50) ++wanted;
    e2e::ClickAt(*x_, view(), Inside(RacerPanelArea(client, races % RacerCount + 1)));
    // The arrows answer only once a racer is chosen. One press at a time, each seen on the screen, so the
    // stake is known whatever the timing of the presses.
    const auto press = [&](const HitArea& arrow, const HitArea& other) {
      const e2e::Image before = view().Sample(x_->Screenshot(), e2e::layout::kStakeText);
      e2e::ClickAt(*x_, view(), Inside(arrow, {other}));
      return e2e::Eventually([&] { return view().Sample(x_->Screenshot(), e2e::layout::kStakeText) != before; }, 3s);
    };
    for (; betIndex < wanted; ++betIndex) ASSERT_TRUE(press(StakeUpArea(), StakeDownArea())) << "stake up";
    for (; betIndex > wanted; --betIndex) ASSERT_TRUE(press(StakeDownArea(), StakeUpArea())) << "stake down";
    e2e::ClickAt(*x_, view(), Inside(StartPanelArea(client)));
    ++races;
    const int boxes = CloseMessageBoxes();
    ASSERT_GE(boxes, 1) << "race " << races << " showed no winner";
    const std::int64_t stake = BetAmounts[static_cast<std::size_t>(betIndex)];
    money += boxes == 2 ? 3 * stake : -stake;  // the winner, and the gain for a won bet
    history += " " + std::to_string(stake) + (boxes == 2 ? " won," : " lost,");
    game_->WaitForExit(3s);
  }
  const bool gameOver = !game_->Running();
  if (!gameOver) {
    ASSERT_TRUE(x_->WaitForFocus(main_));
    x_->Key("Escape");
  }
  const auto status = game_->WaitForExit(10s);
  ASSERT_TRUE(status) << "the game did not end after " << races << " races:" << history;
  EXPECT_EQ(*status, 0);

  // The recording, played headless, gives the same frames, races, messages and record file.
  ReplayOutcome outcome;
  try {
    outcome = PlayRecording(recording, home_ / "replayed");
  } catch (const std::exception& e) {
    FAIL() << e.what() << " (" << recording << ")";
  }
  EXPECT_EQ(outcome.races.size(), static_cast<std::size_t>(races));
  EXPECT_TRUE(outcome.closed);
  if (gameOver) {
    EXPECT_LT(outcome.races.back().second, 50);
    EXPECT_EQ(outcome.framesAfterClose, 1) << "the game-over tick runs to its end, and no tick after it";
  }
  EXPECT_GT(outcome.frames, 100);
  EXPECT_EQ(outcome.recordFile, e2e::ReadFileBytes(home_ / "qumofiles" / "rec.jpg"));
  // Kept for whoever adds it to tests/replays/.
  std::filesystem::copy_file(
      recording, std::filesystem::path(BRIMTO_TEST_BINARY_DIR) / (fullScreen ? "full-screen.replay" : "window.replay"),
      std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(WindowAndFullScreen, RecordedGame, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "FullScreen" : "Window"; });

}  // namespace

}  // namespace brimto
