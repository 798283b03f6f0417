// Whole games played on the real windows by keyboard alone and by a game controller alone (SDL's virtual
// joystick): every key and button the betting screen answers, what they leave alone during a race and
// behind a box, and the boxes they answer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "support/dummy_full_screen.h"
#include "support/scripted_program.h"
#include "support/virtual_pad.h"

namespace brimto {

namespace {

bool DialogOpen(ScriptedProgram& p) { return p.form1 && p.form1->InModal(); }
bool FullScreen(ScriptedProgram& p) { return p.main->DXDraw.Options.Contains(TDXDrawOption::FullScreen); }

// What the game state says at one moment, for comparing a step's outcome in one line.
struct Bets {
  int chosen, bet, money;
  bool racing;
  bool operator==(const Bets&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Bets& b) {
  return os << "{racer " << b.chosen << ", bet " << b.bet << ", money " << b.money << (b.racing ? ", racing}" : "}");
}
Bets Now(ScriptedProgram& p) { return {p.state.ChosenRacer, p.state.BetIndex, p.state.Money, p.state.Racing}; }

// Runs the race to its settlement, answering every box with `answer`, with a coarse clock so it is quick.
ScriptedProgram& RaceToTheEnd(ScriptedProgram& p, std::size_t& answered, const std::function<void()>& answer) {
  return p.Wait("the race settled", [&p, &answered, answer] {
    p.clock.Advance(20);
    if (p.messages.size() > answered && Application().TopModal()) {
      answered = p.messages.size();
      answer();
    }
    return !p.state.Racing && !p.state.FinishPending && !Application().TopModal() && answered > 0;
  });
}

TEST(KeyboardGame, AWholeGameByKeysAlone) {
  SKIP_WHERE_THE_DUMMY_DRIVER_CANNOT_GO_FULL_SCREEN();
  ScriptedProgram p("keyboard");
  p.maxIdlePasses = 200000;
  auto key = [&p](SDL_Keycode sym, Uint16 mod = 0) {
    return [&p, sym, mod] { ScriptedProgram::PressKey(*p.main, sym, mod); };
  };
  // One key, then what the state must be once the program has taken it.
  auto expect = [&p](const char* what, Bets want) { return [&p, what, want] { EXPECT_EQ(Now(p), want) << what; }; };
  std::size_t answered = 0;
  bool aboutByF1 = false, aboutDuringRace = false, aboutWithEnter = false;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("Enter presses OK", [&] { ScriptedProgram::PressKey(*p.form1, SDLK_RETURN); })
      .Wait("dialog closed", [&] { return !DialogOpen(p); })
      // No racer chosen yet: the stake keys and start do nothing.
      .Do("Up", key(SDLK_UP))
      .Do("Enter", key(SDLK_RETURN))
      .Do("Space", key(SDLK_SPACE))
      .Idle(2)
      .Do("look", expect("before any racer", {0, 0, 1000, false}))
      .Do("3", key(SDLK_3))
      .Idle(2)
      .Do("look", expect("3", {3, 0, 1000, false}))
      .Do("keypad 4", key(SDLK_KP_4))
      .Idle(2)
      .Do("look", expect("keypad 4", {4, 0, 1000, false}))
      .Do("1", key(SDLK_1))
      .Do("2", key(SDLK_2))
      .Idle(2)
      .Do("look", expect("1, 2", {2, 0, 1000, false}))
      .Do("Down at the bottom", key(SDLK_DOWN))
      .Idle(2)
      .Do("look", expect("Down at 50", {2, 0, 1000, false}))
      .Do("Up", key(SDLK_UP))
      .Do("keypad +", key(SDLK_KP_PLUS))
      .Do("+ (the = key)", key(SDLK_EQUALS, KMOD_LSHIFT))
      .Idle(2)
      .Do("look", expect("three steps up", {2, 3, 1000, false}))
      .Do("Down", key(SDLK_DOWN))
      .Do("-", key(SDLK_MINUS))
      .Idle(2)
      .Do("look", expect("two down", {2, 1, 1000, false}));
  for (int i = 0; i < 12; ++i) p.Do("Up", key(SDLK_UP));
  p.Idle(2).Do("look", expect("Up past the top", {2, 9, 1000, false}));
  for (int i = 0; i < 8; ++i) p.Do("keypad -", key(SDLK_KP_MINUS));
  p.Idle(2)
      .Do("look", expect("down to 100", {2, 1, 1000, false}))
      // Alt+Enter and F11 switch the display mode, and neither starts a race.
      .Do("Alt+Enter", key(SDLK_RETURN, KMOD_LALT))
      .Idle(5)
      .Do("look", [&] { EXPECT_TRUE(FullScreen(p)) << "Alt+Enter"; })
      .Do("F11", key(SDLK_F11))
      .Idle(5)
      .Do("look",
          [&] {
            EXPECT_FALSE(FullScreen(p)) << "F11 came back";
            EXPECT_EQ(Now(p), (Bets{2, 1, 1000, false})) << "Alt+Enter starts no race";
          })
      // F1 opens the help; Esc closes it, and so does Enter; keys behind it do not reach the game.
      .Do("F1", key(SDLK_F1))
      .Wait("help open", [&] { return p.about->InModal(); })
      .Do("keys behind the box",
          [&] {
            aboutByF1 = true;
            ScriptedProgram::PressKey(*p.about, SDLK_3);
            ScriptedProgram::PressKey(*p.about, SDLK_UP);
          })
      .Idle(2)
      .Do("Esc", [&] { ScriptedProgram::PressKey(*p.about, SDLK_ESCAPE); })
      .Wait("help closed", [&] { return !p.about->InModal(); })
      .Do("look", expect("keys went to the box", {2, 1, 1000, false}))
      .Do("F1", key(SDLK_F1))
      .Wait("help open", [&] { return p.about->InModal(); })
      .Do("Enter",
          [&] {
            aboutWithEnter = true;
            ScriptedProgram::PressKey(*p.about, SDLK_RETURN);
          })
      .Wait("help closed", [&] { return !p.about->InModal(); })
      .Do("look", expect("Enter closed the help and started nothing", {2, 1, 1000, false}))
      // Enter starts: the stake of 100 is taken.
      .Do("Enter", key(SDLK_RETURN))
      .Idle(2)
      .Do("look", expect("started", {2, 1, 900, true}))
      // During the race the betting keys do nothing.
      .Do("4", key(SDLK_4))
      .Do("Up", key(SDLK_UP))
      .Do("Down", key(SDLK_DOWN))
      .Do("Space", key(SDLK_SPACE))
      .Do("Enter", key(SDLK_RETURN))
      .Do("F1", key(SDLK_F1))
      .Idle(3)
      .Do("look", [&] {
        aboutDuringRace = p.about->InModal();
        EXPECT_EQ(Now(p), (Bets{2, 1, 900, true})) << "keys during the race";
      });
  RaceToTheEnd(p, answered, [] { ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN); })
      .Idle(3)
      // Space starts the next race as Enter did.
      .Do("Space", key(SDLK_SPACE))
      .Idle(2)
      .Do("look", [&] {
        EXPECT_TRUE(p.state.Racing) << "Space starts";
        EXPECT_EQ(p.state.ChosenRacer, 2);
      });
  RaceToTheEnd(p, answered, [] { ScriptedProgram::PressKey(*Application().TopModal(), SDLK_SPACE); })
      .Idle(3)
      .Do("Ctrl+Q", key(SDLK_q, KMOD_LCTRL))
      .Wait("the program ends first", [] { return false; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_FALSE(p.Finished()) << "Ctrl+Q ends the game";
  EXPECT_TRUE(aboutByF1);
  EXPECT_TRUE(aboutWithEnter);
  EXPECT_FALSE(aboutDuringRace) << "F1 during a race";
  EXPECT_GE(p.messages.size(), 2u) << "two races settled, each with its winner's box";
}

TEST(KeyboardGame, QAloneAndAltQDoNothingAndEscStillEnds) {
  ScriptedProgram p("keyboard-q");
  bool runningAfterQ = false;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("Enter", [&] { ScriptedProgram::PressKey(*p.form1, SDLK_RETURN); })
      .Wait("dialog closed", [&] { return !DialogOpen(p); })
      .Do("Q",
          [&] {
            ScriptedProgram::PressKey(*p.main, SDLK_q);
            ScriptedProgram::PressKey(*p.main, SDLK_q, KMOD_LALT);
            ScriptedProgram::PressKey(*p.main, SDLK_q, KMOD_LSHIFT);
          })
      .Idle(5)
      .Do("look", [&] { runningAfterQ = !Application().Terminated(); })
      .Do("Esc", [&] { ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE); })
      .Wait("the program ends first", [] { return false; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_TRUE(runningAfterQ);
  EXPECT_FALSE(p.Finished());
}

// A game by controller alone: plugged in before the start, through the name dialog, bets, help, the
// display mode, two races and their boxes; unplugged at the end, the game goes on and the keyboard ends it.
TEST(ControllerGame, AWholeGameByAControllerAlone) {
  SKIP_WHERE_THE_DUMMY_DRIVER_CANNOT_GO_FULL_SCREEN();
  ScriptedProgram p("controller");
  p.maxIdlePasses = 200000;
  VirtualPad pad;
  auto press = [&p, &pad](const char* what, SDL_GameControllerButton b) -> ScriptedProgram& {
    return p.Do(what, [&pad, b] { pad.Hold(b); }).Idle(1).Do("release", [&pad, b] { pad.Hold(b, false); }).Idle(1);
  };
  auto expect = [&p](const char* what, Bets want) { return [&p, what, want] { EXPECT_EQ(Now(p), want) << what; }; };
  std::size_t answered = 0;
  bool helpByStart = false, helpClosedByB = false, fullByBack = false, helpDuringRace = false;
  p.Wait("dialog open", [&] { return DialogOpen(p); });
  press("A presses OK", SDL_CONTROLLER_BUTTON_A);
  p.Wait("dialog closed", [&] { return !DialogOpen(p); });
  press("up before a racer", SDL_CONTROLLER_BUTTON_DPAD_UP);
  press("A before a racer", SDL_CONTROLLER_BUTTON_A);
  p.Do("look", expect("nothing chosen", {0, 0, 1000, false}));
  press("right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  p.Do("look", expect("right from none", {1, 0, 1000, false}));
  press("right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press("right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  p.Do("look", expect("right twice more", {3, 0, 1000, false}));
  press("right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  press("right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  p.Do("look", expect("past 4 to 1", {1, 0, 1000, false}));
  press("left", SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  p.Do("look", expect("left of 1 is 4", {4, 0, 1000, false}));
  press("left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  p.Do("look", expect("left shoulder", {3, 0, 1000, false}));
  press("up", SDL_CONTROLLER_BUTTON_DPAD_UP);
  press("up", SDL_CONTROLLER_BUTTON_DPAD_UP);
  press("up", SDL_CONTROLLER_BUTTON_DPAD_UP);
  press("down", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  p.Do("look", expect("up three, down one", {3, 2, 1000, false}));
  press("Start opens the help", SDL_CONTROLLER_BUTTON_START);
  p.Wait("help open", [&] { return p.about->InModal(); }).Do("note", [&] { helpByStart = true; });
  press("right behind the box", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press("B closes it", SDL_CONTROLLER_BUTTON_B);
  p.Wait("help closed", [&] { return !p.about->InModal(); }).Do("look", [&] {
    helpClosedByB = true;
    EXPECT_EQ(Now(p), (Bets{3, 2, 1000, false})) << "the button behind the box reached the box only";
  });
  press("Start", SDL_CONTROLLER_BUTTON_START);
  p.Wait("help open", [&] { return p.about->InModal(); });
  press("A closes it too", SDL_CONTROLLER_BUTTON_A);
  p.Wait("help closed", [&] {
     return !p.about->InModal();
   }).Do("look", expect("A in the box starts nothing", {3, 2, 1000, false}));
  press("Back", SDL_CONTROLLER_BUTTON_BACK);
  p.Idle(5).Do("look", [&] { fullByBack = FullScreen(p); });
  press("Back", SDL_CONTROLLER_BUTTON_BACK);
  p.Idle(5).Do("look", [&] { EXPECT_FALSE(FullScreen(p)) << "the second Back"; });
  press("A starts", SDL_CONTROLLER_BUTTON_A);
  p.Do("look", expect("started with 500", {3, 2, 500, true}));
  press("right during the race", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press("up during the race", SDL_CONTROLLER_BUTTON_DPAD_UP);
  press("A during the race", SDL_CONTROLLER_BUTTON_A);
  press("Start during the race", SDL_CONTROLLER_BUTTON_START);
  p.Do("look", [&] {
    helpDuringRace = p.about->InModal();
    EXPECT_EQ(Now(p), (Bets{3, 2, 500, true})) << "buttons during the race";
  });
  // Each box is answered with A, held on one idle pass and let go on the next.
  bool held = false;
  p.Wait("the race settled", [&] {
    p.clock.Advance(20);
    if (held) {
      pad.Hold(SDL_CONTROLLER_BUTTON_A, false);
      held = false;
    } else if (p.messages.size() > answered && Application().TopModal()) {
      answered = p.messages.size();
      pad.Hold(SDL_CONTROLLER_BUTTON_A);
      held = true;
    }
    return !p.state.Racing && !p.state.FinishPending && !Application().TopModal() && answered > 0 && !held;
  });
  p.Idle(3).Do("look", [&] { EXPECT_FALSE(p.state.Racing); });
  p.Do("unplug", [&] { pad.Unplug(); })
      .Idle(5)
      .Do("look",
          [&] {
            EXPECT_EQ(Application().PadCount(), 0u);
            EXPECT_FALSE(Application().Terminated()) << "unplugging ends nothing";
          })
      .Do("Esc", [&] { ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE); })
      .Wait("the program ends first", [] { return false; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_FALSE(p.Finished());
  EXPECT_TRUE(helpByStart);
  EXPECT_TRUE(helpClosedByB);
  EXPECT_TRUE(fullByBack) << "Back switched to full screen";
  EXPECT_FALSE(helpDuringRace);
  EXPECT_GE(p.messages.size(), 1u);
}

// SDL starts once per process, so a controller plugged in between two runs is announced to no fresh start:
// the second run must still open it and hear its buttons (the end of the name dialog by A).
TEST(ControllerGame, AControllerPluggedInBetweenTwoRunsInOneProcessWorksInTheSecond) {
  auto endByKeys = [](ScriptedProgram& p) {
    p.Wait("dialog open", [&p] { return DialogOpen(p); })
        .Do("Enter", [&p] { ScriptedProgram::PressKey(*p.form1, SDLK_RETURN); })
        .Wait("dialog closed", [&p] { return !DialogOpen(p); })
        .Do("Esc", [&p] { ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE); })
        .Wait("the program ends first", [] { return false; });
  };
  {
    ScriptedProgram first("controller-first");
    endByKeys(first);
    first.Run();
    ASSERT_EQ(first.failure, "");
  }
  VirtualPad pad;
  ScriptedProgram p("controller-second");
  std::size_t padsAtTheDialog = 0;
  bool closedByA = false;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("look", [&] { padsAtTheDialog = Application().PadCount(); })
      .Do("A", [&] { pad.Hold(SDL_CONTROLLER_BUTTON_A); })
      .Idle(1)
      .Do("release", [&] { pad.Hold(SDL_CONTROLLER_BUTTON_A, false); })
      .Idle(5)
      .Do("look",
          [&] {
            closedByA = !DialogOpen(p);
            if (!closedByA) ScriptedProgram::PressKey(*p.form1, SDLK_RETURN);
          })
      .Wait("dialog closed", [&] { return !DialogOpen(p); })
      .Do("Esc", [&] { ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE); })
      .Wait("the program ends first", [] { return false; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(padsAtTheDialog, 1u);
  EXPECT_TRUE(closedByA) << "A on the controller plugged in between the runs closed the name dialog";
}

}  // namespace

}  // namespace brimto
