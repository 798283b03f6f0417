// The start-up sequence: application, title, the three windows, the message loop.
#include "app/program.h"

#include "app/about_box.h"
#include "app/name_dialog.h"
#include "platform/application.h"

int RunProgram(GameState& state, const ProgramSeams& seams, const ProgramHooks& hooks) {
  TApplication& app = Application();
  app.ResetForNextRun();
  app.Initialize();
  app.Title = ApplicationTitle;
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
  return 0;
}
