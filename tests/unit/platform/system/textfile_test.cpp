// Tests of the text-file module: error codes and messages, line and number reading, checks, buffering.
#include "platform/system/textfile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <set>
#include <string>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "platform/system/lock_wait.h"
#include "support/scratch_folder.h"
#include "support/seams/textfile_faults.h"
#ifndef _WIN32
#include "support/child_within.h"
#endif

namespace brimto {

namespace {

// Tests the text-file module from its error codes up to replacing whole files. A TextFile does not
// throw while it reads or writes: it records a failure code, and Check raises and clears it, so
// many tests run a chain of calls and check once at the end. Reading is tried on bytes in memory
// and on disk; writing shows when the buffer reaches the system. The later tests cover temporary
// files, the folder lock that decides who may use the fixed temporary name, and the folder and
// rename helpers. Fault seams stand in for system failures.
TEST(IOErrorTest, MessagesFollowTheCodeTable) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {103, "I/O error 103"},
      {104, "I/O error 104"},
      {105, "I/O error 105"},
      {1, "I/O error 1"},
      {1005, "I/O error 1005"},
  };
  // A code without a text of its own falls back to its number, and the exception must carry the
  // same text and code as the plain function.
  for (const auto& c : cases) {
    EXPECT_EQ(IOErrorMessage(c.code), c.message) << c.code;
    EInOutError error(c.code);
    EXPECT_STREQ(error.what(), c.message);
    EXPECT_EQ(error.ErrorCode, c.code);
  }
}

// A system error without a counterpart in the table keeps its own number, unless that number
// already means something there. EIO is 5, which would read "File access denied", so it becomes
// 1005.
TEST(IOErrorTest, SystemErrorsTakeTheTableCodeOfTheSameMeaning) {
  const struct {
    int err;
    int code;
  } cases[] = {
      {ENOENT, 2},
      {ENOTDIR, 3},
      {ENAMETOOLONG, 3},
      {EMFILE, 4},
      {ENFILE, 4},
      {EACCES, 5},
      {EPERM, 5},
      {EROFS, 5},
      {ENOSPC, 101},
#ifdef EDQUOT  // no quotas on Windows
      {EDQUOT, 101},
#endif
      {EISDIR, EISDIR},
      {EXDEV, EXDEV},
      {EBUSY, EBUSY},
      // Numbers that are codes of the table or of the runtime would show a false message.
      {EIO, 1000 + EIO},
#ifdef __linux__  // 105 there, a code of the table
      {ENOBUFS, 1000 + ENOBUFS},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(IOErrorFromErrno(c.err), c.code) << c.err;
}

struct NumberCase {
  const char* bytes;
  // After a bad number this is the value gathered before the offending character: "2147483648"
  // gives 214748364, because the last 8 would overflow.
  std::int32_t value;
  int error;
  const char* rest;  // what the next line read finds after the number
};

// Hex digits fill the 32 bits and are then read as signed, so $FFFFFFFF is -1, while a ninth
// significant digit is an error. Control characters count as blanks: they are skipped before a
// number and end it after one. An empty or blank input gives 0 without an error.
TEST(TextFileReadTest, IntegerReading) {
  const NumberCase cases[] = {
      {"1000", 1000, 0, ""},
      {"\r\n\r\n \t\x01 1000\r\n", 1000, 0, ""},
      {"   1000 and more words", 1000, 0, " and more words"},
      {"1000\x1f"
       "7",
       1000, 0,
       "\x1f"
       "7"},
      {"", 0, 0, ""},
      {" \r\n\t ", 0, 0, ""},
      {"+7", 7, 0, ""},
      {"-5", -5, 0, ""},
      {"007", 7, 0, ""},
      {"$3E8", 1000, 0, ""},
      {"x3e8", 1000, 0, ""},
      {"X3E8", 1000, 0, ""},
      {"0x3E8", 1000, 0, ""},
      {"0X3e8", 1000, 0, ""},
      {"-$10", -16, 0, ""},
      {"$FFFFFFFF", -1, 0, ""},
      {"$80000000", INT32_MIN, 0, ""},
      {"$000000000000001", 1, 0, ""},
      {"2147483647", INT32_MAX, 0, ""},
      {"-2147483648", INT32_MIN, 0, ""},
      {"25x0", 25, ioInvalidNumeric, ""},
      {"-25x0", -25, ioInvalidNumeric, ""},
      {"2147483648", 214748364, ioInvalidNumeric, ""},
      {"-2147483649", -214748364, ioInvalidNumeric, ""},
      {"$100000000", 0x10000000, ioInvalidNumeric, ""},
      {"$3G8", 3, ioInvalidNumeric, ""},
      {"12\x80", 12, ioInvalidNumeric, ""},
      {"1.5", 1, ioInvalidNumeric, ""},
      {"+", 0, ioInvalidNumeric, ""},
      {"-", 0, ioInvalidNumeric, ""},
      {"$", 0, ioInvalidNumeric, ""},
      {"0x", 0, ioInvalidNumeric, ""},
      {"x", 0, ioInvalidNumeric, ""},
      {"abc", 0, ioInvalidNumeric, ""},
      {"--5", 0, ioInvalidNumeric, ""},
      // At most 32 characters are taken; the rest stays unread.
      {"000000000000000000000000000000001000", 0, 0, "1000"},
      {"00000000000000000000000000000000x7", 0, 0, "x7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    TextFile file;
    file.OpenReadBytes(c.bytes);
    // The starting value matches no row, so a read that stores nothing would show, also where 0 is
    // expected.
    std::int32_t value = 777;
    file.ReadInteger(value);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(file.LastError(), c.error);
    AnsiString rest = "untouched";
    file.ReadLine(rest);
    EXPECT_EQ(rest, c.rest);
  }
}

struct LineCase {
  const char* bytes;
  const char* line;
  const char* next;  // the line after skipping past the first one's end
};

// ReadLine stops in front of the line end and leaves it unread, so reading line after line takes a
// SkipLine between two reads.
TEST(TextFileReadTest, LineReadingAndSkippingPastTheLineEnd) {
  const LineCase cases[] = {
      {"Ann\r\nBob", "Ann", "Bob"},
      {"Ann\nBob", "Ann", "Bob"},
      {"Ann", "Ann", ""},
      {"", "", ""},
      {"\r\nBob", "", "Bob"},
      {"\nBob", "", "Bob"},
      {"A\rnn\r\nBob", "Ann", "Bob"},  // a lone CR is dropped
      {"Ann\r", "Ann", ""},            // ... also at the end of the file
      {"Ann\r\r\nBob", "Ann", "Bob"},  // the second CR belongs to the line end
      {"Ann\n\r\nBob", "Ann", ""},     // the next line is empty
      {"\xC8\xE2\xE0\xED\r\n", "\xC8\xE2\xE0\xED", ""},
      {"  Ann  \t\r\n", "  Ann  \t", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    TextFile file;
    file.OpenReadBytes(c.bytes);
    // The marker shows that reading an empty line still sets the string to empty.
    AnsiString line = "untouched";
    file.ReadLine(line);
    EXPECT_EQ(line, c.line);
    file.SkipLine();
    AnsiString next = "untouched";
    file.ReadLine(next);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(file.LastError(), 0);
  }
}

// 104 stands for reading a file not open for reading, 105 for writing one not open for writing,
// and 103 for closing one that is not open.
TEST(TextFileReadTest, MisusedFilesRecordTheRuntimeCodesAndTouchNothing) {
  TextFile file;
  AnsiString line = "kept";
  std::int32_t value = 7;
  file.ReadLine(line);
  file.ReadInteger(value);
  EXPECT_EQ(line, "kept");
  EXPECT_EQ(value, 7);
  EXPECT_EQ(IOErrorOf([&] { file.Check(); }), "I/O error 104");
  EXPECT_EQ(IOErrorOf([&] { file.Check(); }), "") << "a check clears the failure it raised";

  file.Write("x");
  EXPECT_EQ(IOErrorOf([&] { file.Check(); }), "I/O error 105");
  file.Close();
  EXPECT_EQ(IOErrorOf([&] { file.Check(); }), "I/O error 103");

  // The same object can be opened again after its failures.
  file.OpenReadBytes("Ann");
  file.Write("x");
  EXPECT_EQ(IOErrorOf([&] { file.Check(); }), "I/O error 105") << "a file open for reading";
}

class TextFileDiskTest : public ScratchFolderTest {};

#ifdef _WIN32
constexpr int kMissingFolder = ioInvalidFilename;  // Windows says "path not found" there, as it always has
#else
constexpr int kMissingFolder = ioFileNotFound;  // POSIX has the one ENOENT for a file and for its folder
#endif

TEST_F(TextFileDiskTest, TheCheckRaisesTheMostRecentFailure) {
  // The failed open records 2; the reads after it record 104, which the check raises.
  TextFile in;
  in.OpenRead(dir_ / "missing");
  EXPECT_EQ(in.LastError(), ioFileNotFound);
  AnsiString line;
  in.ReadLine(line);
  EXPECT_EQ(IOErrorOf([&] { in.Check(); }), "I/O error 104");

  TextFile out;
  out.Create(dir_ / "no-such-folder" / "file");
  EXPECT_EQ(out.LastError(), kMissingFolder);
  // The write replaces the code of the failed open, so whoever needs the cause must look at
  // LastError before the next call.
  out.Write("Player");
  EXPECT_EQ(IOErrorOf([&] { out.Check(); }), "I/O error 105");

  // A read after a good number keeps the number's failure.
  TextFile number;
  number.OpenReadBytes("25x0\r\nmore");
  std::int32_t value = 0;
  number.ReadInteger(value);
  // Steps that succeed leave a recorded failure in place until a check raises it.
  number.SkipLine();
  EXPECT_EQ(IOErrorOf([&] { number.Check(); }), "Invalid numeric input");
}

TEST_F(TextFileDiskTest, ReadsFromDiskAsFromBytes) {
  // Long enough that a reader working in small blocks has to join many of them.
  const std::string longLine(20000, 'a');
  const std::string bytes = longLine + "\r\n -42 tail\r\nend";
  PutBytes(dir_ / "f", bytes);
  TextFile file;
  file.OpenRead(dir_ / "f");
  AnsiString line;
  std::int32_t value = 0;
  file.ReadLine(line);
  file.SkipLine();
  file.ReadInteger(value);
  // Drops " tail" together with its line end, so the next read starts at "end".
  file.SkipLine();
  AnsiString last;
  file.ReadLine(last);
  file.Close();
  EXPECT_NO_THROW(file.Check());
  EXPECT_EQ(line, longLine);
  EXPECT_EQ(value, -42);
  EXPECT_EQ(last, "end");
}

TEST_F(TextFileDiskTest, SystemFailuresCarryTheirCodes) {
  PutBytes(dir_ / "f", "Ann\r\n");
  const struct {
    // A pointer to the seam's field lets one loop set a different fault for each row.
    int TextFileFaults::*fault;
    int err;
    const char* message;
  } cases[] = {
      {&TextFileFaults::open, EACCES, "I/O error 104"},  // the read after it fails
      {&TextFileFaults::read, EIO, "I/O error 1005"},
      {&TextFileFaults::read, EACCES, "File access denied"},
  };
  for (const auto& c : cases) {
    // Clears the seam first, so no fault carries over from the row before.
    TextFileFaultSeam() = {};
    TextFileFaultSeam().*c.fault = c.err;
    TextFile file;
    file.OpenRead(dir_ / "f");
    AnsiString line;
    file.ReadLine(line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(IOErrorOf([&] { file.Check(); }), c.message);
    EXPECT_EQ(TextFileFaultSeam().*c.fault, 0) << "the fault fires once";
  }
}

// The text is 25 bytes with its line ends, less than the buffer holds. The full disk therefore
// stays unnoticed by the first check and appears when Close writes the buffer out; a writer has to
// check after closing to know that its text arrived.
TEST_F(TextFileDiskTest, ShortWritesReachTheSystemOnlyAtTheClose) {
  TextFileFaultSeam().write = ENOSPC;
  TextFile out;
  out.Create(dir_ / "f");
  out.Write("Player!!!!");
  out.WriteLineEnd();
  // INT32_MIN written as a subtraction, because 2147483648 does not fit an int before the minus is
  // applied.
  out.WriteInteger(-2147483647 - 1);
  out.WriteLineEnd();
  EXPECT_NO_THROW(out.Check());
  out.Close();
  EXPECT_EQ(IOErrorOf([&] { out.Check(); }), "Disk full");
  EXPECT_EQ(Bytes(dir_ / "f"), "");
}

TEST_F(TextFileDiskTest, AFullBufferIsWrittenOutAtOnce) {
  TextFileFaultSeam().write = ENOSPC;
  TextFile out;
  out.Create(dir_ / "f");
  // One byte short of the 128 that fill the buffer; the "b" below completes it and sets off the
  // write without a Close.
  out.Write(std::string(127, 'a'));
  EXPECT_NO_THROW(out.Check());
  out.Write("b");
  EXPECT_EQ(IOErrorOf([&] { out.Check(); }), "Disk full");

  // Without a fault, text across the buffer's size arrives whole and in order.
  std::string text;
  // 290 characters, so the buffer fills twice and a rest is left for Close.
  for (int i = 0; i < 100; ++i) text += std::to_string(i) + ",";
  TextFile again;
  again.Create(dir_ / "f");
  again.Write(text);
  again.WriteLineEnd();
  again.Close();
  EXPECT_NO_THROW(again.Check());
  EXPECT_EQ(Bytes(dir_ / "f"), text + "\r\n");
}

TEST_F(TextFileDiskTest, CreateTruncates) {
  // Longer than the new text, so a tail of the old one would show if the file were not cut.
  PutBytes(dir_ / "f", "a much longer old text\r\n");
  TextFile out;
  out.Create(dir_ / "f");
  out.Write("ab");
  out.Close();
  EXPECT_NO_THROW(out.Check());
  EXPECT_EQ(Bytes(dir_ / "f"), "ab");
}

TEST_F(TextFileDiskTest, TheTemporaryFileHasOneFixedNameAndReplacesAStaleOne) {
  const auto target = dir_ / "rec.jpg";
  EXPECT_EQ(TemporaryPathOf(target), dir_ / ".rec.jpg.tmp");
  PutBytes(dir_ / ".rec.jpg.tmp", "left by a crash");
  TextFile out;
  // The second argument says whether the caller holds the folder's lock; with it, a file found
  // under the fixed name counts as a leftover and may be replaced.
  out.CreateTemporaryBeside(target, true);
  ASSERT_TRUE(out.IsOpen());
  EXPECT_EQ(out.Path(), dir_ / ".rec.jpg.tmp");
  out.Write("new");
  out.Close();
  EXPECT_NO_THROW(out.Check());
  EXPECT_EQ(Bytes(dir_ / ".rec.jpg.tmp"), "new") << "the stale file is replaced, not appended to";
  EXPECT_EQ(Names(dir_), std::set<std::string>{".rec.jpg.tmp"});
  // Writing the temporary file does not touch the target; putting it in place is a separate step.
  EXPECT_FALSE(std::filesystem::exists(target));

  // A link planted under the name is replaced too, never written through.
  std::filesystem::remove(dir_ / ".rec.jpg.tmp");
  PutBytes(dir_ / "victim", "keep");
  std::error_code linked;
  std::filesystem::create_symlink(dir_ / "victim", dir_ / ".rec.jpg.tmp", linked);
  if (linked) GTEST_SKIP() << "no symbolic links here (Windows gives them to administrators): " << linked.message();
  out.CreateTemporaryBeside(target, true);
  out.Write("new");
  out.Close();
  EXPECT_EQ(Bytes(dir_ / "victim"), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(dir_ / ".rec.jpg.tmp"));
}

TEST_F(TextFileDiskTest, AFileUnderTheTemporaryNameIsReplacedOnlyUnderTheFolderLock) {
  const auto target = dir_ / "rec.jpg";
  // Without the lock (another copy holds it past the wait) the file there may be that copy's write under way.
  const struct {
    bool locked;
    // With the lock the old temporary file is replaced and then renamed to the target, so one name
    // is left. Without it the write goes through a name of its own, and the other file stays
    // beside the target.
    std::set<std::string> namesAfter;
  } cases[] = {
      {true, {"rec.jpg"}},
      {false, {".rec.jpg.tmp", "rec.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locked ? "locked" : "unlocked");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    PutBytes(TemporaryPathOf(target), "another write");
    {
      std::optional<FolderLock> holder;
      // A lock held by another object in this same process is enough to keep the second one from
      // being taken.
      if (!c.locked) holder.emplace(dir_);
      LockWait noWait;
      // A bound of zero gives up at once instead of waiting for the holder.
      noWait.boundMs = 0;
      const FolderLock lock(dir_, noWait);
      ASSERT_EQ(lock.Held(), c.locked);
      // Goes ahead without the lock too; the callback fills the temporary file, which then takes
      // the target's name.
      ReplaceFile(lock, target, [](TextFile& out) {
        out.Write("mine");
        out.Check();
      });
    }
    // Looked at once every lock is let go: Windows' lock file lives only while a lock is held.
    EXPECT_EQ(Bytes(target), "mine");
    EXPECT_EQ(Names(dir_), c.namesAfter);
    if (!c.locked) {
      EXPECT_EQ(Bytes(TemporaryPathOf(target)), "another write") << "the other write is left alone";
    }
  }
  // The one name is the lock holder's, free or not: a write without the lock never takes it, or the holder
  // would remove its file as a crash's.
  for (const bool locked : {true, false}) {
    // The folder is emptied, so the fixed name is free in both rounds and the flag alone decides
    // whether it is used.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    TextFile out;
    out.CreateTemporaryBeside(target, locked);
    ASSERT_TRUE(out.IsOpen());
    EXPECT_EQ(out.Path() == TemporaryPathOf(target), locked) << out.Path();
    EXPECT_EQ(out.Path().parent_path(), dir_);
    out.Close();
  }
}

#ifndef _WIN32
TEST_F(TextFileDiskTest, OnlyAPlainFileIsOpenedForReadingAndNothingElseIsWaitedOn) {
  const auto pipe = dir_ / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Opened by a child, so that an open waiting for a writer that never comes fails the test instead of hanging it.
  const std::optional<int> refused = ExitOfChildWithin([&pipe] {
    TextFile in;
    in.OpenRead(pipe);
    std::string bytes;
    // The exit code is 0 when both ways of opening refuse the pipe with EINVAL.
    return !in.IsOpen() && in.LastError() == EINVAL && ReadFileStart(pipe, 10, bytes) == EINVAL ? 0 : 1;
  });
  // No exit code means that the child did not finish in time.
  ASSERT_TRUE(refused.has_value()) << "the open waits for a writer";
  EXPECT_EQ(*refused, 0) << "a pipe is refused with EINVAL";

  const struct {
    std::filesystem::path file;
    int code;
  } cases[] = {{"/dev/null", EINVAL}, {dir_, EISDIR}};
  for (const auto& c : cases) {
    TextFile in;
    in.OpenRead(c.file);
    EXPECT_FALSE(in.IsOpen()) << c.file;
    EXPECT_EQ(in.LastError(), c.code) << c.file;
  }
  std::string bytes;
  PutBytes(dir_ / "plain", "0123456789abc");
  // With a bound of 10 the 13-byte file gives 11 bytes, so a caller can tell a longer file by
  // comparing the size with the bound.
  EXPECT_EQ(ReadFileStart(dir_ / "plain", 10, bytes), 0);
  EXPECT_EQ(bytes, "0123456789a") << "one byte past the bound shows a longer file";
}
#endif

TEST_F(TextFileDiskTest, ATemporaryNameTakenByAFolderGivesWayToAFreshOneThatTheSweepRemoves) {
  const auto target = dir_ / "rec.jpg";
  // A folder with something in it cannot be removed like a stale file, so the fixed name stays
  // taken even for the holder of the lock.
  std::filesystem::create_directories(dir_ / ".rec.jpg.tmp" / "inside");
  TextFile out;
  out.CreateTemporaryBeside(target, true);
  ASSERT_TRUE(out.IsOpen()) << out.LastError();
  const std::string fresh = out.Path().filename().string();
  // The fresh name is the fixed one with a dash, 13 characters, followed by 8 more.
  EXPECT_TRUE(fresh.starts_with(".rec.jpg.tmp-") && fresh.size() == 13 + 8) << fresh;
  EXPECT_EQ(out.Path().parent_path(), dir_);
  out.Write("new");
  out.Close();
  EXPECT_NO_THROW(out.Check());
  EXPECT_EQ(Bytes(out.Path()), "new");
  // A kill here leaves the fresh file; the start's sweep removes it and the stale one, never the folder.
  PutBytes(dir_ / "rec.jpg", "kept");
  RemoveStrayTemporaries(target);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{".rec.jpg.tmp", "rec.jpg"}));
  EXPECT_EQ(Names(dir_ / ".rec.jpg.tmp"), std::set<std::string>{"inside"});
}

// Links are followed: one to a plain file counts as a file, one to a folder does not.
TEST_F(TextFileDiskTest, FileExistsOnlyForPlainFiles) {
  PutBytes(dir_ / "plain", "x");
  std::filesystem::create_directory(dir_ / "folder");
  EXPECT_TRUE(FileExists(dir_ / "plain"));
  EXPECT_FALSE(FileExists(dir_ / "folder"));
  EXPECT_FALSE(FileExists(dir_ / "missing"));
  std::error_code linked;
  std::filesystem::create_symlink(dir_ / "plain", dir_ / "link", linked);
  if (linked) GTEST_SKIP() << "no symbolic links here (Windows gives them to administrators): " << linked.message();
  std::filesystem::create_directory_symlink(dir_ / "folder", dir_ / "folderlink");
  EXPECT_TRUE(FileExists(dir_ / "link"));
  EXPECT_FALSE(FileExists(dir_ / "folderlink"));
}

TEST_F(TextFileDiskTest, ForceDirectoriesCreatesThePathFromTheTop) {
  EXPECT_TRUE(ForceDirectories(dir_ / "a" / "b" / "c"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a" / "b" / "c"));
  EXPECT_TRUE(ForceDirectories(dir_ / "a" / "b")) << "an existing folder is fine";
  PutBytes(dir_ / "file", "x");
  // A plain file in the middle of the path gives false, not an exception.
  EXPECT_FALSE(ForceDirectories(dir_ / "file" / "sub"));
}

TEST_F(TextFileDiskTest, RenameReplacesAndReportsFailures) {
  PutBytes(dir_ / "new", "new");
  PutBytes(dir_ / "old", "old");
  // The fault is used up by the first call, which leaves both files as they were; the second call
  // is a real rename. It takes the source away, so the third finds nothing to rename and answers
  // with the table's code 2.
  TextFileFaultSeam().rename = EXDEV;
  EXPECT_EQ(RenameFile(dir_ / "new", dir_ / "old"), EXDEV);
  EXPECT_EQ(Bytes(dir_ / "old"), "old");
  EXPECT_EQ(RenameFile(dir_ / "new", dir_ / "old"), 0);
  EXPECT_EQ(Bytes(dir_ / "old"), "new");
  EXPECT_EQ(RenameFile(dir_ / "new", dir_ / "old"), ioFileNotFound);
}

}  // namespace

}  // namespace brimto
