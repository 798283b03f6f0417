// The name dialog's design and its OK handler.
#include "app/name_dialog.h"

#include <utility>

#include "scene/embedded_assets.h"
#include "game/tables.h"
#include "game/texts.h"

namespace brimto {

TForm1::TForm1(TForm& mainWindow, std::function<void(const AnsiString&)> takeName)
    : mainWindow_(mainWindow), takeName_(std::move(takeName)) {
  Caption = "Form1";
  borderStyle_ = TBorderStyle::None;
  ClientWidth = 161;
  ClientHeight = 70;
  Position = TPosition::ScreenCenter;
  // The program's icon, as on the main window, for the task bar and Alt+Tab while the dialog is alone.
  if (const EmbeddedAsset* icon = FindEmbeddedAsset("icon256")) SetIcon(Surface::FromBmp(icon->Data, icon->Size));

  Label1 = Add<TLabel>();
  Label1->Left = 8;
  Label1->Top = 0;
  Label1->Width = 53;
  Label1->Height = 13;
  Label1->Caption = Tr(CP1251(u8"Ваше имя:"));

  Bevel1 = Add<TBevel>();
  Bevel1->Left = 0;
  Bevel1->Top = 0;
  Bevel1->Width = 161;
  Bevel1->Height = 70;
  Bevel1->Align = TAlign::Client;

  Edit1 = Add<TEdit>();
  Edit1->Left = 8;
  Edit1->Top = 16;
  Edit1->Width = 137;
  Edit1->Height = 21;
  Edit1->SetText("Player!!!");
  Edit1->MaxLength = 10;
  Edit1->TabOrder = 0;

  Button1 = Add<TButton>();
  Button1->Left = 80;
  Button1->Top = 40;
  Button1->Width = 75;
  Button1->Height = 25;
  Button1->Caption = "OK";
  Button1->TabOrder = 1;
  Button1->OnClick = [this] { Button1Click(); };
  // Enter (and a controller's A) presses OK wherever the focus is, as a keyboard player expects. Not as a
  // default button: that would change how OK is drawn. The key is used up, so a focused OK does not
  // take it a second time.
  KeyPreview = true;
  OnKeyDown = [this](std::uint16_t& key, unsigned shift) {
    if ((key == VK_RETURN && !(shift & (ssAlt | ssCtrl))) || key == VK_GAMEPAD_A) {
      key = 0;
      Button1Click();
    }
  };
}

void TForm1::Button1Click() {
  takeName_(Edit1->Text());
  mainWindow_.Show();
  // Re-centred vertically with the outer height; not raised to 0 (integer division truncates toward zero).
  mainWindow_.SetTop((TScreen::Height() - mainWindow_.OuterHeight()) / 2);
  Close();
}

}  // namespace brimto
