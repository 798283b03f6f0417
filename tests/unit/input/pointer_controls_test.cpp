// Hover codes and press effects of the pointer over the resting positions of the panels.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "input/pointer_controls.h"
#include "support/fixed_seeds.h"

namespace brimto {

namespace {

constexpr ClientSize Designed{640, 480};

// The game's rules over a state of the test's own, and the windows' side of a press.
struct Board final : ShellCommands {
  GameState state;
  RaceField field;
  RandomGenerator random;
  FixedSeeds seeds;
  Game game{state, field, random, seeds};
  int abouts = 0;
  std::function<void()> onAbout;  // runs while the about box is open

  void Press(ClientSize client, int x, int y) { PressPanels(game, *this, client, x, y); }
  void ShowAbout() override {
    ++abouts;
    if (onAbout) onAbout();
  }
  void CloseMainWindow() override {}
  void SwitchDisplayMode() override {}
};

TEST(PointerMove, HoverCodesAtAreaEdgesAndOverlaps) {
  struct Case {
    int x, y, chosen, hover;
  };
  const Case cases[] = {
      {441, 71, 0, 1},  {639, 119, 0, 1}, {440, 90, 0, 0},   {500, 70, 0, 0},  {500, 120, 0, 0},  {640, 90, 0, 0},
      {500, 141, 0, 2}, {500, 259, 0, 3}, {500, 281, 0, 4},  {500, 130, 0, 0}, {221, 431, 0, 10}, {419, 479, 0, 10},
      {220, 440, 0, 0}, {420, 440, 0, 0}, {300, 480, 0, 0},  {221, 21, 0, 0},  {221, 21, 2, 20},  {220, 30, 2, 0},
      {215, 30, 2, 0},  {269, 69, 2, 30}, {250, 50, 2, 30},  {241, 41, 2, 30}, {289, 89, 2, 30},  {290, 60, 2, 0},
      {600, 25, 2, 0},  {-5, -5, 2, 0},   {100000, 3, 1, 0}, {300, 430, 0, 0},  // the start panel's top edge
      {230, 70, 2, 0},  // the stake-up arrow's bottom edge, clear of the other arrow
      {240, 80, 2, 0},  // the stake-down arrow's left edge, clear of the other arrow
  };
  for (const Case& c : cases) {
    GameState s;
    s.ChosenRacer = c.chosen;
    ScreenState screen;
    screen.HoverCode = 77;
    TrackPointer(screen, s, Designed, c.x, c.y);
    EXPECT_EQ(screen.HoverCode, c.hover) << "at (" << c.x << ", " << c.y << ") chosen " << c.chosen;
    EXPECT_EQ(screen.PointerX, c.x);
    EXPECT_EQ(screen.PointerY, c.y);
  }
}

TEST(PointerMove, WhileRacingOnlyStoresThePointAndClearsTheHover) {
  GameState s;
  s.Racing = true;
  ScreenState screen;
  screen.HoverCode = 3;
  TrackPointer(screen, s, Designed, 500, 90);
  EXPECT_EQ(screen.HoverCode, 0);
  EXPECT_EQ(screen.PointerX, 500);
  EXPECT_EQ(screen.PointerY, 90);
}

struct Press {
  int x, y;
  int chosenBefore, betBefore, moneyBefore;
  int chosenAfter, betAfter, moneyAfter;
  bool racingAfter;
  bool aboutOpened;
};

TEST(PointerPress, EffectsOfPressesAtAreaEdgesAndOverlaps) {
  const Press cases[] = {
      // racer panels, bounds outside
      {441, 71, 0, 0, 1000, 1, 0, 1000, false, false},
      {440, 90, 0, 0, 1000, 0, 0, 1000, false, false},
      {500, 70, 0, 0, 1000, 0, 0, 1000, false, false},
      {500, 300, 1, 0, 1000, 4, 0, 1000, false, false},
      // start and arrows before a racer is chosen
      {300, 450, 0, 3, 1000, 0, 3, 1000, false, false},
      {230, 30, 0, 3, 1000, 0, 3, 1000, false, false},
      {280, 80, 0, 3, 1000, 0, 3, 1000, false, false},
      // the about panel opens even with no racer chosen; its left edge is outside
      {600, 25, 0, 0, 1000, 0, 0, 1000, false, true},
      {590, 25, 0, 0, 1000, 0, 0, 1000, false, false},
      // start: the stake is taken, larger than the money included
      {300, 450, 2, 1, 1000, 2, 1, 900, true, false},
      {300, 450, 2, 9, 1000, 2, 9, 1000 - 1000000, true, false},
      // arrows at the ends of the ladder
      {230, 30, 2, 9, 1000, 2, 9, 1000, false, false},
      {280, 80, 2, 0, 1000, 2, 0, 1000, false, false},
      {265, 80, 2, 4, 1000, 2, 3, 1000, false, false},
      {215, 30, 2, 4, 1000, 2, 4, 1000, false, false},
      {221, 21, 2, 4, 1000, 2, 5, 1000, false, false},
      // the overlap of the two arrows: raised and lowered again; at 9 only lowered
      {250, 50, 2, 3, 1000, 2, 3, 1000, false, false},
      {250, 50, 2, 0, 1000, 2, 0, 1000, false, false},
      {250, 50, 2, 9, 1000, 2, 8, 1000, false, false},
      // nowhere
      {-1, -1, 2, 3, 1000, 2, 3, 1000, false, false},
  };
  for (const Press& c : cases) {
    Board b;
    GameState& s = b.state;
    s.ChosenRacer = c.chosenBefore;
    s.BetIndex = c.betBefore;
    s.Money = c.moneyBefore;
    s.Winner = 3;
    s.HoldTicks = 13;
    b.Press(Designed, c.x, c.y);
    const bool opened = b.abouts == 1;
    const std::string where = "press at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
    EXPECT_EQ(s.ChosenRacer, c.chosenAfter) << where;
    EXPECT_EQ(s.BetIndex, c.betAfter) << where;
    EXPECT_EQ(s.Money, c.moneyAfter) << where;
    EXPECT_EQ(s.Racing, c.racingAfter) << where;
    EXPECT_EQ(s.StartHold, c.racingAfter) << where;
    EXPECT_EQ(s.Winner, c.racingAfter ? 0 : 3) << where;
    EXPECT_EQ(opened, c.aboutOpened) << where;
    EXPECT_EQ(s.HoldTicks, 13) << where;  // a start does not reset the hold count
  }
}

TEST(PointerPress, ChoosingAndStartingInOnePressWouldNeedOverlappingAreas) {
  // Steps run in order on one press: the racer chosen in step 2 is what step 3 sees. With an odd
  // client width the racer panels and the start panel still follow the width, the arrows do not.
  Board b;
  GameState& s = b.state;
  s.Money = 1000;
  b.Press(ClientSize{641, 480}, 442, 72);
  EXPECT_EQ(s.ChosenRacer, 1);
  b.Press(ClientSize{641, 480}, 221, 431);  // 641 div 2 = 320: start spans 221..419
  EXPECT_TRUE(s.Racing);
  EXPECT_EQ(s.Money, 950);
}

TEST(PointerPress, IgnoredWhileRacingAndTheAboutBoxRunsBeforeTheStakeDownStep) {
  Board b;
  GameState& s = b.state;
  s.Racing = true;
  s.ChosenRacer = 2;
  b.Press(Designed, 600, 25);
  b.Press(Designed, 500, 90);
  EXPECT_EQ(b.abouts, 0);
  EXPECT_EQ(s.ChosenRacer, 2);

  // Order: a handler that records the state when the about box opens sees the stake-up already applied.
  std::vector<int> seen;
  Board c;
  GameState& t = c.state;
  t.ChosenRacer = 1;
  t.BetIndex = 4;
  c.onAbout = [&] { seen.push_back(t.BetIndex); };
  c.Press(ClientSize{300, 480}, 260, 45);
  EXPECT_EQ(seen, std::vector<int>{5});  // about panel of a 300-wide window: 250 < x < 300
  EXPECT_EQ(t.BetIndex, 4);              // then the stake-down step
}

TEST(PointerPress, EachPressOfADoubleClickCounts) {
  Board b;
  GameState& s = b.state;
  s.ChosenRacer = 1;
  s.BetIndex = 2;
  b.Press(Designed, 225, 25);
  b.Press(Designed, 225, 25);
  EXPECT_EQ(s.BetIndex, 4);
}

TEST(PointerPress, MoneyStopsAtTheLowestAmountInsteadOfWrapping) {
  Board b;
  GameState& s = b.state;
  s.ChosenRacer = 1;
  s.BetIndex = 9;
  s.Money = -2147483000;
  b.Press(Designed, 300, 450);
  EXPECT_EQ(s.Money, -2147483647 - 1);
}

}  // namespace

}  // namespace brimto
