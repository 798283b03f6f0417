// The record file: its path on this system, the start-up read or creation, and the rewrite.
#include "storage/record_file.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/textfile.h"

namespace fs = std::filesystem;

namespace {

// An environment value that may stand for a folder: set, not empty, absolute.
fs::path UsableFolder(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  fs::path folder(value);
  return folder.is_absolute() ? folder : fs::path{};
}

// Removes the temporary file unless it has been renamed over the record.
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

// Writes the two lines with the checks of a plain create-write-close, into a temporary file
// that replaces the record only once all of it is on the disk.
void ReplaceRecord(const fs::path& file, std::string_view name, std::int32_t money) {
  std::error_code ec;
  // Writing through a link writes the file it names, as opening the link would.
  fs::path target = file;
  if (fs::is_symlink(file, ec)) {
    fs::path resolved = fs::weakly_canonical(file, ec);
    if (!ec) target = resolved;
  }

  TextFile out;
  // A folder, or a file that may not be written, where the record should be fails the creation,
  // as it would fail a plain create; the writes then report "not open for output".
  const bool present = fs::exists(target, ec);
  if (!present || FileWritable(target)) out.CreateTemporaryBeside(target);
  TemporaryGuard guard(out);
  if (present && out.IsOpen()) fs::permissions(out.Path(), fs::status(target, ec).permissions(), ec);

  out.Write(name);
  out.WriteLineEnd();
  out.Check();
  out.WriteInteger(money);
  out.WriteLineEnd();
  out.Check();
  out.Sync();
  out.Close();
  out.Check();
  if (int code = RenameFile(out.Path(), target)) throw EInOutError(code);
  guard.Keep();
  // The record is already replaced; a folder that cannot be synced changes nothing for the player.
  SyncFolder(target.parent_path());
}

}  // namespace

const char* ProcessEnv(const char* name) { return std::getenv(name); }

fs::path RecordFilePath(const EnvLookup& env, const HomeLookup& accountHome) {
#ifdef _WIN32
  (void)env;
  (void)accountHome;
  return fs::path("c:\\program files\\qumofiles\\rec.jpg");
#else
  auto lookup = [&env](const char* name) { return env ? env(name) : nullptr; };
  fs::path data = UsableFolder(lookup("XDG_DATA_HOME"));
  if (data.empty()) {
    fs::path home = UsableFolder(lookup("HOME"));
    if (home.empty()) {
      fs::path account = accountHome ? accountHome() : AccountHomeFolder();
      if (account.is_absolute()) home = account;
    }
    if (!home.empty()) data = home / ".local" / "share";
  }
  return data / "qumofiles" / "rec.jpg";
#endif
}

void ReadRecord(TextFile& file, AnsiString& name, std::int32_t& money) {
  file.ReadLine(name);
  file.SkipLine();
  file.Check();
  file.ReadInteger(money);
  file.SkipLine();
  file.Check();
  file.Close();
  file.Check();
}

void ReadOrCreateRecord(const fs::path& file, AnsiString& name, std::int32_t& money) {
  if (FileExists(file)) {
    TextFile in;  // closed on the way out, also when a check raises
    in.OpenRead(file);
    ReadRecord(in, name, money);
    return;
  }
  // A folder that cannot be created shows as the failure to create the file.
  ForceDirectories(file.parent_path());
  ReplaceRecord(file, "Player", 1000);
}

void WriteRecord(const fs::path& file, const AnsiString& name, std::int32_t money) {
  ReplaceRecord(file, name, money);
}
