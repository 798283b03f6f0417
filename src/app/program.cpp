// The start-up sequence: application, title, the three windows, the message loop.
#include "app/program.h"

#include "app/about_box.h"
#include "app/name_dialog.h"
#include "game/layout.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/system/clock.h"
#include "platform/system/screen_scale.h"

int RunProgram(GameState& state, const ProgramSeams& seams, const ProgramHooks& hooks) {
  TApplication& app = Application();
  app.ResetForNextRun();
  app.Initialize();
  app.Title = ApplicationTitle;
  // The loop's idle waits pass on the program's clock, so a test's clock sees them.
  app.SetClock(seams.clock ? seams.clock : &SystemClock());
  // One scale for every window, chosen before the first one (even an error box at start-up) is made.
  const ClientSize design;
  TScreen::SetPixelScale(ScaleFactorForScreen(seams.scale.value_or(0), design.Width, design.Height));
  if (hooks.BeforeCreate) hooks.BeforeCreate();
  {
    TMainForm mainForm(state, seams);
    app.CreateForm(&mainForm);
    TForm1 form1(mainForm);
    TAboutBox aboutBox;
    mainForm.Form1 = &form1;
    mainForm.AboutBox = &aboutBox;
    if (hooks.OnReady) hooks.OnReady(mainForm, form1, aboutBox);
    app.Run();
  }
  app.ResetForNextRun();
  app.SetClock(&SystemClock());
  TScreen::SetPixelScale(1);
  return 0;
}
