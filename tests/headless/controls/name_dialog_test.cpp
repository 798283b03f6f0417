// The name dialog's design built from the controls and played through its modal loop with window events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "toolkit/ui/controls.h"

namespace brimto {

namespace {

// The name dialog's layout as the platform builds it: no default and no cancel button, OK confirms and
// closes. (The game's dialog takes Enter for OK in a key handler of its own: see the shell's tests.)
class NameDialogTest : public ControlsTest {
 protected:
  // The base fixture is set up before the dialog is built. The form, edit and button pointers are
  // borrowed from dialog_, which owns them.
  void SetUp() override {
    ControlsTest::SetUp();
    dialog_ = std::make_unique<NameDialogLayout>();
    form_ = &dialog_->form;
    edit_ = dialog_->edit;
    button_ = dialog_->button;
    button_->OnClick = [this] {
      // The text is taken before the form closes. As OK also ends the dialog with mrCancel,
      // confirmed_ and not the result shows that OK was pressed.
      confirmed_ = edit_->Text();
      form_->Close();
    };
  }

  // Shows the dialog modally and plays the steps, one per idle pass of its loop.
  int Play(std::vector<std::function<void()>> steps) {
    // The script has to exist before ShowModal, which blocks until the dialog ends. If the dialog
    // closes too early, steps are left over and Finished fails the test.
    IdleScript script(std::move(steps));
    const int result = form_->ShowModal();
    EXPECT_TRUE(script.Finished());
    return result;
  }
  void Expect(const std::string& utf8) { EXPECT_EQ(Cp1251ToUtf8(edit_->Text()), utf8); }

  std::unique_ptr<NameDialogLayout> dialog_;
  TForm* form_ = nullptr;
  TEdit* edit_ = nullptr;
  TButton* button_ = nullptr;
  // Differs from an empty string, so confirming an empty name can be told from never confirming.
  AnsiString confirmed_ = "(not confirmed)";
};

TEST_F(NameDialogTest, TypingReplacesTheDefaultNameAndTabEnterConfirms) {
  const int result = Play({
      [&] {
        EXPECT_EQ(form_->ActiveControl(), edit_);
        // "Player!!!" is six letters and three marks.
        EXPECT_EQ(edit_->SelLength(), 9) << "the whole default name is selected";
        PushText(*form_, "Иван");
      },
      [&] {
        Expect("Иван");
        PushKey(*form_, SDLK_TAB);
      },
      [&] {
        EXPECT_EQ(form_->ActiveControl(), button_);
        PushKey(*form_, SDLK_RETURN);
      },
  });
  EXPECT_EQ(result, mrCancel) << "closing a modal dialog ends it as cancelled";
  EXPECT_EQ(Cp1251ToUtf8(confirmed_), "Иван");
}

TEST_F(NameDialogTest, EnterAndEscDoNotCloseItAndSpaceOnOkDoes) {
  const int result = Play({
      [&] {
        PushKey(*form_, SDLK_RETURN);
        PushKey(*form_, SDLK_KP_ENTER);
        PushKey(*form_, SDLK_ESCAPE);
      },
      [&] {
        EXPECT_TRUE(form_->Visible());
        EXPECT_EQ(form_->ModalResult, mrNone);
        PushKey(*form_, SDLK_TAB);
        PushKey(*form_, SDLK_ESCAPE);
      },
      [&] {
        EXPECT_EQ(form_->ModalResult, mrNone) << "Esc on the focused OK does not close either";
        // The last argument leaves out the release, so the button stays down until the next step
        // has looked at it.
        PushKey(*form_, SDLK_SPACE, KMOD_NONE, false);
      },
      [&] {
        EXPECT_EQ(form_->ModalResult, mrNone) << "Space presses on its release";
        EXPECT_TRUE(button_->Pressed());
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.windowID = form_->WindowId();
        up.key.keysym.sym = SDLK_SPACE;
        SDL_PushEvent(&up);
      },
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(confirmed_, "Player!!!");
}

TEST_F(NameDialogTest, AnEleventhCharacterCanNeitherBeTypedNorPasted) {
  Play({
      [&] {
        // End drops the selection, so the mark is added as the tenth character instead of
        // replacing the name.
        PushKey(*form_, SDLK_END);
        PushText(*form_, "!");
      },
      [&] {
        Expect("Player!!!!");
        // The box is full now: typing, Ctrl+V and Shift+Insert must each leave it unchanged.
        PushText(*form_, "x");
        SDL_SetClipboardText("XYZ");
        PushKey(*form_, SDLK_v, KMOD_LCTRL);
        PushKey(*form_, SDLK_INSERT, KMOD_LSHIFT);
      },
      [&] {
        Expect("Player!!!!");
        // Nine characters remain, so there is room for one: the paste of "XYZ" is cut to "X", not
        // refused as a whole.
        PushKey(*form_, SDLK_BACKSPACE);
        PushKey(*form_, SDLK_v, KMOD_RCTRL);
      },
      [&] {
        Expect("Player!!!X");
        // The point lies inside OK, which covers 80..154 by 40..64.
        PushClick(*form_, 100, 50);
      },
  });
  EXPECT_EQ(confirmed_, "Player!!!X");
}

TEST_F(NameDialogTest, CharactersWithNoWindows1251FormAreDropped) {
  Play({
      [&] { PushText(*form_, "Zoë😀中ё«"); },
      [&] {
        // The Latin "ë" is dropped while the Cyrillic "ё", which looks the same, is kept.
        Expect("Zoё«");
        // Home puts the caret at the start, Shift+End selects from there to the end, and Ctrl+X
        // cuts it all.
        PushKey(*form_, SDLK_HOME, KMOD_NONE);
        PushKey(*form_, SDLK_END, KMOD_LSHIFT);
        PushKey(*form_, SDLK_x, KMOD_LCTRL);
      },
      [&] {
        Expect("");
        // SDL hands out an allocated UTF-8 copy, which the caller has to free; being UTF-8, it
        // compares directly with the literal.
        char* clip = SDL_GetClipboardText();
        EXPECT_STREQ(clip, "Zoё«");
        SDL_free(clip);
        PushClick(*form_, 100, 50);
      },
  });
  // An empty name can be confirmed: the click handler ran and replaced "(not confirmed)".
  EXPECT_EQ(confirmed_, "");
}

}  // namespace

}  // namespace brimto
