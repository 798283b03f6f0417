// The real program when its display dies, when the window manager hides its frame, with damaged record files,
// with no display at all, and beside a second copy of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
namespace layout = e2e::layout;

constexpr char kTitle[] = "Brimto! v. 1,0";
constexpr auto kRaceTimeout = 90s;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SurvivalEndToEnd : public ::testing::Test {
 public:  // the cases' steps below reach in
  void TearDown() override {
    game_.reset();
    other_.reset();
    x_.reset();
    if (!HasFailure()) std::filesystem::remove_all(home_);
  }

  void StartServer(bool windowManager = false) { x_ = std::make_unique<e2e::XServer>(1024, 768, windowManager); }
  void MakeHome(const std::string& name, const std::string& record = {}) {
    home_ = e2e::FreshDataHome("survival-" + name);
    if (!record.empty()) {
      std::filesystem::create_directories(home_ / "qumofiles");
      std::ofstream(RecordFile(), std::ios::binary) << record;
    }
  }
  std::filesystem::path RecordFile() const { return home_ / "qumofiles" / "rec.jpg"; }
  std::string Log() const { return e2e::ReadFileBytes(home_ / "game.log"); }

  // The game past its name dialog, on the betting screen.
  void StartGame() {
    game_ = std::make_unique<e2e::GameProcess>(*x_, home_);
    const auto id = e2e::AnswerNameDialog(*x_);
    ASSERT_TRUE(id) << "the name dialog did not appear or did not close; log: " << Log();
    main_ = *id;
    view_ = e2e::FrameView::Of(x_->WindowGeometry(main_));
  }
  void StartRace(int racer = 1) {
    e2e::ClickAt(*x_, view_, layout::RacerPanel(racer));
    e2e::ClickAt(*x_, view_, layout::Start());
  }
  std::optional<std::string> WaitForMessageBox(std::chrono::milliseconds timeout) {
    return x_->WaitForOtherWindow(kTitle, main_, timeout);
  }
  // Enter on a box that has the focus: true once its window is gone.
  bool CloseWithEnter(const std::string& box) {
    x_->Key("Return");
    return e2e::Eventually(
        [&] {
          const auto now = x_->Windows(kTitle);
          return std::find(now.begin(), now.end(), box) == now.end();
        },
        3s);
  }

  std::unique_ptr<e2e::XServer> x_;
  std::filesystem::path home_;
  std::unique_ptr<e2e::GameProcess> game_, other_;
  std::string main_;
  e2e::FrameView view_;
};

TEST_F(SurvivalEndToEnd, LosingTheDisplayEndsTheGameAtOnceWithOneLineAndTheRecordUntouched) {
  const struct {
    const char* when;
    void (*arrange)(SurvivalEndToEnd& t);
  } cases[] = {
      {"at the betting screen", [](SurvivalEndToEnd&) {}},
      {"during a race",
       [](SurvivalEndToEnd& t) {
         t.StartRace();
         std::this_thread::sleep_for(1500ms);
       }},
      {"with the about box open",
       [](SurvivalEndToEnd& t) {
         e2e::ClickAt(*t.x_, t.view_, layout::About());
         ASSERT_TRUE(t.x_->WaitForWindow("About", 5s)) << "the about box did not open";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    StartServer();
    MakeHome("lost", "Ann\r\n5000\r\n");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
    x_->Kill();
    // The issue asks for one second; the margin is for a loaded test machine.
    const auto status = game_->WaitForExit(3s);
    ASSERT_TRUE(status) << "the game still runs after its display went away";
    EXPECT_EQ(*status, 1);
    const auto lines = Lines(Log());
    ASSERT_EQ(lines.size(), 1u) << Log();
    EXPECT_EQ(lines[0].rfind("brimto: lost the connection to the display", 0), 0u) << lines[0];
    EXPECT_EQ(e2e::ReadFileBytes(RecordFile()), "Ann\r\n5000\r\n");
    game_.reset();
    x_.reset();
  }
}

TEST_F(SurvivalEndToEnd, AMessageBoxAnsweredWhileTheMainFrameIsHiddenLetsTheGamePlayOnAndStoreTheRecord) {
  StartServer(true);
  MakeHome("hidden", "Ann\r\n0\r\n");
  ASSERT_NO_FATAL_FAILURE(StartGame());
  StartRace();
  const auto box = WaitForMessageBox(kRaceTimeout);
  ASSERT_TRUE(box) << "no message box after the race";
  // The window manager hides the main window's frame (as when it is minimised or on another desktop): the
  // main window is still mapped, but no longer viewable.
  const std::string frame = x_->FrameOf(main_);
  ASSERT_NE(frame, main_) << "no window-manager frame around the main window";
  x_->Run("xdotool windowunmap " + frame);
  // Every box of the settlement is answered; the record write comes after them.
  for (auto next = box; next; next = WaitForMessageBox(1500ms)) {
    x_->WaitForFocus(*next, 2s);
    ASSERT_TRUE(CloseWithEnter(*next)) << "Enter did not close the box";
  }
  // 1000 - 50 or 1000 - 50 + 4 * 50, either above the record of 0, under the dialog's name.
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        const std::string record = e2e::ReadFileBytes(RecordFile());
        return record == "Player!!!\r\n950\r\n" || record == "Player!!!\r\n1150\r\n";
      },
      3s))
      << "record file: \"" << e2e::ReadFileBytes(RecordFile()) << "\"";
  EXPECT_TRUE(game_->Running()) << "log: " << Log();
  EXPECT_EQ(Log().find("refused"), std::string::npos) << "a request of ours failed: " << Log();

  x_->Run("xdotool windowmap " + frame);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(game_->Running());
}

TEST_F(SurvivalEndToEnd, ADamagedRecordIsReportedInTheBoxAndOnTheTerminalAndTheGameStarts) {
  const struct {
    const char* label;
    std::string record;
    std::string logLine;  // after "brimto: "; empty for a record that reads without an error
  } cases[] = {
      {"a letter in the number", "Ann\r\n12x4\r\n", "rec.jpg: Invalid numeric input"},
      {"a first line of a megabyte", std::string(1 << 20, 'Z') + "\r\n777\r\n", ""},
      {"binary garbage", std::string("\x00\xff\x01\r\r\n\x80zz\n", 11), "rec.jpg: Invalid numeric input"},
  };
  StartServer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MakeHome("damaged", c.record);
    game_ = std::make_unique<e2e::GameProcess>(*x_, home_);
    if (!c.logLine.empty()) {
      const auto box = x_->WaitForWindow(kTitle, 10s);
      ASSERT_TRUE(box) << "no error box; log: " << Log();
      x_->WaitForFocus(*box, 2s);
      x_->Key("Return");
    }
    const auto id = e2e::AnswerNameDialog(*x_);
    ASSERT_TRUE(id) << "the game did not start; log: " << Log();
    main_ = *id;
    view_ = e2e::FrameView::Of(x_->WindowGeometry(main_));
    const auto lines = Lines(Log());
    if (c.logLine.empty()) {
      EXPECT_TRUE(lines.empty()) << Log();
    } else {
      ASSERT_EQ(lines.size(), 1u) << Log();
      EXPECT_EQ(lines[0], "brimto: " + (home_ / "qumofiles" / c.logLine).string());
    }
    EXPECT_EQ(e2e::ReadFileBytes(RecordFile()), c.record) << "reading changed the file";
    x_->Key("Escape");
    game_->WaitForExit(5s);
    game_.reset();
  }
}

TEST_F(SurvivalEndToEnd, ARecordAnotherCopyStoredMeanwhileIsNotLowered) {
  StartServer(true);
  MakeHome("two", "Ann\r\n0\r\n");
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // A second copy of the game on the same record file; it stores a record of its own after this one started.
  other_ = std::make_unique<e2e::GameProcess>(*x_, home_);
  ASSERT_TRUE(x_->WaitForWindow("Form1", 10s));
  const auto before = x_->Windows(kTitle);  // this copy's main window and the other's
  // The other copy's windows open over this one's: put them out of the way.
  for (const auto& id : before)
    if (id != main_) x_->Run("xdotool windowunmap " + id);
  if (const auto dialog = x_->WaitForWindow("Form1", 2s)) x_->Run("xdotool windowunmap " + *dialog);
  {
    std::ofstream out(home_ / "qumofiles" / "other.tmp", std::ios::binary);
    out << "Other\r\n99999\r\n";
  }
  std::filesystem::rename(home_ / "qumofiles" / "other.tmp", RecordFile());

  // This copy's race ends with 950 or 1150, both above the 0 it read at its start, so it writes.
  x_->Run("timeout 5 xdotool windowactivate --sync " + main_ + " 2>/dev/null");
  StartRace();
  const auto newBox = [&](std::chrono::milliseconds timeout) {
    std::optional<std::string> found;
    e2e::Eventually(
        [&] {
          for (const auto& id : x_->Windows(kTitle))
            if (std::find(before.begin(), before.end(), id) == before.end()) found = id;
          return found.has_value();
        },
        timeout);
    return found;
  };
  int answered = 0;
  for (auto box = newBox(kRaceTimeout); box; box = newBox(1500ms)) {
    ASSERT_LT(answered, 3) << "more message boxes than a race has";
    x_->Run("timeout 5 xdotool windowactivate --sync " + *box + " 2>/dev/null");
    ASSERT_TRUE(CloseWithEnter(*box)) << "Enter did not close the box";
    ++answered;
  }
  ASSERT_GE(answered, 1) << "no settlement box";
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(e2e::ReadFileBytes(RecordFile()), "Other\r\n99999\r\n");
  EXPECT_TRUE(game_->Running());
}

// Another program (a backup tool, a stopped copy of the game) holds flock on the record's folder all along: the
// game still shows its name dialog at once, reads the record without the lock, and plays; the record of its
// race is written without the lock after a bounded wait; one line on standard error says so, once.
TEST_F(SurvivalEndToEnd, AFolderLockHeldByAnotherProgramNeitherStopsTheStartNorTheRecordAndIsSaidOnce) {
  StartServer(true);
  MakeHome("heldlock", "Ann\r\n0\r\n");
  const std::filesystem::path folder = home_ / "qumofiles";
  const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{held};
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  const auto launched = std::chrono::steady_clock::now();
  game_ = std::make_unique<e2e::GameProcess>(*x_, home_);
  // The wait's bound (2 s) is held on a fake clock by the storage and lock tests; here the point is that the
  // start goes on at all, so the limit leaves room for a loaded machine (a blocked start never shows it).
  const auto dialog = x_->WaitForWindow("Form1", 15s);
  ASSERT_TRUE(dialog) << "no name dialog within 15 s of the start; log: " << Log();
  const auto startedIn =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - launched);
  const std::string line = "brimto: " + folder.string() + ": locked by another program; going on without the lock";
  EXPECT_EQ(Lines(Log()), std::vector<std::string>{line}) << "after " << startedIn.count() << " ms";

  const auto id = e2e::AnswerNameDialog(*x_);
  ASSERT_TRUE(id) << "the name dialog did not close; log: " << Log();
  main_ = *id;
  view_ = e2e::FrameView::Of(x_->WindowGeometry(main_));
  StartRace();
  int answered = 0;
  for (auto box = WaitForMessageBox(kRaceTimeout); box; box = WaitForMessageBox(1500ms)) {
    ASSERT_LT(answered, 3) << "more message boxes than a race has";
    x_->WaitForFocus(*box, 2s);
    ASSERT_TRUE(CloseWithEnter(*box)) << "Enter did not close the box";
    ++answered;
  }
  ASSERT_GE(answered, 1) << "no settlement box";
  // 950 or 1150, above the record of 0: written without the lock once the wait has given up.
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        const std::string record = e2e::ReadFileBytes(RecordFile());
        return record == "Player!!!\r\n950\r\n" || record == "Player!!!\r\n1150\r\n";
      },
      5s))
      << "record file: \"" << e2e::ReadFileBytes(RecordFile()) << "\"";
  EXPECT_TRUE(game_->Running()) << "log: " << Log();
  EXPECT_EQ(Lines(Log()), std::vector<std::string>{line}) << "said other than once";
}

// The system asks the game to end (a logout's SIGTERM) while a settlement's message box waits for its answer:
// the box does not hold the end back, the process ends by the signal, the settings are written and the record
// file is whole (the one before the race, or the race's).
TEST_F(SurvivalEndToEnd, AnEndSignalWhileAMessageBoxWaitsEndsTheGameByTheSignal) {
  StartServer(true);
  MakeHome("signalbox", "Ann\r\n0\r\n");
  game_ = std::make_unique<e2e::GameProcess>(*x_, home_);
  ASSERT_TRUE(x_->WaitForWindow("Form1", 15s)) << "no name dialog; log: " << Log();
  const auto id = e2e::AnswerNameDialog(*x_);
  ASSERT_TRUE(id) << "the name dialog did not close; log: " << Log();
  main_ = *id;
  view_ = e2e::FrameView::Of(x_->WindowGeometry(main_));
  StartRace();
  ASSERT_TRUE(WaitForMessageBox(kRaceTimeout)) << "no settlement box; log: " << Log();

  ASSERT_EQ(::kill(game_->Pid(), SIGTERM), 0);
  const auto status = game_->WaitForExit(5s);
  ASSERT_TRUE(status) << "the message box held the end back; log: " << Log();
  EXPECT_EQ(*status, 128 + SIGTERM) << "not ended by the signal; log: " << Log();
  const std::string settings = e2e::ReadFileBytes(home_ / "config" / "brimto" / "brimto.conf");
  EXPECT_NE(settings.find("full_screen=0\n"), std::string::npos) << "settings: \"" << settings << "\"";
  const std::string record = e2e::ReadFileBytes(RecordFile());
  EXPECT_TRUE(record == "Ann\r\n0\r\n" || record == "Player!!!\r\n950\r\n" || record == "Player!!!\r\n1150\r\n")
      << "record file: \"" << record << "\"";
}

TEST(NoDisplayEndToEnd, WithoutADisplayTheGameEndsAtOnceAndSaysWhy) {
  const auto home = e2e::FreshDataHome("nodisplay");
  // A login session has its runtime folder; without one the Wayland library SDL tries adds a line of its own.
  e2e::GameProcess game(nullptr, home, e2e::Environment{{"XDG_RUNTIME_DIR", home.string()}});
  const auto status = game.WaitForExit(10s);
  ASSERT_TRUE(status) << "the game runs with no display";
  EXPECT_EQ(*status, 1);
  EXPECT_EQ(e2e::ReadFileBytes(home / "game.log"),
            "brimto: no display found (DISPLAY and WAYLAND_DISPLAY are not set)\n");
  EXPECT_FALSE(std::filesystem::exists(home / "qumofiles")) << "no record file is made for a game that never ran";

  // A window-less driver asked for by name is honoured (the headless tests run so).
  const auto asked = e2e::FreshDataHome("nodisplay-asked");
  e2e::GameProcess headless(nullptr, asked, e2e::Environment{{"SDL_VIDEODRIVER", "dummy"}});
  EXPECT_FALSE(headless.WaitForExit(1500ms)) << e2e::ReadFileBytes(asked / "game.log");
  std::filesystem::remove_all(home);
  std::filesystem::remove_all(asked);
}

}  // namespace

}  // namespace brimto
