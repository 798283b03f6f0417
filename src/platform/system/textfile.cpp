// Text files with error checks over the system's file calls, and the I/O error codes and messages.
#include "platform/system/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/system/file_calls.h"
#include "platform/system/host.h"

namespace brimto {

namespace {

constexpr std::size_t kWriteBuffer = 128;
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kMaxNumberLength = 32;

// A path as UTF-8 for messages: on Windows its narrow form would be the ANSI code page's.
std::string Utf8Name(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return {name.begin(), name.end()};
}

// IOErrorFromErrno uses this to keep unmapped errno values out of the two ranges that have
// meanings of their own.
bool IsGameCode(int code) {
  return (code >= ioFileNotFound && code <= ioAccessDenied) || (code >= ioReadBeyondEnd && code <= ioInvalidNumeric);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Converts one taken number; `valid` tells whether all of it was a number in range.
std::int32_t ConvertInteger(std::string_view s, bool& valid) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  // "$1F", "x1F" and "0x1F" all read as 31.
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Decimal is bounded by the signed range; hexadecimal by 32 bits, read as two's complement.
  const std::uint64_t base = hex ? 16 : 10;
  const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
  std::uint64_t value = 0;
  bool any = false;
  for (; i < s.size(); ++i) {
    int d = hex ? HexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
    if (d < 0) break;
    // value stays within 32 bits, so this cannot overflow 64. For an unsigned "2147483648" the
    // last digit would pass the limit, so the loop stops at 214748364 with that digit left over.
    std::uint64_t next = value * base + static_cast<std::uint64_t>(d);
    if (next > limit) break;
    value = next;
    any = true;
  }
  // Left-over characters make the number invalid, though the part before them is still returned:
  // "12a" gives 12.
  valid = any && i == s.size();
  auto bits = static_cast<std::uint32_t>(value);
  // Negating as unsigned reaches -2147483648 without signed overflow; "$FFFFFFFF" comes out as -1.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::string IOErrorMessage(int code) {
  switch (code) {
    case ioFileNotFound:
      return "File not found";
    case ioInvalidFilename:
      return "Invalid filename";
    case ioTooManyOpenFiles:
      return "Too many open files";
    case ioAccessDenied:
      return "File access denied";
    case ioReadBeyondEnd:
      return "Read beyond end of file";
    case ioDiskFull:
      return "Disk full";
    case ioInvalidNumeric:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

int IOErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return ioFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return ioInvalidFilename;
    case EMFILE:
    case ENFILE:
      return ioTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return ioAccessDenied;
    case ENOSPC:
#ifdef EDQUOT  // no quotas on Windows
    case EDQUOT:
#endif
      return ioDiskFull;
    default:
      // Raised by 1000 so that IOErrorMessage does not give an unrelated system error the text of
      // a game code.
      return IsGameCode(err) ? err + 1000 : err;
  }
}

EInOutError::EInOutError(int code, std::string detail)
    : std::runtime_error(IOErrorMessage(code)), ErrorCode(code), Detail(std::move(detail)) {}

std::string DescribeFailure(const std::filesystem::path& path, int err) {
  return Utf8Name(path) + ": " + file_calls::Reason(err);
}

// Text still in out_ is dropped, not written, so a writer must call Close to keep its last bytes.
TextFile::~TextFile() { Release(); }

// Records the failure over any earlier one that Check has not yet taken. The detail comes from the
// most telling source at hand: explanation_ first, then the reason the open failed, then the
// file's name with the code's message.
void TextFile::Fail(int code) {
  error_ = code;
  if (!explanation_.empty())
    detail_ = explanation_;
  else if (!openFailure_.empty() && (code == ioNotOpenForInput || code == ioNotOpenForOutput))
    detail_ = openFailure_;  // the file is not open because the system refused it: that reason tells more
  else if (!shownPath_.empty())
    detail_ = Utf8Name(shownPath_) + ": " + IOErrorMessage(code);
  else
    detail_.clear();
}

void TextFile::FailErrno(int err) {
  error_ = IOErrorFromErrno(err);
  detail_ = DescribeFailure(shownPath_, err);
}

// Keeps the reason in openFailure_ because Check empties detail_; a later read or write on the
// unopened file can then still name it through Fail.
void TextFile::FailOpen(int err) {
  FailErrno(err);
  openFailure_ = detail_;
}

// Leaves error_, detail_ and the paths alone, so a failure recorded earlier still reaches Check
// and Close can name the file after calling this.
void TextFile::Release() {
  if (fd_ >= 0) file_calls::CloseFile(fd_);
  fd_ = -1;
  mode_ = Mode::Closed;
  memory_ = false;
  ended_ = false;
  in_.clear();
  pos_ = 0;
  out_.clear();
  openFailure_.clear();
  readBytes_ = 0;
}

void TextFile::OpenRead(const std::filesystem::path& path) {
  Release();
  path_ = shownPath_ = path;
  int fd = -1;
  if (int err = file_calls::OpenForReading(path, fd)) return FailOpen(err);
  fd_ = fd;
  mode_ = Mode::Read;
}

void TextFile::OpenReadBytes(std::string bytes) {
  Release();
  path_.clear();
  shownPath_.clear();
  in_ = std::move(bytes);
  memory_ = true;
  // With the input marked as ended, Fill returns before it would use a descriptor, which bytes in
  // memory do not have.
  ended_ = true;
  mode_ = Mode::Read;
}

void TextFile::Create(const std::filesystem::path& path) {
  Release();
  path_ = shownPath_ = path;
  int fd = -1;
  if (int err = file_calls::CreateTruncated(path, fd)) return FailOpen(err);
  fd_ = fd;
  mode_ = Mode::Write;
}

void TextFile::CreateTemporaryBeside(const std::filesystem::path& target, bool alone) {
  Release();
  path_.clear();
  shownPath_ = target;
  const std::filesystem::path temporary = TemporaryPathOf(target);
  auto opened = [this, &target](int fd, const std::filesystem::path& name) {
    fd_ = fd;
    path_ = name;
    shownPath_ = target;
    mode_ = Mode::Write;
  };
  // One fixed name, so a crash can leave at most one stray file. It is the lock holder's: under the
  // folder's lock a file of that name is a crashed write's, replaced, never reused. A write beside another
  // program's takes a fresh name, never that one, so neither can remove the file the other is filling.
  bool blocked = !alone;
  for (int attempt = 0; attempt < 2 && !blocked; ++attempt) {
    int fd = -1;
    const int err = file_calls::CreateNew(temporary, fd);
    if (err == 0) return opened(fd, temporary);
    if (err != EEXIST) return FailOpen(err);
    const int gone = file_calls::RemoveFile(temporary);
    blocked = gone != 0 && gone != ENOENT;
  }
  // The name is held by what no crashed write of ours left (a folder, a file we may not remove) or by
  // another copy's write: a fresh name beside it, made new, keeps the file writable instead of failing.
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> letter(0, 25);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::u8string letters(8, u8'a');
    for (char8_t& c : letters) c = static_cast<char8_t>(u8'a' + letter(random));
    const std::filesystem::path fresh =
        target.parent_path() / (UniqueTemporaryPrefixOf(target).filename().u8string() + letters);
    shownPath_ = fresh;  // its failure is its own, not the target's
    int fd = -1;
    const int err = file_calls::CreateNew(fresh, fd);
    if (err == 0) return opened(fd, fresh);
    if (err != EEXIST) return FailOpen(err);
  }
  FailOpen(EEXIST);
}

bool TextFile::ReadMode() {
  if (mode_ == Mode::Read) return true;
  Fail(ioNotOpenForInput);
  return false;
}

bool TextFile::Fill() {
  if (ended_) return false;
  in_.erase(0, pos_);
  pos_ = 0;
  // No record comes near the bound; a huge or endless file would otherwise hold up the start for long.
  if (readBytes_ >= TextFile::kMaxReadBytes) {
    ended_ = true;
    return false;
  }
  char chunk[kReadChunk];
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, TextFile::kMaxReadBytes - readBytes_));
  std::size_t got = 0;
  const int err = file_calls::Read(fd_, chunk, want, got);
  if (err == 0 && got > 0) {
    in_.append(chunk, got);
    readBytes_ += static_cast<std::uint64_t>(got);
    return true;
  }
  // A failed read ends the input, as the end of the file would.
  ended_ = true;
  if (err) FailErrno(err);
  return false;
}

// Gives the next byte as 0..255 without consuming it, or -1 at the end; the unsigned cast keeps
// byte 0xFF apart from -1.
int TextFile::Peek() {
  while (pos_ >= in_.size()) {
    if (!Fill()) return -1;
  }
  return static_cast<unsigned char>(in_[pos_]);
}

// Stops before the line feed and leaves it unread, so SkipLine must follow to reach the next line;
// a second ReadLine at once would give an empty one. At the end of the input `line` becomes empty,
// with no error.
void TextFile::ReadLine(AnsiString& line) {
  if (!ReadMode()) return;
  AnsiString text;
  for (;;) {
    int c = Peek();
    if (c < 0 || c == '\n') break;
    Advance();
    if (c == '\r') {
      if (Peek() == '\n') break;  // the CR belongs to the line end
      continue;                   // a lone CR is dropped
    }
    // A damaged file may hold one endless line: what no field could show is read past, not kept.
    if (text.size() < kMaxLineLength) text.push_back(static_cast<char>(c));
  }
  line = std::move(text);
}

void TextFile::SkipLine() {
  if (!ReadMode()) return;
  for (int c = Peek(); c >= 0; c = Peek()) {
    Advance();
    if (c == '\n') break;
  }
}

// Skips blanks, control characters and line ends before the number, so it may move on to a later
// line. At the end of the input it gives 0 without an error.
void TextFile::ReadInteger(std::int32_t& value) {
  if (!ReadMode()) return;
  int c = Peek();
  while (c >= 0 && c <= 32) {
    Advance();
    c = Peek();
  }
  if (c < 0) {
    value = 0;
    return;
  }
  std::string text;
  // Peek's -1 at the end of the input is not above 32 either, so it ends the number as a blank
  // does.
  while (text.size() < kMaxNumberLength && (c = Peek()) > 32) {
    text.push_back(static_cast<char>(c));
    Advance();
  }
  bool valid = false;
  value = ConvertInteger(text, valid);
  if (!valid) Fail(ioInvalidNumeric);
}

// A failed write may show up at a later call than the one that brought the text, since nothing
// goes out below 128 bytes.
void TextFile::Write(std::string_view text) {
  if (mode_ != Mode::Write) return Fail(ioNotOpenForOutput);
  out_.append(text);
  if (out_.size() >= kWriteBuffer) WriteOut();
}

void TextFile::WriteInteger(std::int32_t value) { Write(std::to_string(value)); }

void TextFile::WriteLineEnd() { Write("\r\n"); }

void TextFile::WriteOut() {
  if (out_.empty()) return;
  std::string pending = std::exchange(out_, {});
  if (int err = file_calls::WriteAll(fd_, pending.data(), pending.size())) FailErrno(err);
}

void TextFile::Flush() {
  if (mode_ != Mode::Write) return Fail(ioNotOpenForOutput);
  WriteOut();
}

void TextFile::Sync() {
  if (mode_ != Mode::Write) return Fail(ioNotOpenForOutput);
  WriteOut();
  if (int err = file_calls::SyncFile(fd_)) FailErrno(err);
}

void TextFile::Close() {
  if (mode_ == Mode::Closed) return Fail(ioFileNotOpen);
  if (mode_ == Mode::Write) WriteOut();
  int fd = std::exchange(fd_, -1);
  Release();
  if (fd < 0) return;  // bytes in memory
  if (int err = file_calls::CloseFile(fd)) FailErrno(err);
}

void TextFile::Check() {
  if (error_ == 0) return;
  // Cleared before the throw, so a failure is reported once.
  int code = std::exchange(error_, 0);
  throw EInOutError(code, std::exchange(detail_, {}));
}

bool FileExists(const std::filesystem::path& path) { return file_calls::IsPlainFile(path); }

bool FileWritable(const std::filesystem::path& path) { return FileExists(path) && file_calls::WriteAccess(path) == 0; }

// Explains the cases FileWritable turns down: a folder, then whatever access() or its counterpart
// reports, such as a missing file. What remains, a device for example, gets EINVAL.
std::string WriteRefusal(const std::filesystem::path& path) {
  if (file_calls::IsFolder(path)) return DescribeFailure(path, EISDIR);
  if (int err = file_calls::WriteAccess(path)) return DescribeFailure(path, err);
  return DescribeFailure(path, EINVAL);
}

bool ForceDirectories(const std::filesystem::path& path) {
  std::string failure;
  return ForceDirectories(path, failure);
}

bool ForceDirectories(const std::filesystem::path& path, std::string& failure) {
  failure.clear();
  if (path.empty()) return true;
  std::error_code ec, probe;
  std::filesystem::create_directories(path, ec);
  if (std::filesystem::is_directory(path, probe)) return true;
  // The folder is named with the system's reason: the file that cannot then be made would tell neither.
  failure = Utf8Name(path) + ": " + (ec ? ec.message() : file_calls::Reason(ENOTDIR));
  return false;
}

int RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (int err = file_calls::RenameOver(from, to)) {
    errno = err;
    return IOErrorFromErrno(err);
  }
  return 0;
}

bool RemoveFile(const std::filesystem::path& path) { return file_calls::RemoveFile(path) == 0; }

void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  file_calls::SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
  PersistWrittenFiles();
}

// "saves/a.dat" gives "saves/.a.dat.tmp"; staying in the target's folder lets a rename replace the
// target in one step.
std::filesystem::path TemporaryPathOf(const std::filesystem::path& target) {
  return target.parent_path() / (u8"." + target.filename().u8string() + u8".tmp");
}

std::filesystem::path UniqueTemporaryPrefixOf(const std::filesystem::path& target) {
  return target.parent_path() / (TemporaryPathOf(target).filename().u8string() + u8"-");
}

void RemoveStrayTemporaries(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Plain files only: a link or a folder under these names is none of ours to follow or empty.
  auto plain = [&ec](const fs::path& p) { return fs::symlink_status(p, ec).type() == fs::file_type::regular; };
  std::vector<fs::path> stray;
  if (const fs::path fixed = TemporaryPathOf(target); plain(fixed)) stray.push_back(fixed);
  const std::u8string prefix = UniqueTemporaryPrefixOf(target).filename().u8string();
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::u8string name = it->path().filename().u8string();
    if (name.size() > prefix.size() && name.starts_with(prefix) && plain(it->path())) stray.push_back(it->path());
  }
  for (const fs::path& file : stray) file_calls::RemoveFile(file);
}

namespace {

// Removes the temporary file unless it has been renamed over its target.
class TemporaryGuard {
 public:
  explicit TemporaryGuard(const TextFile& file) : file_(file) {}
  ~TemporaryGuard() {
    if (!kept_ && !file_.Path().empty()) RemoveFile(file_.Path());
  }
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;
  void Keep() { kept_ = true; }

 private:
  const TextFile& file_;
  bool kept_ = false;
};

}  // namespace

void ReplaceFile(const FolderLock& lock, const std::filesystem::path& target,
                 const std::function<void(TextFile&)>& write, const std::string& refusal) {
  namespace fs = std::filesystem;
  std::error_code ec;
  TextFile out;
  const bool present = !fs::is_symlink(target, ec) && fs::exists(target, ec);
  if (!refusal.empty())
    out.ExplainFailures(refusal);
  else if (!present || FileWritable(target))
    out.CreateTemporaryBeside(target, !lock.HeldByAnother());
  else
    out.ExplainFailures(WriteRefusal(target));
  TemporaryGuard guard(out);
  if (present && out.IsOpen()) fs::permissions(out.Path(), fs::status(target, ec).permissions(), ec);
  write(out);
  out.Sync();
  out.Close();
  out.Check();
  if (int code = RenameFile(out.Path(), target)) throw EInOutError(code, DescribeFailure(target, errno));
  guard.Keep();
  // The file is already replaced; a folder that cannot be synced changes nothing for the player.
  SyncFolder(target.parent_path());
}

int ReadFileStart(const std::filesystem::path& path, std::size_t most, std::string& bytes) {
  bytes.clear();
  int fd = -1;
  if (int err = file_calls::OpenForReading(path, fd)) return err;
  int err = 0;
  char chunk[kReadChunk];
  while (bytes.size() <= most) {
    std::size_t got = 0;
    err = file_calls::Read(fd, chunk, std::min(sizeof chunk, most + 1 - bytes.size()), got);
    if (err || got == 0) break;
    bytes.append(chunk, got);
  }
  file_calls::CloseFile(fd);
  return err;
}

FolderLock::FolderLock(const std::filesystem::path& folder)
    : FolderLock(folder, []() -> LockWait& {
        static LockWait wait;  // one line on standard error for the whole run
        return wait;
      }()) {}

FolderLock::FolderLock(const std::filesystem::path& folder, LockWait& wait) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  const LockTry got = TryWithin(
      [&] {
        bool busy = false;
        fd_ = file_calls::TryLockFolder(dir, busy);
        return fd_ >= 0 ? LockTry::Taken : busy ? LockTry::Busy : LockTry::Unavailable;
      },
      wait);
  heldByAnother_ = got == LockTry::Busy;
  if (heldByAnother_) TellGoingOnUnlocked(dir, wait);
}

FolderLock::~FolderLock() { file_calls::UnlockFolder(fd_); }

std::filesystem::path AccountHomeFolder() { return file_calls::AccountHome(); }

}  // namespace brimto
