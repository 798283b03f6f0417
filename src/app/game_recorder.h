// The recording of a game as it is played: the main window reports each event here when BRIMTO_RECORD is
// set, and the reseeds read their values through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/replay_log.h"
#include "base/ansi_string.h"
#include "game/seed_source.h"

class GameRecorder final : public SeedSource {
 public:
  // Throws when the file cannot be created.
  GameRecorder(const std::filesystem::path& file, SeedSource& seeds);

  // The reseeds' source: each value read is recorded.
  bool PerformanceCounter(std::uint64_t& value) override;
  std::uint32_t Milliseconds() override;

  void RecordFileBefore(const std::filesystem::path& recordFile);
  void Activated();
  void ModalOpened(const std::string& what);
  void MessageOpened(const AnsiString& text);
  void ModalClosed();
  void Tick(int lagCount);
  void Hidden();
  void Frame(std::uint64_t hash);
  void PointerMove(int x, int y);
  void PointerDown(int x, int y);
  void Key(std::uint16_t key, unsigned shift);
  void PlayerName(const AnsiString& name);
  void Race(int winner, std::int32_t money);
  void Close();
  void Finish(const std::filesystem::path& recordFile);

 private:
  replay::Writer out_;
  SeedSource& seeds_;
};
