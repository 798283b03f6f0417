// The Windows program under Wine, driven like the Linux one: under Xvfb and openbox, the main window and
// the name dialog appear, a Cyrillic name is typed, a race is started with real clicks, the boxes are
// answered, and the record file under the prefix's roaming application data holds the name in Windows-1251
// and the money; once, the first release's record at c:\program files is taken over; and Alt+Enter goes to
// full screen with the frame scaled to the screen and back to the window; a box dragged across the field
// leaves it as the frame shows it; the interface's language follows the Windows user's (English for English
// and German, Russian for Russian), not the Unix-style variables; and the installer's pages install for the
// user and start the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
namespace layout = e2e::layout;

const std::string kDefaultRecord = "Player\r\n1000\r\n";
const std::string kMain = "Brimto! v. 1,0";

void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The Windows build's folder, which holds brimto.exe, its launcher through Wine and the Wine prefix.
fs::path WindowsBuild() { return BRIMTO_WINDOWS_DIR; }

// The user's folders inside the prefix (C:\users\<name>), made by the first Wine run.
fs::path PrefixUser() {
  for (const auto& entry : fs::directory_iterator(WindowsBuild() / "wine-prefix" / "drive_c" / "users"))
    if (entry.path().filename() != "Public" && fs::is_directory(entry.path() / "AppData" / "Roaming"))
      return entry.path();
  return {};
}

// Ends the prefix's Wine processes and waits for its server to go: each test's game must start a server and
// desktop process of its own on that test's X server, not find the last one's on a display that is gone.
void StopWine() {
  const std::string prefix = (WindowsBuild() / "wine-prefix").string();
  std::system(
      ("WINEPREFIX='" + prefix + "' wineserver -k 2>/dev/null; WINEPREFIX='" + prefix + "' wineserver -w 2>/dev/null")
          .c_str());
}

class WindowsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // Wine makes the prefix on its first run; a run of --version does that before any window is timed.
    ASSERT_EQ(std::system((WindowsBuild() / "wine-run.sh")
                              .string()
                              .append(" ")
                              .append((WindowsBuild() / "brimto.exe").string())
                              .append(" --version >/dev/null")
                              .c_str()),
              0);
    StopWine();
    user_ = PrefixUser();
    ASSERT_FALSE(user_.empty()) << "no user folder in the Wine prefix";
    roaming_ = user_ / "AppData" / "Roaming";
    former_ = WindowsBuild() / "wine-prefix" / "drive_c" / "Program Files" / "qumofiles" / "rec.jpg";
    Clean();
    setenv("BRIMTO_BINARY_DIR", WindowsBuild().c_str(), 1);  // the launcher named brimto there runs the .exe
    x_ = std::make_unique<e2e::XServer>(1024, 768, true);
    home_ = e2e::FreshDataHome("windows");
  }
  void TearDown() override {
    game_.reset();
    StopWine();
    x_.reset();
    if (!HasFailure()) {
      Clean();
      fs::remove_all(home_);
    }
  }
  void Clean() {
    fs::remove_all(roaming_ / "qumofiles");
    fs::remove_all(roaming_ / "brimto");
    fs::remove_all(former_.parent_path());
  }
  fs::path RecordFile() const { return roaming_ / "qumofiles" / "rec.jpg"; }

  // Starts the game and answers its name dialog with a typed name. Wine ignores xdotool's --window: the
  // dialog is given the focus, then the keys are typed plainly.
  void StartGame(const std::string& typedName, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    // Wine reads the keyboard's layout once, when it starts, and turns only the keys of a layout it knows
    // into characters: the X server gets a Russian layout with Latin beside it before the game starts, and
    // xdotool types the name's letters on the keys that carry them.
    x_->Run("setxkbmap -layout us,ru");
    game_ = std::make_unique<e2e::GameProcess>(*x_, home_, env);
    const auto dialog = x_->WaitForWindow("Form1", 60s);
    ASSERT_TRUE(dialog) << "the name dialog did not appear; see " << home_ / "game.log";
    const auto main = x_->WaitForWindow(kMain, 10s);
    ASSERT_TRUE(main) << "the main window did not appear";
    main_ = *main;
    x_->Run("xdotool windowactivate --sync " + *dialog + " 2>/dev/null");
    x_->Run("xdotool windowfocus --sync " + *dialog + " 2>/dev/null");
    x_->Type(typedName);
    x_->Key("Tab Return");
    ASSERT_TRUE(x_->WaitForNoWindow("Form1", 10s)) << "OK did not close the name dialog";
    x_->Run("xdotool windowactivate --sync " + main_ + " 2>/dev/null");
    view_ = e2e::FrameView::Of(x_->WindowGeometry(main_));
  }

  fs::path user_, roaming_, former_, home_;
  std::unique_ptr<e2e::XServer> x_;
  std::unique_ptr<e2e::GameProcess> game_;
  std::string main_;
  e2e::FrameView view_;
  e2e::GameScreen screen_;
};

TEST_F(WindowsEndToEnd, ARaceStoresTheTypedCyrillicNameInWindows1251UnderTheRoamingFolder) {
  ASSERT_NO_FATAL_FAILURE(StartGame("Аня"));
  ASSERT_TRUE(e2e::Eventually([&] { return e2e::ReadFileBytes(RecordFile()) == kDefaultRecord; }, 5s))
      << "the record file was not created in " << RecordFile();
  e2e::ClickAt(*x_, view_, layout::RacerPanel(1));
  e2e::ClickAt(*x_, view_, layout::Start());
  const e2e::BoxesClosed closed = e2e::CloseMessageBoxes(*x_, main_);
  ASSERT_FALSE(closed.stuck) << "Enter did not close message box " << closed.count + 1;
  ASSERT_TRUE(closed.count == 1 || closed.count == 2) << closed.count << " message boxes after the race";
  // A won bet makes 1150 under the typed name; a lost one sets the record again, 950 under that name.
  const std::string expected = closed.count == 2 ? "\xC0\xED\xFF\r\n1150\r\n" : "\xC0\xED\xFF\r\n950\r\n";
  EXPECT_TRUE(e2e::Eventually([&] { return e2e::ReadFileBytes(RecordFile()) == expected; }, 5s))
      << "the record file holds \"" << e2e::ReadFileBytes(RecordFile()) << "\" after " << closed.count << " boxes";
  EXPECT_TRUE(game_->Running());
  x_->Key("Escape");
  EXPECT_EQ(game_->WaitForExit(15s), 0) << "Esc did not end the game";
}

TEST_F(WindowsEndToEnd, TheFirstReleasesRecordAtProgramFilesIsTakenOverOnce) {
  const std::string boris = "\xC1\xEE\xF0\xE8\xF1\r\n5000\r\n";  // "Борис", 5000
  fs::create_directories(former_.parent_path());
  Put(former_, boris);
  ASSERT_NO_FATAL_FAILURE(StartGame("Ян"));
  EXPECT_TRUE(e2e::Eventually([&] { return e2e::ReadFileBytes(RecordFile()) == boris; }, 5s))
      << "ours holds \"" << e2e::ReadFileBytes(RecordFile()) << "\", not the former record";
  x_->Key("Escape");
  EXPECT_EQ(game_->WaitForExit(15s), 0);
  EXPECT_EQ(e2e::ReadFileBytes(former_), boris) << "the former file was written";
  // Ours is the record from now on: a changed former file is not read again.
  Put(former_, "\xC1\xEE\xF0\xE8\xF1\r\n9999\r\n");
  game_.reset();
  ASSERT_NO_FATAL_FAILURE(StartGame("Ян"));
  x_->Key("Escape");
  EXPECT_EQ(game_->WaitForExit(15s), 0);
  EXPECT_EQ(e2e::ReadFileBytes(RecordFile()), boris);
}

TEST_F(WindowsEndToEnd, AltEnterFillsTheScreenWithTheScaledFrameAndAgainBringsBackTheWindow) {
  using e2e::PanelLook;
  constexpr PanelLook P = PanelLook::Plain;
  ASSERT_NO_FATAL_FAILURE(StartGame("Ян"));
  ASSERT_TRUE(x_->WaitForFocus(main_)) << "the main window did not get the focus";
  const e2e::Geometry windowed = x_->WindowGeometry(main_);
  ASSERT_EQ(windowed.width, 640);
  ASSERT_EQ(windowed.height, 480);
  e2e::RacerPanelLooks seen{};
  const auto panelsBecome = [&](const e2e::FrameView& view, const e2e::RacerPanelLooks& want) {
    return e2e::Eventually(
        [&] {
          e2e::MoveTo(*x_, view, layout::kField);
          seen = screen_.RacerPanels(x_->Screenshot(), view);
          return seen == want;
        },
        5s);
  };
  ASSERT_TRUE(panelsBecome(view_, {P, P, P, P})) << "the window's frame: " << e2e::ToString(seen);

  // The 640x480 frame scaled by 1.6 covers the whole 1024x768 screen; a click on a racer panel as drawn
  // there chooses that racer.
  const e2e::Geometry wholeScreen{0, 0, 1024, 768};
  const e2e::FrameView full = e2e::FrameView::Of(wholeScreen);
  x_->Key("alt+Return");
  ASSERT_TRUE(panelsBecome(full, {P, P, P, P}))
      << "one Alt+Enter did not fill the screen with the frame: " << e2e::ToString(seen) << ", window at "
      << x_->WindowGeometry(main_);
  EXPECT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(main_) == wholeScreen; }, 5s))
      << "the window is at " << x_->WindowGeometry(main_);
  e2e::ClickAt(*x_, full, layout::RacerPanel(3));
  EXPECT_TRUE(panelsBecome(full, {P, P, PanelLook::Highlighted, P}))
      << "after a click on scaled panel 3: " << e2e::ToString(seen);

  x_->Key("alt+Return");
  ASSERT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(main_) == windowed; }, 5s))
      << "the second Alt+Enter did not bring back the window at " << windowed << "; it is at "
      << x_->WindowGeometry(main_);
  EXPECT_TRUE(panelsBecome(e2e::FrameView::Of(windowed), {P, P, PanelLook::Highlighted, P}))
      << "back in the window: " << e2e::ToString(seen);
  EXPECT_TRUE(game_->Running());
  x_->Key("Escape");
  EXPECT_EQ(game_->WaitForExit(15s), 0);
}

// The image with some rectangles of it blacked out: the parts a comparison leaves aside.
e2e::Image Without(e2e::Image image, const std::vector<e2e::Geometry>& parts) {
  for (const e2e::Geometry& g : parts)
    for (int y = std::max(g.y, 0); y < std::min(g.y + g.height, image.height); ++y)
      for (int x = std::max(g.x, 0); x < std::min(g.x + g.width, image.width); ++x)
        for (int c = 0; c < 3; ++c) image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] = 0;
  return image;
}

// After a race, with the winner box up, the frame stands still: a box dragged across the field and away leaves
// the field as the frame shows it, the part it covered first and the parts it passed over painted again.
TEST_F(WindowsEndToEnd, ABoxDraggedAcrossTheFieldLeavesTheFrameAsItWas) {
  ASSERT_NO_FATAL_FAILURE(StartGame("Ian"));
  e2e::ClickAt(*x_, view_, layout::RacerPanel(1));
  e2e::ClickAt(*x_, view_, layout::Start());
  const auto box = x_->WaitForOtherWindow(kMain, main_, 90s);
  ASSERT_TRUE(box) << "no winner box after the race";
  const e2e::Geometry frame = x_->WindowGeometry(main_);
  // The box's whole window with the manager's frame and a few pixels around, in the main window's client area.
  const auto boxArea = [&] {
    const e2e::Geometry g = x_->WindowGeometry(x_->FrameOf(*box));
    return e2e::Geometry{g.x - 4 - frame.x, g.y - 4 - frame.y, g.width + 8, g.height + 8};
  };
  const auto shot = [&] { return x_->Screenshot().Crop(frame); };
  // Polls for a screen that holds still (two shots alike) and passes the check.
  e2e::Image seen;
  const auto settles = [&](const std::function<bool(const e2e::Image&)>& check) {
    e2e::Image last = shot();
    return e2e::Eventually(
        [&] {
          seen = shot();
          const bool still = seen == last;
          last = seen;
          return still && check(seen);
        },
        5s, 200ms);
  };
  ASSERT_TRUE(settles([](const e2e::Image&) { return true; })) << "the screen did not hold still";
  const e2e::Image first = seen;
  const e2e::Geometry at = boxArea();
  const int titleGrip = x_->FrameTop(*box) / 2;

  // Down and left across the field to the money panel: everywhere but the box's two places is as it was, and
  // where it stood first the field shows again.
  x_->Drag(frame.x + at.x + 44, frame.y + at.y + 4 + titleGrip, frame.x + 40, frame.y + frame.height - 60);
  ASSERT_TRUE(e2e::Eventually([&] { return boxArea().y > at.y + 100; }, 5s)) << "the box did not move";
  const e2e::Geometry there = boxArea();
  const bool passedOver =
      settles([&](const e2e::Image& now) { return Without(now, {at, there}) == Without(first, {at, there}); });
  EXPECT_TRUE(passedOver) << "where the box passed, the field differs from the frame by "
                          << e2e::MeanDifference(Without(seen, {at, there}), Without(first, {at, there}));
  const e2e::Image middle = seen;
  EXPECT_NE(Without(middle, {there}).Crop(at), Without(first, {there}).Crop(at))
      << "the box's first place shows the box still";

  // Off the window to the right: the whole field is the frame, where the box stood last too.
  x_->Drag(frame.x + there.x + 44, frame.y + there.y + 4 + titleGrip, frame.x + frame.width + 300,
           frame.y + there.y + 4 + titleGrip);
  ASSERT_TRUE(e2e::Eventually([&] { return boxArea().x >= frame.width; }, 5s)) << "the box did not leave";
  const bool uncovered = settles([&](const e2e::Image& now) {
    return Without(now, {at}) == Without(first, {at}) && Without(now, {there}) == Without(middle, {there});
  });
  EXPECT_TRUE(uncovered) << "the field differs from the frame by "
                         << e2e::MeanDifference(Without(seen, {at}), Without(first, {at}))
                         << " outside the box's first place and by "
                         << e2e::MeanDifference(Without(seen, {there}), Without(middle, {there}))
                         << " outside its second";
  EXPECT_TRUE(game_->Running());
}

// The installer as a player meets it, by keys alone: its pages (the licence, who for, the desktop shortcut,
// the folder) with their defaults install for the current user, and its last page starts the game.
TEST_F(WindowsEndToEnd, TheInstallersPagesInstallForTheUserAndItsLastPageStartsTheGame) {
  const fs::path mine = user_ / "AppData" / "Local" / "Programs" / "Brimto";
  const fs::path shortcut = roaming_ / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Brimto!.lnk";
  const std::string version = BRIMTO_VERSION_TEXT;
  const fs::path setup = WindowsBuild() / ("brimto-" + version + "-setup.exe");
  ASSERT_TRUE(fs::exists(setup)) << setup << " (make windows-package makes it)";
  fs::remove_all(mine);
  fs::remove(shortcut);
  game_ = std::make_unique<e2e::GameProcess>(*x_, home_, std::vector<std::pair<std::string, std::string>>{},
                                             std::vector<std::string>{setup.string()}, WindowsBuild() / "wine-run.sh");
  // NSIS ends its windows' titles with a space, where a page's own caption would follow.
  const auto window = x_->WaitForWindow("Brimto! Setup ", 60s);
  ASSERT_TRUE(window) << "the installer's window did not appear";
  x_->Run("xdotool windowactivate --sync " + *window + " 2>/dev/null");
  x_->Run("xdotool windowfocus --sync " + *window + " 2>/dev/null");
  const e2e::Geometry area = x_->WindowGeometry(*window);
  // A page shown in full: the window's picture holds still for a moment.
  e2e::Image page;
  const auto settled = [&] {
    e2e::Image last = x_->Screenshot().Crop(area);
    return e2e::Eventually(
        [&] {
          page = x_->Screenshot().Crop(area);
          const bool still = page == last;
          last = page;
          return still;
        },
        10s, 300ms);
  };
  const auto next = [&](const char* what) {
    ASSERT_TRUE(settled()) << what << " did not hold still";
    const e2e::Image before = page;
    x_->Key("Return");
    ASSERT_TRUE(e2e::Eventually([&] { return !(x_->Screenshot().Crop(area) == before); }, 10s))
        << "Enter on " << what << " led nowhere";
  };
  ASSERT_NO_FATAL_FAILURE(next("the licence"));
  ASSERT_NO_FATAL_FAILURE(next("the choice of users"));
  ASSERT_NO_FATAL_FAILURE(next("the components"));
  ASSERT_NO_FATAL_FAILURE(next("the folder"));
  // The uninstaller is written, then the shortcut made.
  ASSERT_TRUE(e2e::Eventually([&] { return fs::exists(mine / "Uninstall.exe"); }, 30s))
      << "nothing was installed in " << mine;
  EXPECT_TRUE(fs::exists(mine / "brimto.exe"));
  EXPECT_TRUE(e2e::Eventually([&] { return fs::exists(shortcut); }, 10s)) << "no Start menu shortcut";
  EXPECT_FALSE(fs::exists(user_ / "Desktop" / "Brimto!.lnk")) << "a desktop shortcut, which is off by default";
  // The last page, with "Run Brimto!" ticked: Finish starts the game, whose name dialog comes up.
  ASSERT_NO_FATAL_FAILURE(next("the last page"));
  EXPECT_TRUE(x_->WaitForWindow("Form1", 30s)) << "the game did not start from the last page";
  game_.reset();
  StopWine();
  // Uninstalled as Windows' settings would (its copy in the temporary folder does the work).
  const std::string uninstaller = "C:\\users\\" + user_.filename().string() + "\\AppData\\Local\\Programs\\Brimto\\Uninstall.exe";
  EXPECT_EQ(std::system(("'" + (WindowsBuild() / "wine-run.sh").string() + "' '" + uninstaller + "' /S").c_str()), 0);
  EXPECT_TRUE(e2e::Eventually([&] { return !fs::exists(mine); }, 60s)) << "the uninstaller left " << mine;
  fs::remove_all(mine);
}

// The record panel's painted lettering (drawn from "02" at 440,390 in the frame), in the panel's pixels.
const e2e::Geometry kLetteringInPanel{40, 8, 120, 14};
const e2e::Geometry kLetteringInFrame{440 + 40, 390 + 8, 120, 14};

// Wine takes the Windows user's language from the Unix locale it starts in (LC_ALL, LANG), which it finds
// only where the C library has it: the three are made in a folder of the test's own (LOCPATH), whatever
// locales this machine has. LANGUAGE, which Wine does not read, asks for the other language each time: a
// program that read the Unix-style variables on Windows would show that one.
TEST_F(WindowsEndToEnd, TheWindowsUsersLanguageChoosesEnglishForEnglishAndGermanAndRussianForRussian) {
  const fs::path locales = home_ / "locales";
  fs::create_directories(locales);
  const struct {
    const char* locale;
    const char* otherLanguage;
    bool english;
  } cases[] = {{"en_US", "ru", true}, {"de_DE", "ru", true}, {"ru_RU", "en", false}};
  const e2e::Image english = e2e::LoadPicture(e2e::SourceDir() / "assets" / "en" / "02.bmp").Crop(kLetteringInPanel);
  const e2e::Image russian = e2e::LoadPicture(e2e::SourceDir() / "assets" / "02.bmp").Crop(kLetteringInPanel);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const std::string name = std::string(c.locale) + ".UTF-8";
    ASSERT_EQ(std::system(("localedef -i " + std::string(c.locale) + " -f UTF-8 '" + (locales / name).string() +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0)
        << "localedef could not make " << name;
    ASSERT_NO_FATAL_FAILURE(StartGame(
        "Ian", {{"LOCPATH", locales.string()}, {"LC_ALL", name}, {"LANG", name}, {"LANGUAGE", c.otherLanguage}}));
    // The pointer moved over the field (to one of two spots in turn) and a frame drawn since.
    ASSERT_TRUE(e2e::AwaitNextFrame(*x_, view_));
    const e2e::Image lettering = view_.Sample(x_->Screenshot(), kLetteringInFrame);
    const double toEnglish = e2e::MeanDifference(lettering, english);
    const double toRussian = e2e::MeanDifference(lettering, russian);
    EXPECT_LT(c.english ? toEnglish : toRussian, 4.0)
        << "the record panel's lettering is not the " << (c.english ? "English" : "Russian") << " one (" << toEnglish
        << " from English, " << toRussian << " from Russian)";
    x_->Key("Escape");
    EXPECT_EQ(game_->WaitForExit(15s), 0);
    game_.reset();
    StopWine();
  }
}

}  // namespace

}  // namespace brimto
