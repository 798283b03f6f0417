// The command-line reader and the texts it prints.
#include "app/command_line.h"

#include "platform/system/known_folders.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ostream>

namespace brimto {

#ifndef BRIMTO_VERSION
#error "the build passes the program's version as BRIMTO_VERSION"
#endif

namespace {

// How many characters of an argument the error line shows before it cuts the rest.
constexpr std::size_t MaxShown = 60;

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when its first byte begins none.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range, narrower after some leads
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

std::string HexByte(unsigned char b) {
  constexpr char digits[] = "0123456789abcdef";
  return std::string("\\x") + digits[b >> 4] + digits[b & 15];
}

// The value of --scale: a plain decimal number in range; anything else is the error's wording.
bool ReadScale(std::string_view text, CommandLine& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || at != end || value < MinScale || value > MaxScale) {
    out.error = "--scale takes a whole number from " + std::to_string(MinScale) + " to " + std::to_string(MaxScale) +
                ", not " + Quoted(text);
    return false;
  }
  out.scale = value;
  return true;
}

bool ReadLanguage(std::string_view text, CommandLine& out) {
  out.language = LanguageNamed(text);
  if (!out.language) out.error = "--lang takes ru or en, not " + Quoted(text);
  return out.language.has_value();
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string shown;
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = Utf8Length(text.substr(i));
    std::string piece;
    if (b == '\n') piece = "\\n";
    else if (b == '\t') piece = "\\t";
    else if (b == '\r') piece = "\\r";
    else if (b == '\\' || b == '\'') piece = std::string("\\") + static_cast<char>(b);
    else if (b < 0x20 || b == 0x7F) piece = HexByte(b);
    // C1 controls: a terminal may take U+009B for the start of a command, as it takes ESC [.
    else if (length == 0 || (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
      if (length == 0) length = 1;
      for (std::size_t k = 0; k < length; ++k) piece += HexByte(static_cast<unsigned char>(text[i + k]));
    } else
      piece = std::string(text.substr(i, length));
    const std::size_t pieceColumns = piece[0] == '\\' ? piece.size() : 1;
    // The whole argument fits, or it stops here with the mark of the cut.
    if (columns + pieceColumns > MaxShown) return shown + "\xE2\x80\xA6";  // …
    shown += piece;
    columns += pieceColumns;
    i += length;
  }
  return shown;
}

std::string Quoted(std::string_view text) { return "'" + Escaped(text) + "'"; }

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine out;
  constexpr std::string_view scaleEq = "--scale=";
  constexpr std::string_view langEq = "--lang=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out.help = !out.version;  // the first of --help and --version answers
    } else if (arg == "--version") {
      out.version = !out.help;
    } else if (arg == "--integer-scale") {
      out.integerScale = true;
    } else if (arg == "--no-integer-scale") {
      out.integerScale = false;
    } else if (arg == "--window") {
      out.window = true;
    } else if (arg == "--scale") {
      if (i + 1 == args.size()) {
        out.error = "--scale needs a number from " + std::to_string(MinScale) + " to " + std::to_string(MaxScale);
        break;
      }
      if (!ReadScale(args[++i], out)) break;
    } else if (arg.starts_with(scaleEq)) {
      if (!ReadScale(arg.substr(scaleEq.size()), out)) break;
    } else if (arg == "--lang") {
      if (i + 1 == args.size()) {
        out.error = "--lang needs ru or en";
        break;
      }
      if (!ReadLanguage(args[++i], out)) break;
    } else if (arg.starts_with(langEq)) {
      if (!ReadLanguage(arg.substr(langEq.size()), out)) break;
    } else if (arg.starts_with("-") && arg != "-") {
      out.error = "unknown option " + Quoted(arg);
      break;
    } else {
      out.error = "unexpected argument " + Quoted(arg);
    }
    if (!out.error.empty()) break;
  }
  // An error wins over --help and --version, wherever they stood.
  if (!out.error.empty()) out.help = out.version = false;
  return out;
}

std::string UsageText(std::string_view program) {
  std::string p(program.empty() ? "brimto" : program);
  // Where the system keeps its users' program data of its own, it is Windows.
  const bool windows = !ApplicationDataFolder().empty();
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
         "a game controller plays too (see " +
         ManualText(windows) + ").\n" + StorageText(windows);
}

std::string ManualText(bool systemFolders) {
  // Windows has no manual pages: the README travels beside the program, in its folder and in the zip.
  return systemFolders ? "README.txt beside brimto.exe" : "man brimto";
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

std::optional<int> AnswerCommandLine(const CommandLine& line, std::string_view program, std::ostream& out,
                                     std::ostream& err) {
  const std::string name = program.empty() ? "brimto" : Escaped(program);
  if (!line.error.empty()) {
    err << name << ": " << line.error << "\n" << UsageText(name);
    return ExitUsage;
  }
  if (!line.help && !line.version) return std::nullopt;
  errno = 0;
  out << (line.help ? UsageText(name) : VersionText());
  // The answer reached its file only once flushed: a full disk or a closed stream says so here, and a
  // help that was never written is a failed run, as it is for the system's own tools.
  out.flush();
  if (out) return 0;
  const int why = errno;
  err << name << ": write error" << (why != 0 ? std::string(": ") + std::strerror(why) : std::string()) << "\n";
  return 1;
}

}  // namespace brimto
