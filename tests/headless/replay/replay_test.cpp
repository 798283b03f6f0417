// Every recorded game of tests/replays/ played headless: the same frames, races, messages and record file.
// Adding a game means adding a file there (record one with BRIMTO_RECORD=FILE).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/tables.h"
#include "support/replay_player.h"

namespace brimto {

namespace {

const std::filesystem::path kReplays = std::filesystem::path(BRIMTO_TEST_SOURCE_DIR) / "tests" / "replays";

std::vector<std::filesystem::path> Recordings() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kReplays))
    if (entry.path().extension() == ".replay") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::filesystem::path Scratch(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("brimto-replay-" + name + "-" + std::to_string(::getpid()));
}

TEST(Replay, EveryRecordedGameIsPlayedAgainFrameForFrame) {
  const auto files = Recordings();
  ASSERT_FALSE(files.empty()) << "no recordings in " << kReplays;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    ReplayOutcome out;
    try {
      out = PlayRecording(file, Scratch(file.stem().string()));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    // Played until the main window closed: by game over below 50, or by Esc.
    ASSERT_FALSE(out.races.empty());
    EXPECT_TRUE(out.closed);
    if (out.races.back().second < 50) {
      EXPECT_EQ(out.messages.back(), std::string(CP1251(u8"Вы проиграли")));
      // The settling tick that ends the game runs to its end and presents its frame; no tick follows it.
      EXPECT_EQ(out.framesAfterClose, 1);
    } else {
      EXPECT_EQ(out.framesAfterClose, 0) << "no tick after Esc";
    }
    EXPECT_GT(out.frames, 0);
    EXPECT_EQ(out.frames, out.ticks) << "every tick that could draw presents one frame";
  }
}

// The replay must notice a game that departs from its recording: one changed line, and it stops there.
TEST(Replay, AChangedRecordingIsCaughtAtTheLineThatDeparts) {
  const auto files = Recordings();
  ASSERT_FALSE(files.empty());
  std::vector<std::string> lines;
  {
    std::ifstream in(files.front());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  struct Case {
    const char* what;
    const char* kind;  // the line of this kind at this occurrence is changed
    int occurrence;
    std::function<std::string(const std::string&)> change;
    const char* expected;  // part of the error
  };
  const Case cases[] = {
      {"a frame hash", "frame ", 1, [](const std::string&) { return std::string("frame 0123456789abcdef"); },
       "differs"},
      // Racer 1's first racing reseed, which draws its first pace (the start-up reseed is overwritten by it,
      // and a reseed without a draw changes nothing), and a time step in the middle of the race.
      {"a seed", "seed ", 2, [](const std::string& l) { return l + "7"; }, "differs"},
      {"a time step", "tick ", 600, [](const std::string& l) { return l + "0"; }, "differs"},
      {"a winner", "race ", 1, [](const std::string&) { return std::string("race 4 1"); }, "the race ends"},
      {"the record file", "record-file-after ", 1,
       [](const std::string&) { return std::string("record-file-after none"); }, "record file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> changed = lines;
    bool found = false;
    int seen = 0;
    for (std::string& l : changed)
      if (!found && l.rfind(c.kind, 0) == 0 && ++seen == c.occurrence) {
        l = c.change(l);
        found = true;
      }
    ASSERT_TRUE(found) << c.what;
    const auto file = Scratch("changed") += ".replay";
    {
      std::ofstream out(file);
      for (const auto& l : changed) out << l << '\n';
    }
    try {
      PlayRecording(file, Scratch("changed-home"));
      ADD_FAILURE() << "a changed " << c.what << " went unnoticed";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
    }
    std::filesystem::remove(file);
  }
}

}  // namespace

}  // namespace brimto
