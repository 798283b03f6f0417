// Tests of the settings file: its path, what it accepts and what makes it damaged, and its whole rewrite.
#include "storage/settings_file.h"

#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

// The folder comes from the first usable source: XDG_CONFIG_HOME, then HOME plus .config, then the
// account's folder plus .config. A relative XDG_CONFIG_HOME counts as unset, so "relative" with
// HOME=/home/ann gives /home/ann/.config/brimto/brimto.conf. With nothing usable the path stays
// relative.
TEST(SettingsFilePathTest, FollowsTheConfigHomeRule) {
  const struct {
    // nullopt leaves the variable out of the environment, while "" sets it to an empty value; the
    // two reach the code under test differently.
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
  for (const auto& c : cases) {
    std::map<std::string, std::string> vars;
    if (c.xdg) vars["XDG_CONFIG_HOME"] = *c.xdg;
    if (c.home) vars["HOME"] = *c.home;
    vars["XDG_DATA_HOME"] = "/data";  // never the config's
    // Stands in for getenv: nullptr means unset. The returned pointer belongs to a string in vars,
    // so the map must not change while the path is being worked out.
    auto env = [&vars](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(SettingsFilePath(env, [&c] { return fs::path(c.account); }).lexically_normal(), fs::path(c.path))
        << "XDG_CONFIG_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

class SettingsFileTest : public ScratchFolderTest {
 protected:
  fs::path File() const { return dir_ / "brimto" / "brimto.conf"; }
  void Put(const std::string& bytes) {
    // The bytes can't be put until the folder exists; making it again on later calls does no harm.
    fs::create_directories(File().parent_path());
    PutBytes(File(), bytes);
  }
};

TEST_F(SettingsFileTest, ReadsWhatItAcceptsAndRefusesADamagedFile) {
  struct Case {
    const char* bytes;
    std::optional<StoredSettings> settings;  // none: damaged
    const char* complaint;                   // part of the one line said about a damaged file
  };
  // Keys may come in either order, and an empty file yields the default settings. The last row's
  // literal is split after \x7f because E is a hex digit and would otherwise join the escape.
  const Case cases[] = {
      {"full_screen=1\ninteger_scale=0\n", StoredSettings{true, false}, ""},
      {"integer_scale=1\nfull_screen=0\n", StoredSettings{false, true}, ""},
      {"full_screen=1\r\ninteger_scale=1\r\n", StoredSettings{true, true}, ""},  // edited on another system
      {"# a note\n\nfull_screen=1", StoredSettings{true, false}, ""},            // no last line end
      {"", StoredSettings{}, ""},
      {"volume=7\nfull_screen=1\n", StoredSettings{true, false}, ""},  // a key of a later version
      {"full_screen\n", std::nullopt, "line 1 is not key=value"},
      {"full_screen=yes\n", std::nullopt, "line 1: full_screen must be 0 or 1"},
      {"integer_scale=\n", std::nullopt, "integer_scale must be 0 or 1"},
      {"full_screen=1 \n", std::nullopt, "full_screen must be 0 or 1"},
      {"full_screen=1\nfull_screen=0\n", std::nullopt, "line 2 gives full_screen again"},
      {"\x7f"
       "ELF\x02\x01\x01",
       std::nullopt, "not key=value"},
  };
  for (const Case& c : cases) {
    Put(c.bytes);
    // Starts non-empty so that a good read has to clear it, not merely leave it alone.
    std::string complaint = "stale";
    const std::optional<StoredSettings> read = ReadSettings(File(), complaint);
    // Stops here on a mismatch, so the branch below can dereference both optionals.
    ASSERT_EQ(read.has_value(), c.settings.has_value()) << c.bytes;
    if (read) {
      EXPECT_EQ(read->FullScreen, c.settings->FullScreen) << c.bytes;
      EXPECT_EQ(read->IntegerScale, c.settings->IntegerScale) << c.bytes;
      EXPECT_EQ(complaint, "") << c.bytes;
    } else {
      EXPECT_NE(complaint.find(c.complaint), std::string::npos) << c.bytes << " said: " << complaint;
      EXPECT_EQ(complaint.find('\n'), std::string::npos) << "one line";
    }
  }
}

// A missing file and a damaged one both return no settings; only the empty complaint tells them
// apart.
TEST_F(SettingsFileTest, NoFileIsNoSettingsAndNoComplaint) {
  std::string complaint = "stale";
  EXPECT_FALSE(ReadSettings(File(), complaint).has_value());
  EXPECT_EQ(complaint, "");
}

TEST_F(SettingsFileTest, AnOverlongOrUnreadableFileIsDamaged) {
  // One long line that starts like an accepted note, so its length is what gets it refused.
  Put(std::string(5000, '#'));
  std::string complaint;
  EXPECT_FALSE(ReadSettings(File(), complaint).has_value());
  EXPECT_NE(complaint, "");
  // The file has to go first, since a folder can't be created over a regular file.
  fs::remove(File());
  fs::create_directories(File());  // a folder where the file should be
  EXPECT_FALSE(ReadSettings(File(), complaint).has_value());
  EXPECT_NE(complaint, "");
}

TEST_F(SettingsFileTest, WritesWholeAndReadsBack) {
  // From the second pair on, the write replaces an existing file, so both creating and overwriting
  // are covered.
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
    // Adds 1 for each regular file, so a leftover temporary file would make the count 2.
    for (const auto& e : fs::directory_iterator(File().parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
  }
}

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFile) {
  // The first write must succeed, as it makes both the folder and the old file. The second uses
  // the opposite values, so any change to the old file would show.
  std::string error;
  ASSERT_TRUE(WriteSettings(File(), {true, true}, error));
  // A folder where the temporary file must go: the write fails before it touches the file.
  fs::create_directories(File().parent_path() / ".brimto.conf.tmp");
  EXPECT_FALSE(WriteSettings(File(), {false, false}, error));
  EXPECT_NE(error.find(".brimto.conf.tmp"), std::string::npos) << error;
  std::string complaint;
  const auto kept = ReadSettings(File(), complaint);
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(kept->FullScreen);
  EXPECT_TRUE(kept->IntegerScale);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeIsAnError) {
  // A regular file holding the folder's name makes creating the folder fail whatever the user's
  // permissions.
  PutBytes(dir_ / "brimto", "a file, not a folder");
  std::string error;
  EXPECT_FALSE(WriteSettings(File(), {true, false}, error));
  EXPECT_NE(error, "");
}

}  // namespace

}  // namespace brimto
