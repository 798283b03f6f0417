// The about box: the program's picture, name, version and a short instruction.
#pragma once

#include "toolkit/ui/controls.h"
#include "toolkit/ui/forms.h"

namespace brimto {

class TAboutBox : public TForm {
 public:
  TAboutBox();

  TPanel* Panel1 = nullptr;
  TImage* ProgramIcon = nullptr;
  TLabel* ProductName = nullptr;
  TLabel* Version = nullptr;
  TLabel* Copyright = nullptr;  // the maker line
  TLabel* WebSite = nullptr;
  TLabel* Credits = nullptr;
  TLabel* Label1 = nullptr;
  TButton* OKButton = nullptr;

  void OKButtonClick();
};

}  // namespace brimto
