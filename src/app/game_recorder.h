// The recording of a game as it is played (BRIMTO_RECORD): each event the main window reports becomes a
// line of the recording.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/game_observer.h"
#include "app/replay_log.h"

namespace brimto {

class GameRecorder final : public GameObserver {
 public:
  // Throws when the file cannot be created.
  explicit GameRecorder(const std::filesystem::path& file);

  void Starting(const std::filesystem::path& recordFile) override;
  void SeedRead(std::uint64_t counter) override;
  void MillisecondsRead(std::uint32_t ms) override;
  void FieldBuilt() override;
  void Tick(int lagCount) override;
  void MainWindowHidden() override;
  void FrameShown(const Surface& back) override;  // its FrameHash
  void PointerMoved(int x, int y) override;
  void PointerPressed(int x, int y) override;
  void KeyPressed(std::uint16_t key, unsigned shift) override;
  void ModalOpened(const std::string& what) override;
  void MessageShown(const AnsiString& text) override;
  void ModalClosed() override;
  void NewRecord(const AnsiString& playerName) override;
  void RaceSettled(int winner, std::int32_t money) override;
  void Closing() override;
  void Finished(const std::filesystem::path& recordFile) override;

 private:
  replay::Writer out_;
};

}  // namespace brimto
