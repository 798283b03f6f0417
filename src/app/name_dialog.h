// The player-name dialog: a borderless box with an edit field and OK.
#pragma once

#include <functional>

#include "base/ansi_string.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/forms.h"

namespace brimto {

class TForm1 : public TForm {
 public:
  // OK hands the name typed to `takeName` (the game's rules take it), then shows `mainWindow` and centres it
  // vertically: all the dialog knows of the main window.
  TForm1(TForm& mainWindow, std::function<void(const AnsiString&)> takeName);

  TLabel* Label1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;

  void Button1Click();

 private:
  TForm& mainWindow_;
  std::function<void(const AnsiString&)> takeName_;
};

}  // namespace brimto
