// The default error box's text: a full stop after a message whose last character sorts after "."; the
// process's end with the program's windows and timer still held by a static.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/system/window_system.h"
#include "support/fake_clock.h"
#include "toolkit/ui/application.h"
#include "toolkit/ui/dxtimer.h"
#include "toolkit/ui/forms.h"

namespace brimto {

namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterCharactersSortingAfterTheDot) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"I/O error 105", "I/O error 105."},
      {"Invalid numeric input", "Invalid numeric input."},
      {"Image '05' not found", "Image '05' not found."},
      {"cannot open 'x'", "cannot open 'x'"},  // the quote sorts before "."
      {"(none)", "(none)"},
      {"100%", "100%"},
      {"Done.", "Done."},
      {"Wait!", "Wait!"},
      {"", ""},
      {"\xC2\xFB", "\xC2\xFB."},  // Windows-1251 letters sort after "."
      {"path/", "path/."},        // "/" follows "." in the code table
  };
  for (const Case& c : cases) EXPECT_EQ(TApplication::ErrorBoxText(c.message), c.shown) << c.message;
}

// What a benchmark or a test keeps in a static of its own: a shown main window, a second window inside its
// surface (so the one-surface desk holds it) and the frame timer, running. The static is made before the
// application's own first use, so it is destroyed after every static made later.
struct HeldProgram {
  FakeClock clock;
  TForm main;
  TForm dialog;
  TDXTimer timer{Application(), clock};
};

[[noreturn]] void ExitWithTheProgramStillHeld() {
  static std::unique_ptr<HeldProgram> held;
  OverrideOneSurface(true);
  Application().Initialize();
  held = std::make_unique<HeldProgram>();
  Application().CreateForm(&held->main);
  for (TForm* form : {&held->main, &held->dialog}) {
    form->ClientWidth = 64;
    form->ClientHeight = 48;
  }
  held->main.Show();
  held->dialog.Show();
  held->timer.SetEnabled(true);
  std::exit(0);
}

TEST(ProcessEnd, WindowsAndTimerHeldByAStaticLeaveTheApplicationCleanly) {
  // A child process of its own started afresh, so the static above is made before the application is.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithTheProgramStillHeld(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace brimto
