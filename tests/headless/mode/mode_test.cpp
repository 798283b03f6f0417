// Alt+Enter played headless on the real main window: the switch's order, the timer across it, a race
// paused by it, the stored placement, a switch that fails and the one that recovers from it, and the mode
// remembered between runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/dummy_full_screen.h"
#include "support/game_watch.h"
#include "support/scripted_program.h"
#include "support/seams/window_mode_faults.h"

namespace brimto {

namespace {

bool DialogOpen(ScriptedProgram& p) { return p.form1 && p.form1->InModal(); }

// Closes the name dialog with its OK button and waits until the main window has it back.
ScriptedProgram& PastTheNameDialog(ScriptedProgram& p) {
  return p.Wait("dialog open", [&p] { return DialogOpen(p); })
      .Do("OK", [&p] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("dialog closed", [&p] { return !DialogOpen(p); })
      .Idle(5);
}

// A display that refuses full screen, from the moment the hook is set.
void RefuseFullScreen(bool fullScreen) {
  if (fullScreen) throw std::runtime_error("Cannot set the display mode 640x480x16");
}

void AltEnter(ScriptedProgram& p) { ScriptedProgram::PressKey(*p.main, SDLK_RETURN, KMOD_LALT); }

bool WindowFullScreen(TMainForm& m) {
  return (SDL_GetWindowFlags(m.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// What the real objects say at one moment of a switch.
struct Snapshot {
  std::string at;  // "finalized", "initializing" (the window's mode switch, before the window changes), "initialized"
  bool option = false;
  TBorderStyle border = TBorderStyle::Single;
  bool placementStored = false;
  bool timerEnabled = false;
  bool displayUp = false;
  bool windowFullScreen = false;
  int cursor = crDefault;
  int ticks = 0;
  std::uint32_t ms = 0;
};

// Records every finalise and initialise of the display, the start of each switch of the window's mode, and
// every tick with its LagCount, from its Attach on.
struct SwitchRecorder {
  std::vector<Snapshot> events;
  struct Tick {
    int lag;
    std::uint32_t ms;
    int eventsBefore;  // how many switch events had happened when the tick ran
  };
  std::vector<Tick> ticks;
  std::uint32_t pauseMs = 0;  // clock time that passes while the display is down, in each switch
  GameWatch watch;
  std::optional<ScopedWindowModeHook> switching;

  void Attach(ScriptedProgram& p) {
    TMainForm& m = *p.main;
    auto snap = [&p, &m, this](const char* at) {
      events.push_back({at, m.DXDraw.Options.Contains(TDXDrawOption::FullScreen), m.BorderStyle(), m.PlacementStored(),
                        m.DXTimer.Enabled(), m.DXDraw.Initialized(), WindowFullScreen(m), m.DXDraw.Cursor, p.ticks,
                        p.clock.ms});
    };
    watch.onDisplayFinalized = [snap, &p, this] {
      snap("finalized");
      p.clock.Advance(pauseMs);
    };
    watch.onDisplayInitialized = [snap] { snap("initialized"); };
    watch.onTimerTicked = [&p, this](int lag) {
      ticks.push_back({lag, p.clock.ms, static_cast<int>(events.size())});
    };
    p.Watch(watch);
    switching.emplace([snap, this](bool fullScreen) {
      snap("initializing");
      if (switching->Before()) switching->Before()(fullScreen);
    });
  }
  // The first tick after events[n], and the last one before it.
  const Tick* FirstTickAfter(std::size_t n) const {
    for (const Tick& t : ticks)
      if (t.eventsBefore > static_cast<int>(n)) return &t;
    return nullptr;
  }
  const Tick* LastTickBefore(std::size_t n) const {
    const Tick* last = nullptr;
    for (const Tick& t : ticks)
      if (t.eventsBefore <= static_cast<int>(n)) last = &t;
    return last;
  }
};

TEST(DisplayModeSwitch, FinalisesThenSwapsOptionPlacementAndBorderThenInitialisesAndTheTimerCountsFromTheRestart) {
  SKIP_WHERE_THE_DUMMY_DRIVER_CANNOT_GO_FULL_SCREEN();
  ScriptedProgram p("order");
  SwitchRecorder rec;
  rec.pauseMs = 700;
  int leftBefore = 0, topBefore = 0, leftAfter = 0, topAfter = 0;
  PastTheNameDialog(p)
      .Do("place the window",
          [&] {
            p.main->SetLeft(37);
            p.main->SetTop(55);
            leftBefore = p.main->Left();
            topBefore = p.main->Top();
          })
      .Idle(5)
      .Do("Alt+Enter", [&] { AltEnter(p); })
      .Wait("full screen", [&] { return rec.events.size() == 5 && rec.FirstTickAfter(4); })
      .Idle(10)
      .Do("Alt+Enter again", [&] { AltEnter(p); })
      .Wait("window", [&] { return rec.events.size() == 8 && rec.FirstTickAfter(7); })
      .Do("read", [&] {
        leftAfter = p.main->Left();
        topAfter = p.main->Top();
      });
  p.Run([&] { rec.Attach(p); });
  ASSERT_EQ(p.failure, "");
  ASSERT_EQ(rec.events.size(), 8u);

  // The start-up initialisation, then two switches.
  struct Expected {
    const char* at;
    bool option;
    TBorderStyle border;
    bool placementStored, timerEnabled, displayUp, windowFullScreen;
    int cursor;
  };
  const Expected expected[] = {
      {"initializing", false, TBorderStyle::Single, false, true, false, false, crDefault},
      {"initialized", false, TBorderStyle::Single, false, true, true, false, crDefault},
      // To full screen: nothing is changed before the display is down and the timer off.
      {"finalized", false, TBorderStyle::Single, false, false, false, false, crNone},
      {"initializing", true, TBorderStyle::None, true, false, false, false, crNone},
      {"initialized", true, TBorderStyle::None, true, true, true, true, crNone},
      // Back to the window: the placement is consumed, the border becomes resizable.
      {"finalized", true, TBorderStyle::None, true, false, false, false, crNone},
      {"initializing", false, TBorderStyle::Sizeable, false, false, false, false, crDefault},
      {"initialized", false, TBorderStyle::Sizeable, false, true, true, false, crDefault},
  };
  for (std::size_t i = 0; i < rec.events.size(); ++i) {
    const Snapshot& s = rec.events[i];
    const Expected& e = expected[i];
    SCOPED_TRACE("event " + std::to_string(i) + " " + s.at);
    EXPECT_EQ(s.at, e.at);
    EXPECT_EQ(s.option, e.option);
    EXPECT_EQ(s.border, e.border);
    EXPECT_EQ(s.placementStored, e.placementStored);
    EXPECT_EQ(s.timerEnabled, e.timerEnabled);
    EXPECT_EQ(s.displayUp, e.displayUp);
    EXPECT_EQ(s.windowFullScreen, e.windowFullScreen);
    EXPECT_EQ(s.cursor, e.cursor);
  }

  for (std::size_t finalized : {2u, 5u}) {
    SCOPED_TRACE("switch at event " + std::to_string(finalized));
    // No tick runs while the display is down.
    EXPECT_EQ(rec.events[finalized].ticks, rec.events[finalized + 2].ticks);
    const SwitchRecorder::Tick* before = rec.LastTickBefore(finalized);
    const SwitchRecorder::Tick* after = rec.FirstTickAfter(finalized + 2);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // The pause lies between the two ticks, but the first tick after counts from the restart only.
    EXPECT_GE(after->ms - before->ms, rec.pauseMs);
    EXPECT_EQ(static_cast<std::uint32_t>(after->lag), after->ms - rec.events[finalized + 2].ms);
    EXPECT_LT(static_cast<std::uint32_t>(after->lag), rec.pauseMs);
  }
  // Back at the place the framed window had when the first switch stored it.
  EXPECT_EQ(leftAfter, leftBefore);
  EXPECT_EQ(topAfter, topBefore);
}

TEST(DisplayModeSwitch, ASecondRestoreWithoutAStoreLeavesTheWindowWhereItIs) {
  SKIP_WHERE_THE_DUMMY_DRIVER_CANNOT_GO_FULL_SCREEN();
  ScriptedProgram p("placement");
  int left = 0, top = 0, leftAfterRestore = 0, topAfterRestore = 0;
  bool storedAfterRoundTrip = true;
  PastTheNameDialog(p)
      .Do("Alt+Enter", [&] { AltEnter(p); })
      .Wait("full screen", [&] { return p.main->DXDraw.Initialized() && p.main->BorderStyle() == TBorderStyle::None; })
      .Do("Alt+Enter again", [&] { AltEnter(p); })
      .Wait("window", [&] { return p.main->DXDraw.Initialized() && p.main->BorderStyle() == TBorderStyle::Sizeable; })
      .Do("move, then restore once more", [&] {
        storedAfterRoundTrip = p.main->PlacementStored();
        p.main->SetLeft(101);
        p.main->SetTop(77);
        left = p.main->Left();
        top = p.main->Top();
        p.main->RestoreWindowPlacement();
        leftAfterRestore = p.main->Left();
        topAfterRestore = p.main->Top();
      });
  p.Run();
  ASSERT_EQ(p.failure, "");
  EXPECT_FALSE(storedAfterRoundTrip);
  EXPECT_EQ(left, 101);
  EXPECT_EQ(top, 77);
  EXPECT_EQ(leftAfterRestore, left);
  EXPECT_EQ(topAfterRestore, top);
}

TEST(DisplayModeSwitch, ARacePausedByTheSwitchGoesOnWithoutAJump) {
  SKIP_WHERE_THE_DUMMY_DRIVER_CANNOT_GO_FULL_SCREEN();
  ScriptedProgram p("race");
  SwitchRecorder rec;
  rec.pauseMs = 2000;
  struct Frame {
    int lag, panelShift, holdTicks;
    double racerX[5];
  };
  std::vector<Frame> frames;  // after each racing tick
  struct Held {
    GameState state;
    ScreenState screen;
    double racerX[5];
    double view;
    int sprites;
  } atFinalize{}, atInitialize{};
  std::size_t framesAtSwitch = 0;
  auto racer = [&p](int n) { return p.main->DXSpriteEngine.Engine().Items(n); };
  auto hold = [&](Held& h) {
    h.state = p.state;
    h.screen = p.main->ScreenView();
    for (int n = 1; n <= 4; ++n) h.racerX[n] = racer(n)->X;
    h.view = p.main->DXSpriteEngine.Engine().X;
    h.sprites = p.main->DXSpriteEngine.Engine().Count();
  };
  PastTheNameDialog(p)
      .Do("choose racer 2", [&] { ScriptedProgram::ClickInside(*p.main, RacerPanelArea(ClientSize{}, 2)); })
      .Idle(3)
      .Do("start", [&] { ScriptedProgram::ClickInside(*p.main, StartPanelArea(ClientSize{})); })
      // Past the start hold, with the panels still sliding out.
      .Wait("25 racing ticks", [&] { return frames.size() >= 25; })
      .Do("Alt+Enter", [&] { AltEnter(p); })
      .Wait("ticks after the switch", [&] { return framesAtSwitch > 0 && frames.size() >= framesAtSwitch + 5; });
  GameWatch raceWatch;
  int lag = 0;
  bool racing = false;
  raceWatch.onTimerTicked = [&](int tickLag) {
    lag = tickLag;
    racing = p.state.Racing;
  };
  raceWatch.onFrameShown = [&] {  // the tick's last step
    if (!racing) return;
    Frame f{lag, p.main->ScreenView().PanelShift, p.state.HoldTicks, {}};
    for (int n = 1; n <= 4; ++n) f.racerX[n] = racer(n)->X;
    frames.push_back(f);
  };
  raceWatch.onDisplayFinalized = [&] {  // after the recorder's, which lets the pause pass on the clock
    framesAtSwitch = frames.size();
    hold(atFinalize);
  };
  raceWatch.onDisplayInitialized = [&] {
    if (framesAtSwitch > 0) hold(atInitialize);
  };
  p.Run([&] {
    rec.Attach(p);
    p.Watch(raceWatch);
  });
  ASSERT_EQ(p.failure, "");
  ASSERT_TRUE(p.state.Racing) << "the race must still run for this test to show anything";
  ASSERT_GE(framesAtSwitch, 25u);
  ASSERT_GE(frames.size(), framesAtSwitch + 5);

  // Nothing moved or changed while the display was down.
  EXPECT_EQ(atInitialize.sprites, 12);
  EXPECT_EQ(atInitialize.sprites, atFinalize.sprites);
  EXPECT_EQ(atInitialize.view, atFinalize.view);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(atInitialize.racerX[n], atFinalize.racerX[n]) << "racer " << n;
  const GameState& a = atFinalize.state;
  const GameState& b = atInitialize.state;
  EXPECT_TRUE(b.Racing);
  EXPECT_FALSE(b.StartHold);
  EXPECT_EQ(atInitialize.screen.PanelShift, atFinalize.screen.PanelShift);
  EXPECT_EQ(b.HoldTicks, a.HoldTicks);
  EXPECT_EQ(b.Money, 950);
  EXPECT_EQ(b.Money, a.Money);
  EXPECT_EQ(b.ChosenRacer, 2);
  EXPECT_EQ(b.StandingKeys, a.StandingKeys);

  // The tick-based slide and hold count go on by one tick, and the first tick's time step is short.
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE("racing tick " + std::to_string(k + 1));
    EXPECT_EQ(frames[k].panelShift, std::min(200, 5 * static_cast<int>(k + 1)));
    EXPECT_EQ(frames[k].holdTicks, static_cast<int>(k + 1) % 20);
    EXPECT_LT(frames[k].lag, 100) << "no tick carries the time the switch took";
  }
  const Frame& last = frames[framesAtSwitch - 1];
  const Frame& next = frames[framesAtSwitch];
  const SwitchRecorder::Tick* first = rec.FirstTickAfter(rec.events.size() - 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->lag, next.lag);
  // The racers were running before the switch (the start hold ended at the 20th racing tick) ...
  for (int n = 1; n <= 4; ++n) EXPECT_GT(last.racerX[n], frames[19].racerX[n]) << "racer " << n;
  // ... and a racer covers at most 0.5 pixels per millisecond (pace 100), so the first step after the
  // switch moves it no further than the time since the restart allows.
  const std::uint32_t sinceRestart = first->ms - rec.events.back().ms;
  for (int n = 1; n <= 4; ++n) {
    EXPECT_GE(next.racerX[n], last.racerX[n]) << "racer " << n;
    EXPECT_LE(next.racerX[n] - last.racerX[n], 0.5 * sinceRestart) << "racer " << n;
  }
}

// Alt+Enter held down switches once, not on every auto-repeat; inside the about box Alt+Enter and
// Ctrl+Enter neither press its default button nor reach the main window.
TEST(DisplayModeSwitch, AHeldAltEnterSwitchesOnceAndInsideTheAboutBoxItDoesNothing) {
  SKIP_WHERE_THE_DUMMY_DRIVER_CANNOT_GO_FULL_SCREEN();
  ScriptedProgram p("held");
  SwitchRecorder rec;
  std::size_t eventsAfterHold = 0;
  bool openAfterChords = false, fullScreenAfterChords = true;
  std::size_t eventsInBox = 0;
  PastTheNameDialog(p)
      .Do("hold Alt+Enter",
          [&] {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.windowID = p.main->WindowId();
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_RETURN;
            e.key.keysym.mod = KMOD_LALT;
            SDL_PushEvent(&e);
            e.key.repeat = 1;
            for (int i = 0; i < 4; ++i) SDL_PushEvent(&e);
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            e.key.repeat = 0;
            SDL_PushEvent(&e);
          })
      .Idle(20)
      .Do("count, back to the window",
          [&] {
            eventsAfterHold = rec.events.size();
            AltEnter(p);
          })
      .Idle(20)
      .Do("about box", [&] { p.main->AboutBox->ShowModal(); })  // the next steps run inside it
      .Idle(3)
      .Do("Alt+Enter and Ctrl+Enter",
          [&] {
            eventsInBox = rec.events.size();
            ScriptedProgram::PressKey(*p.about, SDLK_RETURN, KMOD_LALT);
            ScriptedProgram::PressKey(*p.about, SDLK_KP_ENTER, KMOD_RALT);
            ScriptedProgram::PressKey(*p.about, SDLK_RETURN, KMOD_LCTRL);
          })
      .Idle(10)
      .Do("look, then Enter",
          [&] {
            openAfterChords = p.about->InModal();
            fullScreenAfterChords = p.main->DXDraw.Options.Contains(TDXDrawOption::FullScreen);
            eventsInBox = rec.events.size() - eventsInBox;
            ScriptedProgram::PressKey(*p.about, SDLK_RETURN);
          })
      .Wait("about box closed", [&] { return !p.about->InModal(); });
  p.Run([&] { rec.Attach(p); });
  ASSERT_EQ(p.failure, "");
  // The start-up initialisation (2 events), then one switch of 3 for the whole held press.
  EXPECT_EQ(eventsAfterHold, 5u);
  EXPECT_TRUE(openAfterChords) << "Alt+Enter or Ctrl+Enter pressed the about box's default button";
  EXPECT_FALSE(fullScreenAfterChords);
  EXPECT_EQ(eventsInBox, 0u) << "a key inside the about box reached the main window";
}

// A switch to full screen that fails: the error box, a still game that Esc still ends, and the next
// Alt+Enter that brings the game back in a window.
// The main window's surface, one red-green-blue value a pixel.
std::vector<std::uint32_t> WindowPixels(TMainForm& m) {
  std::vector<std::uint32_t> pixels;
  SDL_Surface* s = SDL_GetWindowSurface(m.Window());
  if (!s || SDL_LockSurface(s) != 0) return pixels;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(value, s->format, &r, &g, &b);
      pixels.push_back((std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
    }
  SDL_UnlockSurface(s);
  return pixels;
}

// Without a window manager the X server leaves a closed box's pixels on the window behind it; the test
// paints them there itself while the box is up. The display is down after the failed switch, so no tick
// draws: closing the box must paint the frozen frame again.
TEST(DisplayModeSwitch, ABoxClosedOverTheFrozenPictureLeavesTheFrameNotTheBox) {
  ScriptedProgram p("boxover");
  std::vector<std::uint32_t> frame, afterBox;
  PastTheNameDialog(p)
      .Idle(10)
      .Do("Alt+Enter",
          [&] {
            frame = WindowPixels(*p.main);
            AltEnter(p);
          })
      .Wait("error box", [&] { return !p.messages.empty() && Application().TopModal(); })
      .Do("the box's pixels on the main window",
          [&] {
            SDL_Surface* s = SDL_GetWindowSurface(p.main->Window());
            SDL_Rect box{200, 180, 240, 120};
            SDL_FillRect(s, &box, SDL_MapRGB(s->format, 255, 0, 255));
            SDL_UpdateWindowSurface(p.main->Window());
            ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
          })
      .Wait("box closed", [&] { return !Application().TopModal(); })
      .Idle(5)
      .Do("look", [&] { afterBox = WindowPixels(*p.main); });
  std::optional<ScopedWindowModeHook> refusing;
  p.Run([&] { refusing.emplace(RefuseFullScreen); });
  ASSERT_EQ(p.failure, "");
  ASSERT_EQ(frame.size(), 640u * 480u);
  ASSERT_EQ(afterBox.size(), frame.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < frame.size(); ++i) differ += frame[i] != afterBox[i];
  EXPECT_EQ(differ, 0u) << "pixels that do not show the frame after the box closed";
  EXPECT_NE(std::count(frame.begin(), frame.end(), frame[0]), static_cast<std::ptrdiff_t>(frame.size()))
      << "the frame is a picture, not one colour";
}

TEST(DisplayModeSwitch, AFailedSwitchLeavesTheGameStillUntilTheNextAltEnterBringsItBackInAWindow) {
  enum class Then { Esc, AltEnter };
  for (Then then : {Then::Esc, Then::AltEnter}) {
    SCOPED_TRACE(then == Then::Esc ? "then Esc" : "then Alt+Enter");
    ScriptedProgram p("fault");
    int ticksAtFailure = -1, ticksInBox = -1, ticksAfterBox = -1, ticksAfterRecovery = -1;
    bool upAfterBox = true, timerAfterBox = true, optionAfterBox = false;
    TBorderStyle borderAfterBox = TBorderStyle::Single;
    bool upAfterRecovery = false, optionAfterRecovery = true, fullScreenAfterRecovery = true;
    TBorderStyle borderAfterRecovery = TBorderStyle::None;
    bool reachedTheEnd = false;
    PastTheNameDialog(p)
        .Do("Alt+Enter", [&] { AltEnter(p); })
        .Wait("error box", [&] { return !p.messages.empty() && Application().TopModal(); })
        .Do("note", [&] { ticksAtFailure = p.ticks; })
        .Idle(30)
        .Do("close the box",
            [&] {
              ticksInBox = p.ticks - ticksAtFailure;
              ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN);
            })
        .Wait("box closed", [&] { return !Application().TopModal(); })
        .Idle(30)
        .Do("look", [&] {
          ticksAfterBox = p.ticks - ticksAtFailure;
          upAfterBox = p.main->DXDraw.Initialized();
          timerAfterBox = p.main->DXTimer.Enabled();
          optionAfterBox = p.main->DXDraw.Options.Contains(TDXDrawOption::FullScreen);
          borderAfterBox = p.main->BorderStyle();
        });
    if (then == Then::Esc) {
      p.Do("Esc", [&] { ScriptedProgram::PressKey(*p.main, SDLK_ESCAPE); }).Wait("the program ends first", [] {
        return false;
      });
    } else {
      p.Do("Alt+Enter",
           [&] {
             ticksAfterRecovery = p.ticks;
             AltEnter(p);
           })
          .Wait("ticks again", [&] { return p.ticks >= ticksAfterRecovery + 10; })
          .Do("look", [&] {
            upAfterRecovery = p.main->DXDraw.Initialized();
            optionAfterRecovery = p.main->DXDraw.Options.Contains(TDXDrawOption::FullScreen);
            fullScreenAfterRecovery = WindowFullScreen(*p.main);
            borderAfterRecovery = p.main->BorderStyle();
            reachedTheEnd = true;
          });
    }
    std::optional<ScopedWindowModeHook> refusing;
    p.Run([&] { refusing.emplace(RefuseFullScreen); });
    ASSERT_EQ(p.failure, "");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Cannot set the display mode 640x480x16."});
    EXPECT_EQ(ticksInBox, 0);
    EXPECT_EQ(ticksAfterBox, 0);
    EXPECT_FALSE(upAfterBox);
    EXPECT_FALSE(timerAfterBox);
    EXPECT_TRUE(optionAfterBox) << "the option records the mode asked for";
    EXPECT_EQ(borderAfterBox, TBorderStyle::None);
    if (then == Then::Esc) {
      EXPECT_FALSE(p.Finished()) << "Esc ended the program before the script did";
    } else {
      EXPECT_TRUE(reachedTheEnd);
      EXPECT_TRUE(upAfterRecovery);
      EXPECT_FALSE(optionAfterRecovery);
      EXPECT_FALSE(fullScreenAfterRecovery);
      EXPECT_EQ(borderAfterRecovery, TBorderStyle::Sizeable);
    }
  }
}

}  // namespace

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The mode a run ends in and its whole-factor scaling come back at the next start, once the name has been
// asked; --window, a damaged file and a failed switch each keep the game in the window.
TEST(RememberedMode, TheModeAtExitComesBackAfterTheNameDialog) {
  SKIP_WHERE_THE_DUMMY_DRIVER_CANNOT_GO_FULL_SCREEN();
  enum class Play { Nothing, AltEnter, FailingAltEnter };
  struct Case {
    const char* what;
    std::optional<std::string> file;   // the settings file before the run; none: no file
    bool window;                       // --window
    std::optional<bool> integerScale;  // the command line's
    Play play;
    bool fullScreenAfterDialog, integerScaleShown;
    const char* fileAfter;
    const char* complaint;  // part of the stderr line; empty: nothing said
  };
  const Case cases[] = {
      {"first run", std::nullopt, false, std::nullopt, Play::Nothing, false, false, "full_screen=0\ninteger_scale=0\n",
       ""},
      {"first run ends in full screen", std::nullopt, false, std::nullopt, Play::AltEnter, false, false,
       "full_screen=1\ninteger_scale=0\n", ""},
      {"full screen comes back", "full_screen=1\ninteger_scale=0\n", false, std::nullopt, Play::Nothing, true, false,
       "full_screen=1\ninteger_scale=0\n", ""},
      {"and Alt+Enter leaves it", "full_screen=1\ninteger_scale=0\n", false, std::nullopt, Play::AltEnter, true, false,
       "full_screen=0\ninteger_scale=0\n", ""},
      {"--window", "full_screen=1\ninteger_scale=1\n", true, std::nullopt, Play::Nothing, false, true,
       "full_screen=0\ninteger_scale=1\n", ""},
      {"--no-integer-scale", "full_screen=0\ninteger_scale=1\n", false, false, Play::Nothing, false, false,
       "full_screen=0\ninteger_scale=0\n", ""},
      {"--integer-scale", "full_screen=0\ninteger_scale=0\n", false, true, Play::Nothing, false, true,
       "full_screen=0\ninteger_scale=1\n", ""},
      {"damaged", "full_screen=maybe\n", false, std::nullopt, Play::Nothing, false, false,
       "full_screen=0\ninteger_scale=0\n", "brimto.conf: line 1: full_screen must be 0 or 1; the rest is kept"},
      {"a bad line among good ones", "integer_scale=1\nfull_screen=maybe\n", false, std::nullopt, Play::Nothing, false,
       true, "full_screen=0\ninteger_scale=1\n", "brimto.conf: line 2: full_screen must be 0 or 1; the rest is kept"},
      {"a byte-order mark", "\xEF\xBB\xBF" "full_screen=1\ninteger_scale=0\n", false, std::nullopt, Play::Nothing,
       true, false, "full_screen=1\ninteger_scale=0\n", ""},
      {"a failed switch is not kept", std::nullopt, false, std::nullopt, Play::FailingAltEnter, false, false,
       "full_screen=0\ninteger_scale=0\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedProgram p("remembered");
    p.settingsPath = p.dataHome / "config" / "brimto" / "brimto.conf";
    if (c.file) {
      std::filesystem::create_directories(p.settingsPath.parent_path());
      std::ofstream(p.settingsPath, std::ios::binary) << *c.file;
    }
    p.window = c.window;
    p.integerScale = c.integerScale;
    bool fullScreenDuringDialog = true, optionAfterDialog = false, fullScreenAfterDialog = false;
    bool integerScaleShown = false;
    p.Wait("dialog open", [&p] { return DialogOpen(p); })
        .Idle(5)
        .Do("look in the dialog",
            [&] { fullScreenDuringDialog = p.main->DXDraw.Options.Contains(TDXDrawOption::FullScreen); })
        .Do("OK", [&p] { ScriptedProgram::Click(*p.form1, 90, 50); })
        .Wait("dialog closed", [&p] { return !DialogOpen(p); })
        .Idle(10)
        .Do("look", [&] {
          optionAfterDialog = p.main->DXDraw.Options.Contains(TDXDrawOption::FullScreen);
          fullScreenAfterDialog = WindowFullScreen(*p.main);
          integerScaleShown = p.main->DXDraw.IntegerScale;
        });
    if (c.play != Play::Nothing) {
      p.Do("Alt+Enter", [&p] { AltEnter(p); });
      if (c.play == Play::FailingAltEnter)
        p.Wait("error box", [&] { return Application().TopModal() != nullptr; })
            .Do("close it", [] { ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN); })
            .Wait("closed", [] { return !Application().TopModal(); });
      p.Idle(10);
    }
    testing::internal::CaptureStderr();
    std::optional<ScopedWindowModeHook> refusing;
    p.Run([&] {
      if (c.play == Play::FailingAltEnter) refusing.emplace(RefuseFullScreen);
    });
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(p.failure, "");
    EXPECT_FALSE(fullScreenDuringDialog) << "the name is asked in the window";
    EXPECT_EQ(optionAfterDialog, c.fullScreenAfterDialog);
    EXPECT_EQ(fullScreenAfterDialog, c.fullScreenAfterDialog);
    EXPECT_EQ(integerScaleShown, c.integerScaleShown);
    EXPECT_EQ(ReadAll(p.settingsPath), std::string("# brimto's settings, written at each exit\n") + c.fileAfter);
    if (*c.complaint) {
      EXPECT_NE(said.find(c.complaint), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else {
      EXPECT_EQ(said.find("settings"), std::string::npos) << said;
    }
  }
}

}  // namespace brimto
