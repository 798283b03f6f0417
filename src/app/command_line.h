// The program's command line: what it asks for, or the one-line error that makes it stop.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/language.h"

namespace brimto {

struct CommandLine {
  bool help = false;         // --help, -h: print the usage and exit 0
  bool version = false;      // --version: print the version and exit 0
  std::optional<int> scale;  // --scale N, N in 1..8; none means the screen decides
  // --integer-scale: whole scale factors only; --no-integer-scale: smoothed; none: as the last run kept it
  std::optional<bool> integerScale;
  bool window = false;               // --window: start in the window whatever the last run ended in
  std::optional<Language> language;  // --lang ru|en: the texts' language whatever the locale says
  std::string error;                 // not empty: the arguments were rejected, with this one-line reason
};

inline constexpr int MinScale = 1;
inline constexpr int MaxScale = 8;

// Exit status of a run that stopped at the command line.
inline constexpr int ExitUsage = 2;

// Reads the arguments after the program's name, in order; the first error ends the reading, and wins over a
// --help or --version anywhere. Of --help and --version the first answers. A later --scale overrides an
// earlier one.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// An argument as the error line shows it, so the line stays one line whatever was typed: each control byte, byte
// outside UTF-8, backslash and quote escaped (\n, \x1b, \'), and a long one cut with "…". Quoted adds the quotes.
std::string Escaped(std::string_view text);
std::string Quoted(std::string_view text);

// The usage text printed by --help and after an error; `program` is the name the program was run as.
std::string UsageText(std::string_view program);
// The usage's last lines: where the record and the settings are kept, in the system's own folders (Windows)
// or by the XDG rule.
std::string StorageText(bool systemFolders);
// Where the player reads more: the manual page, or on Windows (systemFolders) the README beside the program.
std::string ManualText(bool systemFolders);
// The one line --version prints.
std::string VersionText();

// What a run does with its command line before any window: prints the help or the version to `out`
// and returns 0 (1, with one line on `err`, when `out` cannot take it: a full disk, a closed stream), or
// prints the error and the usage to `err` and returns ExitUsage. Returns nothing when the game is to start.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::string_view program, std::ostream& out,
                                     std::ostream& err);

}  // namespace brimto
