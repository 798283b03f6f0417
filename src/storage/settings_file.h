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
// version may add some), and a byte-order mark before the first line. No file: nothing, and `complaint`
// stays empty. A damaged file (not a plain file: a pipe, a folder, a device; unreadable; too long):
// nothing, and `complaint` says why in one line. Bad lines (without '=', a bad value, a key given again)
// are dropped and named by their numbers in `complaint`; the settings of the good lines are given.
// Temporaries left by a killed write are removed first.
std::optional<StoredSettings> ReadSettings(const std::filesystem::path& file, std::string& complaint);

// Writes the settings whole, as the record is written: under the folder's lock, into a temporary
// created new beside it, synced, then renamed over it, so a failed or killed write leaves the old file.
// Missing folders are created. False, with the reason, on failure.
bool WriteSettings(const std::filesystem::path& file, const StoredSettings& settings, std::string& error);

}  // namespace brimto
