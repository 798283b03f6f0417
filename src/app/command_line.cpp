// The command-line reader and the texts it prints.
#include "app/command_line.h"

#include "platform/system/known_folders.h"

#include <charconv>
#include <ostream>

namespace brimto {

#ifndef BRIMTO_VERSION
#error "the build passes the program's version as BRIMTO_VERSION"
#endif

namespace {

// The value of --scale: a plain decimal number in range; anything else is the error's wording.
bool ReadScale(std::string_view text, CommandLine& out) {
  // std::from_chars skips no spaces and needs no terminating zero, which suits a slice of an
  // argument. "2x" yields 2 but stops before the end, so it is refused; a number too large for int
  // sets ec. out.scale is written only after every check has passed.
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || at != end || value < MinScale || value > MaxScale) {
    out.error = "--scale takes a whole number from " + std::to_string(MinScale) + " to " + std::to_string(MaxScale) +
                ", not '" + std::string(text) + "'";
    return false;
  }
  out.scale = value;
  return true;
}

// The lookup's result is stored even when it is empty, so a bad name also wipes a language set by
// an earlier --lang. The false returned then ends the parsing.
bool ReadLanguage(std::string_view text, CommandLine& out) {
  out.language = LanguageNamed(text);
  if (!out.language) out.error = "--lang takes ru or en, not '" + std::string(text) + "'";
  return out.language.has_value();
}

}  // namespace

// Reads from left to right and stops at the first help, version or error: "--help --bogus" asks
// for help, while "--bogus --help" is an error. Options read before the stop stay set, and of
// repeated ones the last wins. args must not include the program's own name, which would be
// reported as an unexpected argument.
CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine out;
  constexpr std::string_view scaleEq = "--scale=";
  constexpr std::string_view langEq = "--lang=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      return out;
    }
    if (arg == "--version") {
      out.version = true;
      return out;
    }
    if (arg == "--integer-scale") {
      out.integerScale = true;
    } else if (arg == "--no-integer-scale") {
      out.integerScale = false;
    } else if (arg == "--window") {
      out.window = true;
    } else if (arg == "--scale") {
      // This check has to come before args[++i], which would otherwise read past the end of the
      // span.
      if (i + 1 == args.size()) {
        out.error = "--scale needs a number from " + std::to_string(MinScale) + " to " + std::to_string(MaxScale);
        return out;
      }
      // The increment consumes the value, so the loop does not take it for an option. Whatever
      // follows is taken as the value: "--scale --window" fails in ReadScale with "--window" as
      // the text.
      if (!ReadScale(args[++i], out)) return out;
    } else if (arg.starts_with(scaleEq)) {
      // "--scale=3" leaves "3" after the eight characters of the prefix; "--scale=" leaves an
      // empty text, which ReadScale refuses.
      if (!ReadScale(arg.substr(scaleEq.size()), out)) return out;
    } else if (arg == "--lang") {
      if (i + 1 == args.size()) {
        out.error = "--lang needs ru or en";
        return out;
      }
      if (!ReadLanguage(args[++i], out)) return out;
    } else if (arg.starts_with(langEq)) {
      if (!ReadLanguage(arg.substr(langEq.size()), out)) return out;
    } else if (arg.starts_with("-") && arg != "-") {
      // Comes after all known options, so near misses such as "--scale3" end here. A lone "-" goes
      // to the branch below instead.
      out.error = "unknown option '" + std::string(arg) + "'";
      return out;
    } else {
      out.error = "unexpected argument '" + std::string(arg) + "'";
      return out;
    }
  }
  return out;
}

// The second usage line is indented by seven spaces, the width of "Usage: ", so both program names
// line up. The range 1 to 8 is typed into the text, so a change to MinScale or MaxScale must be
// made here too.
std::string UsageText(std::string_view program) {
  std::string p(program.empty() ? "brimto" : program);
  return "Usage: " + p +
         " [--scale N] [--integer-scale | --no-integer-scale] [--window] [--lang ru|en]\n"
         "       " +
         p +
         " --help | --version\n"
         "\n"
         "A betting game: pick one of four racers, set a stake, and win four times the stake.\n"
         "\n"
         "  --scale N        show every window N times its size (N from 1 to 8);\n"
         "                   without it the screen's density decides\n"
         "  --integer-scale  scale the picture by whole factors only, with borders\n"
         "  --no-integer-scale  smooth the rest of the scale again\n"
         "  --window         start in the window, even if the last game ended in full screen\n"
         "  --lang ru|en     the game's language, whatever the locale says\n"
         "  -h, --help       print this help and exit\n"
         "  --version        print the version and exit\n"
         "\n"
         "Keys: 1-4 choose a racer, Up/Down or +/- set the stake, Enter or Space starts, F1 helps,\n"
         "Alt+Enter or F11 switches between window and full screen, Esc or Ctrl+Q ends the game;\n"
         "a game controller plays too (see man brimto).\n" +
         StorageText(!ApplicationDataFolder().empty());
}

// The choice comes in as a parameter, so either wording can be produced on any system; UsageText
// passes true when ApplicationDataFolder is not empty.
std::string StorageText(bool systemFolders) {
  // Where the system keeps its users' program data (Windows) the files are there, else by the XDG rule.
  if (systemFolders)
    return "The record is kept in %APPDATA%\\qumofiles\\rec.jpg; the display mode and --integer-scale in\n"
           "%APPDATA%\\brimto\\brimto.conf.\n";
  return "The record is kept in $XDG_DATA_HOME/qumofiles/rec.jpg (~/.local/share when unset); the display\n"
         "mode and --integer-scale in $XDG_CONFIG_HOME/brimto/brimto.conf (~/.config when unset).\n";
}

// The left side is made a std::string first, because two string literals cannot be joined with +.
std::string VersionText() { return std::string("brimto ") + BRIMTO_VERSION + "\n"; }

// Returns the exit code when the command line has been answered in full, or nullopt when the
// program should go on to start. Errors go to err together with the usage text, while requested
// help and version go to out. The error is tested first, so it wins over a help or version flag
// set in the same CommandLine.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::string_view program, std::ostream& out,
                                     std::ostream& err) {
  const std::string name(program.empty() ? "brimto" : program);
  if (!line.error.empty()) {
    err << name << ": " << line.error << "\n" << UsageText(name);
    return ExitUsage;
  }
  if (line.help) {
    out << UsageText(name);
    return 0;
  }
  if (line.version) {
    out << VersionText();
    return 0;
  }
  return std::nullopt;
}

}  // namespace brimto
