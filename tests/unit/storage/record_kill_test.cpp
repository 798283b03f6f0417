// Record writes killed at random moments: the record is always whole, and at most one stray file is left.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "storage/record_file.h"
#include "support/scratch_folder.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

class KilledWriteTest : public ScratchFolderTest {};

// BRIMTO_KILL_ROUNDS asks for a longer run; BRIMTO_KILL_SEED replays one.
int EnvOr(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

TEST_F(KilledWriteTest, ARecordWriteKilledAnywhereKeepsAWholeRecordAndLeavesAtMostOneStrayFile) {
  const int rounds = std::min(EnvOr("BRIMTO_KILL_ROUNDS", 300), 2100);
  constexpr std::int32_t kMoneyStep = 1'000'000;
  const unsigned seed = static_cast<unsigned>(EnvOr("BRIMTO_KILL_SEED", static_cast<int>(std::random_device{}())));
  std::printf("kill seed %u, %d rounds\n", seed, rounds);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 3000);

  const fs::path folder = dir_ / "qumofiles";
  const fs::path file = folder / "rec.jpg";
  fs::create_directories(folder);
  PutBytes(file, "Player\r\n1000\r\n");
  const std::regex whole("(Player\r\n1000|Ann\r\n[0-9]+)\r\n");

  int strayAfterKill = 0;
  std::size_t mostNames = 1;
  for (int round = 0; round < rounds; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Writes records back to back until it is killed, each better than any before, so none is kept back.
      for (std::int32_t money = (round + 1) * kMoneyStep;; ++money) {
        try {
          RecordFile(file).Write("Ann", money);
        } catch (...) {
          _exit(3);
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed by itself in round " << round;

    ASSERT_TRUE(std::regex_match(Bytes(file), whole)) << "round " << round << ": \"" << Bytes(file) << "\"";
    const std::set<std::string> names = Names(folder);
    mostNames = std::max(mostNames, names.size());
    if (names.size() > 1) ++strayAfterKill;
  }
  std::printf("%d of %d kills left a file beside the record; most files at once: %zu\n", strayAfterKill, rounds,
              mostNames);
  EXPECT_LE(mostNames, 2u) << "a crash may leave one temporary file, never more";

  // The next start clears what the crashes left and reads the whole record.
  AnsiString name;
  std::int32_t money = 0;
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file).ReadOrCreate(name, money); }), "");
  EXPECT_EQ(Names(folder), std::set<std::string>{"rec.jpg"});
  EXPECT_TRUE(name == "Ann" || name == "Player") << name;
}

}  // namespace

}  // namespace brimto
