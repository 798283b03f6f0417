// Telling several observers of the game the same events.
#include "app/game_observer.h"

namespace brimto {

// Passes each game event on to a list of observers, calling the same method with the same
// arguments in the order they were added. The list holds bare pointers and owns nothing, so an
// observer must outlive the last event sent through here. The loops look up size() and the element
// afresh on each pass, which keeps them valid when push_back moves the vector's storage in the
// middle of a round. Exceptions are not caught: one thrown by an observer ends the round and
// reaches the caller.
GameObservers::GameObservers(std::initializer_list<GameObserver*> observers) {
  for (GameObserver* o : observers)
    if (o) observers_.push_back(o);
}

// By index: an observer may add another while it is told.
void GameObservers::Starting(const std::filesystem::path& recordFile) {
  // With two observers, if the first adds a third at i = 0, the next check sees a size of 3 and
  // the new one is told at i = 2. A range-for would be left with invalid iterators if the storage
  // moved.
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->Starting(recordFile);
}

void GameObservers::SeedRead(std::uint64_t counter) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->SeedRead(counter);
}

void GameObservers::MillisecondsRead(std::uint32_t ms) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->MillisecondsRead(ms);
}

void GameObservers::FieldBuilt() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->FieldBuilt();
}

void GameObservers::TimerTicked(int lagCount) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->TimerTicked(lagCount);
}

void GameObservers::Tick(int lagCount) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->Tick(lagCount);
}

void GameObservers::MainWindowHidden() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->MainWindowHidden();
}

void GameObservers::FrameDrawn() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->FrameDrawn();
}

// The surface is handed on by reference, not copied here, so all the observers look at the same
// pixels.
void GameObservers::FrameShown(const Surface& back) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->FrameShown(back);
}

void GameObservers::DisplayInitialized() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->DisplayInitialized();
}

void GameObservers::DisplayFinalized() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->DisplayFinalized();
}

void GameObservers::PointerMoved(int x, int y) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->PointerMoved(x, y);
}

void GameObservers::PointerPressed(int x, int y) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->PointerPressed(x, y);
}

// Observers return nothing, so none of them can swallow a key before the next one gets it.
void GameObservers::KeyPressed(std::uint16_t key, unsigned shift) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->KeyPressed(key, shift);
}

void GameObservers::ModalOpened(const std::string& what) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->ModalOpened(what);
}

void GameObservers::MessageShown(const AnsiString& text) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->MessageShown(text);
}

// Carries no word of which window closed; an observer that needs to know must remember the opening
// it was told of.
void GameObservers::ModalClosed() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->ModalClosed();
}

void GameObservers::NewRecord(const AnsiString& playerName) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->NewRecord(playerName);
}

void GameObservers::RaceSettled(int winner, std::int32_t money) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->RaceSettled(winner, money);
}

void GameObservers::Closing() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->Closing();
}

// An observer may throw here when it cannot write what it kept, and those after it in the list are
// then not told, so the order of adding matters.
void GameObservers::Finished(const std::filesystem::path& recordFile) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->Finished(recordFile);
}

}  // namespace brimto
