// Tests of the record file: its path, the start-up read or creation, and the rewrite and its failures.
#include "storage/record_file.h"

#include <cerrno>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/system/textfile.h"
#include "support/fake_clock.h"
#include "support/scratch_folder.h"
#include "support/seams/textfile_faults.h"
#include "support/watchdog.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

// Exercises the record file on a real scratch folder: where it lives, how start-up reads or
// creates it, and how a write replaces it. Most tests walk a table: they lay out the folder,
// perhaps set a fault in the shared TextFileFaultSeam, call ReadOrCreate or Write, and compare the
// error text, the bytes and the names left in the folder. An empty error text means the call
// raised nothing. The fault seam outlives a row, so the tables that use it clear it before the
// next one. Later tests add a held folder lock on a fake clock and two RecordFile objects sharing
// one file.
const std::string kDefaultRecord = "Player\r\n1000\r\n";

// An absolute XDG_DATA_HOME wins, then an absolute HOME, then the account's folder. Empty and
// relative values are passed over, so "relative/data" falls through to /home/ann. With no absolute
// folder left, the path stays relative.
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
    // Only variables that are set go into the map, so an unset one reads as null and an empty one
    // as "". The table has rows for both.
    std::map<std::string, std::string> vars;
    if (c.xdg) vars["XDG_DATA_HOME"] = *c.xdg;
    if (c.home) vars["HOME"] = *c.home;
    auto env = [&vars](const char* name) -> const char* {
      auto it = vars.find(name);
      // The pointer belongs to the map's string and stays valid because the map does not change
      // during the call.
      return it == vars.end() ? nullptr : it->second.c_str();
    };
    // The account is present in every row; it is optional only because it shares its declaration
    // with the other two.
    auto account = [&c] { return fs::path(*c.account); };
    // Normalising works on the text alone, so folders such as /home/ann need not exist on the
    // machine.
    EXPECT_EQ(RecordFilePath(env, account).lexically_normal(), fs::path(c.path))
        << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)")
        << " account=" << *c.account;
  }
}

class RecordFileTest : public ScratchFolderTest {
 protected:
  // The base runs first because both paths are built from its dir_. Nothing is created here, so a
  // test that wants a missing file or folder has it from the start.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    folder_ = dir_ / "qumofiles";
    file_ = folder_ / "rec.jpg";
  }
  // Makes the folder as well, so it can be called right after a row has removed everything. An
  // existing folder is no error.
  void PutRecord(const std::string& bytes) {
    fs::create_directories(folder_);
    PutBytes(file_, bytes);
  }

  fs::path folder_, file_;
};

// The name and money are expected even when a message is too: a damaged number still leaves the
// part read before the fault, as "25x0" leaves 25.
struct ReadCase {
  const char* label;
  std::string bytes;
  std::string name;
  std::int32_t money;
  std::string message;
};

// The number is the first word after the name line, blank lines skipped, and what follows a blank
// is ignored. "$3E8" is 3 * 256 + 14 * 16 + 8 = 1000. For 2147483648 the digits up to 214748364
// are kept, since adding the last 8 would pass 2147483647. A missing number is 0 without an error,
// while a wrong one is an error.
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
    EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), c.message);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(money, c.money);
    // Holds for the damaged rows as well: a failed read must not repair or replace the player's
    // file.
    EXPECT_EQ(Bytes(file_), c.bytes) << "reading changes nothing";
    EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
  }
}

// Covers a first start with no folders at all. Creation writes the defaults to disk but does not
// hand them to the caller, so name and money keep the values they came with; only the second start
// loads "Player" and 1000.
TEST_F(RecordFileTest, MissingFileIsCreatedWithTheDefaultsLeavingTheRecordUntouched) {
  const fs::path deep = dir_ / "a" / "b" / "qumofiles" / "rec.jpg";
  AnsiString name;
  std::int32_t money = 0;
  ASSERT_NO_THROW(RecordFile(deep).ReadOrCreate(name, money));
  EXPECT_EQ(Bytes(deep), kDefaultRecord);
  // 6 letters, 4 digits and two line ends of 2 bytes: 14. A bare LF in the constant would show
  // here.
  EXPECT_EQ(kDefaultRecord.size(), 14u);
  EXPECT_EQ(name, "");
  EXPECT_EQ(money, 0);
  EXPECT_EQ(Names(deep.parent_path()), std::set<std::string>{"rec.jpg"});

  // The next start reads what the first one created.
  ASSERT_NO_THROW(RecordFile(deep).ReadOrCreate(name, money));
  EXPECT_EQ(name, "Player");
  EXPECT_EQ(money, 1000);
}

// What stands where the start-up read expects the record file or its folder.
struct StartUpFailure {
  const char* label;
  // A plain function pointer, so the lambdas in the table cannot capture; the paths reach them as
  // arguments.
  void (*arrange)(const fs::path& folder, const fs::path& file);
  std::string message;
};

// The first rows put the wrong thing in the way, the next two break the read of a good record, and
// the rest break one step of the creation. A creation that fails partway must leave neither a
// half-made record nor its temporary file.
TEST_F(RecordFileTest, StartUpFailuresLeaveTheRecordUntouchedAndNoStrayFile) {
  const StartUpFailure cases[] = {
      {"folder where the file should be", [](const fs::path&, const fs::path& file) { fs::create_directories(file); },
       "I/O error 105"},
      {"file where the folder should be", [](const fs::path& folder, const fs::path&) { PutBytes(folder, "x"); },
       "I/O error 105"},
      {"file cannot be opened",
       [](const fs::path& folder, const fs::path& file) {
         fs::create_directories(folder);
         PutBytes(file, "Ann\r\n1000\r\n");
         // The record is already there, so the fault meets the read and not the creation.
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
    // The whole scratch folder goes, because one row puts a file where the record's folder
    // belongs.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Clears what an earlier row may have left, so that a row meets only the fault it sets itself.
    TextFileFaultSeam() = {};
    c.arrange(folder_, file_);
    // A missing folder counts as holding nothing. If the start-up makes the folder and then fails,
    // the comparison below therefore demands that it be empty.
    const auto before = fs::is_directory(folder_) ? Names(folder_) : std::set<std::string>{};
    // One row has a folder at the file's path, which has no bytes to compare.
    const std::string oldBytes = FileExists(file_) ? Bytes(file_) : "";
    AnsiString name;
    std::int32_t money = 0;
    EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), c.message);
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

// The fault is used up by the first attempt, so the second goes through without a reset. The
// failed attempt must leave nothing that would pass for a record or block the next creation.
TEST_F(RecordFileTest, TheNextStartTriesAgainAfterAFailedCreation) {
  TextFileFaultSeam().write = ENOSPC;
  AnsiString name;
  std::int32_t money = 0;
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "Disk full");
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "");
  EXPECT_EQ(Bytes(file_), kDefaultRecord);
}

// Linux only. The count includes the descriptor that the listing itself uses, but that is so in
// both calls, so the difference still tells whether one leaked.
int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// The bad number raises an error while the file is open, so the close has to happen on the way out
// of the exception. The write afterwards shows that the failed read does not stand in the way of a
// new record.
TEST_F(RecordFileTest, AFailedReadClosesTheFile) {
  PutRecord("Ann\r\n25x0\r\n");
  const int before = OpenDescriptors();
  AnsiString name;
  std::int32_t money = 0;
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "Invalid numeric input");
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).Write("Bob", 1300); }), "");
  EXPECT_EQ(Bytes(file_), "Bob\r\n1300\r\n");
}

// In these rows the old money is not above the new, or it is damaged, so the write goes ahead.
// Equal money is replaced too, as in 1000 over 1000. "9999x" does not count as a higher record, so
// a damaged file gives way to just 50.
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
    EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).Write(c.name, c.money); }), "");
    EXPECT_EQ(Bytes(file_), c.bytes);
    EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
  }
}

// The write puts a new file in the old one's place, so the permissions have to be carried over;
// without that step a private record could become readable to others.
TEST_F(RecordFileTest, WriteKeepsTheFilesPermissions) {
  PutRecord("Ann\r\n1000\r\n");
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(IOErrorOf([&] { RecordFile(file_).Write("Bob", 2000); }), "");
  EXPECT_EQ(Bytes(file_), "Bob\r\n2000\r\n");
  // Masking with all leaves just the permission bits to compare.
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
}

struct WriteFailure {
  const char* label;
  void (*arrange)(const fs::path& folder, const fs::path& file);
  std::string message;
};

// Takes a pointer to the field, so one helper sets whichever fault a row names and the table
// lambdas stay one line long.
void Inject(int TextFileFaults::*fault, int err) { TextFileFaultSeam().*fault = err; }

// Each row stops the write at a different point. A refused creation gives 105 whatever the
// system's reason, a full disk and a used-up quota both read "Disk full", and a rename error with
// no text of its own is shown by its number. In the rows where the old file is still there, its
// third line must survive too.
TEST_F(RecordFileTest, AFailedWriteKeepsTheOldRecordByteForByte) {
  const WriteFailure cases[] = {
      {"folder removed", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }, "I/O error 105"},
      {"folder where the file should be",
       [](const fs::path&, const fs::path& file) {
         fs::remove(file);
         // The inner folder makes the obstacle non-empty, so a rename or a simple remove cannot
         // clear it away. Its survival is checked below.
         fs::create_directories(file / "inside");
       },
       "I/O error 105"},
      {"creation refused", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::create, EACCES); },
       "I/O error 105"},
      {"creation on a full disk", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::create, ENOSPC); },
       "I/O error 105"},
      {"disk full", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::write, ENOSPC); }, "Disk full"},
      {"quota", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::write, EDQUOT); }, "Disk full"},
      {"write fails", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::write, EIO); }, "I/O error 1005"},
      {"sync fails", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::sync, EIO); }, "I/O error 1005"},
      {"close fails", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::close, EIO); }, "I/O error 1005"},
      {"rename refused", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::rename, EACCES); },
       "File access denied"},
      {"rename across devices", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::rename, EXDEV); },
       "I/O error " + std::to_string(EXDEV)},
  };
  const std::string old = "Ann\r\n1000\r\nthird\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(folder_);
    // Comes before the record is laid out again, so a leftover fault cannot touch the row's
    // preparation.
    TextFileFaultSeam() = {};
    PutRecord(old);
    c.arrange(folder_, file_);
    // Taken after the arrangement, because one row removes the folder and the write must not bring
    // it back.
    const bool folderKept = fs::exists(folder_);
    const auto before = folderKept ? Names(folder_) : std::set<std::string>{};
    const std::string oldBytes = FileExists(file_) ? Bytes(file_) : "";

    EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).Write("Bob", 1300); }), c.message);

    EXPECT_EQ(fs::exists(folder_), folderKept) << "the folder is not created by the write";
    // With the folder gone there are no names or bytes left to compare, and that row set no fault.
    if (!folderKept) continue;
    EXPECT_EQ(Names(folder_), before) << "no temporary file is left";
    if (FileExists(file_)) {
      EXPECT_EQ(Bytes(file_), oldBytes);
    } else {
      EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    }
    const TextFileFaults& left = TextFileFaultSeam();
    // A fault goes back to 0 when it is hit, so the combined value is 0 only if the write reached
    // the step the row meant to break. Otherwise a row could pass for another reason.
    EXPECT_EQ(left.create | left.write | left.sync | left.close | left.rename, 0) << "the injected fault fired";
  }
}

// Replacing a file by rename needs rights on the folder, not on the file, so a read-only record
// would be overwritten if the write did not check the file itself. The refusal is reported like a
// failed creation.
TEST_F(RecordFileTest, AFileThatMayNotBeWrittenFailsAsACreation) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions stop no write for root";
  PutRecord("Ann\r\n1000\r\n");
  fs::permissions(file_, fs::perms::owner_read);
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).Write("Bob", 1300); }), "I/O error 105");
  EXPECT_EQ(Bytes(file_), "Ann\r\n1000\r\n");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
}

}  // namespace

namespace {

// This RecordFile has not read the file before, so a higher record found there counts as somebody
// else's: 1150 does not replace 99999, and the stored name and money come back for the caller to
// take over.
TEST_F(RecordFileTest, AHigherRecordAnotherCopyWroteIsKeptAndReturned) {
  PutRecord("Other\r\n99999\r\n");
  std::optional<StoredRecord> kept;
  ASSERT_EQ(IOErrorOf([&] { kept = RecordFile(file_).Write("Ann", 1150); }), "");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Name, "Other");
  EXPECT_EQ(kept->Money, 99999);
  EXPECT_EQ(Bytes(file_), "Other\r\n99999\r\n");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});

  // A record not above ours is replaced, and nothing comes back.
  ASSERT_EQ(IOErrorOf([&] { kept = RecordFile(file_).Write("Ann", 99999); }), "");
  // Equal money counts as not above ours. The variable still held a value from the first call, so
  // an empty one shows the second write really returned nothing.
  EXPECT_FALSE(kept.has_value());
  EXPECT_EQ(Bytes(file_), "Ann\r\n99999\r\n");
}

// Two processes are needed to show that the write blocks and then finishes. The pipe fixes the
// order: the child exists before the lock is taken, but starts writing only when the parent sends
// a byte.
TEST_F(RecordFileTest, AWriteWaitsForTheFolderLockAnotherWriterHolds) {
  PutRecord("Ann\r\n1000\r\n");
  // The other writer starts before the lock is taken: a forked copy would share the lock, not wait for it.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte = 0;
    // Blocks until the parent holds the lock. Exit code 4 means the signal failed, 3 that the
    // write raised an error.
    if (read(go[0], &byte, 1) != 1) _exit(4);
    // An exception must not leave the child's branch, or the copy would go on running the parent's
    // tests.
    try {
      RecordFile(file_).Write("Bob", 2000);
    } catch (...) {
      _exit(3);
    }
    // Ends the child without running exit handlers or flushing output buffers copied from the
    // parent.
    _exit(0);
  }
  {
    FolderLock held(folder_);
    ASSERT_TRUE(held.Held());
    // Sent only once the lock is certainly held; sooner, the child might finish its write first.
    ASSERT_EQ(write(go[1], "x", 1), 1);
    // While the lock is held the other writer neither finishes nor touches the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // With WNOHANG the answer 0 means the child is still running; its process id would mean it had
    // already ended.
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the write did not wait for the lock";
    EXPECT_EQ(Bytes(file_), "Ann\r\n1000\r\n");
  }
  int status = 0;
  // The lock went with the block above, so the child can now finish, and this waits until it has.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(go[0]);
  close(go[1]);
  // The exit code has meaning only if the child ended by itself, so both are tested.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Bytes(file_), "Bob\r\n2000\r\n");
}

// Another program's flock on the folder, taken on a descriptor of its own (one of this process conflicts
// with the record file's as another program's would), and let go when asked or at the end.
class HeldFolder {
 public:
  // LOCK_NB makes a lock already taken elsewhere show at once as Held() being false, instead of
  // hanging the test.
  explicit HeldFolder(const fs::path& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldFolder() { Release(); }
  // A copy would close the same descriptor a second time.
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  bool Held() const { return held_; }
  // Closing the descriptor drops its lock. Setting it to -1 lets the destructor call this again
  // after an early release without closing a number that may since belong to another file.
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// The lock is never freed here, so start-up has to give up waiting and still do its work. The
// second row takes the lock twice, and both waits have to share one bound.
TEST_F(RecordFileTest, AStartUpBesideAnotherProgramsLockWaitsAboutTwoSecondsThenReadsOrCreatesWithoutIt) {
  const struct {
    const char* label;
    std::string record;  // none: the file is created
    std::string name;
    std::int32_t money;
  } cases[] = {
      {"a record there", "Ann\r\n4321\r\n", "Ann", 4321},
      {"no record yet (two locks: the sweep and the creation)", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (!c.record.empty()) PutRecord(c.record);
    HeldFolder other(folder_);
    ASSERT_TRUE(other.Held());
    // Time passes on this clock alone, so the two seconds are counted and not really spent.
    FakeClock clock;
    LockWait wait;
    wait.clock = &clock;
    RecordFile record(file_);
    record.SetLockWait(wait);
    AnsiString name;
    std::int32_t money = 0;
    testing::internal::CaptureStderr();
    {
      Watchdog dog("the start-up's read");
      EXPECT_EQ(IOErrorOf([&] { record.ReadOrCreate(name, money); }), "");
    }
    // The text is compared whole, so the notice must appear exactly once, even in the row that
    // meets the lock twice.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "brimto: " + folder_.string() + ": locked by another program; going on without the lock\n");
    // One bound in all, passed on the clock seam, however many locks the start-up takes.
    EXPECT_GE(clock.sleptMs, 2000u);
    // Leaves room for one more step of 20 ms. Two separate waits would come to about 4000.
    EXPECT_LE(clock.sleptMs, 2020u);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(money, c.money);
    EXPECT_EQ(Bytes(file_), c.record.empty() ? kDefaultRecord : c.record);
  }
}

// The same wait seen from a write in a running game, which pauses through a callback. The callback
// also plays the other program: it can free the lock, or store a record in the middle of the wait.
TEST_F(RecordFileTest, AWriteBesideAnotherProgramsLockLandsOnceItIsFreedOrWithoutItAfterTheBound) {
  const struct {
    const char* label;
    // Counted from 1, so 5 frees the lock during the fifth pause. The count never equals -1, so
    // that lock stays.
    int releaseAfterPauses;       // -1: held for good
    std::string otherCopyWrites;  // what another copy stores while the write waits; empty: nothing
    std::string stored;
    bool told;
  } cases[] = {
      {"freed after five steps", 5, "", "Bob\r\n2000\r\n", false},
      {"held for good", -1, "", "Bob\r\n2000\r\n", true},
      // Without the lock the file is still read again first: another copy's higher record is not lowered.
      {"held for good, a higher record stored meanwhile", -1, "Other\r\n99999\r\n", "Other\r\n99999\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PutRecord("Ann\r\n1000\r\n");
    AnsiString name;
    std::int32_t money = 0;
    RecordFile record(file_);
    // Read before the lock is taken, so that the object knows the 1000 on disk and this read does
    // not wait.
    ASSERT_EQ(IOErrorOf([&] { record.ReadOrCreate(name, money); }), "");

    HeldFolder other(folder_);
    ASSERT_TRUE(other.Held());
    FakeClock clock;
    int pauses = 0;
    LockWait wait;
    wait.clock = &clock;
    // The running game's pause: its loop turns here, and the clock moves on.
    wait.pause = [&](std::uint32_t ms) {
      // On the first pause only, so the new record is there for the rest of the wait and must be
      // noticed before the replacement.
      if (pauses == 0 && !c.otherCopyWrites.empty()) PutBytes(file_, c.otherCopyWrites);
      // Nothing is written while the write waits.
      EXPECT_EQ(Bytes(file_), c.otherCopyWrites.empty() ? "Ann\r\n1000\r\n" : c.otherCopyWrites);
      if (++pauses == c.releaseAfterPauses) other.Release();
      // Without this the bound would never be reached and the rows that hold the lock for good
      // would not end.
      clock.Advance(ms);
    };
    record.SetLockWait(wait);
    std::optional<StoredRecord> kept;
    testing::internal::CaptureStderr();
    {
      Watchdog dog("the settlement's write");
      EXPECT_EQ(IOErrorOf([&] { kept = record.Write("Bob", 2000); }), "");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              c.told ? "brimto: " + folder_.string() + ": locked by another program; going on without the lock\n" : "");
    // Pauses of 20 ms fill the bound of 2000 ms after 100 of them; a freed lock ends the wait at
    // the fifth.
    EXPECT_EQ(pauses, c.releaseAfterPauses > 0 ? c.releaseAfterPauses : 100);
    EXPECT_EQ(Bytes(file_), c.stored);
    // A record comes back exactly in the row where the other copy stored a higher one.
    EXPECT_EQ(kept.has_value(), !c.otherCopyWrites.empty());
    EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
  }
}

// The lengths sit just below, at and just above 65536, then far beyond it. The surplus has to be
// read past, not taken for the number. The longest line stays under the 1 MiB that a read covers,
// so 4321 is still reached.
TEST_F(RecordFileTest, AHugeFirstLineKeepsItsFirst64KiBAndTheNumberIsStillFound) {
  const struct {
    std::size_t length;
    const char* ending;
  } cases[] = {{65535, "\r\n"},       {65536, "\r\n"}, {65537, "\r\n"},
               {1000 * 1000, "\r\n"}, {200000, "\n"},  {200000, "\r\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " characters");
    std::string line(c.length, 'a');
    for (std::size_t i = 0; i < line.size(); i += 997) line[i] = 'b';  // a pattern shows a wrong cut
    PutRecord(line + c.ending + "4321\r\n");
    AnsiString name;
    std::int32_t money = 0;
    EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "");
    // For the 65535 row substr gives the whole line, so the limit must not shorten a name that
    // fits.
    EXPECT_EQ(name, line.substr(0, 65536));
    EXPECT_EQ(money, 4321);
  }
}

// The leftover is cut off in its number, as a stopped write would leave it. It must be dropped and
// not taken over: the money stays 1000, not 12. The unrelated file shows that the sweep goes by
// name.
TEST_F(RecordFileTest, StartUpRemovesOnlyTheTemporaryFileOfACrashedWrite) {
  PutRecord("Ann\r\n1000\r\n");
  PutBytes(folder_ / ".rec.jpg.tmp", "Ann\r\n12");
  PutBytes(folder_ / "notes.txt", "mine");
  AnsiString name;
  std::int32_t money = 0;
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "");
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
  // No row expects this text, so a call that wrongly succeeds fails the comparison.
  return "(no error)";
}

// The message of the error stays short, so the path and the reason travel in Detail. For a failed
// system call the reason is the system's own wording; for a damaged number there is none, and the
// message text stands in.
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
         // The file has to go first, since a folder cannot be made under a name that a file holds.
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
    const std::string detail = c.write ? IOErrorDetailOf([&] { RecordFile(file_).Write("Bob", 1300); })
                                       : IOErrorDetailOf([&] { RecordFile(file_).ReadOrCreate(name, money); });
    EXPECT_EQ(detail, file_.string() + ": " + c.reason);
  }
}

}  // namespace

namespace {

// The same object creates and then writes, which matters: it knows the 1000 on disk as its own
// default, so 950 may replace it. An object that had not seen the file would take 1000 for a
// higher record and keep it.
TEST_F(RecordFileTest, TheFirstSettlementAfterCreatingTheFileSetsTheRecord) {
  // The created defaults are not loaded: a first race lost down to 950 still beats the empty record of 0.
  RecordFile record(file_);
  AnsiString name;
  std::int32_t money = 0;
  ASSERT_EQ(IOErrorOf([&] { record.ReadOrCreate(name, money); }), "");
  ASSERT_EQ(Bytes(file_), kDefaultRecord);
  std::optional<StoredRecord> kept;
  ASSERT_EQ(IOErrorOf([&] { kept = record.Write("Ann", 950); }), "");
  EXPECT_FALSE(kept.has_value());
  EXPECT_EQ(Bytes(file_), "Ann\r\n950\r\n");
}

// Two copies of the game on one record file, each with the record it saw; "A" and "B" act in turn.
TEST_F(RecordFileTest, AWriteKeepsOnlyABetterRecordAnotherCopyStoredSinceThisOneSawTheFile) {
  // One write and its outcome. For '-' only the bytes in after are used; they are put into the
  // file directly.
  struct Step {
    char copy;  // 'A' or 'B' writes, or '-' when someone else writes the file by hand
    std::int32_t money;
    std::optional<std::int32_t> kept;  // the record the write keeps and returns
    std::string after;
  };
  const struct {
    const char* label;
    // Without a start file the first object creates the defaults, and both then know the file as
    // holding 1000.
    std::optional<std::string> start;  // the file both copies start with; none: A creates it, then B reads it
    std::vector<Step> steps;
  } cases[] = {
      {"B stored more since A read: kept",
       "Ann\r\n5000\r\n",
       {{'B', 6000, {}, "B\r\n6000\r\n"}, {'A', 5500, 6000, "B\r\n6000\r\n"}}},
      {"B stored less than A's money: replaced",
       "Ann\r\n5000\r\n",
       {{'B', 6000, {}, "B\r\n6000\r\n"}, {'A', 7000, {}, "A\r\n7000\r\n"}}},
      {"A's own last write is no other copy's",
       "Ann\r\n5000\r\n",
       {{'A', 6000, {}, "A\r\n6000\r\n"}, {'A', 5500, {}, "A\r\n5500\r\n"}}},
      {"after keeping B's record, A's next write sees it as read",
       "Ann\r\n5000\r\n",
       {{'B', 6000, {}, "B\r\n6000\r\n"}, {'A', 5500, 6000, "B\r\n6000\r\n"}, {'A', 5800, {}, "A\r\n5800\r\n"}}},
      {"created defaults, then B stored more: kept",
       std::nullopt,
       {{'B', 1200, {}, "B\r\n1200\r\n"}, {'A', 950, 1200, "B\r\n1200\r\n"}}},
      {"created defaults untouched by B: replaced with less", std::nullopt, {{'A', 950, {}, "A\r\n950\r\n"}}},
      {"changed by hand to a higher record: kept",
       "Ann\r\n5000\r\n",
       {{'-', 9000, {}, "Hand\r\n9000\r\n"}, {'A', 5500, 9000, "Hand\r\n9000\r\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(folder_);
    // Both live through the whole row, because what each last saw decides its next write. With
    // 5000 seen and 6000 found, A's 5500 is refused. Having now seen 6000, A may store 5800 over
    // it, since nobody else has changed the file in between.
    RecordFile a(file_), b(file_);
    AnsiString name;
    std::int32_t money = 0;
    if (c.start) PutRecord(*c.start);
    ASSERT_EQ(IOErrorOf([&] { a.ReadOrCreate(name, money); }), "");
    ASSERT_EQ(IOErrorOf([&] { b.ReadOrCreate(name, money); }), "");
    for (const Step& step : c.steps) {
      SCOPED_TRACE(std::string(1, step.copy) + " " + std::to_string(step.money));
      if (step.copy == '-') {
        PutBytes(file_, step.after);
        // Neither object learns of a change by hand, so the next write meets it as it would
        // another copy's record.
        continue;
      }
      std::optional<StoredRecord> kept;
      RecordFile& copy = step.copy == 'A' ? a : b;
      ASSERT_EQ(IOErrorOf([&] { kept = copy.Write(std::string(1, step.copy), step.money); }), "");
      // Only the money is compared here; the name is covered by the bytes on the next line.
      EXPECT_EQ(kept ? std::optional<std::int32_t>(kept->Money) : std::nullopt, step.kept);
      EXPECT_EQ(Bytes(file_), step.after);
    }
  }
}

// A write that followed the link would change or create a file outside the record's folder.
// Replacing the link itself keeps the change inside.
TEST_F(RecordFileTest, ALinkAtTheRecordsNameIsReplacedAndWhatItPointsToStaysUntouched) {
  const fs::path elsewhere = dir_ / "elsewhere";
  const fs::path outside = elsewhere / "precious";
  enum class Target { File, Folder, Missing };
  const struct {
    const char* label;
    bool startUp;  // the link meets the start-up read first, else only a record write
    Target target;
  } cases[] = {
      {"write over a link to a file", false, Target::File},
      {"write over a link to a folder", false, Target::Folder},
      {"write over a dangling link", false, Target::Missing},
      {"start-up over a link to a file", true, Target::File},
      {"start-up over a dangling link", true, Target::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_);
    fs::create_directories(elsewhere);
    fs::create_directories(folder_);
    // The money of 10 is below the 2000 written later, so the record seen through the link does
    // not stop the write.
    if (c.target == Target::File) PutBytes(outside, "Ann\r\n10\r\nnot a record\r\n");
    if (c.target == Target::Folder) fs::create_directories(outside / "inside");
    // A link may point to nothing, which is how the dangling rows come about.
    fs::create_symlink(outside, file_);
    AnsiString name;
    std::int32_t money = 0;
    if (c.startUp) {
      EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "");
    }
    EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).Write("Bob", 2000); }), "");
    // Looks at the link and not at its target. Written through, the path would still be a link,
    // though the bytes read from it would be right.
    EXPECT_FALSE(fs::is_symlink(file_)) << "the link itself is replaced";
    EXPECT_EQ(Bytes(file_), "Bob\r\n2000\r\n");
    EXPECT_EQ(Names(folder_), std::set<std::string>{"rec.jpg"});
    switch (c.target) {
      case Target::File:
        EXPECT_EQ(Bytes(outside), "Ann\r\n10\r\nnot a record\r\n");
        EXPECT_EQ(Names(elsewhere), std::set<std::string>{"precious"});
        break;
      case Target::Folder:
        EXPECT_EQ(Names(outside), std::set<std::string>{"inside"});
        break;
      case Target::Missing:
        // Opening a dangling link for creation would make the target, so the folder has to stay
        // empty.
        EXPECT_TRUE(Names(elsewhere).empty());
        break;
    }
  }
}

// What lies past the bound is treated as if the file ended there, without an error. With a line of
// bound - 8 the number and its end just fit. With bound - 5 only "\r\n432" does, giving 432. With
// bound - 2 the number starts at the bound and is missing, giving 0.
TEST_F(RecordFileTest, ReadingStopsAtOneMebibyteAndTheRestIsAbsent) {
  constexpr std::size_t kBound = 1024 * 1024;
  const struct {
    const char* label;
    std::size_t lineLength;
    std::int32_t money;
  } cases[] = {
      {"the number inside the bound", kBound - 8, 4321},
      {"the bound inside the number", kBound - 5, 432},
      {"the number just past the bound", kBound - 2, 0},
      {"a line longer than the bound", 3 * kBound + 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PutRecord(std::string(c.lineLength, 'a') + "\r\n4321\r\n");  // "\r\n4321" is 6 bytes, its end 2 more
    AnsiString name;
    std::int32_t money = -1;
    EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "");
    EXPECT_EQ(name, std::string(65536, 'a'));
    EXPECT_EQ(money, c.money);
  }
  // A sparse file of 4 GiB costs no more than the bound.
  fs::remove(file_);
  PutRecord("");
  // Growing the file fills it with zero bytes that take up next to no disk space. A read without a
  // bound would go through all 4 GiB looking for a line end.
  fs::resize_file(file_, 4ull * 1024 * 1024 * 1024);
  AnsiString name = "sentinel";
  std::int32_t money = -1;
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "");
  // Zero bytes are ordinary characters of a name, so the string is built with its length and not
  // from a literal that would end at the first one.
  EXPECT_EQ(name, std::string(65536, '\0'));
  EXPECT_EQ(money, 0);
}

// The error text is 105 in each row, so Detail alone tells the causes apart. The read-only rows
// inject the refusal instead of changing permissions, so they hold for root as well.
TEST_F(RecordFileTest, AFailedCreationOfTheTemporaryKeepsTheSystemsReason) {
  const struct {
    const char* label;
    void (*arrange)(const fs::path& folder, const fs::path& file);
    bool startUp;
    std::string reason;
    bool namesFolder = false;  // the message names the folder, not the file
  } cases[] = {
      {"read-only folder", [](const fs::path&, const fs::path&) { Inject(&TextFileFaults::create, EACCES); }, false,
       "Permission denied"},
      {"folder removed", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }, false,
       "No such file or directory"},
      // The folder is named, with its own reason, not the file that could then not be made.
      {"uncreatable folder",
       [](const fs::path& folder, const fs::path&) {
         fs::remove_all(folder);
         PutBytes(folder, "a file where the folder should be");
       },
       true, "Not a directory", true},
      {"a loop of links for a folder",
       [](const fs::path& folder, const fs::path&) {
         fs::remove_all(folder);
         // The link names itself, so following it never arrives at a folder.
         fs::create_directory_symlink(folder, folder);  // a loop of links
       },
       true, "Too many levels of symbolic links", true},
      {"read-only folder at start-up",
       [](const fs::path&, const fs::path& file) {
         // With the record gone the start-up has to create one, which is where the fault strikes.
         fs::remove(file);
         Inject(&TextFileFaults::create, EACCES);
       },
       true, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Removes the parent folder, since a row may have left a file or a link where the record's
    // folder belongs.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    TextFileFaultSeam() = {};
    PutRecord("Ann\r\n1000\r\n");
    c.arrange(folder_, file_);
    AnsiString name;
    std::int32_t money = 0;
    std::string message, detail;
    try {
      if (c.startUp)
        RecordFile(file_).ReadOrCreate(name, money);
      else
        RecordFile(file_).Write("Bob", 1300);
    } catch (const EInOutError& e) {
      message = e.what();
      detail = e.Detail;
    }
    EXPECT_EQ(message, "I/O error 105") << "the box keeps its text";
    EXPECT_EQ(detail, (c.namesFolder ? folder_ : file_).string() + ": " + c.reason);
  }
}

// If the usual temporary name cannot be used, the write takes another one and must clean that up
// itself. The folder in the way may be the player's, so it stays with its content.
TEST_F(RecordFileTest, ATemporaryNameTakenByAFolderGivesWayToAFreshOne) {
  for (const bool startUp : {false, true}) {
    SCOPED_TRACE(startUp ? "start-up" : "write");
    fs::remove_all(dir_);
    PutRecord("Ann\r\n1000\r\n");
    // Start-up uses a temporary only when it has to create the record, so for that pass the file
    // must be missing.
    if (startUp) fs::remove(file_);
    // The inner folder keeps a simple remove from clearing the name.
    fs::create_directories(TemporaryPathOf(file_) / "inside");
    AnsiString name;
    std::int32_t money = 0;
    EXPECT_EQ(IOErrorOf([&] {
                if (startUp)
                  RecordFile(file_).ReadOrCreate(name, money);
                else
                  RecordFile(file_).Write("Bob", 1300);
              }),
              "");
    EXPECT_EQ(Bytes(file_), startUp ? kDefaultRecord : "Bob\r\n1300\r\n");
    EXPECT_EQ(Names(folder_), (std::set<std::string>{"rec.jpg", ".rec.jpg.tmp"})) << "no fresh temporary left";
    EXPECT_EQ(Names(TemporaryPathOf(file_)), std::set<std::string>{"inside"}) << "the folder is left alone";
  }
  // A fresh temporary a kill left is swept at the next start, as the one name is.
  PutBytes(UniqueTemporaryPrefixOf(file_).string() + "killedxx", "Bob\r\n13");
  AnsiString name;
  std::int32_t money = 0;
  EXPECT_EQ(IOErrorOf([&] { RecordFile(file_).ReadOrCreate(name, money); }), "");
  // The folder from the last pass is still there, so its name remains while the leftover file
  // goes: the sweep takes files and leaves a folder of that name.
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"rec.jpg", ".rec.jpg.tmp"}));
}

}  // namespace

}  // namespace brimto
