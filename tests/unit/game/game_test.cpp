// The game's commands and the tick's rules on the core alone, and every recorded game played again on the
// rules alone: its seeds, time steps and presses, with no sprite and no surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/tables.h"
#include "support/fixed_seeds.h"

namespace brimto {

namespace {

// A game over values of the test's own.
struct Board {
  GameState state;
  RaceField field;
  RandomGenerator random;
  FixedSeeds seeds;
  Game game{state, field, random, seeds};
};

TEST(NewRun, StartsWithTheRecordReadAndAThousandAndReseeds) {
  Board b;
  b.state.Money = 5;
  b.state.FieldBuilt = true;
  b.seeds.counter = 0x1234567890ull;
  b.game.NewRun("Ann", 7000);
  EXPECT_EQ(b.state.RecordName, "Ann");
  EXPECT_EQ(b.state.RecordMoney, 7000);
  EXPECT_EQ(b.state.Money, 1000);
  EXPECT_FALSE(b.state.FieldBuilt);
  EXPECT_EQ(b.random.RandSeed, 0x34567890u) << "the counter's low 32 bits";
  EXPECT_EQ(b.state.PlayerName, "Label1") << "until the name dialog answers";
}

TEST(BuildField, OnceOnly) {
  Board b;
  EXPECT_TRUE(b.game.BuildField(78));
  EXPECT_TRUE(b.state.FieldBuilt);
  EXPECT_EQ(b.field.RacerNo(3).X, -20);
  EXPECT_EQ(b.field.RacerNo(3).Image, 31);
  b.field.RacerNo(3).X = 500;
  EXPECT_FALSE(b.game.BuildField(78));
  EXPECT_EQ(b.field.RacerNo(3).X, 500) << "a second build changes nothing";
}

TEST(BetCommands, TheRulesOfEachCommand) {
  enum Command { Choose2, Start, Raise, Lower };
  struct Case {
    const char* what;
    Command command;
    int chosen, bet, money;
    int chosenAfter, betAfter, moneyAfter;
    bool racingAfter;
  };
  const Case cases[] = {
      {"choose", Choose2, 0, 3, 1000, 2, 3, 1000, false},
      {"start without a racer", Start, 0, 3, 1000, 0, 3, 1000, false},
      {"start takes the stake", Start, 1, 1, 1000, 1, 1, 900, true},
      {"a stake above the money", Start, 1, 9, 1000, 1, 9, 1000 - 1000000, true},
      {"the money stops at the lowest amount", Start, 1, 9, -2147483000, 1, 9, -2147483647 - 1, true},
      {"raise without a racer", Raise, 0, 3, 1000, 0, 3, 1000, false},
      {"raise", Raise, 4, 3, 1000, 4, 4, 1000, false},
      {"raise at the top", Raise, 4, 9, 1000, 4, 9, 1000, false},
      {"lower without a racer", Lower, 0, 3, 1000, 0, 3, 1000, false},
      {"lower", Lower, 4, 3, 1000, 4, 2, 1000, false},
      {"lower at the bottom", Lower, 4, 0, 1000, 4, 0, 1000, false},
  };
  for (const Case& c : cases) {
    Board b;
    GameState& s = b.state;
    s.ChosenRacer = c.chosen;
    s.BetIndex = c.bet;
    s.Money = c.money;
    s.Winner = 3;
    s.HoldTicks = 13;
    switch (c.command) {
      case Choose2:
        b.game.ChooseRacer(2);
        break;
      case Start:
        b.game.StartRace();
        break;
      case Raise:
        b.game.RaiseStake();
        break;
      case Lower:
        b.game.LowerStake();
        break;
    }
    EXPECT_EQ(s.ChosenRacer, c.chosenAfter) << c.what;
    EXPECT_EQ(s.BetIndex, c.betAfter) << c.what;
    EXPECT_EQ(s.Money, c.moneyAfter) << c.what;
    EXPECT_EQ(s.Racing, c.racingAfter) << c.what;
    EXPECT_EQ(s.StartHold, c.racingAfter) << c.what;
    EXPECT_EQ(s.Winner, c.racingAfter ? 0 : 3) << c.what;
    EXPECT_EQ(s.HoldTicks, 13) << c.what << ": a start does not reset the hold count";
    EXPECT_EQ(b.game.TakesBets(), !c.racingAfter) << c.what;
  }
}

TEST(StartHold, EndsAtTheNextWrapOfTheRacingTickCount) {
  struct Case {
    int holdTicksAtStart;
    int endsOnTick;
  };
  for (const Case c : {Case{0, 20}, Case{13, 7}, Case{19, 1}}) {
    Board b;
    b.state.Racing = true;
    b.state.StartHold = true;
    b.state.HoldTicks = c.holdTicksAtStart;
    int tick = 0;
    while (b.state.StartHold && tick < 100) {
      b.game.CountHoldTick();
      ++tick;
    }
    EXPECT_EQ(tick, c.endsOnTick) << "HoldTicks " << c.holdTicksAtStart;
    EXPECT_EQ(b.state.HoldTicks, 0);
  }
}

TEST(StartHold, CountsOnlyRacingTicks) {
  Board b;
  b.state.StartHold = true;
  b.state.HoldTicks = 19;
  b.game.CountHoldTick();
  EXPECT_TRUE(b.state.StartHold);
  EXPECT_EQ(b.state.HoldTicks, 19);
}

TEST(Standings, RankingTable) {
  struct Case {
    std::array<int, 4> keys;
    std::array<int, 4> order;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {1, 2, 3, 4}},         {{-100, -100, -100, -100}, {1, 2, 3, 4}}, {{10, 20, 30, 40}, {4, 3, 2, 1}},
      {{500, 700, 700, 100}, {2, 3, 1, 4}}, {{5000, -100, -100, 4990}, {1, 4, 2, 3}}, {{10, 10, 10, 11}, {4, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    Board b;
    GameState& s = b.state;
    for (int n = 1; n <= 4; ++n) s.StandingKeys[static_cast<std::size_t>(n)] = c.keys[static_cast<std::size_t>(n - 1)];
    b.game.RankStandings();
    for (int p = 1; p <= 4; ++p)
      EXPECT_EQ(s.Standings[static_cast<std::size_t>(p)], c.order[static_cast<std::size_t>(p - 1)]);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(s.StandingKeys[static_cast<std::size_t>(n)], -100);
  }
}

TEST(StepRacers, RacersOneToFourAndACrossingStopsTheOnesAfterIt) {
  Board b;
  b.game.BuildField(78);
  b.state.Racing = true;
  b.state.ChosenRacer = 3;
  for (Racer& r : b.field.Racers) {
    r.Pace = 100;
    r.PaceSpan = 1 << 30;
  }
  b.field.RacerNo(2).X = 5020 - 20 - 78 - 1;  // over its line with this step
  b.field.RacerNo(3).X = 5020 - 30 - 78 - 1;  // would be too
  EXPECT_FALSE(b.game.StepRacers(10)) << "the chosen racer 3 did not step: the view stays";
  EXPECT_EQ(b.state.Winner, 2);
  EXPECT_TRUE(b.game.FinishPending());
  EXPECT_EQ(b.field.RacerNo(1).X, 5.0);
  EXPECT_EQ(b.field.RacerNo(3).X, 5020 - 30 - 78 - 1);
  EXPECT_EQ(b.field.RacerNo(4).X, -30);
  EXPECT_EQ(b.seeds.reads, 2) << "racers 1 and 2 reseeded";

  b.state = GameState{};
  b.state.Racing = true;
  b.state.ChosenRacer = 4;
  b.field.RacerNo(2).X = b.field.RacerNo(3).X = 0;
  EXPECT_TRUE(b.game.StepRacers(10)) << "the chosen racer moved the view";
  EXPECT_EQ(b.field.ViewX, 200 - b.field.RacerNo(4).X);
}

// --- Recorded games on the rules alone --------------------------------------------------------------

std::string Unhex(const std::string& hex) {
  if (hex == "-") return {};
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Plays a recording (the format of src/app/replay_log.h) with the game's rules only. A press is turned into
// the command of the panel under it at the designed 640 x 480; pointer moves and frames are the screen's and
// are passed over. Throws at the first line where the rules depart from the recording.
class CoreReplay final : public SeedSource, public SettlementActions {
 public:
  explicit CoreReplay(const std::filesystem::path& file) : name_(file.filename().string()) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::vector<std::string> w;
      for (std::string word; words >> word;) w.push_back(word);
      if (!w.empty()) lines_.push_back(w);
    }
  }

  std::vector<std::pair<int, int>> races;  // winner and money after each settlement
  std::vector<std::string> messages;
  int ticks = 0;
  bool closed = false;

  void Play() {
    Take("brimto-replay");
    // The record file as start-up found it: none is created with its default lines and read as nothing.
    const std::string before = Take("record-file").at(1);
    AnsiString name;
    std::int32_t money = 0;
    record_ = "Player\r\n1000\r\n";
    if (before != "none") {
      record_ = Unhex(before);
      std::istringstream lines(record_);
      std::string number;
      std::getline(lines, name);
      std::getline(lines, number);
      if (!name.empty() && name.back() == '\r') name.pop_back();
      money = std::stoi(number);
    }
    game_.NewRun(name, money);
    PlayUntil("record-file-after");
    if (Unhex(Take("record-file-after").at(1)) != record_) Fail("the record file ends otherwise");
    Take("end");
  }

  // The reseeds read the recorded values, in order.
  bool PerformanceCounter(std::uint64_t& value) override {
    if (Peek() == "ms") return false;
    value = std::stoull(Take("seed").at(1));
    return true;
  }
  std::uint32_t Milliseconds() override { return static_cast<std::uint32_t>(std::stoul(Take("ms").at(1))); }

  // The settlement's actions, checked against the recording.
  void ShowMessage(const AnsiString& text) override {
    const auto w = Take("modal");
    if (w.size() != 3 || w[1] != "box" || Unhex(w[2]) != text) Fail("another message");
    messages.push_back(text);
    PlayUntil("end-modal");
    Take("end-modal");
  }
  void CloseMainWindow() override {
    Take("close");
    closed = true;
  }
  void WriteRecord(const AnsiString& name, std::int32_t money) override {
    if (Unhex(Take("player-name").at(1)) != name) Fail("the record takes another name");
    record_ = name + "\r\n" + std::to_string(money) + "\r\n";
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(name_ + " line " + std::to_string(next_) + ": " + what);
  }
  std::string Peek() const { return next_ < lines_.size() ? lines_[next_][0] : std::string(); }
  std::vector<std::string> Take(const std::string& kind) {
    if (Peek() != kind) Fail("the rules do " + kind + " where the recording has " + Peek());
    return lines_[next_++];
  }
  const std::vector<std::string>* FindAhead(const std::string& kind) const {
    for (std::size_t i = next_; i < lines_.size(); ++i)
      if (lines_[i][0] == kind) return &lines_[i];
    return nullptr;
  }

  void PlayUntil(const std::string& last) {
    while (Peek() != last) {
      if (next_ >= lines_.size()) Fail("the recording ends too early");
      const std::vector<std::string> w = lines_[next_++];
      const std::string& kind = w[0];
      if (kind == "tick") {
        if (closed) Fail("a tick after the close");
        Tick(std::stoi(w.at(1)));
      } else if (kind == "down") {
        Press(std::stoi(w.at(1)), std::stoi(w.at(2)));
      } else if (kind == "key") {
        // Esc ends the game; Alt and Alt+Enter change no rule. The betting keys would need the key map of
        // src/input: a recording with them is not played here.
        const int key = std::stoi(w.at(1));
        if (key == 27)
          CloseMainWindow();
        else if (key != 18 && key != 13)
          Fail("a key this replay does not map: " + w.at(1));
      } else if (kind == "activate") {
        if (!game_.BuildField(78)) Fail("the field was built already");
        Modal("name");
        if (const auto* name = FindAhead("player-name")) game_.SetPlayerName(Unhex(name->at(1)));
      } else if (kind != "move") {
        Fail("the rules do nothing like " + kind + " here");
      }
    }
  }

  // One tick's rules in the tick's order: the racers' step, the settlement, the start hold (while the main
  // window shows). The ranking only feeds the standings list and decides no outcome.
  void Tick(int lag) {
    ++ticks;
    game_.StepRacers(lag);
    if (game_.FinishPending()) {
      game_.SettleRace(*this);
      const auto w = Take("race");
      if (std::stoi(w.at(1)) != state_.Winner || std::stoi(w.at(2)) != state_.Money)
        Fail("the race ends with " + std::to_string(state_.Winner) + " and " + std::to_string(state_.Money));
      races.emplace_back(state_.Winner, state_.Money);
    }
    if (Peek() == "hidden")
      Take("hidden");
    else
      game_.CountHoldTick();
    Take("frame");
  }

  // The panel under a press at the designed size, in the order a press tests them.
  void Press(int x, int y) {
    auto inside = [x, y](int left, int right, int top, int bottom) {
      return left < x && x < right && top < y && y < bottom;
    };
    if (!game_.TakesBets()) return;
    for (int i = 1; i <= RacerCount; ++i)
      if (inside(440, 640, 70 * i, 70 * i + 50)) game_.ChooseRacer(i);
    if (inside(220, 420, 430, 480)) game_.StartRace();
    if (inside(220, 270, 20, 70)) game_.RaiseStake();
    if (inside(590, 640, 0, 50)) Modal("about");
    if (inside(240, 290, 40, 90)) game_.LowerStake();
  }

  void Modal(const std::string& what) {
    if (Take("modal").at(1) != what) Fail("another window opens");
    PlayUntil("end-modal");
    Take("end-modal");
  }

  std::string name_;
  std::vector<std::vector<std::string>> lines_;
  std::size_t next_ = 0;
  AnsiString record_;
  GameState state_;
  RaceField field_;
  RandomGenerator random_;
  Game game_{state_, field_, random_, *this};
};

std::vector<std::filesystem::path> Recordings() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(BRIMTO_TEST_SOURCE_DIR) / "tests" / "replays"))
    if (entry.path().extension() == ".replay") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RecordedGames, TheRulesAlonePlayEveryRecordedGameToItsRecordedOutcomes) {
  const auto files = Recordings();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    CoreReplay replay(file);
    try {
      replay.Play();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    // Both games: a won race at stake 1000, then a lost one at the top stake that ends the game.
    EXPECT_EQ(replay.races, (std::vector<std::pair<int, int>>{{1, 4000}, {3, -1000}}));
    EXPECT_EQ(replay.messages.size(), 5u);
    EXPECT_TRUE(replay.closed);
    EXPECT_GT(replay.ticks, 2000);
  }
}

}  // namespace

}  // namespace brimto
