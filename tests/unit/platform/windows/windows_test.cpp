// What is Windows' own in the platform layer, run under Wine: the known folders and the record's place,
// wide (UTF-16) names, the replace over an existing file, the folder lock, and the system's words for a failure.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/known_folders.h"
#include "platform/system/textfile.h"
#include "storage/record_file.h"
#include "support/fake_clock.h"
#include "support/scratch_folder.h"
#include "support/watchdog.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

std::wstring Environment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? value : L"";
}

TEST(WindowsFolders, TheRecordLivesInTheRoamingApplicationDataFolder) {
  const fs::path appData = ApplicationDataFolder();
  ASSERT_FALSE(appData.empty());
  EXPECT_TRUE(appData.is_absolute()) << appData;
  EXPECT_TRUE(fs::is_directory(appData)) << appData;
  EXPECT_EQ(appData, fs::path(Environment(L"APPDATA")));
  EXPECT_EQ(RecordFilePath(), appData / "qumofiles" / "rec.jpg");
  // The variables a parent sets do not move it: the shell's folder is asked.
  EXPECT_EQ(RecordFilePath([](const char*) { return "/elsewhere"; }), appData / "qumofiles" / "rec.jpg");
}

TEST(WindowsFolders, TheFirstReleasesRecordIsLookedForInItsVirtualisedCopyFirst) {
  const std::vector<fs::path> former = FormerRecordFilePaths();
  ASSERT_EQ(former.size(), 2u);
  EXPECT_EQ(former[0],
            fs::path(Environment(L"LOCALAPPDATA")) / "VirtualStore" / "Program Files" / "qumofiles" / "rec.jpg");
  EXPECT_EQ(former[1].wstring(), L"c:\\program files\\qumofiles\\rec.jpg");
}

class WindowsFiles : public ScratchFolderTest {};

TEST_F(WindowsFiles, CyrillicNamesAreWrittenAndReadAsThemselves) {
  const fs::path folder = dir_ / fs::path(u8"Игрок Ёж");
  ASSERT_TRUE(ForceDirectories(folder / u8"записи"));
  const fs::path file = folder / u8"записи" / u8"рекорд.jpg";
  TextFile out;
  out.Create(file);
  out.Write("\xC8\xE3\xF0\xEE\xEA");  // "Игрок" in Windows-1251
  out.WriteLineEnd();
  out.Close();
  ASSERT_NO_THROW(out.Check());
  EXPECT_TRUE(FileExists(file));
  // The name on the disk is the wide one meant, not the ANSI code page's reading of UTF-8 bytes.
  bool found = false;
  for (const auto& entry : fs::directory_iterator(folder / u8"записи"))
    found = found || entry.path().filename().wstring() == L"\u0440\u0435\u043a\u043e\u0440\u0434.jpg";
  EXPECT_TRUE(found);
  TextFile in;
  in.OpenRead(file);
  AnsiString line;
  in.ReadLine(line);
  in.Close();
  ASSERT_NO_THROW(in.Check());
  EXPECT_EQ(line, AnsiString("\xC8\xE3\xF0\xEE\xEA"));
  EXPECT_EQ(TemporaryPathOf(file).filename().wstring(), L".\u0440\u0435\u043a\u043e\u0440\u0434.jpg.tmp");
}

TEST_F(WindowsFiles, ARenameReplacesAnExistingFileAtOnce) {
  PutBytes(dir_ / "new", "new");
  PutBytes(dir_ / "old", "old");
  EXPECT_EQ(RenameFile(dir_ / "new", dir_ / "old"), 0);
  EXPECT_EQ(Bytes(dir_ / "old"), "new");
  EXPECT_FALSE(fs::exists(dir_ / "new"));
  EXPECT_EQ(RenameFile(dir_ / "missing", dir_ / "old"), ioFileNotFound);
  EXPECT_EQ(Bytes(dir_ / "old"), "new");
}

TEST_F(WindowsFiles, TheFolderLockMakesASecondWriterWait) {
  std::atomic<bool> second{false};
  std::thread other;
  {
    FolderLock first(dir_);
    ASSERT_TRUE(first.Held());
    other = std::thread([&] {
      FolderLock lock(dir_);
      second = lock.Held();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(second) << "the second lock was taken while the first was held";
  }
  other.join();
  EXPECT_TRUE(second) << "the second lock was not taken once the first was gone";
}

// The lock's file is its holder's to remove: none stays in the record's folder after a write or a lock, and
// while a holder lets go and others try, no two copies ever hold the folder at once.
TEST_F(WindowsFiles, TheFolderLockLeavesNoFileBehindAndStaysOneHoldersWhileItsFileComesAndGoes) {
  const auto entries = [&] {
    std::string names;
    for (const auto& entry : fs::directory_iterator(dir_)) names += entry.path().filename().string() + " ";
    return names;
  };
  {
    FolderLock lock(dir_);
    ASSERT_TRUE(lock.Held());
  }
  EXPECT_EQ(entries(), "") << "after a lock";
  RecordFile record(dir_ / "rec.jpg");
  EXPECT_EQ(record.Write("Bob", 2000), std::nullopt);
  EXPECT_EQ(entries(), "rec.jpg ") << "after a write";

  std::atomic<int> inside{0}, most{0}, taken{0}, missed{0};
  std::vector<std::thread> copies;
  constexpr int kCopies = 4, kTurns = 40;
  {
    Watchdog dog("four copies taking the folder lock in turn");
    for (int i = 0; i < kCopies; ++i)
      copies.emplace_back([&] {
        for (int turn = 0; turn < kTurns; ++turn) {
          FolderLock lock(dir_);
          if (!lock.Held()) {
            ++missed;
            continue;
          }
          ++taken;
          const int now = ++inside;
          for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
          }
          std::this_thread::yield();
          --inside;
        }
      });
    for (auto& copy : copies) copy.join();
  }
  EXPECT_EQ(most, 1) << "two copies held the folder at once";
  EXPECT_EQ(taken, kCopies * kTurns);
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(entries(), "rec.jpg ") << "after the copies' turns";
}

// A lock held for good (a backup tool, a stopped copy) is tried without blocking, in steps, for about 2 s on the
// clock seam; then the record is written without it, and one line says so.
TEST_F(WindowsFiles, AFolderLockHeldForGoodIsGivenUpAfterTheBoundAndTheRecordWrittenWithoutIt) {
  FolderLock other(dir_);
  ASSERT_TRUE(other.Held());
  FakeClock clock;
  int pauses = 0;
  LockWait wait;
  wait.clock = &clock;
  wait.pause = [&](std::uint32_t ms) {
    ++pauses;
    clock.Advance(ms);
  };
  RecordFile record(dir_ / "rec.jpg");
  record.SetLockWait(wait);
  testing::internal::CaptureStderr();
  {
    Watchdog dog("a write beside a held lock");
    EXPECT_EQ(record.Write("Bob", 2000), std::nullopt);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "brimto: " + dir_.string() + ": locked by another program; going on without the lock\n");
  EXPECT_EQ(pauses, 100);
  EXPECT_GE(clock.ms, 2000u);
  EXPECT_EQ(Bytes(dir_ / "rec.jpg"), "Bob\r\n2000\r\n");

  // The lock itself, given up, holds nothing.
  FakeClock probeClock;
  LockWait probe;
  probe.clock = &probeClock;
  probe.told = true;
  {
    Watchdog dog("a lock beside a held one");
    FolderLock second(dir_, probe);
    EXPECT_FALSE(second.Held());
  }
  EXPECT_GE(probeClock.sleptMs, 2000u);
}

// Each failure has the original's code and the system's own words for it.
TEST_F(WindowsFiles, FailuresCarryTheCodeAndTheSystemsReason) {
  const struct {
    const char* what;
    fs::path file;
    bool create;
    int code;
    DWORD system;
  } cases[] = {
      {"a missing file", dir_ / "missing", false, ioFileNotFound, ERROR_FILE_NOT_FOUND},
      {"a missing folder", dir_ / "nowhere" / "rec.jpg", true, ioInvalidFilename, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    TextFile file;
    if (c.create)
      file.Create(c.file);
    else
      file.OpenRead(c.file);
    try {
      file.Check();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, c.code) << c.what;
      wchar_t words[512] = {};
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.system, 0, words, 512,
                     nullptr);
      char utf8[1024] = {};
      WideCharToMultiByte(CP_UTF8, 0, words, -1, utf8, sizeof utf8, nullptr, nullptr);
      std::string reason = utf8;
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
      ASSERT_FALSE(reason.empty());
      EXPECT_NE(e.Detail.find(reason), std::string::npos) << c.what << ": " << e.Detail << " lacks " << reason;
    }
  }
}

}  // namespace

}  // namespace brimto
