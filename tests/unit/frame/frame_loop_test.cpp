// The frame tick's order, its gating by the display, the panel slide and the start-hold count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/frame_loop.h"

namespace {

// Stands in for the display side of the tick: each callback appends a line to calls, so a test can
// compare the whole order as one list.
struct Recorder {
  std::vector<std::string> calls;
  bool canDraw = true;
  bool visible = true;
  // The callbacks capture this and the given state by reference, so both must outlive the returned
  // ops, and the same state must go to DXTimerTimer. FrameUnchanged and KeepFrame stay unset here.
  FrameOps Ops(GameState& state) {
    FrameOps ops;
    ops.CanDraw = [this] { calls.push_back("candraw"); return canDraw; };
    ops.PollInput = [this] { calls.push_back("poll"); };
    ops.Move = [this](int lag) { calls.push_back("move " + std::to_string(lag)); };
    ops.Dead = [this] { calls.push_back("dead"); };
    ops.Clear = [this] { calls.push_back("clear"); };
    ops.Draw = [this] { calls.push_back("draw"); };
    ops.Settle = [this, &state] {
      calls.push_back("settle");
      state.FinishPending = false;
    };
    ops.MainFormVisible = [this] { calls.push_back("visible?"); return visible; };
    // Logs PanelShift as it stands at the moment of the call, which shows whether the slide ran
    // before the overlay.
    ops.Overlay = [this, &state] { calls.push_back("overlay shift=" + std::to_string(state.PanelShift)); };
    ops.HidePointer = [this] { calls.push_back("pointer"); };
    ops.Present = [this] { calls.push_back("present"); };
    return ops;
  }
};

TEST(FrameTick, RunsItsStepsInOrderAndSettlesBeforeTheOverlay) {
  GameState state;
  state.FinishPending = true;
  Recorder rec;
  // With FrameUnchanged unset the tick must draw and present. Racing is off, so the overlay sees
  // shift 0.
  DXTimerTimer(state, rec.Ops(state), 17);
  const std::vector<std::string> expected = {"candraw", "poll",     "move 17",         "dead",    "clear", "draw",
                                             "settle",  "visible?", "overlay shift=0", "pointer", "present"};
  EXPECT_EQ(rec.calls, expected);
}

// An unchanged frame is neither cleared, drawn nor sent; the tick's rules (settlement, slide) still run.
TEST(FrameTick, AnUnchangedFrameIsNotDrawnButTheTickRunsOn) {
  struct Case {
    bool unchanged;
    std::vector<std::string> calls;
  } cases[] = {
      {false, {"candraw", "poll", "move 3", "dead", "same?", "clear", "draw", "settle", "visible?",
               "overlay shift=5", "pointer", "present"}},
      {true, {"candraw", "poll", "move 3", "dead", "same?", "settle", "visible?", "pointer", "keep"}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh state, since Settle clears FinishPending and the slide moves
    // PanelShift.
    GameState state;
    state.FinishPending = true;
    state.Racing = true;
    Recorder rec;
    FrameOps ops = rec.Ops(state);
    ops.FrameUnchanged = [&] { rec.calls.push_back("same?"); return c.unchanged; };
    ops.KeepFrame = [&] { rec.calls.push_back("keep"); };
    DXTimerTimer(state, ops, 3);
    EXPECT_EQ(rec.calls, c.calls) << (c.unchanged ? "unchanged" : "changed");
    // One racing tick from zero adds 5 to the shift and 1 to the count, in both cases.
    EXPECT_EQ(state.PanelShift, 5);
    EXPECT_EQ(state.HoldTicks, 1);
  }
}

TEST(FrameTick, DoesNothingElseWhenTheDisplayCannotDraw) {
  GameState state;
  state.FinishPending = true;
  state.Racing = true;
  // Values midway in their ranges: a tick that ran on would leave 40 and 8, so neither check could
  // pass by chance.
  state.PanelShift = 35;
  state.HoldTicks = 7;
  Recorder rec;
  rec.canDraw = false;
  DXTimerTimer(state, rec.Ops(state), 5);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"candraw"});
  EXPECT_TRUE(state.FinishPending);
  EXPECT_EQ(state.PanelShift, 35);
  EXPECT_EQ(state.HoldTicks, 7);
}

TEST(FrameTick, NoSettlementWithoutAFinishAndNoSlideWhileHidden) {
  GameState state;
  state.Racing = true;
  Recorder rec;
  // Racing is on, so a visible form would give shift 5 and count 1; hiding it must keep both at 0.
  rec.visible = false;
  DXTimerTimer(state, rec.Ops(state), 1);
  for (const auto& c : rec.calls) EXPECT_NE(c, "settle");
  EXPECT_EQ(state.PanelShift, 0);
  EXPECT_EQ(state.HoldTicks, 0);
}

TEST(PanelSlide, SlidesOutInFortyRacingTicksAndBackInFortyMore) {
  GameState state;
  state.Racing = true;
  // The shift reaches 200 on tick 40 (5 x 40); the five extra ticks check that it stops there.
  for (int k = 1; k <= 45; ++k) {
    SlidePanels(state);
    EXPECT_EQ(state.PanelShift, std::min(5 * k, 200)) << "racing tick " << k;
  }
  // The same state carries on from 200, so the way back also takes 40 ticks and then stays at 0.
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
  // The count wraps at 20, so a start at 13 ends the hold after 7 ticks.
  for (const Case c : {Case{0, 20}, Case{13, 7}, Case{19, 1}}) {
    GameState state;
    state.Racing = true;
    state.StartHold = true;
    state.HoldTicks = c.holdTicksAtStart;
    int tick = 0;
    // The bound of 100 makes a hold that never ends fail the check below instead of looping
    // forever.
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
  // One short of the wrap, so a single counted tick would end the hold; Racing stays off.
  state.HoldTicks = 19;
  SlidePanels(state);
  EXPECT_TRUE(state.StartHold);
  EXPECT_EQ(state.HoldTicks, 19);
}

}  // namespace
