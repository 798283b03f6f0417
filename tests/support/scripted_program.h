// Runs the whole program in-process on SDL's dummy video driver, driven by a script of steps that run
// on the application's idle passes (so they also run inside modal loops), with a fake clock.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/main_form.h"
#include "app/name_dialog.h"
#include "app/program.h"
#include "input/pointer_controls.h"
#include "toolkit/ui/application.h"
#include "support/fake_clock.h"

namespace brimto {

class ScriptedProgram {
 public:
  struct Step {
    std::function<bool()> until;   // a wait: passes once true
    std::function<void()> action;  // an action: runs once (it may block in a modal loop)
    std::string what;
  };

  FakeClock clock;
  GameState state;
  std::filesystem::path dataHome;
  TMainForm* main = nullptr;
  TForm1* form1 = nullptr;
  TAboutBox* about = nullptr;
  int ticks = 0;
  int idlePasses = 0;
  int maxIdlePasses = 20000;
  std::string failure;
  std::vector<std::string> messages;      // every message box shown, in order
  std::optional<int> scale;               // --scale
  std::optional<bool> integerScale;       // --integer-scale, --no-integer-scale
  bool window = false;                    // --window
  std::filesystem::path settingsPath;     // the settings file; none is read or written when empty
  Language language = Language::Russian;  // --lang

  explicit ScriptedProgram(const std::string& name) {
    dataHome = std::filesystem::temp_directory_path() / ("brimto-headless-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataHome);
    std::filesystem::create_directories(dataHome);
    clock.ms = 5000;
    clock.counter = 123456789;
  }
  ~ScriptedProgram() { std::filesystem::remove_all(dataHome); }

  std::filesystem::path RecordPath() const { return dataHome / "qumofiles" / "rec.jpg"; }

  ScriptedProgram& Wait(std::string what, std::function<bool()> until) {
    steps_.push_back({std::move(until), nullptr, std::move(what)});
    return *this;
  }
  ScriptedProgram& Do(std::string what, std::function<void()> action) {
    steps_.push_back({nullptr, std::move(action), std::move(what)});
    return *this;
  }
  // Lets n idle passes go by.
  ScriptedProgram& Idle(int n) {
    auto left = std::make_shared<int>(n);
    return Wait("idle", [left] { return (*left)-- <= 0; });
  }

  // Runs the program until the script has ended (then the main window is closed) or the program ends.
  int Run(std::function<void()> beforeLoop = nullptr) {
    ProgramSeams seams;
    seams.clock = &clock;
    seams.recordPath = RecordPath();
    seams.scale = scale;
    seams.integerScale = integerScale;
    seams.window = window;
    seams.settingsPath = settingsPath;
    seams.language = language;
    seams.watch = &watchers_;
    ProgramHooks hooks;
    // The script runs from the start, so it also sees the boxes the main window's creation shows.
    hooks.BeforeCreate = [this] {
      Application().OnMessageBoxShown = [this](const AnsiString& text) { messages.push_back(text); };
      Application().AddIdleHandler([this] { OnIdle(); });
    };
    hooks.OnReady = [this, beforeLoop](TMainForm& m, TForm1& f, TAboutBox& a) {
      main = &m;
      form1 = &f;
      about = &a;
      if (beforeLoop) beforeLoop();
    };
    const int rc = RunProgram(state, seams, hooks);
    main = nullptr;
    form1 = nullptr;
    about = nullptr;
    return rc;
  }

  bool Finished() const { return next_ >= steps_.size(); }

  // Another watch on the game, told its events from now on, after the recorder and the tick count.
  void Watch(GameObserver& observer) { watchers_.Add(observer); }

  // Input, as the window system would deliver it.
  static void PushKey(TForm& form, SDL_Keycode sym, Uint16 mod = 0, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = form.WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void PressKey(TForm& form, SDL_Keycode sym, Uint16 mod = 0) {
    PushKey(form, sym, mod, true);
    PushKey(form, sym, mod, false);
  }
  static void PushText(TForm& form, const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = form.WindowId();
    SDL_strlcpy(e.text.text, utf8.c_str(), sizeof(e.text.text));
    SDL_PushEvent(&e);
  }
  static void PushButton(TForm& form, int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = form.WindowId();
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void Click(TForm& form, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    PushButton(form, x, y, true, button);
    PushButton(form, x, y, false, button);
  }
  // A click at the centre of one of the game's hit areas (frame and window coordinates agree at scale 1).
  static void ClickInside(TForm& form, const HitArea& area) {
    Click(form, (area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
  }
  static void PushMove(TForm& form, int x, int y, Uint32 buttons = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = form.WindowId();
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    SDL_PushEvent(&e);
  }

 private:
  void OnIdle() {
    ++idlePasses;
    clock.Advance(1);
    if (idlePasses > maxIdlePasses) {
      if (failure.empty())
        failure = "script stuck at step " + std::to_string(next_) +
                  (next_ < steps_.size() ? " (" + steps_[next_].what + ")" : std::string());
      Application().Terminate();
      // A message box waits for its answer even when the program ends: give it one.
      if (TForm* box = Application().TopModal()) box->ModalResult = mrCancel;
      return;
    }
    if (next_ >= steps_.size()) {
      if (main) main->Close();
      return;
    }
    Step& step = steps_[next_];
    if (step.action) {
      ++next_;  // before running: the action may open a modal loop that runs further steps
      auto action = step.action;
      action();
    } else if (step.until()) {
      ++next_;
    }
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  // Every tick of the frame timer counted, before it runs.
  struct TickCount final : GameObserver {
    int& ticks;
    explicit TickCount(int& t) : ticks(t) {}
    void TimerTicked(int) override { ++ticks; }
  } tickCount_{ticks};
  GameObservers watchers_{&tickCount_};
};

}  // namespace brimto
