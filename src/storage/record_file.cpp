// The record file: its path on this system, the start-up read or creation, and the rewrite.
#include "storage/record_file.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/system/known_folders.h"
#include "platform/system/textfile.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

// An environment value that may stand for a folder: set, not empty, absolute.
fs::path UsableFolder(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  fs::path folder(value);
  return folder.is_absolute() ? folder : fs::path{};
}

// The record the file holds now, if it can be read whole. Its close is not checked: the file was
// only read.
std::optional<StoredRecord> CurrentRecord(const fs::path& file) {
  if (!FileExists(file)) return std::nullopt;
  StoredRecord record;
  try {
    TextFile in;
    in.OpenRead(file);
    in.ReadLine(record.Name);
    in.SkipLine();
    in.Check();
    in.ReadInteger(record.Money);
    in.Check();
  } catch (const EInOutError&) {
    return std::nullopt;  // a damaged record is replaced as before
  }
  return record;
}

// Writes the two lines with the checks of a plain create-write-close, into a temporary file
// that replaces the record only once all of it is on the disk. `lock` is the folder's lock as taken.
// A nonempty `refusal` (the folder could not be made) fails the creation with that reason.
void ReplaceRecord(const FolderLock& lock, const fs::path& target, std::string_view name, std::int32_t money,
                   const std::string& refusal = {}) {
  ReplaceFile(
      lock, target,
      [&](TextFile& out) {
        out.Write(name);
        out.WriteLineEnd();
        out.Check();
        out.WriteInteger(money);
        out.WriteLineEnd();
        out.Check();
      },
      refusal);
}

}  // namespace

const char* ProcessEnv(const char* name) { return std::getenv(name); }

fs::path UserFolder(const char* variable, const fs::path& underHome, const EnvLookup& env,
                    const HomeLookup& accountHome) {
  auto lookup = [&env](const char* name) { return env ? env(name) : nullptr; };
  fs::path folder = UsableFolder(lookup(variable));
  if (folder.empty()) {
    fs::path home = UsableFolder(lookup("HOME"));
    if (home.empty()) {
      fs::path account = accountHome ? accountHome() : AccountHomeFolder();
      if (account.is_absolute()) home = account;
    }
    if (!home.empty()) folder = home / underHome;
  }
  return folder;
}

fs::path RecordFilePath(const EnvLookup& env, const HomeLookup& accountHome) {
  // Where the system has a folder for programs' data (Windows' %APPDATA%), the record lives there.
  if (const fs::path appData = ApplicationDataFolder(); !appData.empty()) return appData / "qumofiles" / "rec.jpg";
  return UserFolder("XDG_DATA_HOME", fs::path(".local") / "share", env, accountHome) / "qumofiles" / "rec.jpg";
}

std::vector<fs::path> FormerRecordFilePaths() {
  if (ApplicationDataFolder().empty()) return {};  // the first release ran on Windows only
  const fs::path former = fs::path(u8"c:\\program files") / "qumofiles" / "rec.jpg";
  std::vector<fs::path> paths;
  // Since Vista a program without a manifest that wrote there was given a copy of its own instead.
  if (const fs::path store = VirtualStoreFolder(); !store.empty())
    paths.push_back(store / "Program Files" / "qumofiles" / "rec.jpg");
  paths.push_back(former);
  return paths;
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

void RecordFile::ReadOrCreate(AnsiString& name, std::int32_t& money) {
  {
    // A write killed before its rename leaves its temporary file; it is of no use to anyone.
    FolderLock lock(file_.parent_path(), lockWait_);
    if (lock.Held()) RemoveStrayTemporaries(file_);
  }
  if (FileExists(file_)) {
    TextFile in;  // closed on the way out, also when a check raises
    in.OpenRead(file_);
    ReadRecord(in, name, money);
    seen_ = StoredRecord{name, money};
    return;
  }
  StoredRecord start{"Player", 1000};
  std::optional<EInOutError> formerFailure;
  for (const fs::path& former : former_) {
    if (!FileExists(former)) continue;
    AnsiString formerName = name;
    std::int32_t formerMoney = money;
    try {
      TextFile in;
      in.OpenRead(former);
      ReadRecord(in, formerName, formerMoney);
      name = formerName;
      money = formerMoney;
      start = StoredRecord{name, money};
    } catch (const EInOutError& e) {
      formerFailure = e;
    }
    break;  // the first one found is the player's
  }
  // A folder that cannot be created fails the file's creation, told with the folder and its reason.
  std::string folderFailure;
  ForceDirectories(file_.parent_path(), folderFailure);
  {
    FolderLock lock(file_.parent_path(), lockWait_);
    ReplaceRecord(lock, file_, start.Name, start.Money, folderFailure);
  }
  seen_ = start;
  if (formerFailure) throw *formerFailure;
}

std::optional<StoredRecord> RecordFile::Write(const AnsiString& name, std::int32_t money) {
  FolderLock lock(file_.parent_path(), lockWait_);
  // A file as this run last saw it is this run's own: the record in memory replaces it, whatever it
  // holds (the created defaults are never loaded).
  if (std::optional<StoredRecord> current = CurrentRecord(file_);
      current && current != seen_ && current->Money > money) {
    seen_ = current;
    return current;
  }
  ReplaceRecord(lock, file_, name, money);
  seen_ = StoredRecord{name, money};
  return std::nullopt;
}

}  // namespace brimto
