// The settings file: its place, its reading (a damaged file is told, never trusted) and its whole rewrite.
#include "storage/settings_file.h"

#include <sstream>
#include <system_error>

#include "platform/system/known_folders.h"
#include "platform/system/textfile.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

// Turns two yes/no settings into a small text file and back. Path lookup takes the system's
// program-data folder first and leaves the fallback chain to UserFolder. Reading loads the text
// into memory under a size cap, then parses it line by line; the first fault drops all values
// gathered so far, so a caller gets a complete result or none. Writing builds the whole text first
// and puts it in place by a rename. Reader and writer share no state, only the two key names,
// which must match in both.
constexpr std::size_t kLongestFile = 4096;  // a settings file is a few lines; anything longer is not ours

// Exact match only: "01", "true" or "1 " with a trailing space is refused, and `out` then keeps
// its value.
bool ReadFlag(std::string_view value, bool& out) {
  if (value == "0" || value == "1") {
    out = value == "1";
    return true;
  }
  return false;
}

}  // namespace

fs::path SettingsFilePath(const EnvLookup& env, const HomeLookup& accountHome) {
  // Where the system has a folder for programs' data (Windows' %APPDATA%), the settings live there.
  if (const fs::path appData = ApplicationDataFolder(); !appData.empty()) return appData / "brimto" / "brimto.conf";
  return UserFolder("XDG_CONFIG_HOME", ".config", env, accountHome) / "brimto" / "brimto.conf";
}

std::optional<StoredSettings> ReadSettings(const fs::path& file, std::string& complaint) {
  complaint.clear();
  {
    // A write killed before its rename leaves its temporary file; it is of no use to anyone.
    FolderLock lock(file.parent_path());
    if (lock.Held()) RemoveStrayTemporaries(file);
  }
  std::error_code ec;
  // Only a plain file is opened, as the record is: a pipe there would hold up the start before any window.
  if (!FileExists(file)) {
    if (fs::exists(file, ec)) complaint = "not a plain file";
    return std::nullopt;
  }
  std::string text;
  if (const int err = ReadFileStart(file, kLongestFile, text)) {
    complaint = "cannot be read: " + std::generic_category().message(err);
    return std::nullopt;
  }
  if (text.size() > kLongestFile) {
    complaint = "longer than a settings file can be";
    return std::nullopt;
  }
  // An editor may put a byte-order mark before the first key; it is no part of the key.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  StoredSettings settings;
  bool seenFullScreen = false, seenIntegerScale = false;
  // A bad line is dropped and told; the good ones around it are kept.
  auto complain = [&complaint](const std::string& what) { complaint += (complaint.empty() ? "" : "; ") + what; };
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    const std::string where = "line " + std::to_string(number);
    if (eq == std::string::npos) {
      complain(where + " is not key=value");
      continue;
    }
    const std::string_view key = std::string_view(line).substr(0, eq);
    const std::string_view value = std::string_view(line).substr(eq + 1);
    bool* target = nullptr;
    bool* seen = nullptr;
    if (key == "full_screen") {
      target = &settings.FullScreen;
      seen = &seenFullScreen;
    } else if (key == "integer_scale") {
      target = &settings.IntegerScale;
      seen = &seenIntegerScale;
    } else {
      continue;
    }
    if (*seen) {
      complain(where + " gives " + std::string(key) + " again");
      continue;
    }
    if (!ReadFlag(value, *target)) {
      complain(where + ": " + std::string(key) + " must be 0 or 1");
      continue;
    }
    *seen = true;
  }
  return settings;
}

bool WriteSettings(const fs::path& file, const StoredSettings& settings, std::string& error) {
  error.clear();
  if (!ForceDirectories(file.parent_path(), error)) return false;
  const std::string text = std::string("# brimto's settings, written at each exit\n") +
                           "full_screen=" + (settings.FullScreen ? "1" : "0") + "\n" +
                           "integer_scale=" + (settings.IntegerScale ? "1" : "0") + "\n";
  try {
    // Written as the record is: two copies ending together take turns, each with a temporary of its own making.
    FolderLock lock(file.parent_path());
    ReplaceFile(lock, file, [&text](TextFile& out) {
      out.Write(text);
      out.Check();
    });
  } catch (const EInOutError& e) {
    error = e.Detail.empty() ? file.string() + ": " + e.what() : e.Detail;
    return false;
  }
  return true;
}

}  // namespace brimto
