// The game's commands and the tick's rules over the game state and the race field.
#include "game/game.h"

#include "game/money.h"
#include "game/tables.h"

namespace brimto {

// Applies commands and tick steps to the shared game state and field. Starting a race takes the
// stake and sets Racing and StartHold; the racers' steps then refresh the ranking keys and may end
// the race, while counted ticks release the hold. Ranking uses up the keys the steps left.
void Game::NewRun(const AnsiString& recordName, std::int32_t recordMoney) {
  state_.RecordName = recordName;
  state_.RecordMoney = recordMoney;
  state_.Money = 1000;
  state_.FieldBuilt = false;
  random_.Randomize(seeds_);
}

bool Game::BuildField(int racerWidth) {
  if (state_.FieldBuilt) return false;
  SetUpField(field_, racerWidth);
  state_.FieldBuilt = true;
  return true;
}

void Game::ChooseRacer(int racer) { state_.ChosenRacer = racer; }

void Game::StartRace() {
  if (state_.ChosenRacer == 0) return;
  state_.Money =
      SaturatingAdd(state_.Money, -static_cast<std::int64_t>(BetAmounts[static_cast<std::size_t>(state_.BetIndex)]));
  state_.StartHold = true;
  state_.Racing = true;
  state_.Winner = 0;
}

void Game::RaiseStake() {
  if (state_.ChosenRacer != 0 && state_.BetIndex < BetCount - 1) ++state_.BetIndex;
}

void Game::LowerStake() {
  if (state_.ChosenRacer != 0 && state_.BetIndex > 0) --state_.BetIndex;
}

bool Game::StepRacers(int lagCount) {
  bool viewMoved = false;
  // Runs in number order: a crossing clears Racing, so the racers after it return early with their
  // keys unchanged.
  for (Racer& racer : field_.Racers)
    if (RacerStep(state_, field_, racer, lagCount, random_, seeds_).MoveView) viewMoved = true;
  return viewMoved;
}

void Game::CountHoldTick() {
  if (!state_.Racing) return;
  ++state_.HoldTicks;
  // The twentieth counted tick ends the hold, and the counter restarts from 0 for the next one.
  if (state_.HoldTicks >= HoldTicksPerStart) {
    state_.HoldTicks = 0;
    state_.StartHold = false;
  }
}

void Game::RankStandings() {
  bool placed[RacerCount + 1] = {};
  for (int p = 1; p <= RacerCount; ++p) {
    int best = 0;
    for (int n = 1; n <= RacerCount; ++n) {
      if (placed[n]) continue;
      // Strictly greater, so a tie stays with the lower number: keys 310, 420, 420, 305 give the
      // order 2, 3, 1, 4.
      if (best == 0 ||
          state_.StandingKeys[static_cast<std::size_t>(n)] > state_.StandingKeys[static_cast<std::size_t>(best)])
        best = n;
    }
    placed[best] = true;
    state_.Standings[static_cast<std::size_t>(p)] = best;
    state_.StandingKeys[static_cast<std::size_t>(best)] = -100;
  }
}

}  // namespace brimto
