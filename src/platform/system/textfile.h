// Text files whose operations are followed by error checks, the I/O error codes and their messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/system/cp1251.h"
#include "platform/system/lock_wait.h"

namespace brimto {

// I/O error codes with messages of their own, and the runtime codes of misused files.
constexpr int ioFileNotFound = 2;
constexpr int ioInvalidFilename = 3;
constexpr int ioTooManyOpenFiles = 4;
constexpr int ioAccessDenied = 5;
constexpr int ioReadBeyondEnd = 100;
constexpr int ioDiskFull = 101;
constexpr int ioFileNotOpen = 103;
constexpr int ioNotOpenForInput = 104;
constexpr int ioNotOpenForOutput = 105;
constexpr int ioInvalidNumeric = 106;

// The message of an I/O error code: the table's text, or "I/O error <code>".
std::string IOErrorMessage(int code);

// The I/O error code for a system error number. Numbers with a matching meaning take the table's
// code; any other keeps its own number, unless that number is one of the codes above, which would
// give it a false message: those get 1000 added.
int IOErrorFromErrno(int err);

// The input/output error a failed check raises. Detail names the file and the system's reason
// ("/home/ann/.local/share/qumofiles/rec.jpg: No space left on device") for the diagnostic line;
// the message stays the code's own.
class EInOutError : public std::runtime_error {
 public:
  explicit EInOutError(int code, std::string detail = {});
  int ErrorCode;
  std::string Detail;
};

// "path: reason" for a system error number.
std::string DescribeFailure(const std::filesystem::path& path, int err);

// A text file with "check" semantics: an operation that fails records its code and goes on;
// Check() raises EInOutError for the most recent failure since the previous check. A file is
// closed by its destructor without a report; buffered text not yet written out is then lost.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens an existing file for reading.
  void OpenRead(const std::filesystem::path& path);
  // Opens the given bytes for reading, as if they were a file's contents.
  void OpenReadBytes(std::string bytes);
  // Creates a file for writing, or truncates it to empty when it exists.
  void Create(const std::filesystem::path& path);
  // Creates the temporary file of `target` for writing, as a new file. Where the caller writes `alone`
  // (it holds the folder's lock, or no lock can be had there), under the one name TemporaryPathOf gives:
  // a file there is a crashed write's and is removed first. Where that name stays taken (a folder, a file
  // that cannot be removed), and always where another program holds the lock (it may be filling the one
  // name, or replace it), under a fresh name of its own (UniqueTemporaryPrefixOf, then random letters).
  // Path() tells it; failures to create the one name are reported with the target's path, failures of the
  // fresh one with its own.
  void CreateTemporaryBeside(const std::filesystem::path& target, bool alone);
  // Gives the next failure without a system reason of its own this reason (e.g. a folder where a
  // file should be).
  void ExplainFailures(std::string detail) { explanation_ = std::move(detail); }

  bool IsOpen() const { return mode_ != Mode::Closed; }
  const std::filesystem::path& Path() const { return path_; }

  // Reads up to the line end (LF, or CR LF), not past it; a CR not followed by LF is dropped;
  // the end of the file also ends the line. A file not open for reading leaves `line` as it was.
  // Of a longer line only the first kMaxLineLength characters are kept; the rest is read past.
  void ReadLine(AnsiString& line);
  static constexpr std::size_t kMaxLineLength = 64 * 1024;
  // A file is read no further than this: what lies beyond is taken as absent, as past its end.
  static constexpr std::size_t kMaxReadBytes = 1024 * 1024;
  // Reads up to and including the next LF, or to the end of the file.
  void SkipLine();
  // Skips characters with codes up to 32, then reads a number of at most 32 characters: optional
  // sign, decimal or hexadecimal after "$", "x", "X", "0x" or "0X". An invalid number records
  // code 106 and stores what the digits before the offending character gave. At the end of the
  // file the value is 0 without an error.
  void ReadInteger(std::int32_t& value);

  // Writes go through a 128-byte buffer.
  void Write(std::string_view text);
  void WriteInteger(std::int32_t value);
  void WriteLineEnd();  // CR LF
  // Writes the buffer out to the system.
  void Flush();
  // Writes the buffer out and forces the file's bytes to the disk.
  void Sync();
  // Writes the buffer out and closes the file.
  void Close();

  // The most recent failure since the previous check, 0 if none.
  int LastError() const { return error_; }
  void Check();

 private:
  enum class Mode { Closed, Read, Write };

  void Fail(int code);
  void FailErrno(int err);
  void FailOpen(int err);  // a failed open or creation: its reason also explains the failures it causes
  bool ReadMode();
  int Peek();  // the next byte, or -1 at the end
  void Advance() { ++pos_; }
  bool Fill();
  void WriteOut();
  void Release();

  Mode mode_ = Mode::Closed;
  int fd_ = -1;
  bool memory_ = false;
  bool ended_ = false;  // the source has no more bytes (or failed)
  std::string in_;
  std::size_t pos_ = 0;
  std::string out_;
  std::filesystem::path path_;
  std::filesystem::path shownPath_;  // the path failures name
  std::string explanation_;
  std::string openFailure_;  // why the last open or creation failed, for the "not open" failures after it
  std::uint64_t readBytes_ = 0;
  int error_ = 0;
  std::string detail_;
};

// The one temporary name a file is written under before it replaces `target`: ".<name>.tmp" beside it.
std::filesystem::path TemporaryPathOf(const std::filesystem::path& target);

// The start of the fresh temporary names taken where the one name is blocked: ".<name>.tmp-".
std::filesystem::path UniqueTemporaryPrefixOf(const std::filesystem::path& target);

// Removes what killed writes of `target` left beside it: plain files under its temporary names. The
// caller holds the folder's lock, so no write of another copy is under way.
void RemoveStrayTemporaries(const std::filesystem::path& target);

// Writes a file whole in place of `target`: `write` fills a temporary beside it (CreateTemporaryBeside),
// which is synced, closed and renamed over the target only when every check passed, so a failure or a
// kill leaves the target as it was. A folder, or a file that may not be written, at the target fails
// as a plain create would (the writes report "not open for output"), as does a nonempty `refusal`,
// which is then the reason told. A link at the target is only a name to replace: what it points to is
// neither written nor asked about. Failures raise EInOutError. `lock` is the folder's lock as the
// caller got it: where another program holds it, that one may be writing beside this one.
class FolderLock;
void ReplaceFile(const FolderLock& lock, const std::filesystem::path& target,
                 const std::function<void(TextFile&)>& write, const std::string& refusal = {});

// Reads the start of a plain file, at most `most` bytes and one more (so a longer file shows): 0, or the
// errno value of the failure. Anything but a plain file is refused without waiting on it (a pipe's writer).
int ReadFileStart(const std::filesystem::path& path, std::size_t most, std::string& bytes);

// An exclusive advisory lock (flock) on a folder, held for the object's life, so that two programs
// writing files in it take turns. A folder that cannot be opened gives no lock; Held() tells. The lock is
// waited for as `wait` says (the machine's clock, about 2 s, for the one-argument form); past that the
// holder is said once on standard error and the object holds nothing.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  FolderLock(const std::filesystem::path& folder, LockWait& wait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  // Another program held the lock past the wait: this one goes on beside that one's writes.
  bool HeldByAnother() const { return heldByAnother_; }

 private:
  int fd_ = -1;
  bool heldByAnother_ = false;
};

// True when a plain file (not a folder) is found at the path; links are followed.
bool FileExists(const std::filesystem::path& path);
// True when the path is a plain file that may be opened for writing.
bool FileWritable(const std::filesystem::path& path);
// Why a file that is there may not be written, as "path: reason" (a folder in its place, no permission).
std::string WriteRefusal(const std::filesystem::path& path);
// Creates every missing folder of the path, from the top down; false when that failed.
bool ForceDirectories(const std::filesystem::path& path);
// The same, and on failure `failure` says "folder: the system's reason" (Permission denied, Not a directory).
bool ForceDirectories(const std::filesystem::path& path, std::string& failure);
// Renames a file, replacing `to` at once; returns 0 or the I/O error code (errno tells the system's).
int RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file; false when that failed.
bool RemoveFile(const std::filesystem::path& path);
// Forces a folder's entries (a rename into it) to the disk, as far as the system can, and has the host keep
// the files written (the browser saves them to its store).
void SyncFolder(const std::filesystem::path& folder);
// The user's home folder from the account database, empty when unknown.
std::filesystem::path AccountHomeFolder();

}  // namespace brimto
