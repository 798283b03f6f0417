// A whole game played headless from a fixed seed, a scripted clock and scripted input, to game over.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/tables.h"
#include "platform/message_box.h"
#include "support/scripted_program.h"

namespace {

struct Race {
  int moneyBefore = 0;  // after the stake was taken
  int winner = 0;
  int moneyAfter = 0;   // as the winner message shows it
};

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plays: name "Ива", racer 1, stake 500, then starts race after race and closes every message with Enter.
std::vector<Race> PlayToGameOver(ScriptedProgram& p, std::vector<std::string>& messages) {
  std::vector<Race> races;
  std::size_t answered = 0;  // message boxes closed so far
  p.Wait("dialog open", [&] { return p.form1 && p.form1->InModal(); })
      .Do("name", [&] { ScriptedProgram::PushText(*p.form1, "Ива"); })
      .Idle(2)
      .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&] { return !p.form1->InModal(); })
      .Do("choose racer 1, stake up twice to 500", [&] {
        ScriptedProgram::Click(*p.main, 500, 90);
        for (int i = 0; i < 2; ++i) ScriptedProgram::Click(*p.main, 240, 40);
      })
      .Idle(3)
      .Wait("play until the game ends", [&] {
        GameState& s = p.state;
        TForm* top = Application().TopModal();
        if (auto* box = dynamic_cast<TMessageForm*>(top)) {
          // The settlement's first box: the race is over and already paid.
          if (!races.empty() && races.back().winner == 0) {
            races.back().winner = s.Winner;
            races.back().moneyAfter = s.Money;
          }
          // Each box is answered once; a box shows its text to the script when it is up.
          if (p.messages.size() > answered) {
            answered = p.messages.size();
            ScriptedProgram::PressKey(*box, SDLK_RETURN);
          }
          return false;
        }
        const bool waitingForFinish = !races.empty() && races.back().winner == 0;
        if (s.Racing) {
          if (races.back().moneyBefore == 0) races.back().moneyBefore = s.Money;
        } else if (!waitingForFinish && !s.FinishPending && s.PanelShift == 0 && !top) {
          races.push_back({});
          ScriptedProgram::Click(*p.main, 300, 450);
        }
        return false;  // the program ends when the game is over
      });
  p.maxIdlePasses = 60000;
  p.Run();
  messages = p.messages;
  return races;
}

TEST(Replay, AWholeGameFromAFixedSeedEndsAsRecorded) {
  ScriptedProgram p("replay");
  p.clock.counterJitter = 20000;
  // The seed of this game: ten races, two of them won. The game depends on every idle pass the program
  // makes, so a change to the loop or to this script plays another game: record that one on purpose.
  p.clock.counter = 14;  // the racers' reseeds read different values, as on a real machine
  std::vector<std::string> messages;
  const std::vector<Race> races = PlayToGameOver(p, messages);
  std::string played;
  for (const Race& r : races) played += " " + std::to_string(r.winner) + ":" + std::to_string(r.moneyAfter);
  ASSERT_EQ(p.failure, "") << "races played (winner:money):" << played;
  ASSERT_FALSE(races.empty());

  // Every race follows the rules: stake 500 taken, four times the stake back when racer 1 wins.
  int money = 1000;
  int best = 0;  // no record file at the start: the record in memory is 0
  bool recordSet = false;
  std::vector<std::string> expectedMessages;
  for (const Race& r : races) {
    ASSERT_NE(r.winner, 0);
    EXPECT_EQ(r.moneyBefore, money - 500);
    money = r.moneyBefore + (r.winner == 1 ? 2000 : 0);
    EXPECT_EQ(r.moneyAfter, money);
    expectedMessages.push_back(std::string(CP1251(u8"Выиграл: ")) + std::string(RacerNames()[r.winner]));
    if (r.winner == 1) expectedMessages.push_back(std::string(CP1251(u8"Поздрвляем! Ваш выигрыш: ")) + "1500");
    if (money > best) {
      best = money;
      recordSet = true;
    }
  }
  EXPECT_LT(money, 50);
  expectedMessages.push_back(std::string(CP1251(u8"У вас не осталось денег")));
  expectedMessages.push_back(std::string(CP1251(u8"Вы проиграли")));
  EXPECT_EQ(messages, expectedMessages);

  // The replay itself: with this seed and clock the game runs exactly this way.
  std::vector<int> winners;
  for (const Race& r : races) winners.push_back(r.winner);
  EXPECT_EQ(winners, (std::vector<int>{1, 3, 1, 3, 2, 3, 3, 4, 3, 3}));

  // The record file holds the best money reached, with the typed name in Windows-1251.
  EXPECT_TRUE(recordSet);
  EXPECT_EQ(ReadAll(p.RecordPath()), std::string(CP1251(u8"Ива")) + "\r\n" + std::to_string(best) + "\r\n");
}

}  // namespace
