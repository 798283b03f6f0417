// The frame tick's outcome on a miniature world, its gating by the display, the panel slide and the start hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/frame_loop.h"
#include "support/fixed_seeds.h"

namespace brimto {

namespace {

// A display, a field and a settlement in miniature: the back surface holds a text of what was drawn on it,
// the screen keeps every frame presented, and the field stands where the move passes took it.
struct MiniWorld final : FrameOps {
  GameState state;
  ScreenState screen;
  RaceField field;
  RandomGenerator random;
  FixedSeeds seeds;
  Game game{state, field, random, seeds};
  bool canDraw = true;
  bool visible = true;
  int position = 0;
  bool pointerHidden = false;
  bool unchanged = false;   // the frame to draw is the one on the screen
  bool showLeader = false;  // the overlay also shows who leads the standings
  int kept = 0;
  std::string back;
  std::vector<std::string> shown;
  // What the settlement found: the back surface, and how many frames had been presented.
  int settlements = 0;
  std::string backAtSettlement;
  std::size_t shownAtSettlement = 0;
  std::function<void()> duringSettlement;  // e.g. the ticks that run while a message box is open

  void Tick(int lag) { RunFrameTick(game, screen, *this, lag); }

  bool CanDraw() override { return canDraw; }
  void Move(int lag) override { position += lag; }
  void Dead() override {}
  void Clear() override { back.clear(); }
  void Draw() override { back += "field@" + std::to_string(position); }
  void Settle() override {
    ++settlements;
    backAtSettlement = back;
    shownAtSettlement = shown.size();
    state.FinishPending = false;
    if (duringSettlement) duringSettlement();
  }
  bool MainFormVisible() override { return visible; }
  // The overlay shows the slide and the leader as the tick ranked them.
  void Overlay() override {
    back += " overlay@" + std::to_string(screen.PanelShift);
    if (showLeader) back += " leader " + std::to_string(state.Standings[1]);
  }
  void HidePointer() override { pointerHidden = true; }
  void Present() override { shown.push_back(back); }
  bool FrameUnchanged() override { return unchanged; }
  void KeepFrame() override { ++kept; }
};

TEST(FrameTick, PresentsTheMovedFieldUnderTheOverlayOfTheSlidPanels) {
  MiniWorld world;
  world.state.Racing = true;
  world.Tick(17);
  world.Tick(3);
  EXPECT_EQ(world.shown, (std::vector<std::string>{"field@17 overlay@5", "field@20 overlay@10"}));
  EXPECT_TRUE(world.pointerHidden);
  EXPECT_EQ(world.settlements, 0);
}

TEST(FrameTick, SettlesTheDrawnFieldBeforeItsOverlayAndItsPresent) {
  MiniWorld world;
  world.state.FinishPending = true;
  world.screen.PanelShift = 200;
  world.Tick(17);
  EXPECT_EQ(world.settlements, 1);
  EXPECT_EQ(world.backAtSettlement, "field@17");
  EXPECT_EQ(world.shownAtSettlement, 0u);
  EXPECT_EQ(world.shown, std::vector<std::string>{"field@17 overlay@195"});
}

TEST(FrameTick, TicksInsideTheSettlementRunWholeAndTheSettlingTickDrawsOverTheirFrame) {
  MiniWorld world;
  world.state.FinishPending = true;
  world.screen.PanelShift = 200;
  world.duringSettlement = [&] {  // a message box open for two ticks
    world.Tick(5);
    world.Tick(5);
  };
  world.Tick(17);
  EXPECT_EQ(world.settlements, 1) << "the nested ticks settle nothing again";
  // The settling tick slides once more and draws its overlay on the back surface as the last nested tick
  // left it, without clearing it.
  EXPECT_EQ(world.shown, (std::vector<std::string>{"field@22 overlay@195", "field@27 overlay@190",
                                                   "field@27 overlay@190 overlay@185"}));
}

// An unchanged frame is neither cleared, drawn nor sent; the tick's rules (settlement, slide) still run.
TEST(FrameTick, AnUnchangedFrameIsNotDrawnButTheTickRunsOn) {
  for (bool unchanged : {false, true}) {
    MiniWorld world;
    world.state.FinishPending = true;
    world.state.Racing = true;
    world.unchanged = unchanged;
    world.back = "the frame on the screen";
    world.Tick(3);
    EXPECT_EQ(world.settlements, 1);
    EXPECT_EQ(world.screen.PanelShift, 5);
    EXPECT_EQ(world.state.HoldTicks, 1);
    EXPECT_EQ(world.kept, unchanged ? 1 : 0);
    EXPECT_EQ(world.back, unchanged ? "the frame on the screen" : "field@3 overlay@5");
    EXPECT_EQ(world.shown, unchanged ? std::vector<std::string>{} : std::vector<std::string>{"field@3 overlay@5"});
  }
}

TEST(FrameTick, DoesNothingAtAllWhenTheDisplayCannotDraw) {
  MiniWorld world;
  world.state.FinishPending = true;
  world.state.Racing = true;
  world.screen.PanelShift = 35;
  world.state.HoldTicks = 7;
  world.state.StandingKeys[2] = 50;
  world.canDraw = false;
  world.Tick(5);
  EXPECT_EQ(world.position, 0);
  EXPECT_EQ(world.settlements, 0);
  EXPECT_TRUE(world.shown.empty());
  EXPECT_FALSE(world.pointerHidden);
  EXPECT_TRUE(world.state.FinishPending);
  EXPECT_EQ(world.screen.PanelShift, 35);
  EXPECT_EQ(world.state.HoldTicks, 7);
  EXPECT_EQ(world.state.StandingKeys[2], 50) << "nothing ranked";
}

TEST(FrameTick, NoSlideWhileTheMainWindowIsHiddenButTheFrameIsShown) {
  MiniWorld world;
  world.state.Racing = true;
  world.state.HoldTicks = 19;
  world.state.StartHold = true;
  world.visible = false;
  world.Tick(1);
  EXPECT_EQ(world.screen.PanelShift, 0);
  EXPECT_EQ(world.state.HoldTicks, 19);
  EXPECT_TRUE(world.state.StartHold);
  EXPECT_EQ(world.shown, std::vector<std::string>{"field@1 overlay@0"});
}

// The standings are ranked for each frame drawn, before its overlay, and not for a frame kept as it was.
TEST(FrameTick, RanksTheStandingsForTheOverlayOfEachFrameDrawn) {
  for (bool unchanged : {false, true}) {
    MiniWorld world;
    world.unchanged = unchanged;
    world.showLeader = true;
    world.state.StandingKeys = {0, 10, 500, 30, 40};
    world.Tick(1);
    if (unchanged) {
      EXPECT_EQ(world.state.StandingKeys[2], 500);
      EXPECT_EQ(world.state.Standings[1], 0);
    } else {
      EXPECT_EQ(world.shown, std::vector<std::string>{"field@1 overlay@0 leader 2"});
      EXPECT_EQ(world.state.StandingKeys[2], -100);
    }
  }
}

TEST(PanelSlide, SlidesOutInFortyRacingTicksAndBackInFortyMore) {
  ScreenState screen;
  for (int k = 1; k <= 45; ++k) {
    SlidePanels(screen, true);
    EXPECT_EQ(screen.PanelShift, std::min(5 * k, 200)) << "racing tick " << k;
  }
  for (int k = 1; k <= 45; ++k) {
    SlidePanels(screen, false);
    EXPECT_EQ(screen.PanelShift, std::max(200 - 5 * k, 0)) << "tick " << k << " after the race";
  }
}

}  // namespace

}  // namespace brimto
