// The end-to-end tests' fixture base: a private X server, a fresh data folder and the real game on it, past
// its name dialog, with the main window and the frame's place on the screen; and the game ended after the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace e2e {

class RunningGameTest : public ::testing::Test {
 protected:
  // The X server (with a window manager or without) and a fresh data folder named after the test.
  void OpenServer(const std::string& name, int width, int height, bool windowManager) {
    x_ = std::make_unique<XServer>(width, height, windowManager);
    home_ = FreshDataHome(name);
  }
  // The game started with these arguments and its name dialog answered with the default name and OK.
  void StartGame(const std::vector<std::string>& args = {}) {
    game_ = std::make_unique<GameProcess>(*x_, home_, std::vector<std::pair<std::string, std::string>>{}, args);
    const auto id = AnswerNameDialog(*x_);
    ASSERT_TRUE(id) << "the name dialog did not appear or did not close; see " << home_ / "game.log";
    TakeMainWindow(*id);
  }
  // The main window the game shows now, and where the frame shows in it.
  void TakeMainWindow(const std::string& id) {
    main_ = id;
    view_ = FrameView::Of(x_->WindowGeometry(main_));
  }
  // With checkStillRunning_, a game that ended during the test fails it. The data folder stays for a failure.
  void TearDown() override {
    if (checkStillRunning_ && game_) {
      EXPECT_TRUE(game_->Running()) << "the game ended during the test";
    }
    game_.reset();
    x_.reset();
    if (!HasFailure()) std::filesystem::remove_all(home_);
  }

  // Polls until the racer panels show `want` in the frame at `view` (view_ unless told); the last looks seen
  // go to `seen`.
  bool PanelsBecome(const FrameView& view, const RacerPanelLooks& want, RacerPanelLooks& seen) const {
    return Eventually(
        [&] {
          seen = screen_.RacerPanels(x_->Screenshot(), view);
          return seen == want;
        },
        std::chrono::seconds(3));
  }
  bool PanelsBecome(const RacerPanelLooks& want, RacerPanelLooks& seen) const {
    return PanelsBecome(view_, want, seen);
  }

  bool checkStillRunning_ = false;
  std::unique_ptr<XServer> x_;
  std::filesystem::path home_;
  std::unique_ptr<GameProcess> game_;
  std::string main_;
  FrameView view_;
  GameScreen screen_;
};

}  // namespace e2e

}  // namespace brimto
