// The real message loop at the program's end: input reaches it as window events, the close ends it, and
// no tick, frame or handler follows the close, also while an error box raised after it waits.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/tables.h"
#include "toolkit/ui/forms.h"
#include "support/game_watch.h"
#include "support/scripted_program.h"

namespace brimto {

namespace {

// Watches the frame tick for the close: ticks that begin after it, and frames the display sends after it
// (by the closing tick itself or by any later one).
struct CloseWatch {
  int ticksAfterClose = 0;
  int framesAfterClose = 0;
  std::uint64_t framesBeforeClose = 0;
  GameWatch watch;

  void Attach(ScriptedProgram& p) {
    watch.onTimerTicked = [this](int) {
      if (Application().Terminated()) ++ticksAfterClose;
    };
    watch.onClosing = [this, &p] { framesBeforeClose = p.main->DXDraw.PresentCount(); };
    // The main window's end: every frame it sent after the close counted.
    watch.onFinished = [this, &p] {
      framesAfterClose = static_cast<int>(p.main->DXDraw.PresentCount() - framesBeforeClose);
    };
    p.Watch(watch);
  }
};

bool DialogOpen(ScriptedProgram& p) { return p.form1 && p.form1->InModal(); }

ScriptedProgram& PastTheNameDialog(ScriptedProgram& p) {
  return p.Wait("dialog open", [&p] { return DialogOpen(p); })
      .Do("OK", [&p] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&p] { return !DialogOpen(p); })
      .Idle(10);
}

bool MainWindowShown(const TMainForm& main) {
  const Uint32 flags = SDL_GetWindowFlags(main.Window());
  return main.Visible() && (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN);
}

TEST(MessageLoop, EscEndsTheLoopWithNoTickNoFrameAndNoHandlerAfterIt) {
  ScriptedProgram p("loop-esc");
  CloseWatch watch;
  int chosenBeforeEsc = -1;
  PastTheNameDialog(p)
      .Do("Esc, and a click on racer 3's panel queued behind it",
          [&] {
            chosenBeforeEsc = p.state.ChosenRacer;
            ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE);
            ScriptedProgram::Click(*p.main, 540, 235);
          })
      .Wait("the program ends first", [] { return false; });
  p.Run([&] { watch.Attach(p); });
  EXPECT_EQ(p.failure, "") << "the loop went on after Esc";
  EXPECT_GT(watch.framesBeforeClose, 0u) << "the game showed no frame before Esc";
  EXPECT_EQ(watch.ticksAfterClose, 0);
  EXPECT_EQ(watch.framesAfterClose, 0);
  EXPECT_NE(chosenBeforeEsc, 3);
  EXPECT_EQ(p.state.ChosenRacer, chosenBeforeEsc) << "the click queued behind Esc reached the game";
}

// A lost last race: the settling tick closes the main window and then stores a record beaten by no
// money left. The tick runs to its end and shows its frame; when the store fails, its error box waits
// for its answer over the main window, still shown, with the ticks stopped.
TEST(MessageLoop, GameOverRunsTheClosingTickToItsEndAndNoTickAfterItAlsoWhileAnErrorBoxWaits) {
  struct Case {
    const char* what;
    bool folderGone;
    std::size_t boxes;
    int framesAfterClose;
  };
  for (const Case c : {Case{"the record stored", false, 3, 1}, Case{"the record's folder gone", true, 4, 0}}) {
    SCOPED_TRACE(c.what);
    ScriptedProgram p("loop-gameover");
    std::filesystem::create_directories(p.RecordPath().parent_path());
    std::ofstream(p.RecordPath(), std::ios::binary) << "Ann\r\n-5\r\n";
    CloseWatch watch;
    std::size_t answered = 0;
    int passesInErrorBox = 0;
    bool shownWhileErrorBoxWaits = true, endingWhileErrorBoxWaits = true;
    PastTheNameDialog(p)
        .Do("a lost last race",
            [&] {
              if (c.folderGone) std::filesystem::remove_all(p.RecordPath().parent_path());
              p.state.ChosenRacer = 2;
              p.state.Winner = 1;
              p.state.BetIndex = 0;
              p.state.Money = 0;
              p.state.FinishPending = true;
            })
        .Wait("every box answered", [&] {
          if (p.messages.size() > answered && Application().TopModal()) {
            if (p.messages.size() == 4 && ++passesInErrorBox <= 20) {
              shownWhileErrorBoxWaits = shownWhileErrorBoxWaits && MainWindowShown(*p.main);
              endingWhileErrorBoxWaits = endingWhileErrorBoxWaits && Application().Terminated();
              return false;
            }
            answered = p.messages.size();
            ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
          }
          return false;  // the program ends before the script does
        });
    p.Run([&] { watch.Attach(p); });
    EXPECT_EQ(p.failure, "");
    EXPECT_EQ(answered, c.boxes);
    ASSERT_EQ(p.messages.size(), c.boxes);
    EXPECT_EQ(p.messages[2], std::string(CP1251(u8"Вы проиграли")));
    EXPECT_EQ(watch.ticksAfterClose, 0);
    EXPECT_EQ(watch.framesAfterClose, c.framesAfterClose);
    if (c.folderGone) {
      EXPECT_EQ(passesInErrorBox, 21);
      EXPECT_TRUE(endingWhileErrorBoxWaits) << "the error box came before the close";
      EXPECT_TRUE(shownWhileErrorBoxWaits) << "the main window was hidden behind the error box";
    }
  }
}

}  // namespace

}  // namespace brimto
