// The command-line reader: every accepted form, every rejected one, and what a run prints for each.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace brimto {

namespace {

// Lets a test write its arguments as a braced list. The program's name is not among them: an empty
// list stands for a run with no arguments, and AnswerCommandLine is given the name separately. The
// views borrow their text, so it has to outlive the call, as string literals do.
CommandLine Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

// Each row is compared on the error and on all five results, so an option that also changes a
// field it should leave alone fails its row.
TEST(CommandLine, AcceptedArguments) {
  struct Case {
    std::vector<std::string_view> args;
    bool help, version;
    // Empty means the option was not given, which the reader must keep apart from any value.
    std::optional<int> scale;
    // Three states: empty when neither form was given, true for --integer-scale, false for
    // --no-integer-scale.
    std::optional<bool> integerScale;
    // The default lets the rows without --window leave this last field out.
    bool window = false;
  };
  // Both spellings of a value are covered, and they share one result: "--scale", "2", "--scale=5"
  // gives 5. A leading zero is harmless, so "03" reads as 3.
  const Case cases[] = {
      {{}, false, false, std::nullopt, std::nullopt},
      {{"--help"}, true, false, std::nullopt, std::nullopt},
      {{"-h"}, true, false, std::nullopt, std::nullopt},
      {{"--version"}, false, true, std::nullopt, std::nullopt},
      {{"--scale", "1"}, false, false, 1, std::nullopt},
      {{"--scale", "8"}, false, false, 8, std::nullopt},
      {{"--scale=3"}, false, false, 3, std::nullopt},
      {{"--scale", "03"}, false, false, 3, std::nullopt},
      {{"--integer-scale"}, false, false, std::nullopt, true},
      {{"--no-integer-scale"}, false, false, std::nullopt, false},
      {{"--integer-scale", "--no-integer-scale"}, false, false, std::nullopt, false},  // the last one counts
      {{"--no-integer-scale", "--integer-scale"}, false, false, std::nullopt, true},
      {{"--integer-scale", "--scale", "2"}, false, false, 2, true},
      {{"--window"}, false, false, std::nullopt, std::nullopt, true},
      {{"--window", "--integer-scale"}, false, false, std::nullopt, true, true},
      {{"--scale", "2", "--scale=5"}, false, false, 5, std::nullopt},  // the last one counts
      // --help and --version beside other good options: the first of the two answers.
      {{"--scale", "2", "--help"}, true, false, 2, std::nullopt},
      {{"--version", "--window"}, false, true, std::nullopt, std::nullopt, true},
      {{"--help", "--version"}, true, false, std::nullopt, std::nullopt},
      {{"--version", "-h"}, false, true, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Added to each expectation, because the loop goes on after a failure and the values alone
    // would not tell which row was wrong.
    std::string shown;
    for (auto a : c.args) shown += std::string(a) + " ";
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.error, "") << shown;
    EXPECT_EQ(line.help, c.help) << shown;
    EXPECT_EQ(line.version, c.version) << shown;
    EXPECT_EQ(line.scale, c.scale) << shown;
    // Compares the optionals themselves, so an empty one does not pass for false: a reader that
    // reported "off" for an option nobody gave would fail here.
    EXPECT_EQ(line.integerScale, c.integerScale) << shown;
    EXPECT_EQ(line.window, c.window) << shown;
  }
}

// The whole message is compared, so a change to its wording in the reader has to be made in this
// table too.
TEST(CommandLine, RejectedArgumentsNameTheirFault) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view error;
  };
  // An option that needs a value takes the next argument whatever it looks like: "--scale",
  // "--help" is a bad number, not a request for help. A lone "-" counts as an argument, not as an
  // option.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--Help"}, "unknown option '--Help'"},
      {{"--help=yes"}, "unknown option '--help=yes'"},
      {{"--integer-scale=1"}, "unknown option '--integer-scale=1'"},
      {{"game.txt"}, "unexpected argument 'game.txt'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--scale"}, "--scale needs a number from 1 to 8"},
      {{"--integer-scale", "--scale"}, "--scale needs a number from 1 to 8"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 8, not '0'"},
      {{"--scale", "9"}, "--scale takes a whole number from 1 to 8, not '9'"},
      {{"--scale", "-1"}, "--scale takes a whole number from 1 to 8, not '-1'"},
      {{"--scale", "+2"}, "--scale takes a whole number from 1 to 8, not '+2'"},
      {{"--scale", "2.5"}, "--scale takes a whole number from 1 to 8, not '2.5'"},
      {{"--scale", "2x"}, "--scale takes a whole number from 1 to 8, not '2x'"},
      {{"--scale", " 2"}, "--scale takes a whole number from 1 to 8, not ' 2'"},
      {{"--scale", "abc"}, "--scale takes a whole number from 1 to 8, not 'abc'"},
      {{"--scale", ""}, "--scale takes a whole number from 1 to 8, not ''"},
      {{"--scale="}, "--scale takes a whole number from 1 to 8, not ''"},
      {{"--scale", "99999999999999999999"}, "--scale takes a whole number from 1 to 8, not '99999999999999999999'"},
      {{"--scale", "--help"}, "--scale takes a whole number from 1 to 8, not '--help'"},
      // The first fault ends the reading and wins over a --help or --version, before or after it.
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
      {{"--scale", "9", "--version"}, "--scale takes a whole number from 1 to 8, not '9'"},
      {{"--scale", "2", "--help", "--bogus"}, "unknown option '--bogus'"},
      {{"--version", "--scale", "99"}, "--scale takes a whole number from 1 to 8, not '99'"},
      // Any other argument after any option.
      {{"--help", "extra"}, "unexpected argument 'extra'"},
      {{"-h", "extra"}, "unexpected argument 'extra'"},
      {{"--version", "extra"}, "unexpected argument 'extra'"},
      {{"--scale", "2", "extra"}, "unexpected argument 'extra'"},
      {{"--scale=2", "extra"}, "unexpected argument 'extra'"},
      {{"--integer-scale", "extra"}, "unexpected argument 'extra'"},
      {{"--no-integer-scale", "extra"}, "unexpected argument 'extra'"},
      {{"--window", "extra"}, "unexpected argument 'extra'"},
      {{"--lang", "en", "extra"}, "unexpected argument 'extra'"},
      {{"--lang=ru", "extra"}, "unexpected argument 'extra'"},
      // What was typed is shown quoted and escaped, whichever message shows it.
      {{"a\nb"}, "unexpected argument 'a\\nb'"},
      {{"--x\x1b[2J"}, "unknown option '--x\\x1b[2J'"},
      {{"--scale", "\xff"}, "--scale takes a whole number from 1 to 8, not '\\xff'"},
      {{"--lang=e\tn"}, "--lang takes ru or en, not 'e\\tn'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets instead of spaces keep empty and padded arguments visible: "--scale", " 2" is shown
    // as [--scale][ 2].
    for (auto a : c.args) shown += "[" + std::string(a) + "]";
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.error, c.error) << shown;
    // Holds also where the good option was read before the fault, as in "--scale", "2", "--help",
    // "--bogus": a line with an error carries no request for help or version.
    EXPECT_FALSE(line.help) << shown;
    EXPECT_FALSE(line.version) << shown;
  }
}

TEST(CommandLine, AnswersGoToTheRightStreamWithTheirStatus) {
  struct Case {
    std::vector<std::string_view> args;
    // Empty when there is nothing to answer, and then neither stream may get any text; 0 after
    // help or version, 2 after a bad command line.
    std::optional<int> status;
    bool toOut, toErr;
  };
  const Case cases[] = {
      {{}, std::nullopt, false, false}, {{"--scale", "2", "--integer-scale"}, std::nullopt, false, false},
      {{"--help"}, 0, true, false},     {{"--version"}, 0, true, false},
      {{"--bogus"}, 2, false, true},    {{"--scale", "0"}, 2, false, true},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    const auto status = AnswerCommandLine(Parse(c.args), "brimto", out, err);
    // The first argument is enough to tell these rows apart; the empty row needs its own name,
    // since args[0] of an empty vector is undefined.
    const std::string shown = c.args.empty() ? "(none)" : std::string(c.args[0]);
    EXPECT_EQ(status, c.status) << shown;
    // Only whether the stream got text is compared here, not what the text says.
    EXPECT_EQ(!out.str().empty(), c.toOut) << shown;
    EXPECT_EQ(!err.str().empty(), c.toErr) << shown;
  }
}

TEST(CommandLine, ArgumentsAreShownAsOneLineOfPlainText) {
  const std::string sixty(60, 'a');
  // Each escape is a backslash and a letter, so thirty of them fill the limit exactly.
  std::string thirtyEscapes;  // sixty characters shown, so whole
  for (int i = 0; i < 30; ++i) thirtyEscapes += "\\n";
  struct Case {
    std::string text, shown;
  };
  // The limit counts characters as shown, not bytes: 59 letters and a two-byte \xc3\xa9 make 60
  // and stay whole, while 59 letters and a line feed would make 61, so the escape is dropped and
  // the ellipsis follows the 59. The explicit length 8 keeps the text after the NUL, and the
  // literal split before "2J" keeps the 2 out of the hex escape.
  const Case cases[] = {
      {"plain", "'plain'"},
      {"", "''"},
      {"line\nbreak\r\ttab", "'line\\nbreak\\r\\ttab'"},
      {"\x1b[31mred", "'\\x1b[31mred'"},
      {std::string("nul\0here", 8), "'nul\\x00here'"},
      {"del\x7f", "'del\\x7f'"},
      {"it's a \\", "'it\\'s a \\\\'"},
      // Well-formed UTF-8 stays as it is, up to four bytes a character.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2'"},
      // Bytes that begin no character, cut or overlong sequences, surrogates, past U+10FFFF: each byte escaped.
      {"\xff\xfe", "'\\xff\\xfe'"},
      {"x\xc3", "'x\\xc3'"},
      {"\xc3(", "'\\xc3('"},
      {"\xc0\xaf", "'\\xc0\\xaf'"},
      {"\xe0\x80\xaf", "'\\xe0\\x80\\xaf'"},
      {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
      {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
      // C1 controls, which a terminal may obey as it obeys ESC.
      {"\xc2\x9b" "2J", "'\\xc2\\x9b" "2J'"},
      {"\xc2\xa0", "'\xc2\xa0'"},
      // Sixty characters are shown whole; a longer one is cut, never inside an escape or a character.
      {sixty, "'" + sixty + "'"},
      {sixty + "b", "'" + sixty + "\xe2\x80\xa6'"},
      {std::string(120000, 'a'), "'" + sixty + "\xe2\x80\xa6'"},
      {std::string(59, 'a') + "\xc3\xa9", "'" + std::string(59, 'a') + "\xc3\xa9'"},
      {std::string(59, 'a') + "\n", "'" + std::string(59, 'a') + "\xe2\x80\xa6'"},
      {std::string(30, '\n'), "'" + thirtyEscapes + "'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.text), c.shown) << Quoted(c.text);
}

// A stream that takes the text but cannot pass it on when flushed, as a full disk does.
class FullDiskBuffer : public std::stringbuf {
 protected:
  // Flushing an ostream calls this, and -1 makes the stream set badbit. Until then the text goes
  // into the string buffer without error, so the failure shows only to code that flushes and then
  // checks the stream. errno is set as a failed system write would set it.
  int sync() override {
    errno = ENOSPC;
    return -1;
  }
};

// An answer that was asked for but not delivered gives status 1, apart from the 2 of a bad command
// line.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFailsWithOneLine) {
  for (const std::string_view option : {"--help", "--version"}) {
    FullDiskBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    const std::vector<std::string_view> args{option};
    EXPECT_EQ(AnswerCommandLine(Parse(args), "brimto", out, err), 1) << option;
    // The reason is the text for the errno left by the flush, so the code under test must pick it
    // up before another call changes it.
    EXPECT_EQ(err.str(), std::string("brimto: write error: ") + std::strerror(ENOSPC) + "\n") << option;
  }
  // A stream already failed (closed): the same status, the line without a reason nobody gave.
  std::ostringstream closed, err;
  // With badbit set, output to the stream does nothing, so no write takes place that could set
  // errno.
  closed.setstate(std::ios::badbit);
  EXPECT_EQ(AnswerCommandLine(Parse({"--version"}), "brimto", closed, err), 1);
  // A search with rfind from position 0 can match only at the start, so a result of 0 means the
  // text begins with these words.
  EXPECT_EQ(err.str().rfind("brimto: write error", 0), 0u) << err.str();
}

TEST(CommandLine, TheErrorIsOneLineThenTheUsage) {
  std::ostringstream out, err;
  AnswerCommandLine(Parse({"--frobnicate"}), "brimto", out, err);
  // Built from UsageText itself, so rewording the usage does not break this test; only the error
  // line, the order and the absence of anything else are fixed here.
  EXPECT_EQ(err.str(), "brimto: unknown option '--frobnicate'\n" + UsageText("brimto"));
}

TEST(CommandLine, UsageNamesEveryOptionAndVersionIsOneLine) {
  const std::string usage = UsageText("brimto");
  EXPECT_EQ(usage.rfind("Usage: brimto ", 0), 0u);
  // Plain substring search is enough even for the pair of similar names: "--no-integer-scale" has
  // a single dash before "integer", so it cannot stand in for "--integer-scale".
  for (const char* option :
       {"--scale N", "--integer-scale", "--no-integer-scale", "--window", "--lang ru|en", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  const std::string version = VersionText();
  // The expected number comes from a macro, so a new version needs no edit in this test.
  EXPECT_EQ(version, std::string("brimto ") + BRIMTO_TEST_VERSION + "\n");
}

TEST(CommandLine, TheUsageNamesWhereThisSystemKeepsTheFiles) {
  // The system is a parameter here, true for Windows, so both texts are checked on whichever
  // system runs the test.
  EXPECT_NE(StorageText(true).find("%APPDATA%\\qumofiles\\rec.jpg"), std::string::npos);
  EXPECT_NE(StorageText(true).find("%APPDATA%\\brimto\\brimto.conf"), std::string::npos);
  EXPECT_EQ(StorageText(true).find("XDG"), std::string::npos);
  EXPECT_NE(StorageText(false).find("$XDG_DATA_HOME/qumofiles/rec.jpg"), std::string::npos);
  EXPECT_NE(StorageText(false).find("$XDG_CONFIG_HOME/brimto/brimto.conf"), std::string::npos);
#ifdef _WIN32
  // UsageText takes no such parameter, so the checks on it below need to know which system this
  // build is for.
  const bool windows = true;
#else
  const bool windows = false;
#endif
  EXPECT_NE(UsageText("brimto").find(StorageText(windows)), std::string::npos);
  // Windows has no man page: its help names the README that comes with the program.
  EXPECT_EQ(ManualText(true), "README.txt beside brimto.exe");
  EXPECT_EQ(ManualText(false), "man brimto");
  EXPECT_NE(UsageText("brimto").find("(see " + ManualText(windows) + ")"), std::string::npos);
  // The other system's manual must not be mentioned, which would catch a usage text that listed
  // both.
  EXPECT_EQ(UsageText("brimto").find(ManualText(!windows)), std::string::npos);
}

}  // namespace

}  // namespace brimto
