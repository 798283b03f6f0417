// The settings file: its place, its reading (a damaged file is told, never trusted) and its whole rewrite.
#include "storage/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/system/known_folders.h"

#ifndef _WIN32
#include <unistd.h>
#endif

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
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string text;
  if (in) {
    // One byte more than the limit is asked for, so 4096 bytes pass while a longer file yields
    // 4097 and is refused below.
    text.resize(kLongestFile + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  // A file shorter than the request sets both the fail and end-of-file bits, which is the normal
  // case; failure without end-of-file means the open or the read went wrong.
  if (!in && !in.eof()) {
    complaint = "cannot be read";
    return std::nullopt;
  }
  if (text.size() > kLongestFile) {
    complaint = "longer than a settings file can be";
    return std::nullopt;
  }
  StoredSettings settings;
  bool seenFullScreen = false, seenIntegerScale = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    const std::string where = "line " + std::to_string(number);
    if (eq == std::string::npos) {
      complaint = where + " is not key=value";
      return std::nullopt;
    }
    // Both views point into `line`, so they hold only until the next getline.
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
      complaint = where + " gives " + std::string(key) + " again";
      return std::nullopt;
    }
    *seen = true;
    if (!ReadFlag(value, *target)) {
      complaint = where + ": " + std::string(key) + " must be 0 or 1";
      return std::nullopt;
    }
  }
  return settings;
}

bool WriteSettings(const fs::path& file, const StoredSettings& settings, std::string& error) {
  error.clear();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    error = file.parent_path().string() + ": " + ec.message();
    return false;
  }
  // In the same folder as the target, so the rename need not cross file systems; brimto.conf gives
  // .brimto.conf.tmp.
  const fs::path temporary = file.parent_path() / (u8"." + file.filename().u8string() + u8".tmp");
  const std::string text = std::string("# brimto's settings, written at each exit\n") +
                           "full_screen=" + (settings.FullScreen ? "1" : "0") + "\n" +
                           "integer_scale=" + (settings.IntegerScale ? "1" : "0") + "\n";
#ifdef _WIN32
  std::FILE* out = _wfopen(temporary.c_str(), L"wb");  // the wide name: a narrow one is the ANSI code page's
#else
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
#endif
  if (!out) {
    error = temporary.string() + ": " + std::strerror(errno);
    return false;
  }
  // fflush hands the stdio buffer to the system, and only then can fsync push it to the disk.
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
#ifndef _WIN32
  ok = ok && ::fsync(::fileno(out)) == 0;
#endif
  const int savedErrno = errno;
  // fclose stands first so that it runs even after a failed write; `ok &&` in front would skip it
  // and leak the handle.
  ok = (std::fclose(out) == 0) && ok;
  if (!ok) {
    error = temporary.string() + ": " + std::strerror(savedErrno ? savedErrno : errno);
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    // The message is taken before the removal, which overwrites `ec`.
    error = file.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace brimto
