// Plays a recorded game (tests/replays/*.replay, or one the program wrote under BRIMTO_RECORD) without a
// window: the real rules, field sprites, overlay and record file on a back surface of their own, fed with
// the recorded seeds, time steps and input, checked against every recorded frame and outcome.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace brimto {

struct ReplayOutcome {
  std::vector<std::pair<int, int>> races;  // winner and money after each settlement
  std::vector<std::string> messages;       // the message boxes, in order (Windows-1251)
  int ticks = 0;
  int frames = 0;            // presented frames whose hash matched
  bool closed = false;       // the main window was asked to close
  int framesAfterClose = 0;  // the closing tick's own frame; never a later tick's
  std::string recordFile;    // the record file's bytes at the end ("" when there is none)
};

// Throws std::runtime_error at the first event where the game departs from the recording, naming the line.
// The record file lives in scratchFolder while the game plays.
ReplayOutcome PlayRecording(const std::filesystem::path& recording, const std::filesystem::path& scratchFolder);

}  // namespace brimto
