// What the main window tells whoever watches the game: the reseeds' values, the ticks and their frames, the
// display's coming and going, the input that reached the game, the windows it opened and the outcomes. Attached
// once at start-up: the recorder when the game is recorded (else one that does nothing), and a watcher the
// program's caller may bring.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/ansi_string.h"

namespace brimto {

class Surface;

class GameObserver {
 public:
  virtual ~GameObserver() = default;
  // The record file before start-up read it.
  virtual void Starting(const std::filesystem::path& /*recordFile*/) {}
  // A reseed read the counter, or, without one, the milliseconds.
  virtual void SeedRead(std::uint64_t /*counter*/) {}
  virtual void MillisecondsRead(std::uint32_t /*ms*/) {}
  // The first activation built the field.
  virtual void FieldBuilt() {}
  // Every tick of the frame timer, before it runs, whether it can draw or not.
  virtual void TimerTicked(int /*lagCount*/) {}
  // A tick that can draw, with its time step; it found the main window hidden (no slide).
  virtual void Tick(int /*lagCount*/) {}
  virtual void MainWindowHidden() {}
  // The tick cleared and drew its frame anew (a frame that would come out as the screen's is kept instead).
  virtual void FrameDrawn() {}
  // The frame the tick leaves on the screen, its last step: the back surface, drawn anew or kept.
  virtual void FrameShown(const Surface& /*back*/) {}
  // The display came up (at start and after each mode switch) or went down (before one, and at the end).
  virtual void DisplayInitialized() {}
  virtual void DisplayFinalized() {}
  // Input that reached the main window, in frame coordinates.
  virtual void PointerMoved(int /*x*/, int /*y*/) {}
  virtual void PointerPressed(int /*x*/, int /*y*/) {}
  virtual void KeyPressed(std::uint16_t /*key*/, unsigned /*shift*/) {}
  // A modal window: the name dialog, the about box ("name", "about"), or a message box with its text.
  virtual void ModalOpened(const std::string& /*what*/) {}
  virtual void MessageShown(const AnsiString& /*text*/) {}
  virtual void ModalClosed() {}
  // Outcomes: a new record took the player's name; a settlement ended; the main window was asked to close.
  virtual void NewRecord(const AnsiString& /*playerName*/) {}
  virtual void RaceSettled(int /*winner*/, std::int32_t /*money*/) {}
  virtual void Closing() {}
  // The program ends; throws when what it kept cannot be written.
  virtual void Finished(const std::filesystem::path& /*recordFile*/) {}
};

// Tells each of its observers, in the order given, everything it is told; null ones are left out. One added
// while an event is told is told the rest of that event's round too.
class GameObservers final : public GameObserver {
 public:
  explicit GameObservers(std::initializer_list<GameObserver*> observers = {});
  void Add(GameObserver& observer) { observers_.push_back(&observer); }
  void Starting(const std::filesystem::path& recordFile) override;
  void SeedRead(std::uint64_t counter) override;
  void MillisecondsRead(std::uint32_t ms) override;
  void FieldBuilt() override;
  void TimerTicked(int lagCount) override;
  void Tick(int lagCount) override;
  void MainWindowHidden() override;
  void FrameDrawn() override;
  void FrameShown(const Surface& back) override;
  void DisplayInitialized() override;
  void DisplayFinalized() override;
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
  std::vector<GameObserver*> observers_;
};

// The recorder when `recordTo` names a file (which it creates, or throws), else an observer that does nothing.
std::unique_ptr<GameObserver> MakeGameObserver(const std::filesystem::path& recordTo);

}  // namespace brimto
