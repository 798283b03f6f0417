// The record file: where it lives, its start-up read or creation, and its rewrite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/system/cp1251.h"
#include "platform/system/lock_wait.h"

namespace brimto {

class TextFile;

// Looks up an environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;
// Tells the user's home folder from the account database; empty when unknown.
using HomeLookup = std::function<std::filesystem::path()>;

const char* ProcessEnv(const char* name);

// The folder an XDG variable names when it is set, not empty and absolute; otherwise `underHome` below
// $HOME (when absolute), then below the account's home folder; empty when none of them is known.
std::filesystem::path UserFolder(const char* variable, const std::filesystem::path& underHome,
                                 const EnvLookup& env = ProcessEnv, const HomeLookup& accountHome = nullptr);

// On Windows %APPDATA%\qumofiles\rec.jpg (the first release's c:\program files needs administrator
// rights since Vista). Elsewhere $XDG_DATA_HOME/qumofiles/rec.jpg, with $HOME/.local/share in place of $XDG_DATA_HOME
// when that is unset, empty or not absolute; then the account's home folder in place of $HOME; failing all,
// qumofiles/rec.jpg in the working folder.
std::filesystem::path RecordFilePath(const EnvLookup& env = ProcessEnv, const HomeLookup& accountHome = nullptr);

// Where the first release kept the record: c:\program files\qumofiles\rec.jpg, and the copy Windows'
// file virtualisation made of it (checked first); empty where that release never ran (not Windows).
std::vector<std::filesystem::path> FormerRecordFilePaths();

// The two lines of an opened record file: line 1 into `name`, the number on the next line into
// `money`, then the close. Each value is stored as soon as it is read; a failed check raises
// EInOutError.
void ReadRecord(TextFile& file, AnsiString& name, std::int32_t& money);

struct StoredRecord {
  AnsiString Name;
  std::int32_t Money = 0;
  bool operator==(const StoredRecord&) const = default;
};

// The record file of one run of the game. It remembers the record it last saw in the file (read at
// start-up, created, or written), so a write can tell whether another copy of the game changed the file
// since; one copy alone behaves exactly as if it were the only writer.
class RecordFile {
 public:
  // `former`: where an earlier release may have kept the record (FormerRecordFilePaths), tried in order
  // when the file is missing.
  explicit RecordFile(std::filesystem::path file, std::vector<std::filesystem::path> former = {})
      : file_(std::move(file)), former_(std::move(former)) {}

  const std::filesystem::path& Path() const { return file_; }

  // Start-up: removes the temporary file a crashed write left, then reads the record when the file
  // exists; otherwise creates the missing folders and the file with "Player" and "1000", leaving
  // `name` and `money` untouched. The file is closed also when reading it fails. Raises EInOutError.
  // When the file is missing and a former one exists, its record is read instead and the file is created
  // holding it (the former file is only ever read); a former file that cannot be read is reported, with
  // `name` and `money` as they were, and the file is created with the defaults, so it is not asked again.
  void ReadOrCreate(AnsiString& name, std::int32_t& money);

  // Replaces the file with the two lines `name` and `money`, CR LF after each. The new contents are
  // written to a temporary file beside it and renamed over the record's name (a link there is replaced,
  // never written through), so a write that fails keeps the old file as it was and leaves no temporary
  // file. The folder is not created. Raises EInOutError with the code the plain rewrite would report at
  // the same step.
  // Under the folder's lock the file is read again: when another copy changed it since this run saw it
  // and it holds more money, it is kept and returned.
  std::optional<StoredRecord> Write(const AnsiString& name, std::int32_t money);

  // How the folder's lock is waited for, at start-up and at each write (the running game keeps its loop
  // turning meanwhile); by default the machine's clock sleeps.
  void SetLockWait(LockWait wait) { lockWait_ = std::move(wait); }

 private:
  std::filesystem::path file_;
  std::vector<std::filesystem::path> former_;
  std::optional<StoredRecord> seen_;  // empty until this run has seen a whole record in the file
  LockWait lockWait_;
};

}  // namespace brimto
