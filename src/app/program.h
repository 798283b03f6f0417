// The program's start-up sequence, runnable in-process so tests can play it headless.
#pragma once

#include <functional>

#include "app/main_form.h"

namespace brimto {

class TForm1;
class TAboutBox;

struct ProgramHooks {
  // Called once the application is up, before the windows are made (their creation may already show boxes).
  std::function<void()> BeforeCreate;
  // Called once the three windows exist, before the message loop runs.
  std::function<void(TMainForm&, TForm1&, TAboutBox&)> OnReady;
};

inline constexpr const char* ApplicationTitle = "Brimto! v. 1,0";

// Runs the game until its main window closes; returns the process's exit status. Throws when the video system,
// the main window or its display cannot be brought up.
int RunProgram(GameState& state, const ProgramSeams& seams, const ProgramHooks& hooks = {});

}  // namespace brimto
