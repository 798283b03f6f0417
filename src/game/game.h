// The game's rules over its values: every change to the game state and the race field is made here. Input
// turns a click or a key into one of the commands, the frame tick runs the tick's steps in its order, and
// the picture only reads.
#pragma once

#include <cstdint>

#include "base/ansi_string.h"
#include "game/game_state.h"
#include "game/race_field.h"
#include "game/random.h"
#include "game/seed_source.h"
#include "game/settlement.h"

namespace brimto {

class Game {
 public:
  // The reseeds read `seeds`; the state, the field and the generator are the caller's and outlive the game.
  Game(GameState& state, RaceField& field, RandomGenerator& random, SeedSource& seeds)
      : state_(state), field_(field), random_(random), seeds_(seeds) {}

  const GameState& State() const { return state_; }
  const RaceField& Field() const { return field_; }

  // Start-up: the record as far as it was read (empty and 0 without one), 1000 to play with, no field
  // yet, and the generator reseeded.
  void NewRun(const AnsiString& recordName, std::int32_t recordMoney);
  // The field's rules at the first activation, its racers' boxes racerWidth wide. False, and nothing
  // changes, when the field was built already.
  bool BuildField(int racerWidth);
  // The name dialog's answer, which a new record takes.
  void SetPlayerName(const AnsiString& name) { state_.PlayerName = name; }
  // The record file kept a better record another copy of the game stored: that one stays, and shows.
  void KeepStoredRecord(const AnsiString& name, std::int32_t money) {
    state_.RecordName = name;
    state_.RecordMoney = money;
  }

  // Bets are taken between races only. A press or a key asks once, then runs its commands in its order:
  // a start does not stop the commands after it in the same press.
  bool TakesBets() const { return !state_.Racing; }
  void ChooseRacer(int racer);
  // With a racer chosen: the stake taken (whatever the money), the racers held on their marks, no winner.
  void StartRace();
  // With a racer chosen, one step up or down the ladder, never past its ends.
  void RaiseStake();
  void LowerStake();

  // The tick's steps, in the tick's order. The racers' step: racers 1 to 4, each by the tick's time step; a
  // racer that crosses its line ends the race, and the ones after it stand still. True when the view moved.
  bool StepRacers(int lagCount);
  bool FinishPending() const { return state_.FinishPending; }
  void SettleRace(SettlementActions& actions) { brimto::SettleRace(state_, actions); }
  // A racing tick counted towards the end of the start hold (ticks while the main window shows).
  void CountHoldTick();
  // The standings by key, largest first, ties to the lower number; each key becomes -100 as its racer is
  // placed. Once for each frame drawn.
  void RankStandings();

 private:
  GameState& state_;
  RaceField& field_;
  RandomGenerator& random_;
  SeedSource& seeds_;
};

constexpr int HoldTicksPerStart = 20;

}  // namespace brimto
