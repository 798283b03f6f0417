// The frame tick's outcome on a miniature world, its gating by the display, the panel slide and the start hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/frame_loop.h"

namespace {

// A display, a field and a settlement in miniature: the back surface holds a text of what was drawn on it,
// the screen keeps every frame presented, and the field stands where the move passes took it.
struct MiniWorld {
  GameState& state;
  bool canDraw = true;
  bool visible = true;
  int position = 0;
  bool pointerHidden = false;
  bool unchanged = false;  // the frame to draw is the one on the screen
  int kept = 0;
  std::string back;
  std::vector<std::string> shown;
  // What the settlement found: the back surface, and how many frames had been presented.
  int settlements = 0;
  std::string backAtSettlement;
  std::size_t shownAtSettlement = 0;
  std::function<void()> duringSettlement;  // e.g. the ticks that run while a message box is open

  explicit MiniWorld(GameState& s) : state(s) {}
  FrameOps Ops() {
    FrameOps ops;
    ops.CanDraw = [this] { return canDraw; };
    ops.Move = [this](int lag) { position += lag; };
    ops.Dead = [] {};
    ops.Clear = [this] { back.clear(); };
    ops.Draw = [this] { back += "field@" + std::to_string(position); };
    ops.Settle = [this] {
      ++settlements;
      backAtSettlement = back;
      shownAtSettlement = shown.size();
      state.FinishPending = false;
      if (duringSettlement) duringSettlement();
    };
    ops.MainFormVisible = [this] { return visible; };
    ops.Overlay = [this] { back += " overlay@" + std::to_string(state.PanelShift); };
    ops.HidePointer = [this] { pointerHidden = true; };
    ops.Present = [this] { shown.push_back(back); };
    ops.FrameUnchanged = [this] { return unchanged; };
    ops.KeepFrame = [this] { ++kept; };
    return ops;
  }
};

TEST(FrameTick, PresentsTheMovedFieldUnderTheOverlayOfTheSlidPanels) {
  GameState state;
  state.Racing = true;
  MiniWorld world(state);
  DXTimerTimer(state, world.Ops(), 17);
  DXTimerTimer(state, world.Ops(), 3);
  EXPECT_EQ(world.shown, (std::vector<std::string>{"field@17 overlay@5", "field@20 overlay@10"}));
  EXPECT_TRUE(world.pointerHidden);
  EXPECT_EQ(world.settlements, 0);
}

TEST(FrameTick, SettlesTheDrawnFieldBeforeItsOverlayAndItsPresent) {
  GameState state;
  state.FinishPending = true;
  state.PanelShift = 200;
  MiniWorld world(state);
  DXTimerTimer(state, world.Ops(), 17);
  EXPECT_EQ(world.settlements, 1);
  EXPECT_EQ(world.backAtSettlement, "field@17");
  EXPECT_EQ(world.shownAtSettlement, 0u);
  EXPECT_EQ(world.shown, std::vector<std::string>{"field@17 overlay@195"});
}

TEST(FrameTick, TicksInsideTheSettlementRunWholeAndTheSettlingTickDrawsOverTheirFrame) {
  GameState state;
  state.FinishPending = true;
  state.PanelShift = 200;
  MiniWorld world(state);
  const FrameOps ops = world.Ops();
  world.duringSettlement = [&] {  // a message box open for two ticks
    DXTimerTimer(state, ops, 5);
    DXTimerTimer(state, ops, 5);
  };
  DXTimerTimer(state, ops, 17);
  EXPECT_EQ(world.settlements, 1) << "the nested ticks settle nothing again";
  // The settling tick slides once more and draws its overlay on the back surface as the last nested tick
  // left it, without clearing it.
  EXPECT_EQ(world.shown, (std::vector<std::string>{"field@22 overlay@195", "field@27 overlay@190",
                                                   "field@27 overlay@190 overlay@185"}));
}

// An unchanged frame is neither cleared, drawn nor sent; the tick's rules (settlement, slide) still run.
TEST(FrameTick, AnUnchangedFrameIsNotDrawnButTheTickRunsOn) {
  for (bool unchanged : {false, true}) {
    GameState state;
    state.FinishPending = true;
    state.Racing = true;
    MiniWorld world(state);
    world.unchanged = unchanged;
    world.back = "the frame on the screen";
    DXTimerTimer(state, world.Ops(), 3);
    EXPECT_EQ(world.settlements, 1);
    EXPECT_EQ(state.PanelShift, 5);
    EXPECT_EQ(state.HoldTicks, 1);
    EXPECT_EQ(world.kept, unchanged ? 1 : 0);
    EXPECT_EQ(world.back, unchanged ? "the frame on the screen" : "field@3 overlay@5");
    EXPECT_EQ(world.shown, unchanged ? std::vector<std::string>{} : std::vector<std::string>{"field@3 overlay@5"});
  }
}

TEST(FrameTick, DoesNothingAtAllWhenTheDisplayCannotDraw) {
  GameState state;
  state.FinishPending = true;
  state.Racing = true;
  state.PanelShift = 35;
  state.HoldTicks = 7;
  MiniWorld world(state);
  world.canDraw = false;
  DXTimerTimer(state, world.Ops(), 5);
  EXPECT_EQ(world.position, 0);
  EXPECT_EQ(world.settlements, 0);
  EXPECT_TRUE(world.shown.empty());
  EXPECT_FALSE(world.pointerHidden);
  EXPECT_TRUE(state.FinishPending);
  EXPECT_EQ(state.PanelShift, 35);
  EXPECT_EQ(state.HoldTicks, 7);
}

TEST(FrameTick, NoSlideWhileTheMainWindowIsHiddenButTheFrameIsShown) {
  GameState state;
  state.Racing = true;
  state.HoldTicks = 19;
  state.StartHold = true;
  MiniWorld world(state);
  world.visible = false;
  DXTimerTimer(state, world.Ops(), 1);
  EXPECT_EQ(state.PanelShift, 0);
  EXPECT_EQ(state.HoldTicks, 19);
  EXPECT_TRUE(state.StartHold);
  EXPECT_EQ(world.shown, std::vector<std::string>{"field@1 overlay@0"});
}

TEST(PanelSlide, SlidesOutInFortyRacingTicksAndBackInFortyMore) {
  GameState state;
  state.Racing = true;
  for (int k = 1; k <= 45; ++k) {
    SlidePanels(state);
    EXPECT_EQ(state.PanelShift, std::min(5 * k, 200)) << "racing tick " << k;
  }
  state.Racing = false;
  for (int k = 1; k <= 45; ++k) {
    SlidePanels(state);
    EXPECT_EQ(state.PanelShift, std::max(200 - 5 * k, 0)) << "tick " << k << " after the race";
  }
}

TEST(StartHold, EndsAtTheNextWrapOfTheRacingTickCount) {
  struct Case {
    int holdTicksAtStart;
    int endsOnTick;
  };
  for (const Case c : {Case{0, 20}, Case{13, 7}, Case{19, 1}}) {
    GameState state;
    state.Racing = true;
    state.StartHold = true;
    state.HoldTicks = c.holdTicksAtStart;
    int tick = 0;
    while (state.StartHold && tick < 100) {
      SlidePanels(state);
      ++tick;
    }
    EXPECT_EQ(tick, c.endsOnTick) << "HoldTicks " << c.holdTicksAtStart;
    EXPECT_EQ(state.HoldTicks, 0);
  }
}

TEST(StartHold, CountsOnlyRacingTicks) {
  GameState state;
  state.StartHold = true;
  state.HoldTicks = 19;
  SlidePanels(state);
  EXPECT_TRUE(state.StartHold);
  EXPECT_EQ(state.HoldTicks, 19);
}

}  // namespace
