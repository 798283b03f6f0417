// The about box's design.
#include "app/about_box.h"

#include "scene/embedded_assets.h"
#include "game/tables.h"
#include "game/texts.h"

namespace brimto {

namespace {
// Builds the whole dialog in its constructor. Each control is created by Add, passed through Place
// for its parent and bounds, and then given its own properties; Place returns the pointer with its
// type kept, so creation and placing fit in one assignment. Panel1 has to come first, because the
// icon and the labels inside it take it as their parent.
template <class T>
T* Place(T* control, TControl* parent, int left, int top, int width, int height) {
  control->Parent = parent;
  control->Left = left;
  control->Top = top;
  control->Width = width;
  control->Height = height;
  return control;
}
}  // namespace

TAboutBox::TAboutBox() {
  Caption = "About";
  borderStyle_ = TBorderStyle::Dialog;
  ClientWidth = 298;
  ClientHeight = 213;
  Position = TPosition::ScreenCenter;

  Panel1 = Place(Add<TPanel>(), nullptr, 8, 8, 281, 129);
  Panel1->BevelInner = TPanelBevel::Raised;
  Panel1->BevelOuter = TPanelBevel::Lowered;
  Panel1->ParentColor = true;

  ProgramIcon = Place(Add<TImage>(), Panel1, 8, 8, 65, 57);
  ProgramIcon->Center = true;
  // Without the asset the image stays empty and the rest of the box is built as usual.
  if (const EmbeddedAsset* icon = FindEmbeddedAsset("icon"))
    ProgramIcon->SetPicture(Surface::FromBmp(icon->Data, icon->Size));
  ProductName = Place(Add<TLabel>(), Panel1, 88, 16, 84, 13);
  ProductName->Caption = "Brimto!";
  Version = Place(Add<TLabel>(), Panel1, 88, 40, 53, 13);
  Version->Caption = "Version 1.0";
  // The maker, web-site and credit lines are left empty.
  Copyright = Place(Add<TLabel>(), Panel1, 8, 72, 172, 13);
  WebSite = Place(Add<TLabel>(), Panel1, 8, 88, 146, 13);
  Credits = Place(Add<TLabel>(), Panel1, 8, 104, 185, 13);
  Credits->WordWrap = true;

  Label1 = Place(Add<TLabel>(), nullptr, 16, 144, 268, 26);
  Label1->WordWrap = true;
  Label1->Caption =
      Tr(CP1251(u8"ВНИМАНИЕ! Для перехода в полноэкранный режим нажмите ALT+ENTER. Для выхода нажмите ESC"));

  // Centred: 111 on the left plus 75 of width ends at 186, leaving 112 of the 298 on the right.
  OKButton = Place(Add<TButton>(), nullptr, 111, 180, 75, 25);
  OKButton->Caption = "OK";
  OKButton->Default = true;
  OKButton->ModalResult = mrOk;
  OKButton->TabOrder = 1;
  // The handler holds a bare this, so it must not be called once the form is gone.
  OKButton->OnClick = [this] { OKButtonClick(); };
  // The same button serves as default and cancel, so both ways out run the same click handler.
  DefaultButton = OKButton;
  // Esc (and a controller's B) closes the box too.
  CancelButton = OKButton;
}

void TAboutBox::OKButtonClick() { Close(); }

}  // namespace brimto
