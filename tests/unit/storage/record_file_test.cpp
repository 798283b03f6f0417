// Tests of the record file: its path, the start-up read or creation, and the rewrite and its failures.
#include "storage/record_file.h"

#include <cerrno>
#include <climits>
#include <map>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/system/textfile.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kDefaultRecord = "Player\r\n1000\r\n";

TEST(RecordFilePathTest, FollowsTheDataHomeRule) {
  const struct {
    std::optional<std::string> xdg, home, account;
    const char* path;
  } cases[] = {
      {"/data", "/home/ann", "/acct", "/data/qumofiles/rec.jpg"},
      {"/data/", "/home/ann", "/acct", "/data/qumofiles/rec.jpg"},
      {"", "/home/ann", "/acct", "/home/ann/.local/share/qumofiles/rec.jpg"},
      {"relative/data", "/home/ann", "/acct", "/home/ann/.local/share/qumofiles/rec.jpg"},
      {std::nullopt, "/home/ann", "/acct", "/home/ann/.local/share/qumofiles/rec.jpg"},
      {std::nullopt, "", "/acct", "/acct/.local/share/qumofiles/rec.jpg"},
      {std::nullopt, "home/ann", "/acct", "/acct/.local/share/qumofiles/rec.jpg"},
      {std::nullopt, std::nullopt, "/acct", "/acct/.local/share/qumofiles/rec.jpg"},
      {"/data", std::nullopt, "", "/data/qumofiles/rec.jpg"},
      {std::nullopt, std::nullopt, "", "qumofiles/rec.jpg"},
      {"", "", "acct", "qumofiles/rec.jpg"},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> vars;
    if (c.xdg) vars["XDG_DATA_HOME"] = *c.xdg;
    if (c.home) vars["HOME"] = *c.home;
    auto env = [&vars](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
    auto account = [&c] { return fs::path(*c.account); };
    EXPECT_EQ(RecordFilePath(env, account).lexically_normal(), fs::path(c.path))
        << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)")
        << " account=" << *c.account;
  }
}

class RecordFileTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    folder_ = dir_ / "qumofiles";
    file_ = folder_ / "rec.jpg";
  }
  void PutRecord(const std::string& bytes) {
    fs::create_directories(folder_);
    PutBytes(file_, bytes);
  }

  fs::path folder_, file_;
};

struct ReadCase {
  const char* label;
  std::string bytes;
  std::string name;
  std::int32_t money;
  std::string message;
};

TEST_F(RecordFileTest, StartUpRead) {
  // Every row starts from a sentinel name and money, so untouched values show.
  const ReadCase cases[] = {
      {"two lines", "Ann\r\n1000\r\n", "Ann", 1000, ""},
      {"one line without an end", "Ann", "Ann", 0, ""},
      {"empty file", "", "", 0, ""},
      {"empty name", "\r\n0\r\n", "", 0, ""},
      {"no final line end", "Ann\r\n1000", "Ann", 1000, ""},
      {"blanks and words around the number", "Ann\r\n   1000 and more words\r\n", "Ann", 1000, ""},
      {"number on line 3", "Ann\r\n\r\n1000\r\n", "Ann", 1000, ""},
      {"a third line", "Ann\r\n1000\r\nthird\r\n", "Ann", 1000, ""},
      {"hexadecimal", "Ann\r\n$3E8\r\n", "Ann", 1000, ""},
      {"negative", "Ann\r\n-5\r\n", "Ann", -5, ""},
      {"smallest", "Ann\r\n-2147483648\r\n", "Ann", INT32_MIN, ""},
      {"LF line ends", "Ann\n1000\n", "Ann", 1000, ""},
      {"lone CR", "A\rnn\r\n1000\r\n", "Ann", 1000, ""},
      {"Windows-1251 name", "\xC8\xE2\xE0\xED \xCF.\r\n50\r\n", "\xC8\xE2\xE0\xED \xCF.", 50, ""},
      {"letter in the number", "Ann\r\n25x0\r\n", "Ann", 25, "Invalid numeric input"},
      {"one above the largest", "Ann\r\n2147483648\r\n", "Ann", 214748364, "Invalid numeric input"},
      {"word instead of number", "Ann\r\nlots\r\n", "Ann", 0, "Invalid numeric input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(folder_);
    PutRecord(c.bytes);
    AnsiString name = "sentinel";
    std::int32_t money = -1;
    EXPECT_EQ(IOErrorOf([&] { ReadOrCreateRecord(file_, name, money); }), c.message);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(money, c.money);
    EXPECT_EQ(Bytes(file_), c.bytes) << "reading changes nothing";
    EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
  }
}

TEST_F(RecordFileTest, MissingFileIsCreatedWithTheDefaultsLeavingTheRecordUntouched) {
  const fs::path deep = dir_ / "a" / "b" / "qumofiles" / "rec.jpg";
  AnsiString name;
  std::int32_t money = 0;
  ASSERT_NO_THROW(ReadOrCreateRecord(deep, name, money));
  EXPECT_EQ(Bytes(deep), kDefaultRecord);
  EXPECT_EQ(kDefaultRecord.size(), 14u);
  EXPECT_EQ(name, "");
  EXPECT_EQ(money, 0);
  EXPECT_EQ(Names(deep.parent_path()), std::set<std::string>{"rec.jpg"});

  // The next start reads what the first one created.
  ASSERT_NO_THROW(ReadOrCreateRecord(deep, name, money));
  EXPECT_EQ(name, "Player");
  EXPECT_EQ(money, 1000);
}

// What stands where the start-up read expects the record file or its folder.
struct StartUpFailure {
  const char* label;
  void (*arrange)(const fs::path& folder, const fs::path& file);
  std::string message;
};

TEST_F(RecordFileTest, StartUpFailuresLeaveTheRecordUntouchedAndNoStrayFile) {
  const StartUpFailure cases[] = {
      {"folder where the file should be",
       [](const fs::path&, const fs::path& file) { fs::create_directories(file); },
       "I/O error 105"},
      {"file where the folder should be",
       [](const fs::path& folder, const fs::path&) { PutBytes(folder, "x"); }, "I/O error 105"},
      {"file cannot be opened",
       [](const fs::path& folder, const fs::path& file) {
         fs::create_directories(folder);
         PutBytes(file, "Ann\r\n1000\r\n");
         TextFileFaultSeam().open = EACCES;
       },
       "I/O error 104"},
      {"read fails",
       [](const fs::path& folder, const fs::path& file) {
         fs::create_directories(folder);
         PutBytes(file, "Ann\r\n1000\r\n");
         TextFileFaultSeam().read = EIO;
       },
       "I/O error 1005"},
      {"creation refused", [](const fs::path&, const fs::path&) { TextFileFaultSeam().create = EACCES; },
       "I/O error 105"},
      {"disk full at the close", [](const fs::path&, const fs::path&) { TextFileFaultSeam().write = ENOSPC; },
       "Disk full"},
      {"sync fails", [](const fs::path&, const fs::path&) { TextFileFaultSeam().sync = EIO; }, "I/O error 1005"},
      {"close fails", [](const fs::path&, const fs::path&) { TextFileFaultSeam().close = EIO; }, "I/O error 1005"},
      {"rename refused", [](const fs::path&, const fs::path&) { TextFileFaultSeam().rename = EACCES; },
       "File access denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    TextFileFaultSeam() = {};
    c.arrange(folder_, file_);
    const auto before = fs::is_directory(folder_) ? Names(folder_) : std::set<std::string>{};
    const std::string oldBytes = FileExists(file_) ? Bytes(file_) : "";
    AnsiString name;
    std::int32_t money = 0;
    EXPECT_EQ(IOErrorOf([&] { ReadOrCreateRecord(file_, name, money); }), c.message);
    EXPECT_EQ(name, "");
    EXPECT_EQ(money, 0);
    // Neither a record nor a temporary file appears; a record that was there stays as it was.
    if (fs::is_directory(folder_)) {
      EXPECT_EQ(Names(folder_), before);
    }
    if (FileExists(file_)) {
      EXPECT_EQ(Bytes(file_), oldBytes);
    }
  }
}

TEST_F(RecordFileTest, TheNextStartTriesAgainAfterAFailedCreation) {
  TextFileFaultSeam().write = ENOSPC;
  AnsiString name;
  std::int32_t money = 0;
  EXPECT_EQ(IOErrorOf([&] { ReadOrCreateRecord(file_, name, money); }), "Disk full");
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(IOErrorOf([&] { ReadOrCreateRecord(file_, name, money); }), "");
  EXPECT_EQ(Bytes(file_), kDefaultRecord);
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(RecordFileTest, AFailedReadClosesTheFile) {
  PutRecord("Ann\r\n25x0\r\n");
  const int before = OpenDescriptors();
  AnsiString name;
  std::int32_t money = 0;
  EXPECT_EQ(IOErrorOf([&] { ReadOrCreateRecord(file_, name, money); }), "Invalid numeric input");
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(IOErrorOf([&] { WriteRecord(file_, "Bob", 1300); }), "");
  EXPECT_EQ(Bytes(file_), "Bob\r\n1300\r\n");
}

TEST_F(RecordFileTest, WriteReplacesTheWholeFileWithTwoLines) {
  const struct {
    const char* old;
    std::string name;
    std::int32_t money;
    std::string bytes;
  } cases[] = {
      {"Ann\r\n1000\r\nthird line\r\nfourth\r\n", "Bob", 1300, "Bob\r\n1300\r\n"},
      {"Ann\n1000\n", "Ann", 4000, "Ann\r\n4000\r\n"},
      {"Player\r\n10\r\n", "", 50, "\r\n50\r\n"},
      {"x\r\n-200", "\xC8\xE2\xE0\xED", -150, "\xC8\xE2\xE0\xED\r\n-150\r\n"},
      {"x", "Label1", INT32_MAX, "Label1\r\n2147483647\r\n"},
      {"x\r\n-2147483648", "Ann", INT32_MIN, "Ann\r\n-2147483648\r\n"},
      {"Ann\r\n1000\r\n", "Bob", 1000, "Bob\r\n1000\r\n"},
      {"damaged\r\n9999x\r\n", "Bob", 50, "Bob\r\n50\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    PutRecord(c.old);
    EXPECT_EQ(IOErrorOf([&] { WriteRecord(file_, c.name, c.money); }), "");
    EXPECT_EQ(Bytes(file_), c.bytes);
    EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
  }
}

TEST_F(RecordFileTest, WriteKeepsTheFilesPermissionsAndLinks) {
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(elsewhere);
  PutBytes(elsewhere / "real.txt", "Ann\r\n1000\r\n");
  fs::permissions(elsewhere / "real.txt", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(folder_);
  fs::create_symlink(elsewhere / "real.txt", file_);

  ASSERT_EQ(IOErrorOf([&] { WriteRecord(file_, "Bob", 2000); }), "");
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(Bytes(elsewhere / "real.txt"), "Bob\r\n2000\r\n");
  EXPECT_EQ(fs::status(elsewhere / "real.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(elsewhere), std::set<std::string>{"real.txt"});
  EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
}

struct WriteFailure {
  const char* label;
  void (*arrange)(const fs::path& folder, const fs::path& file);
  std::string message;
};

void Inject(int TextFileFaults::*fault, int err) { TextFileFaultSeam().*fault = err; }

TEST_F(RecordFileTest, AFailedWriteKeepsTheOldRecordByteForByte) {
  const WriteFailure cases[] = {
      {"folder removed", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); },
       "I/O error 105"},
      {"folder where the file should be",
       [](const fs::path&, const fs::path& file) {
         fs::remove(file);
         fs::create_directories(file / "inside");
       },
       "I/O error 105"},
      {"creation refused", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::create, EACCES); },
       "I/O error 105"},
      {"creation on a full disk",
       [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::create, ENOSPC); }, "I/O error 105"},
      {"disk full", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::write, ENOSPC); },
       "Disk full"},
      {"quota", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::write, EDQUOT); }, "Disk full"},
      {"write fails", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::write, EIO); },
       "I/O error 1005"},
      {"sync fails", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::sync, EIO); },
       "I/O error 1005"},
      {"close fails", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::close, EIO); },
       "I/O error 1005"},
      {"rename refused", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::rename, EACCES); },
       "File access denied"},
      {"rename across devices", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::rename, EXDEV); },
       "I/O error " + std::to_string(EXDEV)},
  };
  const std::string old = "Ann\r\n1000\r\nthird\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(folder_);
    TextFileFaultSeam() = {};
    PutRecord(old);
    c.arrange(folder_, file_);
    const bool folderKept = fs::exists(folder_);
    const auto before = folderKept ? Names(folder_) : std::set<std::string>{};
    const std::string oldBytes = FileExists(file_) ? Bytes(file_) : "";

    EXPECT_EQ(IOErrorOf([&] { WriteRecord(file_, "Bob", 1300); }), c.message);

    EXPECT_EQ(fs::exists(folder_), folderKept) << "the folder is not created by the write";
    if (!folderKept) continue;
    EXPECT_EQ(Names(folder_), before) << "no temporary file is left";
    if (FileExists(file_)) {
      EXPECT_EQ(Bytes(file_), oldBytes);
    } else {
      EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    }
    const TextFileFaults& left = TextFileFaultSeam();
    EXPECT_EQ(left.create | left.write | left.sync | left.close | left.rename, 0)
        << "the injected fault fired";
  }
}

TEST_F(RecordFileTest, AFileThatMayNotBeWrittenFailsAsACreation) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions stop no write for root";
  PutRecord("Ann\r\n1000\r\n");
  fs::permissions(file_, fs::perms::owner_read);
  EXPECT_EQ(IOErrorOf([&] { WriteRecord(file_, "Bob", 1300); }), "I/O error 105");
  EXPECT_EQ(Bytes(file_), "Ann\r\n1000\r\n");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
}

}  // namespace

namespace {

TEST_F(RecordFileTest, AHigherRecordAnotherCopyWroteIsKeptAndReturned) {
  PutRecord("Other\r\n99999\r\n");
  std::optional<StoredRecord> kept;
  ASSERT_EQ(IOErrorOf([&] { kept = WriteRecord(file_, "Ann", 1150); }), "");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Name, "Other");
  EXPECT_EQ(kept->Money, 99999);
  EXPECT_EQ(Bytes(file_), "Other\r\n99999\r\n");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});

  // A record not above ours is replaced, and nothing comes back.
  ASSERT_EQ(IOErrorOf([&] { kept = WriteRecord(file_, "Ann", 99999); }), "");
  EXPECT_FALSE(kept.has_value());
  EXPECT_EQ(Bytes(file_), "Ann\r\n99999\r\n");
}

TEST_F(RecordFileTest, AWriteWaitsForTheFolderLockAnotherWriterHolds) {
  PutRecord("Ann\r\n1000\r\n");
  // The other writer starts before the lock is taken: a forked copy would share the lock, not wait for it.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(4);
    try {
      WriteRecord(file_, "Bob", 2000);
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  {
    FolderLock held(folder_);
    ASSERT_TRUE(held.Held());
    ASSERT_EQ(write(go[1], "x", 1), 1);
    // While the lock is held the other writer neither finishes nor touches the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the write did not wait for the lock";
    EXPECT_EQ(Bytes(file_), "Ann\r\n1000\r\n");
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(go[0]);
  close(go[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Bytes(file_), "Bob\r\n2000\r\n");
}

TEST_F(RecordFileTest, AHugeFirstLineKeepsItsFirst64KiBAndTheNumberIsStillFound) {
  const struct {
    std::size_t length;
    const char* ending;
  } cases[] = {{65535, "\r\n"}, {65536, "\r\n"}, {65537, "\r\n"}, {3 * 1024 * 1024 + 7, "\r\n"},
               {200000, "\n"}, {200000, "\r\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " characters");
    std::string line(c.length, 'a');
    for (std::size_t i = 0; i < line.size(); i += 997) line[i] = 'b';  // a pattern shows a wrong cut
    PutRecord(line + c.ending + "4321\r\n");
    AnsiString name;
    std::int32_t money = 0;
    EXPECT_EQ(IOErrorOf([&] { ReadOrCreateRecord(file_, name, money); }), "");
    EXPECT_EQ(name, line.substr(0, 65536));
    EXPECT_EQ(money, 4321);
  }
}

TEST_F(RecordFileTest, StartUpRemovesOnlyTheTemporaryFileOfACrashedWrite) {
  PutRecord("Ann\r\n1000\r\n");
  PutBytes(folder_ / ".rec.jpg.tmp", "Ann\r\n12");
  PutBytes(folder_ / "notes.txt", "mine");
  AnsiString name;
  std::int32_t money = 0;
  EXPECT_EQ(IOErrorOf([&] { ReadOrCreateRecord(file_, name, money); }), "");
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"notes.txt", "rec.jpg"}));
  EXPECT_EQ(money, 1000);
}

// Runs `action` and gives the detail of the EInOutError it raised.
template <typename F>
std::string IOErrorDetailOf(F&& action) {
  try {
    action();
  } catch (const EInOutError& e) {
    return e.Detail;
  }
  return "(no error)";
}

TEST_F(RecordFileTest, ErrorsNameTheRecordFileAndTheSystemsReason) {
  const struct {
    const char* label;
    void (*arrange)(const fs::path& folder, const fs::path& file);
    bool write;
    std::string reason;
  } cases[] = {
      {"disk full", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::write, ENOSPC); }, true,
       "No space left on device"},
      {"rename refused", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::rename, EACCES); }, true,
       "Permission denied"},
      {"folder where the file should be",
       [](const fs::path&, const fs::path& file) {
         fs::remove(file);
         fs::create_directories(file);
       },
       true, "Is a directory"},
      {"read fails", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::read, EIO); }, false,
       "Input/output error"},
      {"damaged number", [](const fs::path&, const fs::path& file) { PutBytes(file, "Ann\r\n12x\r\n"); }, false,
       "Invalid numeric input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(folder_);
    TextFileFaultSeam() = {};
    PutRecord("Ann\r\n1000\r\n");
    c.arrange(folder_, file_);
    AnsiString name;
    std::int32_t money = 0;
    const std::string detail = c.write ? IOErrorDetailOf([&] { WriteRecord(file_, "Bob", 1300); })
                                       : IOErrorDetailOf([&] { ReadOrCreateRecord(file_, name, money); });
    EXPECT_EQ(detail, file_.string() + ": " + c.reason);
  }
}

}  // namespace
