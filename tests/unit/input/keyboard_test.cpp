// The key commands and what the display-mode switch leaves behind.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/tables.h"
#include "input/keyboard.h"
#include "input/pointer_controls.h"
#include "toolkit/gfx/dxdraw.h"
#include "support/fixed_seeds.h"

namespace brimto {

namespace {

// A game over values of the test's own, and what the keys asked of the windows.
struct Board final : ShellCommands {
  GameState state;
  RaceField field;
  RandomGenerator random;
  FixedSeeds seeds;
  // The game is built from the four members above and members are initialised in declaration
  // order, so these must stay ahead of it. The tests then set and read state directly, around each
  // key.
  Game game{state, field, random, seeds};
  int abouts = 0, closes = 0, switches = 0;
  // The board passes itself as the shell, so what a key asks of the windows ends up in the three
  // counters instead of touching a real window.
  void Key(std::uint16_t key, unsigned shift) { RunKeyCommands(key, shift, game, ClientSize{640, 480}, *this); }
  void ShowAbout() override { ++abouts; }
  void CloseMainWindow() override { ++closes; }
  void SwitchDisplayMode() override { ++switches; }
};

// Each row gives the exact number of close and switch requests after one key. Q needs Ctrl, with
// or without Shift, and Enter needs Alt.
TEST(RunKeyCommands, TheShellKeysCloseOrSwitchWhateverTheGameDoes) {
  struct Case {
    std::uint16_t key;
    unsigned shift;
    int closes, switches;
  };
  // Auto-repeat matters for the switch alone: a held Escape still closes, but a held Alt+Enter or
  // F11 must not flip the mode again and again.
  const Case cases[] = {
      {VK_ESCAPE, 0, 1, 0},
      {VK_ESCAPE, ssAlt | ssCtrl | ssShift, 1, 0},
      {VK_ESCAPE, ssRepeat, 1, 0},
      {'Q', ssCtrl, 1, 0},
      {'Q', ssCtrl | ssShift, 1, 0},
      {'Q', 0, 0, 0},
      {'Q', ssAlt, 0, 0},
      {VK_RETURN, ssAlt, 0, 1},
      {VK_RETURN, ssAlt | ssShift, 0, 1},
      {VK_RETURN, ssAlt | ssCtrl, 0, 1},
      {VK_RETURN, ssAlt | ssRepeat, 0, 0},
      {VK_RETURN, ssAlt | ssCtrl | ssRepeat, 0, 0},
      {VK_F11, 0, 0, 1},
      {VK_F11, ssShift, 0, 1},
      {VK_F11, ssRepeat, 0, 0},
      {VK_GAMEPAD_VIEW, 0, 0, 1},
      {VK_SPACE, ssAlt, 0, 0},
      {'A', 0, 0, 0},
  };
  // The same counts are expected idle and racing, because the shell keys must not depend on the
  // state of the game.
  for (const bool racing : {false, true}) {
    for (const Case& c : cases) {
      Board b;
      b.state.Racing = racing;
      b.Key(c.key, c.shift);
      const int closes = b.closes, switches = b.switches, abouts = b.abouts;
      EXPECT_EQ(closes, c.closes) << c.key << " shift " << c.shift << (racing ? " racing" : "");
      EXPECT_EQ(switches, c.switches) << c.key << " shift " << c.shift << (racing ? " racing" : "");
      // The about box belongs to the betting keys, so no row here may open it.
      EXPECT_EQ(abouts, 0) << c.key;
    }
  }
}

// Every betting key and button against the state it leaves, from one state between races.
TEST(RunKeyCommands, TheBettingKeysPressTheirPanelsBetweenRaces) {
  // A chosen value of 0 means no racer yet. The bet is an index into BetAmounts, from 0 to 9, not
  // a sum of money.
  struct Before {
    int chosen, bet;
  };
  struct Case {
    std::uint16_t key;
    unsigned shift;
    Before before;
    int chosen, bet;
    bool starts, about;
  };
  // Stepping through the racers wraps: right from 4 gives 1, left from 1 gives 4. With none
  // chosen, right starts at 1 and left at 4. Digits outside 1 to 4 change nothing, so 5 pressed
  // with racer 2 chosen leaves racer 2.
  const Case cases[] = {
      {'1', 0, {0, 0}, 1, 0, false, false},
      {'4', 0, {2, 3}, 4, 3, false, false},
      {'3', ssShift, {0, 0}, 3, 0, false, false},
      {'5', 0, {2, 3}, 2, 3, false, false},
      {'0', 0, {2, 3}, 2, 3, false, false},
      {VK_NUMPAD0 + 2, 0, {0, 0}, 2, 0, false, false},
      {'2', ssCtrl, {1, 0}, 1, 0, false, false},
      {'2', ssAlt, {1, 0}, 1, 0, false, false},
      {VK_GAMEPAD_DPAD_RIGHT, 0, {0, 0}, 1, 0, false, false},
      {VK_GAMEPAD_DPAD_RIGHT, 0, {3, 0}, 4, 0, false, false},
      {VK_GAMEPAD_RIGHT_SHOULDER, 0, {4, 0}, 1, 0, false, false},
      {VK_GAMEPAD_DPAD_LEFT, 0, {0, 0}, 4, 0, false, false},
      {VK_GAMEPAD_DPAD_LEFT, 0, {1, 0}, 4, 0, false, false},
      {VK_GAMEPAD_LEFT_SHOULDER, 0, {3, 0}, 2, 0, false, false},
      // The stake keys: the arrows' rules, a racer chosen and the ends of the ladder.
      {VK_UP, 0, {0, 3}, 0, 3, false, false},
      {VK_UP, 0, {1, 3}, 1, 4, false, false},
      {VK_UP, ssRepeat, {1, 3}, 1, 4, false, false},
      {VK_UP, 0, {1, 9}, 1, 9, false, false},
      {VK_ADD, 0, {1, 0}, 1, 1, false, false},
      {VK_OEM_PLUS, ssShift, {1, 0}, 1, 1, false, false},
      {VK_GAMEPAD_DPAD_UP, 0, {1, 8}, 1, 9, false, false},
      {VK_DOWN, 0, {0, 3}, 0, 3, false, false},
      {VK_DOWN, 0, {1, 3}, 1, 2, false, false},
      {VK_DOWN, 0, {1, 0}, 1, 0, false, false},
      {VK_DOWN, 0, {1, 9}, 1, 8, false, false},
      {VK_SUBTRACT, 0, {1, 1}, 1, 0, false, false},
      {VK_OEM_MINUS, 0, {1, 1}, 1, 0, false, false},
      {VK_GAMEPAD_DPAD_DOWN, 0, {1, 1}, 1, 0, false, false},
      // Start: with a racer chosen only, Enter without Alt, never an auto-repeat.
      {VK_RETURN, 0, {2, 1}, 2, 1, true, false},
      {VK_RETURN, 0, {0, 1}, 0, 1, false, false},
      {VK_RETURN, ssShift, {2, 1}, 2, 1, true, false},
      {VK_RETURN, ssCtrl, {2, 1}, 2, 1, false, false},
      {VK_RETURN, ssRepeat, {2, 1}, 2, 1, false, false},
      {VK_SPACE, 0, {2, 1}, 2, 1, true, false},
      {VK_SPACE, ssRepeat, {2, 1}, 2, 1, false, false},
      {VK_GAMEPAD_A, 0, {2, 1}, 2, 1, true, false},
      {VK_GAMEPAD_A, 0, {0, 1}, 0, 1, false, false},
      // The about box, also before any racer is chosen.
      {VK_F1, 0, {0, 0}, 0, 0, false, true},
      {VK_F1, ssRepeat, {0, 0}, 0, 0, false, false},
      {VK_GAMEPAD_MENU, 0, {2, 1}, 2, 1, false, true},
      {VK_GAMEPAD_B, 0, {2, 1}, 2, 1, false, false},
      {VK_TAB, 0, {2, 1}, 2, 1, false, false},
  };
  for (const Case& c : cases) {
    // Each row runs twice on a fresh board. The expected columns describe the idle run, while the
    // racing run must leave everything as it was.
    for (const bool racing : {false, true}) {
      Board b;
      GameState& state = b.state;
      state.Money = 1000;
      state.ChosenRacer = c.before.chosen;
      state.BetIndex = c.before.bet;
      state.Racing = racing;
      b.Key(c.key, c.shift);
      // Closes and switches are added up because a betting key may cause neither, so one
      // comparison with 0 covers both.
      const int abouts = b.abouts, other = b.closes + b.switches;
      const std::string what = "key " + std::to_string(c.key) + " shift " + std::to_string(c.shift) + " from racer " +
                               std::to_string(c.before.chosen) + " bet " + std::to_string(c.before.bet) +
                               (racing ? " during a race" : "");
      if (racing) {  // nothing, as a press during a race
        EXPECT_EQ(state.ChosenRacer, c.before.chosen) << what;
        EXPECT_EQ(state.BetIndex, c.before.bet) << what;
        EXPECT_EQ(state.Money, 1000) << what;
        EXPECT_EQ(abouts, 0) << what;
        continue;
      }
      EXPECT_EQ(state.ChosenRacer, c.chosen) << what;
      EXPECT_EQ(state.BetIndex, c.bet) << what;
      EXPECT_EQ(state.Racing, c.starts) << what;
      // The stake comes off the money at the start itself. Enter with racer 2 and index 1 takes
      // 100, leaving 900 of 1000, while a key that starts nothing leaves the full 1000.
      EXPECT_EQ(state.Money, c.starts ? 1000 - BetAmounts[static_cast<std::size_t>(c.bet)] : 1000) << what;
      EXPECT_EQ(abouts, c.about ? 1 : 0) << what;
      EXPECT_EQ(other, 0) << what;
    }
  }
}

// A resized window moves the racer, start and about panels: the keys follow them as the pointer would.
TEST(RunKeyCommands, TheKeysPressThePanelsWhereTheClientSizePutsThem) {
  // The odd size, 641 by 481, covers a client area that does not halve evenly.
  for (const ClientSize client : {ClientSize{640, 480}, ClientSize{1000, 700}, ClientSize{641, 481}}) {
    // The elements are all spelled as std::uint16_t because a braced list in a range for needs one
    // common type, and the character and the key macros differ.
    for (std::uint16_t key : {std::uint16_t{'1'}, std::uint16_t{VK_RETURN}, std::uint16_t{VK_F1}, std::uint16_t{VK_UP},
                              std::uint16_t{VK_DOWN}}) {
      const auto press = BettingPress(key, 0, 1, client);
      // This must stop the test, not just record a failure, since the press is dereferenced below.
      ASSERT_TRUE(press) << key;
      // The last branch stands for VK_DOWN without testing for it, so a key added to the list
      // above needs a branch of its own here.
      const HitArea area = key == '1'         ? RacerPanelArea(client, 1)
                           : key == VK_RETURN ? StartPanelArea(client)
                           : key == VK_F1     ? AboutPanelArea(client)
                           : key == VK_UP     ? StakeUpArea()
                                              : StakeDownArea();
      EXPECT_TRUE(area.Contains(press->X, press->Y)) << key << " at " << client.Width << "x" << client.Height;
      // The stake keys press their own arrow only, outside the other one.
      if (key == VK_UP) {
        // The two arrows overlap, at (250, 50) for instance, and a press there raises the stake
        // and then lowers it again. From index 3 it would end at 3, so the key would seem dead.
        EXPECT_FALSE(StakeDownArea().Contains(press->X, press->Y));
      }
      if (key == VK_DOWN) {
        // In the overlap the raise would cancel the lowering at every index below 9, so the down
        // key also needs a point of its own.
        EXPECT_FALSE(StakeUpArea().Contains(press->X, press->Y));
      }
    }
  }
}

// A window and its display as the switch sees them. Every setting must change while the display is down,
// since the full-screen option takes effect only when the display comes up.
struct FakeWindow final : DisplayModeTarget {
  // The defaulted comparison lets the tests compare a whole placement in one expectation.
  struct Placement {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Placement&) const = default;
  };
  bool displayUp = true;
  // This is only the requested mode. It becomes the real one when InitializeDisplay copies it to
  // upInFullScreen.
  bool fullScreenOption = false;
  bool upInFullScreen = false;  // the mode the display last came up in
  // It starts as Single, not Sizeable, so a test can tell that the way back sets the border and
  // does not merely leave it alone.
  TBorderStyle border = TBorderStyle::Single;
  int cursor = crDefault;
  Placement placement{100, 50, 646, 505};
  Placement stored{};
  // Counts border and option changes made while the display is up. A correct switch keeps it at 0.
  int changesWhileUp = 0;
  bool failInitialize = false;

  void FinalizeDisplay() override { displayUp = false; }
  bool FullScreenOption() override { return fullScreenOption; }
  void StorePlacement() override { stored = placement; }
  void RestorePlacement() override { placement = stored; }
  void SetCursor(int c) override { cursor = c; }
  void SetBorderStyle(TBorderStyle b) override {
    // The bool adds 1 while the display is up and 0 while it is down.
    changesWhileUp += displayUp;
    border = b;
  }
  void SetFullScreenOption(bool on) override {
    changesWhileUp += displayUp;
    fullScreenOption = on;
  }
  void InitializeDisplay() override {
    // Thrown before any field changes, so after a failure the display stays down and the option
    // keeps its new value.
    if (failInitialize) throw std::runtime_error("Cannot set the display mode");
    displayUp = true;
    upInFullScreen = fullScreenOption;
    // Full screen overwrites the window's placement, and coming up windowed does not bring it
    // back. Only a placement stored beforehand and then restored can do that.
    if (upInFullScreen) placement = {0, 0, 1280, 720};  // the screen
  }
};

TEST(DisplayModeSwitch, GoesToFullScreenAndBackToTheSameWindow) {
  FakeWindow w;
  const FakeWindow::Placement windowed = w.placement;
  SwitchDisplayMode(w);
  EXPECT_TRUE(w.displayUp);
  EXPECT_TRUE(w.upInFullScreen);
  EXPECT_EQ(w.border, TBorderStyle::None);
  EXPECT_EQ(w.cursor, crNone);
  // Storing has to come before the display goes up: afterwards the placement is already 0, 0,
  // 1280, 720 and the window's own would be lost.
  EXPECT_EQ(w.stored, windowed);

  SwitchDisplayMode(w);
  EXPECT_TRUE(w.displayUp);
  EXPECT_FALSE(w.upInFullScreen);
  EXPECT_EQ(w.border, TBorderStyle::Sizeable);  // resizable after full screen
  EXPECT_EQ(w.cursor, crDefault);
  EXPECT_EQ(w.placement, windowed);
  // Checked once after both switches, so the count covers both directions.
  EXPECT_EQ(w.changesWhileUp, 0) << "the mode's settings changed while the display was up";
}

// The direction of a switch follows the option, not the mode on screen. The option is already on
// when the failure comes, so the second switch heads for the window.
TEST(DisplayModeSwitch, AFailedInitialisationKeepsTheNewOptionSoTheNextSwitchGoesBack) {
  FakeWindow w;
  const FakeWindow::Placement windowed = w.placement;
  w.failInitialize = true;
  EXPECT_THROW(SwitchDisplayMode(w), std::runtime_error);
  EXPECT_FALSE(w.displayUp);
  EXPECT_TRUE(w.fullScreenOption);
  w.failInitialize = false;
  SwitchDisplayMode(w);
  EXPECT_TRUE(w.displayUp);
  EXPECT_FALSE(w.upInFullScreen);
  // The failed attempt had already stored the placement. Otherwise the restore would have written
  // the zeros that stored starts with.
  EXPECT_EQ(w.placement, windowed);
  EXPECT_EQ(w.border, TBorderStyle::Sizeable);
}

}  // namespace

}  // namespace brimto
