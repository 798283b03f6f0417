// The program's start-up and hand-over, played headless: ticks inside modal loops, the name dialog's OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/tables.h"
#include "scene/frame_loop.h"
#include "platform/system/textfile.h"
#include "toolkit/ui/forms.h"
#include "support/game_watch.h"
#include "support/scripted_program.h"
#include "support/seams/window_mode_faults.h"
#include "support/watchdog.h"

namespace brimto {

namespace {

// Sets up no state of its own. googletest calls TearDown after the test body, even when an ASSERT
// left it early, so a screen size set by one test does not carry over into the next. Tests that
// never call OverrideSize can use the fixture just as well.
struct ShellTest : ::testing::Test {
  void TearDown() override { TScreen::OverrideSize(0, 0); }
};

// The null check comes first because scripts are written before Run, when the forms need not exist
// yet. A Wait on this condition simply stays false until the name dialog is in its modal loop.
bool DialogOpen(ScriptedProgram& p) { return p.form1 && p.form1->InModal(); }

// Answers each box with Enter as it opens (`answered` counts them): true once `boxes` are answered and none is up.
bool AnswerBoxesUpTo(ScriptedProgram& p, std::size_t& answered, std::size_t boxes) {
  if (p.messages.size() > answered && Application().TopModal()) {
    answered = p.messages.size();
    ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
  }
  return answered == boxes && !Application().TopModal();
}

// A race bet on racer 2 at the first stake, with `moneyBefore` left, finished by `winner`: the next tick settles it.
void FinishARace(ScriptedProgram& p, std::int32_t moneyBefore, int winner = 2) {
  p.state.ChosenRacer = 2;
  p.state.Winner = winner;
  p.state.BetIndex = 0;
  p.state.Money = moneyBefore;
  p.state.FinishPending = true;
}

TEST_F(ShellTest, TicksRunBehindTheNameDialogAndInsideAMessageBox) {
  ScriptedProgram p("ticks");
  int ticksAtDialog = 0, ticksAtBox = 0, ticksInBox = 0;
  bool gamePointerBehindDialog = false;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("note", [&] { ticksAtDialog = p.ticks; })
      .Idle(30)
      .Do("message box",
          [&] {
            // The dialog is a window of its own: the game's arrow stays drawn in the main window behind it.
            gamePointerBehindDialog = p.main->ScreenView().PointerShown;
            ticksAtBox = p.ticks;
            Application().ShowMessage("Hello");  // nested: the following steps run inside its loop
            ticksInBox = p.ticks - ticksAtBox;
          })
      .Idle(30)
      .Do("close the box", [&] { ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN); })
      .Idle(5);
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_GE(p.ticks - ticksAtDialog, 20) << "ticks behind the name dialog";
  EXPECT_TRUE(gamePointerBehindDialog);
  EXPECT_GE(ticksInBox, 20) << "ticks inside the message box";
  EXPECT_EQ(p.messages, std::vector<std::string>{"Hello"});
}

TEST_F(ShellTest, OkStoresTheTypedNameAndRecentresTheMainWindowVertically) {
  // One screen size with the main window's top edge before and after OK. The two tops differ only
  // when the screen is lower than the window.
  struct Case {
    int screenWidth, screenHeight;
    int firstTop, topAfterOk;
  };
  // The dummy display has no window frames, so the outer size is the client size 640 x 480.
  for (const Case c : {Case{1024, 768, 144, 144}, Case{800, 453, 0, -13}}) {
    TScreen::OverrideSize(c.screenWidth, c.screenHeight);
    ScriptedProgram p("ok");
    // 1000 is none of the expected positions, so a reading step that never ran cannot pass for a
    // correct one.
    int firstTop = 1000, firstLeft = 1000, topAfterOk = 1000, leftAfterOk = 1000;
    AnsiString name;
    p.Wait("dialog open", [&] { return DialogOpen(p); })
        .Do("type",
            [&] {
              firstTop = p.main->Top();
              firstLeft = p.main->Left();
              // The name expected later is this text alone, so typing has to replace the default
              // name and not be appended to it.
              ScriptedProgram::PushText(*p.form1, "Аня");
            })
        .Idle(3)
        .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
        .Wait("dialog closed", [&] { return !DialogOpen(p); })
        .Do("read", [&] {
          name = p.state.PlayerName;
          topAfterOk = p.main->Top();
          leftAfterOk = p.main->Left();
        });
    p.Run();
    EXPECT_EQ(p.failure, "");
    // The name is typed as UTF-8 but stored in Windows-1251, so the expected value is converted
    // before the comparison.
    EXPECT_EQ(name, std::string(CP1251(u8"Аня")));
    EXPECT_EQ(firstTop, c.firstTop);
    EXPECT_EQ(topAfterOk, c.topAfterOk);
    EXPECT_EQ(leftAfterOk, firstLeft);  // the left edge is not changed
    // Horizontally the window is centred from the start: (1024 - 640) / 2 = 192 for the first case
    // and (800 - 640) / 2 = 80 for the second.
    EXPECT_EQ(firstLeft, std::max(0, (c.screenWidth - 640) / 2));
    ASSERT_TRUE(p.state.FieldBuilt);
    EXPECT_EQ(p.state.Money, 1000);
  }
}

TEST_F(ShellTest, AtScaleTwoEveryWindowIsTwiceItsDesignCentredOnItsScaledSizeAndClicksKeepTheirDesignMeaning) {
  TScreen::OverrideSize(3840, 2160);
  ScriptedProgram p("scale");
  // Has to be set before Run, which brings the windows up at this scale.
  p.scale = 2;
  int mainW = 0, mainH = 0, dialogW = 0, dialogH = 0, dialogLeft = 0, dialogTop = 0, mainLeft = 0, mainTop = 0;
  int chosenByUnscaledClick = -1;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("measure",
          [&] {
            // The sizes are asked of SDL itself and not of the forms, so the checks see the real
            // windows in real pixels.
            SDL_GetWindowSize(p.main->Window(), &mainW, &mainH);
            SDL_GetWindowSize(p.form1->Window(), &dialogW, &dialogH);
            mainLeft = p.main->Left(), mainTop = p.main->Top();
            dialogLeft = p.form1->Left(), dialogTop = p.form1->Top();
            // OK lies at 80..154 x 40..64 of the design.
            ScriptedProgram::Click(*p.form1, 2 * 100, 2 * 50);
          })
      .Wait("dialog closed", [&] { return !DialogOpen(p); })
      .Idle(3)
      // Racer 3's panel lies at 440..639 x 210..259 of the frame: 540,235 of the window is no panel at scale 2.
      .Do("click where the panel is at scale 1", [&] { ScriptedProgram::Click(*p.main, 540, 235); })
      .Idle(3)
      .Do("click the scaled panel",
          [&] {
            // Read before the second click, because that click changes the same field. It shows
            // what the unscaled click at 540,235 did, which at scale 2 is design point 270,117.
            chosenByUnscaledClick = p.state.ChosenRacer;
            // The design point 540,235 inside racer 3's panel becomes 1080,470 in the window.
            ScriptedProgram::Click(*p.main, 2 * 540, 2 * 235);
          })
      .Idle(3);
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(mainW, 1280);
  EXPECT_EQ(mainH, 960);
  // 322 x 140 is twice a design of 161 x 70.
  EXPECT_EQ(dialogW, 322);
  EXPECT_EQ(dialogH, 140);
  EXPECT_EQ(mainLeft, (3840 - 1280) / 2);
  EXPECT_EQ(mainTop, (2160 - 960) / 2);
  // Centring has to use the scaled size: (3840 - 322) / 2 = 1759. With the design width of 161 the
  // left edge would come out at 1839 instead.
  EXPECT_EQ(dialogLeft, (3840 - 322) / 2);
  EXPECT_EQ(dialogTop, (2160 - 140) / 2);
  EXPECT_NE(chosenByUnscaledClick, 3);
  EXPECT_EQ(p.state.ChosenRacer, 3);
  // The scale is shared by the whole process, not kept in p, so it must be back at 1 once Run has
  // returned.
  EXPECT_EQ(TScreen::PixelScale(), 1) << "the next run starts from the screen again";
}

TEST_F(ShellTest, EscAndAltOrCtrlEnterDoNotCloseTheNameDialogButEnterPressesOk) {
  // On a screen 453 high the main window's top is 0 before OK and -13 after it. The top edge thus
  // serves as a second witness of whether OK was pressed.
  TScreen::OverrideSize(800, 453);
  ScriptedProgram p("keys");
  AnsiString name;
  int topBeforeOk = 0, topAfterOk = 0;
  bool openAfterEnterAndEsc = false;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("esc, alt+enter, ctrl+enter",
          [&] {
            // Three keys that must leave the dialog open: Esc, and Enter with Alt or Ctrl held,
            // once from the main keys and once from the keypad.
            ScriptedProgram::PressKey(*p.form1, SDLK_ESCAPE);
            ScriptedProgram::PressKey(*p.form1, SDLK_RETURN, KMOD_LALT);
            ScriptedProgram::PressKey(*p.form1, SDLK_KP_ENTER, KMOD_LCTRL);
          })
      .Idle(10)
      .Do("still open",
          [&] {
            openAfterEnterAndEsc = DialogOpen(p);
            // Taken ten idle passes after the three keys. A value still at 0 shows that none of
            // them set off the move which OK brings about.
            topBeforeOk = p.main->Top();
            // Tab takes the focus from the name box to OK, so the plain Enter that follows meets
            // the button itself. Enter pressed inside the name box is covered by the
            // KeyboardDialogs test.
            ScriptedProgram::PressKey(*p.form1, SDLK_TAB);
          })
      .Idle(3)
      .Do("enter on OK", [&] { ScriptedProgram::PressKey(*p.form1, SDLK_RETURN); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("read", [&] {
        name = p.state.PlayerName;
        topAfterOk = p.main->Top();
      });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_TRUE(openAfterEnterAndEsc);
  EXPECT_EQ(name, "Player!!!");  // the default name, untouched
  EXPECT_EQ(topBeforeOk, 0);
  EXPECT_EQ(topAfterOk, -13);  // (453 - 480) div 2 truncates toward zero
}

TEST_F(ShellTest, TheNameBoxTakesTenCharactersTypedOrPastedAndDropsThoseWithoutAWindows1251Form) {
  // The stored text is given as Windows-1251 bytes, the input as UTF-8, so the two can differ in
  // length even when no character is dropped.
  struct Case {
    const char* input;
    bool paste;  // through the clipboard with Ctrl+V, else typed
    std::string_view stored;
  };
  // The first case cuts eleven typed characters to ten and the last cuts thirteen pasted ones to
  // ten. The second loses the emoji and two Chinese characters and keeps the other four. The third
  // spells out its expected bytes, so it does not lean on CP1251() for the answer.
  const Case cases[] = {
      {"abcdefghijk", false, "abcdefghij"},
      {"Ёж😀汉字ik", false, CP1251(u8"Ёжik")},
      {"Пётр №1", false, "\xCF\xB8\xF2\xF0 \xB9\x31"},
      {"0123456789ABC", true, "0123456789"},
  };
  // A new program for each input, so that the dialog starts again with its default name.
  for (const Case& c : cases) {
    ScriptedProgram p("typing");
    AnsiString name;
    p.Wait("dialog open", [&] { return DialogOpen(p); })
        .Do("input",
            [&] {
              if (c.paste) {
                // The clipboard is filled in the same step, before Ctrl+V is sent, because the
                // paste reads whatever it holds at that moment.
                SetClipboardText(c.input);
                ScriptedProgram::PressKey(*p.form1, SDLK_v, KMOD_LCTRL);
              } else {
                ScriptedProgram::PushText(*p.form1, c.input);
              }
            })
        .Idle(3)
        .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
        .Wait("closed", [&] { return !DialogOpen(p); })
        .Do("read", [&] { name = p.state.PlayerName; });
    p.Run();
    EXPECT_EQ(p.failure, "");
    EXPECT_EQ(name, std::string(c.stored)) << c.input;
  }
}

TEST_F(ShellTest, TheMainWindowsCaptionBecomesTheApplicationTitleOnActivation) {
  ScriptedProgram p("caption");
  AnsiString caption;
  // The caption is read while the name dialog is still open, so the main window must have taken
  // the title over by then, without waiting for OK.
  p.Wait("dialog open", [&] { return DialogOpen(p); }).Do("read", [&] { caption = p.main->Caption; });
  p.Run();
  EXPECT_EQ(caption, "Brimto! v. 1,0");
}

// The error box would need the very display that failed (under Wayland it spun on a window it could not draw):
// the failure leaves the run instead, and the program in the same process can start again afterwards.
TEST_F(ShellTest, ADisplayThatCannotComeUpAtStartUpEndsTheRunWithItsErrorAndNoBox) {
  ScriptedProgram p("display-fails");
  p.maxIdlePasses = 2000;
  bool dialogOpened = false;
  p.Wait("dialog open", [&] { return DialogOpen(p); }).Do("note", [&] { dialogOpened = true; });
  std::string error;
  try {
    std::optional<ScopedWindowModeHook> failing;  // the display's first start after the main window's creation
    p.Run([&] {
      failing.emplace([](bool) {
        throw std::runtime_error("Cannot initialize the display: Couldn't find matching render driver");
      });
    });
  } catch (const std::runtime_error& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Cannot initialize the display: Couldn't find matching render driver");
  EXPECT_EQ(p.messages, std::vector<std::string>{});
  EXPECT_FALSE(dialogOpened);
  EXPECT_EQ(Application().TopModal(), nullptr);

  ScriptedProgram again("display-fails-again");
  bool openedAgain = false;
  again.Wait("dialog open", [&] { return DialogOpen(again); }).Do("note", [&] { openedAgain = true; });
  EXPECT_EQ(again.Run(), 0);
  EXPECT_EQ(again.failure, "");
  EXPECT_TRUE(openedAgain);
  EXPECT_EQ(again.messages, std::vector<std::string>{});
}

}  // namespace

namespace {

TEST_F(ShellTest, ADamagedRecordFileIsReportedAndTheRestOfStartUpStillRuns) {
  ScriptedProgram p("damaged");
  // An ofstream creates a file but not its folder, so the folder has to be made first.
  std::filesystem::create_directories(p.RecordPath().parent_path());
  {
    // The inner block closes the stream at its end, so the whole record is on disk before Run
    // reads it.
    std::ofstream out(p.RecordPath(), std::ios::binary);
    // The name line is good, but the number breaks off at the x. The digits before it still count,
    // which is why the test expects a record of 25 along with the error message.
    out << "Ann\r\n25x0\r\n";
  }
  bool dialogOpened = false;
  // The error box comes before the name dialog. Waiting for the dialog first would never succeed,
  // since start-up stands still until the box is answered.
  p.Wait("error box", [&] { return !p.messages.empty(); })
      .Do("close it", [&] { ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN); })
      .Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("note", [&] { dialogOpened = true; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages[0], "Invalid numeric input.");
  EXPECT_EQ(p.state.RecordName, "Ann");
  EXPECT_EQ(p.state.RecordMoney, 25);
  EXPECT_EQ(p.state.Money, 1000);  // mended: start-up goes on after the error
  EXPECT_TRUE(dialogOpened);
  EXPECT_TRUE(p.state.FieldBuilt);
}

TEST_F(ShellTest, AFailedRecordWriteEndsOnlyItsTickAndTheGameGoesOn) {
  ScriptedProgram p("failedwrite");
  int shiftWhileWinnerBoxOpen = -1;
  int ticksAfterError = 0;
  std::size_t answered = 0;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("a race held on its marks", [&] { p.state.Racing = p.state.StartHold = true; })
      .Wait("the panels out of view", [&] { return p.main->ScreenView().PanelShift == PanelShiftMax; })
      .Do("a won race with the record's folder gone",
          [&] {
            std::filesystem::remove_all(p.RecordPath().parent_path());
            p.state.Racing = p.state.StartHold = false;
            FinishARace(p, 950);
          })
      .Wait("three boxes answered",
            [&] {
              if (p.messages.size() > answered && Application().TopModal()) {
                if (answered == 0) {
                  // Inside the winner's box the panels are sliding back in.
                  const int shift = p.main->ScreenView().PanelShift;
                  if (shift > 150) return false;
                  shiftWhileWinnerBoxOpen = shift;
                }
                answered = p.messages.size();
                ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
              }
              return answered == 3 && !Application().TopModal();
            })
      .Do("count", [&] { ticksAfterError = p.ticks; })
      .Idle(20)
      .Do("count again", [&] { ticksAfterError = p.ticks - ticksAfterError; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  ASSERT_EQ(p.messages.size(), 3u);
  EXPECT_EQ(p.messages[0], std::string(CP1251(u8"Выиграл: синий")));
  EXPECT_EQ(p.messages[1], std::string(CP1251(u8"Поздрвляем! Ваш выигрыш: 150")));
  EXPECT_EQ(p.messages[2], "I/O error 105.");
  EXPECT_GE(shiftWhileWinnerBoxOpen, 0);
  EXPECT_LE(shiftWhileWinnerBoxOpen, 150);
  EXPECT_EQ(p.state.Money, 1150);
  EXPECT_EQ(p.state.RecordMoney, 1150);  // kept in memory although the file could not be written
  EXPECT_GE(ticksAfterError, 15);
  EXPECT_FALSE(p.state.FinishPending);
}

// The last race leaves no money and beats a negative record, and the record's folder is gone: the box of the
// failed write comes after the main window was told to close, and it is shown and answered before the end.
TEST_F(ShellTest, AFailedRecordWriteAtTheEndOfTheGameIsShownAndAnsweredBeforeTheProgramEnds) {
  ScriptedProgram p("gameover");
  std::filesystem::create_directories(p.RecordPath().parent_path());
  std::ofstream(p.RecordPath(), std::ios::binary) << "Ann\r\n-5\r\n";
  std::size_t answered = 0;
  bool endingWhenShown = false;
  int passesInErrorBox = 0;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("a lost last race with the record's folder gone",
          [&] {
            std::filesystem::remove_all(p.RecordPath().parent_path());
            FinishARace(p, 0, 1);
          })
      .Wait("four boxes answered", [&] {
        if (p.messages.size() > answered && Application().TopModal()) {
          if (p.messages.size() == 4) {
            // The error box stays up, with the program ending behind it, until it is answered.
            endingWhenShown = Application().Terminated();
            if (++passesInErrorBox < 20) return false;
          }
          answered = p.messages.size();
          ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
        }
        return answered == 4 && !Application().TopModal();
      });
  p.Run();
  EXPECT_EQ(p.failure, "");
  const std::vector<std::string> expected = {std::string(CP1251(u8"Выиграл: красный")),
                                             std::string(CP1251(u8"У вас не осталось денег")),
                                             std::string(CP1251(u8"Вы проиграли")), "I/O error 105."};
  EXPECT_EQ(p.messages, expected);
  EXPECT_TRUE(endingWhenShown) << "the error box came before the main window's close";
  EXPECT_EQ(passesInErrorBox, 20);
  EXPECT_EQ(p.state.RecordMoney, 0);
  EXPECT_EQ(answered, 4u);
}

// An error raised on every tick: one box, with the ticks running on inside it; once it is answered the
// next repetition opens a box again.
TEST_F(ShellTest, AnErrorRepeatedByEveryTickOpensOneBoxAndTheTicksRunOnInsideIt) {
  ScriptedProgram p("repeat");
  bool failing = false;
  int ticksAtBox = 0, ticksInBox = 0;
  std::size_t boxesAfterPasses = 0;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("fail every tick", [&] { failing = true; })
      .Wait("error box", [&] { return !p.messages.empty() && Application().TopModal(); })
      .Do("note", [&] { ticksAtBox = p.ticks; })
      .Idle(200)
      .Do("answer",
          [&] {
            ticksInBox = p.ticks - ticksAtBox;
            boxesAfterPasses = p.messages.size();
            ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
          })
      .Wait("a box again", [&] { return p.messages.size() == 2 && Application().TopModal(); })
      .Do("stop failing and answer",
          [&] {
            failing = false;
            ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
          })
      .Wait("no box", [&] { return !Application().TopModal(); })
      .Idle(10);
  // As the recorder on a full disk: the tick's frame shown, then its write fails.
  GameWatch recorder;
  recorder.onFrameShown = [&failing] {
    if (failing) throw std::runtime_error("Disk full");
  };
  p.Watch(recorder);
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(boxesAfterPasses, 1u);
  EXPECT_GE(ticksInBox, 150) << "the ticks stopped inside the error box";
  EXPECT_EQ(p.messages, (std::vector<std::string>{"Disk full.", "Disk full."}));
}

}  // namespace

namespace {

TEST_F(ShellTest, ABetterRecordAnotherCopyStoredIsKeptAndShownInsteadOfOurs) {
  ScriptedProgram p("betterrecord");
  std::size_t answered = 0;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("another copy stores 99999; this one wins a race",
          [&] {
            std::ofstream(p.RecordPath(), std::ios::binary | std::ios::trunc) << "Other\r\n99999\r\n";
            FinishARace(p, 950);
          })
      .Wait("two boxes answered", [&] { return AnswerBoxesUpTo(p, answered, 2); })
      .Idle(5);
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(p.state.Money, 1150);
  EXPECT_EQ(p.state.RecordName, "Other");
  EXPECT_EQ(p.state.RecordMoney, 99999);
  std::ifstream in(p.RecordPath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Other\r\n99999\r\n");
}

// Another program holds the record's folder (a lock of its own: flock on another descriptor, LockFileEx on another
// handle) when a race sets a new record:
// the game's loop goes on while the write waits (ticks, and F1 opens the about box), and the record lands
// once the folder is let go, or without the lock once about 2 s have passed.
TEST_F(ShellTest, ARecordWriteBesideAnotherProgramsLockKeepsTheGameGoingAndLandsOnceFreedOrAfterTheBound) {
  const struct {
    const char* label;
    bool release;  // let go after the checks; else held for good
  } cases[] = {{"freed while the write waits", true}, {"held for good", false}};
  const std::string line = "locked by another program; going on without the lock\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedProgram p("heldfolder");
    std::filesystem::create_directories(p.RecordPath().parent_path());
    std::ofstream(p.RecordPath(), std::ios::binary) << "Ann\r\n1000\r\n";
    std::optional<FolderLock> held;
    std::size_t answered = 0;
    int ticksAtWait = 0;
    std::uint32_t waitStart = 0, landed = 0;
    bool aboutOpened = false;
    std::string duringWait;
    const auto record = [&] {
      std::ifstream in(p.RecordPath(), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    p.Wait("dialog open", [&] { return DialogOpen(p); })
        .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
        .Wait("closed", [&] { return !DialogOpen(p); })
        .Do("the folder held; a won race",
            [&] {
              held.emplace(p.RecordPath().parent_path());
              if (!held->Held()) p.failure = "the folder could not be held";
              FinishARace(p, 950);
            })
        .Wait("two boxes answered", [&] { return AnswerBoxesUpTo(p, answered, 2); })
        .Do("the write waits",
            [&] {
              ticksAtWait = p.ticks;
              waitStart = p.clock.ms;
            })
        .Wait("twenty ticks while it waits", [&] { return p.ticks >= ticksAtWait + 20; })
        .Do("F1", [&] { ScriptedProgram::PressKey(*p.main, SDLK_F1); })
        .Wait("the about box", [&] { return aboutOpened = p.about->InModal(); })
        .Do("close it", [&] { ScriptedProgram::PressKey(*p.about, SDLK_RETURN); })
        .Wait("closed", [&] { return !p.about->InModal(); })
        .Do("still waiting?",
            [&] {
              duringWait = record();
              if (c.release) held.reset();
            })
        .Wait("the record lands",
              [&] {
                landed = p.clock.ms;
                return record() != "Ann\r\n1000\r\n";
              })
        .Idle(5);
    testing::internal::CaptureStderr();
    {
      Watchdog dog("the game beside another program's lock");
      p.Run();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    held.reset();
    EXPECT_EQ(p.failure, "");
    EXPECT_TRUE(aboutOpened) << "F1 did not reach the game while the write waited";
    EXPECT_EQ(duringWait, "Ann\r\n1000\r\n") << "written before the folder was free or the bound had passed";
    EXPECT_EQ(record(), p.state.PlayerName + "\r\n1150\r\n");
    EXPECT_EQ(p.state.RecordMoney, 1150);
    const std::size_t at = said.find(line);
    if (c.release) {
      EXPECT_EQ(at, std::string::npos) << said;
      EXPECT_LT(landed - waitStart, 2000u);
    } else {
      ASSERT_NE(at, std::string::npos) << said;
      EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said more than once: " << said;
      EXPECT_GE(landed - waitStart, 1900u);
      EXPECT_LE(landed - waitStart, 2200u);
    }
  }
}

// A tick run while the write waits for the lock settles a second race with a higher record: the waiting write
// stores that one too, after its own, so the file ends with the higher record, not the one that waited.
TEST_F(ShellTest, ARecordSettledWhileTheWriteWaitsForTheLockIsStoredByThatWriteAfterItsOwn) {
  ScriptedProgram p("nestedrecord");
  std::filesystem::create_directories(p.RecordPath().parent_path());
  std::ofstream(p.RecordPath(), std::ios::binary) << "Ann\r\n1000\r\n";
  std::optional<FolderLock> held;
  std::size_t answered = 0;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("the folder held; a race won up to 1150",
          [&] {
            held.emplace(p.RecordPath().parent_path());
            if (!held->Held()) p.failure = "the folder could not be held";
            FinishARace(p, 950);
          })
      .Wait("its two boxes answered", [&] { return AnswerBoxesUpTo(p, answered, 2); })
      .Do("while its write waits, a race won up to 1300", [&] { FinishARace(p, 1100); })
      .Wait("that one's two boxes answered", [&] { return AnswerBoxesUpTo(p, answered, 4); })
      .Do("the folder let go", [&] { held.reset(); })
      .Wait("a record lands",
            [&] {
              std::ifstream in(p.RecordPath(), std::ios::binary);
              return std::string(std::istreambuf_iterator<char>(in), {}) != "Ann\r\n1000\r\n";
            })
      .Idle(5);
  {
    Watchdog dog("the game beside another program's lock");
    p.Run();
  }
  held.reset();
  EXPECT_EQ(p.failure, "");
  ASSERT_EQ(p.messages.size(), 4u);
  EXPECT_EQ(p.state.RecordMoney, 1300);
  std::ifstream in(p.RecordPath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), p.state.PlayerName + "\r\n1300\r\n");
}

TEST_F(ShellTest, AFirstRaceLostAfterTheFileWasCreatedSetsTheRecord) {
  // No record file: it is created as "Player"/"1000", but the record in memory stays empty and 0.
  ScriptedProgram p("firstlost");
  std::size_t answered = 0;
  AnsiString player;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("the first race is lost down to 950",
          [&] {
            player = p.state.PlayerName;
            FinishARace(p, 950, 3);
          })
      .Wait("the winner's box answered", [&] { return AnswerBoxesUpTo(p, answered, 1); })
      .Idle(5);
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.state.RecordMoney, 950);
  EXPECT_EQ(p.state.RecordName, player);
  std::ifstream in(p.RecordPath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), player + "\r\n950\r\n");
}

// Every modal loop waits between its passes: the box at start-up (no display up yet, so the frame
// timer's ticks draw nothing) as much as the box after a race (whose ticks wait for the screen). The
// script's own idle handler moves the fake clock by 1 ms a pass; a pass that waited moves it further.
TEST_F(ShellTest, EveryModalLoopWaitsBetweenItsPasses) {
  const struct {
    const char* label;
    bool recordPathIsAFolder;  // the start-up shows an error box
  } cases[] = {{"error box at start-up", true}, {"winner's box after a race", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedProgram p(c.recordPathIsAFolder ? "startupbox" : "racebox");
    // A folder is created where the record file should be, so the file cannot be opened and
    // start-up has an error to show.
    if (c.recordPathIsAFolder) std::filesystem::create_directories(p.RecordPath());
    std::vector<std::uint64_t> passTimes;  // the fake clock at each pass while the box is up
    // Used as the Wait condition in both cases. It returns false without a reading until a box is
    // up, then notes one time per pass, and on the thirtieth presses Return and ends the wait.
    auto measure = [&] {
      if (!Application().TopModal()) return false;
      passTimes.push_back(p.clock.paceNs);
      if (passTimes.size() < 30) return false;
      ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
      return true;
    };
    if (c.recordPathIsAFolder) {
      p.Wait("the start-up box, 30 passes", measure).Wait("dialog open", [&] { return DialogOpen(p); });
    } else {
      p.Wait("dialog open", [&] { return DialogOpen(p); })
          .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
          .Wait("closed", [&] { return !DialogOpen(p); })
          .Do("a race is lost",
              [&] {
                // Far above the player's 1000, so the lost race sets no record and the winner's
                // box stays the only one.
                p.state.RecordMoney = 100000;  // no record to write
                p.state.ChosenRacer = 1;
                p.state.Winner = 2;
                p.state.FinishPending = true;
              })
          .Wait("the winner's box, 30 passes", measure);
    }
    p.Idle(3);
    p.Run();
    EXPECT_EQ(p.failure, "");
    ASSERT_EQ(p.messages.size(), 1u);
    ASSERT_EQ(passTimes.size(), 30u);
    std::uint64_t shortest = UINT64_MAX;
    // Thirty readings give 29 gaps, and the shortest decides, so a single pass without a wait is
    // enough to fail.
    for (std::size_t i = 1; i < passTimes.size(); ++i) shortest = std::min(shortest, passTimes[i] - passTimes[i - 1]);
    // The limit is 10 ms in nanoseconds. A pass moved on only by the script's idle handler would
    // show 1 ms.
    EXPECT_GE(shortest, 10'000'000u) << "a pass of the box's loop went by without waiting";
  }
}

}  // namespace

namespace {

// Every text a game shows, in the language it runs in: the dialogs, a won race, the last race lost. The
// window titles stay the same in both.
TEST(Languages, EveryTextOfAGameInItsLanguageAndTheTitlesAsTheyAre) {
  const struct {
    Language language;
    std::string nameLabel, aboutText;
    std::vector<std::string> messages;
  } cases[] = {
      {Language::Russian,
       std::string(CP1251(u8"Ваше имя:")),
       std::string(CP1251(u8"ВНИМАНИЕ! Для перехода в полноэкранный режим нажмите ALT+ENTER. Для выхода нажмите ESC")),
       {std::string(CP1251(u8"Выиграл: синий")), std::string(CP1251(u8"Поздрвляем! Ваш выигрыш: 300")),
        std::string(CP1251(u8"Выиграл: фиолетовый")), std::string(CP1251(u8"У вас не осталось денег")),
        std::string(CP1251(u8"Вы проиграли"))}},
      {Language::English,
       "Your name:",
       "NOTE! Press ALT+ENTER for full screen. Press ESC to quit",
       {"The winner is: blue", "Congratulations! You won: 300", "The winner is: purple", "You have no money left",
        "You have lost"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language == Language::English ? "English" : "Russian");
    ScriptedProgram p(c.language == Language::English ? "english" : "russian");
    p.language = c.language;
    std::string nameLabel, aboutText, aboutTitle, dialogTitle, mainTitle;
    std::size_t answered = 0;
    auto answerBoxes = [&](std::size_t upTo) { return [&p, &answered, upTo] { return AnswerBoxesUpTo(p, answered, upTo); }; };
    p.Wait("dialog open", [&] { return DialogOpen(p); })
        .Do("read the dialog",
            [&] {
              nameLabel = p.form1->Label1->Caption;
              dialogTitle = p.form1->Caption;
              aboutText = p.about->Label1->Caption;
              aboutTitle = p.about->Caption;
            })
        .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
        .Wait("closed", [&] { return !DialogOpen(p); })
        .Do("a won race",
            [&] {
              mainTitle = p.main->Caption;
              p.state.ChosenRacer = p.state.Winner = 2;
              p.state.BetIndex = 1;
              p.state.Money = 900;
              p.state.FinishPending = true;
            })
        .Wait("two boxes answered", answerBoxes(2))
        .Do("the last race lost",
            [&] {
              p.state.ChosenRacer = 1;
              p.state.Winner = 4;
              p.state.Money = 0;
              p.state.FinishPending = true;
            })
        .Wait("five boxes answered", answerBoxes(5))
        .Wait("the program ends first", [] { return false; });
    p.Run();
    EXPECT_EQ(p.failure, "");
    EXPECT_FALSE(p.Finished()) << "the game over ends the program";
    EXPECT_EQ(nameLabel, c.nameLabel);
    EXPECT_EQ(aboutText, c.aboutText);
    EXPECT_EQ(p.messages, c.messages);
    EXPECT_EQ(dialogTitle, "Form1");
    EXPECT_EQ(aboutTitle, "About");
    EXPECT_EQ(mainTitle, "Brimto! v. 1,0");
  }
}

}  // namespace

namespace {

// The keyboard player's way through the dialogs: Enter presses the name dialog's OK from the edit box, and
// Esc closes the about box as its OK does, without ending the game.
TEST(KeyboardDialogs, EnterConfirmsTheNameAndEscClosesTheAboutBox) {
  ScriptedProgram p("keydialogs");
  bool aboutOpen = false, aboutClosedByEsc = false, runningAfterEsc = false;
  std::string name;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("type", [&] { ScriptedProgram::PushText(*p.form1, "Kim"); })
      .Idle(2)
      .Do("Enter", [&] { ScriptedProgram::PressKey(*p.form1, SDLK_RETURN); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("read the name", [&] { name = p.state.PlayerName; })
      .Do("open the about box", [&] { ScriptedProgram::ClickInside(*p.main, AboutPanelArea(p.main->Client())); })
      .Wait("about open", [&] { return p.about->InModal(); })
      .Do("Esc",
          [&] {
            aboutOpen = true;
            ScriptedProgram::PressKey(*p.about, SDLK_ESCAPE);
          })
      .Wait("about closed", [&] { return !p.about->InModal(); })
      .Idle(5)
      .Do("look", [&] {
        // Reached only after the wait for the about box to close, so the flag stays false if Esc
        // did nothing.
        aboutClosedByEsc = true;
        // Looked at five passes after the box closed, which gives a wrongly forwarded Esc time to
        // close the main window.
        runningAfterEsc = p.main->Visible() && !Application().Terminated();
      });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(name, "Kim");
  EXPECT_TRUE(aboutOpen);
  EXPECT_TRUE(aboutClosedByEsc);
  EXPECT_TRUE(runningAfterEsc) << "Esc in the about box is not the main window's Esc";
}

}  // namespace

}  // namespace brimto
