// The player-name dialog: a borderless box with an edit field and OK.
#pragma once

#include "toolkit/ui/controls.h"
#include "toolkit/ui/forms.h"

namespace brimto {

class TMainForm;

class TForm1 : public TForm {
 public:
  explicit TForm1(TMainForm& mainForm);

  TLabel* Label1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;

  void Button1Click();

 private:
  TMainForm& mainForm_;
};

}  // namespace brimto
