// Settlement as a table: money, the messages in order, the record write and the end of the game.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/settlement.h"
#include "game/tables.h"

namespace brimto {

namespace {

// Runs SettleRace on states set up as they stand right after a race and compares the money, the
// record and the outside actions with results worked out by hand. Settle names the player, hands
// the state and a Recording to SettleRace, and returns the events in the order they were called.
// Recording shares the state by reference, so it can check a flag in the middle of the settlement.
// The stake has already left Money when a case begins: a win adds four stakes, a loss takes
// nothing more.
struct Outcome {
  std::vector<std::string> events;  // messages, "close", "write <name> <money>"
};

// Keeps what the settlement did outside the game state, in order.
struct Recording final : SettlementActions {
  GameState& s;
  bool failWrite;
  Outcome out;
  Recording(GameState& state, bool fail) : s(state), failWrite(fail) {}
  void ShowMessage(const AnsiString& t) override {
    EXPECT_FALSE(s.FinishPending) << "cleared before the first message";
    out.events.push_back(t);
  }
  void CloseMainWindow() override { out.events.push_back("close"); }
  void WriteRecord(const AnsiString& name, std::int32_t money) override {
    out.events.push_back("write " + name + " " + std::to_string(money));
    // The event is noted before the throw, but Settle then returns no Outcome, so a test of a
    // failed write can look only at the state.
    if (failWrite) throw std::runtime_error("I/O error 105");
  }
};

// The player's name is Ann, the name dialog's answer.
Outcome Settle(GameState& s, bool failWrite = false) {
  s.PlayerName = "Ann";
  Recording actions(s, failWrite);
  SettleRace(s, actions);
  return actions.out;
}

std::string Won(int racer) { return std::string(CP1251(u8"Выиграл: ")) + std::string(RacerNames()[racer]); }
std::string Gain(int amount) { return std::string(CP1251(u8"Поздрвляем! Ваш выигрыш: ")) + std::to_string(amount); }
const std::string NoMoney(CP1251(u8"У вас не осталось денег"));
const std::string Lost(CP1251(u8"Вы проиграли"));

TEST(Settlement, OutcomesTable) {
  struct Case {
    const char* what;
    int winner, chosen, bet, moneyAfterStake, record;
    int money;
    std::vector<std::string> events;
  };
  // Bet index 1 stakes 100: 900 + 4 x 100 = 1300, while the gain shown is 300, without the
  // returned stake. Index 9 stakes 1000000: -999000 + 4000000 = 3001000.
  const std::vector<Case> cases = {
      {"win with 100 from 1000", 2, 2, 1, 900, 5000, 1300, {Won(2), Gain(300)}},
      {"loss", 3, 1, 1, 900, 5000, 900, {Won(3)}},
      {"loss to 40 ends the game", 1, 4, 3, 40, 5000, 40, {Won(1), NoMoney, Lost, "close"}},
      {"loss to exactly 50 plays on", 1, 4, 3, 50, 5000, 50, {Won(1)}},
      {"loss to 49 ends the game", 1, 4, 3, 49, 5000, 49, {Won(1), NoMoney, Lost, "close"}},
      {"a win from 0 pays the stake of 50 back fourfold", 3, 3, 0, 0, 5000, 200, {Won(3), Gain(150)}},
      {"money equal to the record: no write", 4, 1, 0, 950, 950, 950, {Won(4)}},
      {"money one above the record: written", 4, 1, 0, 951, 950, 951, {Won(4), "write Ann 951"}},
      {"a record of 0 beaten by a loss", 1, 2, 0, 950, 0, 950, {Won(1), "write Ann 950"}},
      {"game over above a tiny record", 1, 2, 0, 40, -5, 40, {Won(1), NoMoney, Lost, "close", "write Ann 40"}},
      {"stake above the money, lost", 2, 1, 9, 1000 - 1000000, 1000, -999000, {Won(2), NoMoney, Lost, "close"}},
      {"stake above the money, won",
       1,
       1,
       9,
       1000 - 1000000,
       1000,
       3001000,
       {Won(1), Gain(3000000), "write Ann 3001000"}},
  };
  for (const Case& c : cases) {
    GameState s;
    s.FinishPending = true;
    s.Winner = c.winner;
    s.ChosenRacer = c.chosen;
    s.BetIndex = c.bet;
    s.Money = c.moneyAfterStake;
    s.RecordMoney = c.record;
    s.RecordName = "Old";
    const Outcome out = Settle(s);
    EXPECT_EQ(s.Money, c.money) << c.what;
    EXPECT_EQ(out.events, c.events) << c.what;
    EXPECT_FALSE(s.FinishPending) << c.what;
    // The record write comes last, even after the window is closed, so the last event alone tells
    // whether there was one. rfind from position 0 matches only at the start of the text.
    const bool wrote = !out.events.empty() && out.events.back().rfind("write", 0) == 0;
    EXPECT_EQ(s.RecordMoney, wrote ? c.money : c.record) << c.what;
    EXPECT_EQ(s.RecordName, wrote ? "Ann" : "Old") << c.what;
  }
}

// The win gives 950 + 4 x 50 = 1150, above the record of 1000. Money and record must both be set
// before the write is tried, or the throw would lose them.
TEST(Settlement, AFailedWriteKeepsTheNewRecordInMemoryAndEndsTheCaller) {
  GameState s;
  s.FinishPending = true;
  s.Winner = s.ChosenRacer = 1;
  s.BetIndex = 0;
  s.Money = 950;
  s.RecordMoney = 1000;
  EXPECT_THROW(Settle(s, true), std::runtime_error);
  EXPECT_EQ(s.Money, 1150);
  EXPECT_EQ(s.RecordMoney, 1150);
  EXPECT_EQ(s.RecordName, "Ann");
  EXPECT_FALSE(s.FinishPending);
}

TEST(Settlement, PayoutSaturatesInsteadOfOverflowing) {
  GameState s;
  s.FinishPending = true;
  s.Winner = s.ChosenRacer = 1;
  s.BetIndex = 9;
  s.Money = 2147000000;
  // The sum 2147000000 + 4000000 passes the 32-bit maximum. The record already stands at that
  // maximum, and equal money is no new record.
  s.RecordMoney = 2147483647;
  Settle(s);
  EXPECT_EQ(s.Money, 2147483647);
}

}  // namespace

}  // namespace brimto
