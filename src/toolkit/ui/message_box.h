// The message box: a modal window with a text, one OK button and an optional stop icon.
#pragma once

#include "toolkit/gfx/surface.h"
#include "platform/system/cp1251.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/forms.h"

namespace brimto {

// The box's window; RunMessageBox builds one for each message.
class TMessageForm : public TForm {
 public:
  // Lines wider than this wrap; the box is as wide as its widest line needs.
  static constexpr int kMaxTextWidth = 360;

  TMessageForm(const AnsiString& text, const AnsiString& caption, unsigned flags);

  TLabel* Message = nullptr;
  TButton* OkButton = nullptr;
  TImage* Icon = nullptr;  // only with MB_ICONSTOP

  // The close box presses OK.
  void CloseRequested() override;
};

// The stop icon, 32 x 32: a red disc with a dark rim and a white cross, on the given background.
Surface StopIconPicture(TColor background);

// Shows the message box modally (Enter, Space, Esc and the close box press OK) and returns mrOk.
// The application's OnMessageBoxShown sees the text once the box is up, inside its modal loop.
int RunMessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags);

}  // namespace brimto
