// What the main window tells whoever watches the game: the reseeds' values, the ticks and their frames,
// the input that reached the game, the windows it opened and the outcomes. Attached once at start-up:
// the recorder when the game is recorded, else one that does nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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
  // A tick that can draw, with its time step; it found the main window hidden (no slide).
  virtual void Tick(int /*lagCount*/) {}
  virtual void MainWindowHidden() {}
  // The frame the tick leaves on the screen: the back surface, drawn anew or kept.
  virtual void FrameShown(const Surface& /*back*/) {}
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

// The recorder when `recordTo` names a file (which it creates, or throws), else an observer that does nothing.
std::unique_ptr<GameObserver> MakeGameObserver(const std::filesystem::path& recordTo);

}  // namespace brimto
