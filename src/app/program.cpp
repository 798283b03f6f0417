// The start-up sequence: application, title, the three windows, the message loop.
#include "app/program.h"

#include <exception>

#include "app/about_box.h"
#include "app/end_signals.h"
#include "app/name_dialog.h"
#include "app/translation.h"
#include "game/layout.h"
#include "platform/system/clock.h"
#include "platform/system/screen_scale.h"
#include "toolkit/ui/application.h"
#include "toolkit/ui/forms.h"
#include "storage/settings_file.h"

#include <cstdio>
#include <string>

namespace brimto {

namespace {

// What the last run left: its settings, or none when there is no file or a damaged one; a damaged file,
// or the bad lines of one kept, said on stderr in one line.
StoredSettings LastRunSettings(const ProgramSeams& seams) {
  if (seams.settingsPath.empty()) return {};
  std::string complaint;
  const std::optional<StoredSettings> stored = ReadSettings(seams.settingsPath, complaint);
  if (!complaint.empty())
    std::fprintf(stderr, "brimto: %s: %s; %s\n", seams.settingsPath.string().c_str(), complaint.c_str(),
                 stored ? "the rest is kept" : "the settings are ignored");
  return stored.value_or(StoredSettings{});
}

}  // namespace

int RunProgram(GameState& state, const ProgramSeams& givenSeams, const ProgramHooks& hooks) {
  const StoredSettings last = LastRunSettings(givenSeams);
  ProgramSeams seams = givenSeams;
  // Before any window: their designs and the first boxes already read the texts.
  UseLanguage(seams.language);
  seams.integerScale = givenSeams.integerScale.value_or(last.IntegerScale);
  TApplication& app = Application();
  app.ResetForNextRun();
  app.Initialize();
  app.Title = ApplicationTitle;
  // The loop's idle waits pass on the program's clock, so a test's clock sees them.
  app.SetClock(seams.clock ? seams.clock : &SystemClock());
  // One scale for every window, chosen before the first one (even an error box at start-up) is made.
  const ClientSize design;
  TScreen::SetPixelScale(ScaleFactorForScreen(seams.scale.value_or(0), design.Width, design.Height));
  // An end signal ends the loop at its next idle pass (a modal dialog's and a message box's too), never from
  // the handler.
  const int endWatch = app.AddIdleHandler([&app] {
    if (EndSignalSeen()) app.Abandon();
  });
  if (hooks.BeforeCreate) hooks.BeforeCreate();
  std::exception_ptr failed;
  {
    TMainForm mainForm(state, seams);
    app.CreateForm(&mainForm);
    TForm1 form1(mainForm, [&mainForm](const AnsiString& name) { mainForm.Rules().SetPlayerName(name); });
    TAboutBox aboutBox;
    mainForm.Form1 = &form1;
    mainForm.AboutBox = &aboutBox;
    mainForm.RestoreFullScreen = last.FullScreen && !seams.window;
    if (hooks.OnReady) hooks.OnReady(mainForm, form1, aboutBox);
    try {
      app.Run();
    } catch (...) {
      failed = std::current_exception();
    }
    // A run whose display never came up showed nothing worth remembering.
    if (!failed && !seams.settingsPath.empty()) {
      std::string error;
      if (!WriteSettings(seams.settingsPath, {mainForm.ShownFullScreen(), *seams.integerScale}, error))
        std::fprintf(stderr, "brimto: %s\n", error.c_str());
    }
  }
  app.RemoveIdleHandler(endWatch);
  app.ResetForNextRun();
  app.SetClock(&SystemClock());
  TScreen::SetPixelScale(1);
  // The main window or its display did not come up: the caller reports it, with the windows gone.
  if (failed) std::rethrow_exception(failed);
  return 0;
}

}  // namespace brimto
