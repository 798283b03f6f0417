// Each event of the game as one line of its recording.
#include "app/game_recorder.h"

#include <cstdio>

GameRecorder::GameRecorder(const std::filesystem::path& file, SeedSource& seeds) : out_(file), seeds_(seeds) {}

bool GameRecorder::PerformanceCounter(std::uint64_t& value) {
  const bool has = seeds_.PerformanceCounter(value);
  if (has) out_.Line("seed " + std::to_string(value));
  return has;
}

std::uint32_t GameRecorder::Milliseconds() {
  const std::uint32_t ms = seeds_.Milliseconds();
  out_.Line("ms " + std::to_string(ms));
  return ms;
}

void GameRecorder::RecordFileBefore(const std::filesystem::path& f) { out_.Line("record-file " + replay::DescribeFile(f)); }
void GameRecorder::Activated() { out_.Line("activate"); }
void GameRecorder::ModalOpened(const std::string& what) { out_.Line("modal " + what); }
void GameRecorder::MessageOpened(const AnsiString& text) { out_.Line("modal box " + replay::Hex(text)); }
void GameRecorder::ModalClosed() { out_.Line("end-modal"); }
void GameRecorder::Tick(int lagCount) { out_.Line("tick " + std::to_string(lagCount)); }
void GameRecorder::Hidden() { out_.Line("hidden"); }

void GameRecorder::Frame(std::uint64_t hash) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  out_.Line(std::string("frame ") + text);
}

void GameRecorder::PointerMove(int x, int y) { out_.Line("move " + std::to_string(x) + " " + std::to_string(y)); }
void GameRecorder::PointerDown(int x, int y) { out_.Line("down " + std::to_string(x) + " " + std::to_string(y)); }
void GameRecorder::Key(std::uint16_t key, unsigned shift) {
  out_.Line("key " + std::to_string(key) + " " + std::to_string(shift));
}
void GameRecorder::PlayerName(const AnsiString& name) { out_.Line("player-name " + replay::Hex(name)); }
void GameRecorder::Race(int winner, std::int32_t money) {
  out_.Line("race " + std::to_string(winner) + " " + std::to_string(money));
}
void GameRecorder::Close() { out_.Line("close"); }
void GameRecorder::Finish(const std::filesystem::path& f) { out_.Finish(f); }
