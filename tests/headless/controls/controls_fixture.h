// Shared helpers of the control tests: SDL start-up, text literals, and scripts run inside modal loops.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/cp1251.h"
#include "toolkit/ui/application.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/forms.h"

namespace brimto {

// Texts are written here in UTF-8 and held by the controls in Windows-1251.
inline AnsiString Cp(const std::string& utf8) { return Utf8ToCp1251(utf8); }

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { Application().Initialize(); }
};

// Runs one step per idle pass of whatever modal loop is running, so the events a step pushes have all
// been handled before the next step looks. After the last step a watchdog ends the loop that is still
// running with a result no button gives, so a window that failed to close fails the test instead of hanging.
class IdleScript {
 public:
  static constexpr int kStuck = 99;

  explicit IdleScript(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
    id_ = Application().AddIdleHandler([this] { Step(); });
  }
  ~IdleScript() { Application().RemoveIdleHandler(id_); }
  IdleScript(const IdleScript&) = delete;
  IdleScript& operator=(const IdleScript&) = delete;

  bool Finished() const { return next_ >= steps_.size(); }

 private:
  void Step() {
    if (next_ < steps_.size()) {
      steps_[next_++]();
      return;
    }
    if (++idleAfterEnd_ > 200)
      if (TForm* f = Application().TopModal()) f->ModalResult = kStuck;
  }
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
  int idleAfterEnd_ = 0;
  int id_ = 0;
};

// Events as the window system delivers them to a window.
inline void PushKey(const TForm& form, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool release = true) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = form.WindowId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  if (!release) return;
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

inline void PushText(const TForm& form, const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = form.WindowId();
  SDL_strlcpy(e.text.text, utf8.c_str(), sizeof e.text.text);
  SDL_PushEvent(&e);
}

inline void PushClick(const TForm& form, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = form.WindowId();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

inline void PushCloseRequest(const TForm& form) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = form.WindowId();
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
}

// Test names from the cases' descriptions ("Esc, Tab" becomes "Esc__Tab").
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& c) const {
    std::string name;
    for (const char* p = c.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
  }
};

// A form laid out like the game's name dialog, built from the controls alone (the platform tests do not
// link the game): a label, a bevel along the edges, the edit box and OK.
struct NameDialogLayout {
  TForm form;
  TLabel* label;
  TBevel* bevel;
  TEdit* edit;
  TButton* button;
  NameDialogLayout() {
    form.Caption = "Form1";
    form.SetBorderStyle(TBorderStyle::None);
    form.ClientWidth = 161;
    form.ClientHeight = 70;
    form.Position = TPosition::ScreenCenter;
    label = form.Add<TLabel>();
    label->Left = 8, label->Top = 0, label->Width = 53, label->Height = 13;
    label->Caption = Cp("Ваше имя:");
    bevel = form.Add<TBevel>();
    bevel->Width = 161, bevel->Height = 70, bevel->Align = TAlign::Client;
    edit = form.Add<TEdit>();
    edit->Left = 8, edit->Top = 16, edit->Width = 137, edit->Height = 21;
    edit->SetText("Player!!!");
    edit->MaxLength = 10;
    edit->TabOrder = 0;
    button = form.Add<TButton>();
    button->Left = 80, button->Top = 40, button->Width = 75, button->Height = 25;
    button->Caption = "OK";
    button->TabOrder = 1;
  }
};

}  // namespace brimto
