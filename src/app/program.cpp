// The start-up sequence: application, title, the three windows, the message loop.
#include "app/program.h"

#include <exception>

#include "app/about_box.h"
#include "app/name_dialog.h"
#include "game/layout.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/system/screen_scale.h"

int RunProgram(GameState& state, const ProgramSeams& seams, const ProgramHooks& hooks) {
  TApplication& app = Application();
  app.ResetForNextRun();
  app.Initialize();
  app.Title = ApplicationTitle;
  // One scale for every window, chosen before the first one (even an error box at start-up) is made.
  const ClientSize design;
  TScreen::SetPixelScale(ScaleFactorForScreen(seams.scale.value_or(0), design.Width, design.Height));
  if (hooks.BeforeCreate) hooks.BeforeCreate();
  std::exception_ptr failed;
  {
    TMainForm mainForm(state, seams);
    app.CreateForm(&mainForm);
    TForm1 form1(mainForm);
    TAboutBox aboutBox;
    mainForm.Form1 = &form1;
    mainForm.AboutBox = &aboutBox;
    if (hooks.OnReady) hooks.OnReady(mainForm, form1, aboutBox);
    try {
      app.Run();
    } catch (...) {
      failed = std::current_exception();
    }
  }
  app.ResetForNextRun();
  TScreen::SetPixelScale(1);
  // The main window or its display did not come up: the caller reports it, with the windows gone.
  if (failed) std::rethrow_exception(failed);
  return 0;
}
