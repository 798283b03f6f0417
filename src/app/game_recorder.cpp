// Each event of the game as one line of its recording.
#include "app/game_recorder.h"

#include <cstdio>

#include "scene/frame_hash.h"

namespace brimto {

// Turns game events into lines of text: a leading word for the kind of event, then its values
// separated by spaces, handed to a replay::Writer. With an empty path the factory returns a plain
// GameObserver, whose methods do nothing, so the caller can report events without testing for
// null. Events that GameRecorder does not override, such as TimerTicked and FrameDrawn, leave no
// line.
std::unique_ptr<GameObserver> MakeGameObserver(const std::filesystem::path& recordTo) {
  if (recordTo.empty()) return std::make_unique<GameObserver>();
  return std::make_unique<GameRecorder>(recordTo);
}

GameRecorder::GameRecorder(const std::filesystem::path& file) : out_(file) {}

void GameRecorder::Starting(const std::filesystem::path& f) { out_.Line("record-file " + replay::DescribeFile(f)); }
void GameRecorder::SeedRead(std::uint64_t counter) { out_.Line("seed " + std::to_string(counter)); }
void GameRecorder::MillisecondsRead(std::uint32_t ms) { out_.Line("ms " + std::to_string(ms)); }
void GameRecorder::FieldBuilt() { out_.Line("activate"); }
void GameRecorder::Tick(int lagCount) { out_.Line("tick " + std::to_string(lagCount)); }
void GameRecorder::MainWindowHidden() { out_.Line("hidden"); }

void GameRecorder::FrameShown(const Surface& back) {
  char text[24];
  // Sixteen digits and the terminating zero fit in the 24 bytes. Padding keeps the width fixed: a
  // hash of 255 becomes 00000000000000ff. The cast matches the argument to %llx.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(FrameHash(back)));
  out_.Line(std::string("frame ") + text);
}

void GameRecorder::PointerMoved(int x, int y) { out_.Line("move " + std::to_string(x) + " " + std::to_string(y)); }
void GameRecorder::PointerPressed(int x, int y) { out_.Line("down " + std::to_string(x) + " " + std::to_string(y)); }
void GameRecorder::KeyPressed(std::uint16_t key, unsigned shift) {
  out_.Line("key " + std::to_string(key) + " " + std::to_string(shift));
}
// Written as it comes, so it must hold no line break, or one event would become two lines.
void GameRecorder::ModalOpened(const std::string& what) { out_.Line("modal " + what); }
void GameRecorder::MessageShown(const AnsiString& text) { out_.Line("modal box " + replay::Hex(text)); }
void GameRecorder::ModalClosed() { out_.Line("end-modal"); }
void GameRecorder::NewRecord(const AnsiString& name) { out_.Line("player-name " + replay::Hex(name)); }
// Winner 2 with 1400 money gives "race 2 1400".
void GameRecorder::RaceSettled(int winner, std::int32_t money) {
  out_.Line("race " + std::to_string(winner) + " " + std::to_string(money));
}
void GameRecorder::Closing() { out_.Line("close"); }
void GameRecorder::Finished(const std::filesystem::path& f) { out_.Finish(f); }

}  // namespace brimto
