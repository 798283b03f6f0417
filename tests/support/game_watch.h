// A watch on the game made of the handlers a test sets (ScriptedProgram::Watch, ProgramSeams::watch); the
// events it has no handler for pass by.
#pragma once

#include <filesystem>
#include <functional>

#include "app/game_observer.h"

namespace brimto {

struct GameWatch final : GameObserver {
  std::function<void(int lagCount)> onTimerTicked;
  std::function<void()> onFrameDrawn, onFrameShown, onDisplayInitialized, onDisplayFinalized, onClosing, onFinished;

  void TimerTicked(int lagCount) override { Tell(onTimerTicked, lagCount); }
  void FrameDrawn() override { Tell(onFrameDrawn); }
  void FrameShown(const Surface&) override { Tell(onFrameShown); }
  void DisplayInitialized() override { Tell(onDisplayInitialized); }
  void DisplayFinalized() override { Tell(onDisplayFinalized); }
  void Closing() override { Tell(onClosing); }
  void Finished(const std::filesystem::path&) override { Tell(onFinished); }

 private:
  template <class Handler, class... Args>
  static void Tell(const Handler& handler, Args... args) {
    if (handler) handler(args...);
  }
};

}  // namespace brimto
