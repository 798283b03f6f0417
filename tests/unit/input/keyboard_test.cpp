// The key commands and the order of the display-mode switch.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "platform/dxdraw.h"

namespace {

TEST(FormKeyDown, EscClosesWithAnyModifiersAndAltEnterSwitchesOncePerPress) {
  struct Case {
    std::uint16_t key;
    unsigned shift;
    int closes, switches;
  };
  const Case cases[] = {
      {VK_ESCAPE, 0, 1, 0},
      {VK_ESCAPE, ssAlt | ssCtrl | ssShift, 1, 0},
      {VK_RETURN, 0, 0, 0},
      {VK_RETURN, ssShift | ssCtrl, 0, 0},
      {VK_RETURN, ssAlt, 0, 1},
      {VK_RETURN, ssAlt | ssShift, 0, 1},
      {VK_RETURN, ssAlt | ssCtrl, 0, 1},
      {VK_RETURN, ssAlt | ssRepeat, 0, 0},
      {VK_RETURN, ssAlt | ssCtrl | ssRepeat, 0, 0},
      {VK_ESCAPE, ssRepeat, 1, 0},
      {VK_SPACE, ssAlt, 0, 0},
      {'A', 0, 0, 0},
  };
  for (const Case& c : cases) {
    int closes = 0, switches = 0;
    FormKeyDown(c.key, c.shift, {[&] { ++closes; }, [&] { ++switches; }});
    EXPECT_EQ(closes, c.closes) << c.key << " shift " << c.shift;
    EXPECT_EQ(switches, c.switches) << c.key << " shift " << c.shift;
  }
}

struct ModeRecorder {
  std::vector<std::string> calls;
  bool fullScreen = false;
  bool failInitialize = false;
  DisplayModeTarget Target() {
    DisplayModeTarget t;
    t.FinalizeDisplay = [this] { calls.push_back("finalize"); };
    t.FullScreenOption = [this] {
      calls.push_back("read");
      return fullScreen;
    };
    t.StorePlacement = [this] { calls.push_back("store"); };
    t.RestorePlacement = [this] { calls.push_back("restore"); };
    t.SetCursor = [this](int c) { calls.push_back(c == crNone ? "cursor none" : "cursor default"); };
    t.SetBorderStyle = [this](TBorderStyle b) { calls.push_back(b == bsNone ? "border none" : "border sizeable"); };
    t.SetFullScreenOption = [this](bool on) {
      fullScreen = on;
      calls.push_back(on ? "option on" : "option off");
    };
    t.InitializeDisplay = [this] {
      calls.push_back("initialize");
      if (failInitialize) throw std::runtime_error("Cannot set the display mode");
    };
    return t;
  }
};

TEST(DisplayModeSwitch, GoesToFullScreenAndBackInOrder) {
  ModeRecorder rec;
  SwitchDisplayMode(rec.Target());
  SwitchDisplayMode(rec.Target());
  const std::vector<std::string> expected = {
      "finalize", "read", "store",   "cursor none",    "border none",     "option on",  "initialize",
      "finalize", "read", "restore", "cursor default", "border sizeable", "option off", "initialize",
  };
  EXPECT_EQ(rec.calls, expected);
}

TEST(DisplayModeSwitch, AFailedInitialisationKeepsTheNewOptionSoTheNextSwitchGoesBack) {
  ModeRecorder rec;
  rec.failInitialize = true;
  EXPECT_THROW(SwitchDisplayMode(rec.Target()), std::runtime_error);
  EXPECT_TRUE(rec.fullScreen);
  rec.failInitialize = false;
  rec.calls.clear();
  SwitchDisplayMode(rec.Target());
  EXPECT_FALSE(rec.fullScreen);
  EXPECT_EQ(rec.calls[2], "restore");
  EXPECT_EQ(rec.calls.back(), "initialize");
}

}  // namespace
