// Tests of the settings file: its path, what it accepts, the faults found at its names, and its whole rewrite.
#include "storage/settings_file.h"

#include <cerrno>
#include <chrono>
#include <map>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/child_within.h"
#include "support/scratch_folder.h"
#include "support/seams/textfile_faults.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

// Checks how the settings path is chosen, how lines are read into StoredSettings and how a write
// replaces the file. ReadSettings gives no value both for a missing file and for an unusable one,
// and only the complaint tells the two apart; WriteSettings answers false and fills in the error.
// The fixture's tests work on one path in a scratch folder: they arrange bytes or a fault, read or
// write, then look at the settings, the messages and the names left in the folder. Child processes
// are used where a read might hang and where writes must overlap.
TEST(SettingsFilePathTest, FollowsTheConfigHomeRule) {
  const struct {
    std::optional<std::string> xdg, home;
    const char* account;
    const char* path;
  } cases[] = {
      {"/conf", "/home/ann", "/acct", "/conf/brimto/brimto.conf"},
      {"", "/home/ann", "/acct", "/home/ann/.config/brimto/brimto.conf"},
      {"relative", "/home/ann", "/acct", "/home/ann/.config/brimto/brimto.conf"},
      {std::nullopt, "/home/ann", "/acct", "/home/ann/.config/brimto/brimto.conf"},
      {std::nullopt, std::nullopt, "/acct", "/acct/.config/brimto/brimto.conf"},
      {std::nullopt, "", "", "brimto/brimto.conf"},
  };
  // An absolute XDG_CONFIG_HOME wins, then a non-empty HOME, then the account's folder, the last
  // two with .config added. An empty or relative XDG_CONFIG_HOME counts as unset: "relative" with
  // /home/ann gives /home/ann/.config/brimto/brimto.conf. With nothing to go by, the path is
  // relative and has no .config.
  for (const auto& c : cases) {
    std::map<std::string, std::string> vars;
    if (c.xdg) vars["XDG_CONFIG_HOME"] = *c.xdg;
    if (c.home) vars["HOME"] = *c.home;
    vars["XDG_DATA_HOME"] = "/data";  // never the config's
    // Answers as getenv does: null for an unset name, which is not the same as a set but empty
    // one. The pointer reaches into vars, so vars must not change while it is in use.
    auto env = [&vars](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(SettingsFilePath(env, [&c] { return fs::path(c.account); }).lexically_normal(), fs::path(c.path))
        << "XDG_CONFIG_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

// The class does not make the brimto folder, so a test can start without it: Put makes it for
// prepared contents, and WriteSettings has to make it by itself.
class SettingsFileTest : public ScratchFolderTest {
 protected:
  fs::path File() const { return dir_ / "brimto" / "brimto.conf"; }
  // Goes round WriteSettings, so that a test can prepare bytes which a normal write would not
  // produce.
  void Put(const std::string& bytes) {
    fs::create_directories(File().parent_path());
    PutBytes(File(), bytes);
  }
};

TEST_F(SettingsFileTest, ReadsWhatItAcceptsAndDropsOnlyTheBadLines) {
  struct Case {
    const char* bytes;
    StoredSettings settings;
    const char* complaint;  // the one line said about the bad lines; empty: nothing said
  };
  const Case cases[] = {
      {"full_screen=1\ninteger_scale=0\n", {true, false}, ""},
      {"integer_scale=1\nfull_screen=0\n", {false, true}, ""},
      {"full_screen=1\r\ninteger_scale=1\r\n", {true, true}, ""},  // edited on another system
      {"# a note\n\nfull_screen=1", {true, false}, ""},            // no last line end
      {"", {}, ""},
      {"volume=7\nfull_screen=1\n", {true, false}, ""},  // a key of a later version
      {"\xEF\xBB\xBF"
       "full_screen=1\ninteger_scale=1\n",
       {true, true},
       ""},  // an editor's byte-order mark
      {"full_screen\n", {}, "line 1 is not key=value"},
      {"full_screen=yes\n", {}, "line 1: full_screen must be 0 or 1"},
      {"integer_scale=\n", {}, "line 1: integer_scale must be 0 or 1"},
      {"full_screen=1 \n", {}, "line 1: full_screen must be 0 or 1"},
      {"full_screen=1\nfull_screen=0\n", {true, false}, "line 2 gives full_screen again"},
      {"full_screen=1\nintegerscale 1\ninteger_scale=1\n", {true, true}, "line 2 is not key=value"},
      {"full_screen=2\ninteger_scale=1\n\nfull_screen=1\n", {true, true}, "line 1: full_screen must be 0 or 1"},
      {"full_screen=x\n# note\ninteger_scale=1\nbad\n",
       {false, true},
       "line 1: full_screen must be 0 or 1; line 4 is not key=value"},
      {"\x7f"
       "ELF\x02\x01\x01",
       {},
       "line 1 is not key=value"},
  };
  for (const Case& c : cases) {
    Put(c.bytes);
    // Starts with old text, so that a read which finds nothing wrong must clear it rather than
    // leave it alone.
    std::string complaint = "stale";
    const std::optional<StoredSettings> read = ReadSettings(File(), complaint);
    // Bad lines, even a file of nothing else, still give a value; no value is kept for a file that
    // is missing or unusable as a whole.
    ASSERT_TRUE(read.has_value()) << c.bytes;
    EXPECT_EQ(read->FullScreen, c.settings.FullScreen) << c.bytes;
    EXPECT_EQ(read->IntegerScale, c.settings.IntegerScale) << c.bytes;
    EXPECT_EQ(complaint, c.complaint) << c.bytes;
  }
}

TEST_F(SettingsFileTest, NoFileIsNoSettingsAndNoComplaint) {
  std::string complaint = "stale";
  EXPECT_FALSE(ReadSettings(File(), complaint).has_value());
  EXPECT_EQ(complaint, "");
}

TEST_F(SettingsFileTest, AnOverlongOrUnreadableFileIsDamaged) {
  // A line of # is an ordinary note, so only the length can make this file damaged.
  Put(std::string(5000, '#'));
  std::string complaint;
  EXPECT_FALSE(ReadSettings(File(), complaint).has_value());
  EXPECT_NE(complaint, "");
  fs::remove(File());
  fs::create_directories(File());  // a folder where the file should be
  EXPECT_FALSE(ReadSettings(File(), complaint).has_value());
  EXPECT_NE(complaint, "");
}

TEST_F(SettingsFileTest, WritesWholeAndReadsBack) {
  // Each pair differs from the one written before it, so a write that left the old file in place
  // would show up when read back.
  for (const StoredSettings s : {StoredSettings{true, false}, StoredSettings{false, true}, StoredSettings{true, true},
                                 StoredSettings{false, false}}) {
    std::string error = "stale";
    ASSERT_TRUE(WriteSettings(File(), s, error)) << error;  // creates brimto/ the first time
    EXPECT_EQ(error, "");
    std::string complaint;
    const auto back = ReadSettings(File(), complaint);
    ASSERT_TRUE(back.has_value()) << complaint;
    EXPECT_EQ(back->FullScreen, s.FullScreen);
    EXPECT_EQ(back->IntegerScale, s.IntegerScale);
    // Nothing is left beside it.
    int files = 0;
    // Adds one for each plain file, so a temporary left by any of the four writes would make the
    // count 2.
    for (const auto& e : fs::directory_iterator(File().parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
  }
}

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFile) {
  std::string error;
  ASSERT_TRUE(WriteSettings(File(), {true, true}, error));
  // Set only after the first write has succeeded, so that there is a good file for the failed one
  // to spare.
  TextFileFaultSeam().write = ENOSPC;
  EXPECT_FALSE(WriteSettings(File(), {false, false}, error));
  EXPECT_EQ(error, File().string() + ": No space left on device");
  EXPECT_EQ(Names(File().parent_path()), std::set<std::string>{"brimto.conf"}) << "the temporary is gone";
  std::string complaint;
  const auto kept = ReadSettings(File(), complaint);
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(kept->FullScreen);
  EXPECT_TRUE(kept->IntegerScale);
}

// What may be found at the settings' names, and what the start's read and the exit's write then do.
TEST_F(SettingsFileTest, FileFaultsAreToldOrMendedAndNeverWrittenThrough) {
  // The exact bytes expected from writing {false, true} below. A change to the note, the key order
  // or the line ends must be made here too.
  const std::string written = "# brimto's settings, written at each exit\nfull_screen=0\ninteger_scale=1\n";
  struct Case {
    const char* label;
    // A plain function pointer, so the lambdas in the table can't capture anything and get both
    // folders' paths as arguments.
    void (*arrange)(const fs::path& folder, const fs::path& outside);
    std::optional<StoredSettings> read;  // none: damaged, the defaults
    const char* complaint;               // what the read says; empty: nothing
    const char* writeError;              // the end of the write's error; empty: the write succeeds
    std::set<std::string> namesAfter;    // the folder's entries after the write
  };
  // For the write, what counts is the name itself. A pipe or a folder there is refused and stays,
  // while a link is replaced, even one to a device. A folder at the temporary's name is not
  // cleared away, yet the write must still succeed beside it. That case has no settings file at
  // all, so its missing value comes without a complaint.
  const Case cases[] = {
      {"a pipe",
       [](const fs::path& folder, const fs::path&) { ASSERT_EQ(mkfifo((folder / "brimto.conf").c_str(), 0600), 0); },
       std::nullopt,
       "not a plain file",
       "brimto.conf: Invalid argument",
       {"brimto.conf"}},
      {"a folder",
       [](const fs::path& folder, const fs::path&) { fs::create_directories(folder / "brimto.conf" / "x"); },
       std::nullopt,
       "not a plain file",
       "brimto.conf: Is a directory",
       {"brimto.conf"}},
      {"a device",
       [](const fs::path& folder, const fs::path&) { fs::create_symlink("/dev/zero", folder / "brimto.conf"); },
       std::nullopt,
       "not a plain file",
       "",
       {"brimto.conf"}},  // a link: the name is replaced
      {"a link to a file",
       [](const fs::path& folder, const fs::path& outside) {
         PutBytes(outside, "full_screen=1\ninteger_scale=1\n");
         fs::create_symlink(outside, folder / "brimto.conf");
       },
       StoredSettings{true, true},
       "",
       "",
       {"brimto.conf"}},
      {"a planted temporary link",
       [](const fs::path& folder, const fs::path& outside) {
         PutBytes(outside, "precious");
         PutBytes(folder / "brimto.conf", "full_screen=1\n");
         fs::create_symlink(outside, folder / ".brimto.conf.tmp");
       },
       StoredSettings{true, false},
       "",
       "",
       {"brimto.conf"}},
      {"a folder at the temporary's name",
       [](const fs::path& folder, const fs::path&) { fs::create_directories(folder / ".brimto.conf.tmp" / "x"); },
       std::nullopt,
       "",
       "",
       {"brimto.conf", ".brimto.conf.tmp"}},
      {"a byte-order mark",
       [](const fs::path& folder, const fs::path&) {
         // The i after the last escape is not a hexadecimal digit, so the literal needs no split
         // here; before "full_screen" the f would be taken into the escape.
         PutBytes(folder / "brimto.conf", "\xEF\xBB\xBFinteger_scale=1\n");
       },
       StoredSettings{false, true},
       "",
       "",
       {"brimto.conf"}},
      {"one bad line among good ones",
       [](const fs::path& folder, const fs::path&) {
         PutBytes(folder / "brimto.conf", "full_screen=1\ninteger_scale=on\n");
       },
       StoredSettings{true, false},
       "line 2: integer_scale must be 0 or 1",
       "",
       {"brimto.conf"}},
      {"temporaries of killed writes",
       [](const fs::path& folder, const fs::path&) {
         PutBytes(folder / "brimto.conf", "integer_scale=1\n");
         PutBytes(folder / ".brimto.conf.tmp", "full_scr");
         // Leftovers may have the plain temporary name or one with a suffix, and both must go.
         // Their cut-off contents must not reach the settings: full_screen stays false although
         // this one says 1.
         PutBytes(folder / ".brimto.conf.tmp-qwertyui", "full_screen=1\ninteg");
       },
       StoredSettings{false, true},
       "",
       "",
       {"brimto.conf"}},
  };
  const fs::path outside = dir_ / "elsewhere" / "precious";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the outside file as well, since it lies under dir_, so no case sees what an earlier
    // one left.
    fs::remove_all(dir_);
    fs::create_directories(File().parent_path());
    fs::create_directories(outside.parent_path());
    c.arrange(File().parent_path(), outside);
    const std::string outsideBefore = fs::exists(outside) ? Bytes(outside) : "";
    std::string complaint = "stale";
    std::optional<StoredSettings> read;
    // Read by a child, so that a read that hangs fails the case instead of the whole run.
    if (!ExitOfChildWithin([&] {
          ReadSettings(File(), complaint);
          return 0;
        })) {
      ADD_FAILURE() << "the read hangs";
      // Reading again in this process would hang the whole run, so the rest of the case is
      // skipped.
      continue;
    }
    // The child's start cleared what killed writes left: no plain file under a temporary's name.
    for (const auto& e : fs::directory_iterator(File().parent_path()))
      EXPECT_FALSE(e.path().filename().string().starts_with(".brimto.conf.tmp") &&
                   fs::is_regular_file(fs::symlink_status(e)))
          << e.path();
    // The child filled its own copies of the variables, so the result has to be read again here,
    // where complaint is still "stale".
    read = ReadSettings(File(), complaint);
    EXPECT_EQ(read.has_value(), c.read.has_value());
    if (read && c.read) {
      EXPECT_EQ(read->FullScreen, c.read->FullScreen);
      EXPECT_EQ(read->IntegerScale, c.read->IntegerScale);
      EXPECT_EQ(complaint, c.complaint);
    } else if (!read && *c.complaint) {
      // A damaged file's complaint is searched for the expected words only, while complaints about
      // single lines are compared whole.
      EXPECT_NE(complaint.find(c.complaint), std::string::npos) << complaint;
    } else if (!read) {
      EXPECT_EQ(complaint, "");
    }

    std::string error = "stale";
    const bool wrote = WriteSettings(File(), {false, true}, error);
    if (*c.writeError) {
      EXPECT_FALSE(wrote);
      // Only the end is compared, because the error starts with the scratch folder's path.
      EXPECT_TRUE(error.ends_with(c.writeError)) << error;
    } else {
      EXPECT_TRUE(wrote) << error;
      // Bytes would follow a link and could find the right contents in the outside file, so the
      // name itself is checked first.
      EXPECT_FALSE(fs::is_symlink(File())) << "the link itself is replaced";
      EXPECT_EQ(Bytes(File()), written);
    }
    EXPECT_EQ(Names(File().parent_path()), c.namesAfter);
    EXPECT_EQ(fs::exists(outside) ? Bytes(outside) : "", outsideBefore) << "never written through a link";
  }
}

TEST_F(SettingsFileTest, TwoCopiesEndingTogetherEachWriteAWholeFile) {
  const fs::path folder = File().parent_path();
  std::vector<pid_t> children;
  // All four are started before any is waited for, so that their writes overlap. The values vary
  // by copy and round, so the copies do not all write the same bytes.
  for (int copy = 0; copy < 4; ++copy) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      for (int round = 0; round < 200; ++round)
        if (!WriteSettings(File(), {copy % 2 == 0, round % 2 == 0}, error)) {
          std::fprintf(stderr, "copy %d, round %d: %s\n", copy, round, error.c_str());
          // The child leaves by _exit, so it never goes on into the parent's test code. Its
          // failure reaches the parent as the exit status.
          _exit(3);
        }
      _exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit, so a copy ended by a signal fails
    // here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy's write failed";
  }
  std::string complaint;
  // Which copy wrote last is a matter of chance, so only a whole file without complaints is asked
  // for, not particular values.
  ASSERT_TRUE(ReadSettings(File(), complaint).has_value());
  EXPECT_EQ(complaint, "");
  EXPECT_EQ(Names(folder), std::set<std::string>{"brimto.conf"});
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeIsAnError) {
  // A plain file takes the folder's name, so the folder can't be created and the write has to
  // report it.
  PutBytes(dir_ / "brimto", "a file, not a folder");
  std::string error;
  EXPECT_FALSE(WriteSettings(File(), {true, false}, error));
  EXPECT_NE(error, "");
}

}  // namespace

}  // namespace brimto
