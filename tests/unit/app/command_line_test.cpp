// The command-line reader: every accepted form, every rejected one, and what a run prints for each.
#include <gtest/gtest.h>

#include <sstream>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace brimto {

namespace {

// The tests feed argument lists to the reader and check the result it returns, then what is
// printed for it and with which status. Parse hands a braced list to ParseCommandLine, and its
// result is either compared field by field or passed on to AnswerCommandLine with string streams
// in place of the console. Most tests walk a table of cases and attach the arguments to each
// check, so a failure names its row. No state passes from one case to the next.
CommandLine Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

TEST(CommandLine, AcceptedArguments) {
  struct Case {
    std::vector<std::string_view> args;
    bool help, version;
    // Empty means the option was not given, which a plain int could not tell apart from a number.
    std::optional<int> scale;
    // Three states: empty when neither switch was given, otherwise true or false from the last one
    // read.
    std::optional<bool> integerScale;
    // The default lets rows that end after integerScale leave this out and still expect false.
    bool window = false;
  };
  // The accepted scales include both ends of the range, 1 and 8. In the row with "--version"
  // first, the 99 is out of range yet gives no error, because reading has already stopped.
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
      // --help and --version end the reading: what follows is not looked at.
      {{"--scale", "2", "--help", "--bogus"}, true, false, 2, std::nullopt},
      {{"--version", "--scale", "99"}, false, true, std::nullopt, std::nullopt},
      {{"--help", "--version"}, true, false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (auto a : c.args) shown += std::string(a) + " ";
    const CommandLine line = Parse(c.args);
    // An empty error is what marks a command line as accepted.
    EXPECT_EQ(line.error, "") << shown;
    EXPECT_EQ(line.help, c.help) << shown;
    EXPECT_EQ(line.version, c.version) << shown;
    EXPECT_EQ(line.scale, c.scale) << shown;
    EXPECT_EQ(line.integerScale, c.integerScale) << shown;
    EXPECT_EQ(line.window, c.window) << shown;
  }
}

TEST(CommandLine, RejectedArgumentsNameTheirFault) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view error;
  };
  // "--scale" as the last argument has no value at all and gets the "needs a number" text, while
  // "--scale=" has an empty value and is quoted as ''. The argument after "--scale" is taken as
  // its value even when it looks like an option, so "--scale", "--help" faults the value. The
  // twenty-digit number is too large for 64 bits and must be refused like any other, not wrapped
  // into range.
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
      // The first fault ends the reading, even before a --help.
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
      {{"--scale", "9", "--version"}, "--scale takes a whole number from 1 to 8, not '9'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets keep empty and space-led arguments visible: "--scale", "" shows as [--scale][].
    for (auto a : c.args) shown += "[" + std::string(a) + "]";
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.error, c.error) << shown;
    // Neither flag may be set beside an error, even in the rows where --help or --version follows
    // the fault.
    EXPECT_FALSE(line.help) << shown;
    EXPECT_FALSE(line.version) << shown;
  }
}

TEST(CommandLine, AnswersGoToTheRightStreamWithTheirStatus) {
  struct Case {
    std::vector<std::string_view> args;
    // Empty when there is nothing to answer, 0 after help or version, 2 after a rejected argument.
    std::optional<int> status;
    bool toOut, toErr;
  };
  const Case cases[] = {
      {{}, std::nullopt, false, false}, {{"--scale", "2", "--integer-scale"}, std::nullopt, false, false},
      {{"--help"}, 0, true, false},     {{"--version"}, 0, true, false},
      {{"--bogus"}, 2, false, true},    {{"--scale", "0"}, 2, false, true},
  };
  for (const Case& c : cases) {
    // Fresh streams for each case, since the checks below ask whether anything at all was written.
    std::ostringstream out, err;
    const auto status = AnswerCommandLine(Parse(c.args), "brimto", out, err);
    // The first row has no arguments, so args[0] may be read only after the empty check.
    const std::string shown = c.args.empty() ? "(none)" : std::string(c.args[0]);
    EXPECT_EQ(status, c.status) << shown;
    // Both streams are checked in every case, so text sent to the wrong one fails twice: once
    // where it is missing and once where it appears.
    EXPECT_EQ(!out.str().empty(), c.toOut) << shown;
    EXPECT_EQ(!err.str().empty(), c.toErr) << shown;
  }
}

TEST(CommandLine, TheErrorIsOneLineThenTheUsage) {
  std::ostringstream out, err;
  AnswerCommandLine(Parse({"--frobnicate"}), "brimto", out, err);
  // Comparing the whole text also rules out anything printed before the message or after the
  // usage.
  EXPECT_EQ(err.str(), "brimto: unknown option '--frobnicate'\n" + UsageText("brimto"));
}

TEST(CommandLine, UsageNamesEveryOptionAndVersionIsOneLine) {
  const std::string usage = UsageText("brimto");
  // Searching backwards from position 0 can match only at the very start, so this is a "begins
  // with" check.
  EXPECT_EQ(usage.rfind("Usage: brimto ", 0), 0u);
  // "--integer-scale" needs its own mention in the usage: "--no-integer-scale" does not contain
  // it, having only one dash before "integer".
  for (const char* option :
       {"--scale N", "--integer-scale", "--no-integer-scale", "--window", "--lang ru|en", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  const std::string version = VersionText();
  EXPECT_EQ(version, std::string("brimto ") + BRIMTO_TEST_VERSION + "\n");
}

TEST(CommandLine, TheUsageNamesWhereThisSystemKeepsTheFiles) {
  // The flag picks the system whose paths are described, so both texts are checked whichever
  // system the tests are built on.
  EXPECT_NE(StorageText(true).find("%APPDATA%\\qumofiles\\rec.jpg"), std::string::npos);
  EXPECT_NE(StorageText(true).find("%APPDATA%\\brimto\\brimto.conf"), std::string::npos);
  EXPECT_EQ(StorageText(true).find("XDG"), std::string::npos);
  EXPECT_NE(StorageText(false).find("$XDG_DATA_HOME/qumofiles/rec.jpg"), std::string::npos);
  EXPECT_NE(StorageText(false).find("$XDG_CONFIG_HOME/brimto/brimto.conf"), std::string::npos);
#ifdef _WIN32
  const bool windows = true;
#else
  const bool windows = false;
#endif
  // The usage must contain the text for the system being built for, word for word.
  EXPECT_NE(UsageText("brimto").find(StorageText(windows)), std::string::npos);
}

}  // namespace

}  // namespace brimto
