// The settings file: the display mode at exit and the whole-factor scaling, kept between runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "storage/record_file.h"

namespace brimto {

struct StoredSettings {
  bool FullScreen = false;    // the display mode the last run ended in
  bool IntegerScale = false;  // whole scale factors only
};

// $XDG_CONFIG_HOME/brimto/brimto.conf, with $HOME/.config in place of $XDG_CONFIG_HOME when that is
// unset, empty or not absolute; then the account's home folder in place of $HOME; failing all,
// brimto/brimto.conf in the working folder.
std::filesystem::path SettingsFilePath(const EnvLookup& env = ProcessEnv, const HomeLookup& accountHome = nullptr);

// The settings as the file holds them: lines "key=value" with the keys full_screen and integer_scale
// and the values 0 or 1; empty lines and lines starting with '#' are skipped, unknown keys too (a later
// version may add some). No file: nothing, and `complaint` stays empty. A damaged file (a line without
// '=', a bad value, a key given twice, unreadable): nothing, and `complaint` says why in one line.
std::optional<StoredSettings> ReadSettings(const std::filesystem::path& file, std::string& complaint);

// Writes the settings whole: a temporary file beside it, flushed, then renamed over it, so a failed or
// killed write leaves the old file. Missing folders are created. False, with the reason, on failure.
bool WriteSettings(const std::filesystem::path& file, const StoredSettings& settings, std::string& error);

}  // namespace brimto
