// The message box in its real modal loop: what closes it, what does not, and how it is laid out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/message_box.h"
#include "support/virtual_pad.h"

namespace brimto {

namespace {

// Runs RunMessageBox through its own modal loop and checks what ends it and how the box is laid
// out. Run installs an OnMessageBoxShown handler, and that handler passes the open box to the test
// while RunMessageBox has yet to return. The test reads the layout there and pushes SDL events,
// which the loop handles after the callback has returned. Checks that must follow the handling of
// those events are steps of an IdleScript or an idle handler. A box has to be given something that
// closes it, otherwise only the watchdog in Run ends it.
class MessageBoxTest : public ControlsTest {
 protected:
  // The handler captures this fixture, so it must be gone before the fixture is, or a box shown
  // later would call into a destroyed test.
  void TearDown() override { Application().OnMessageBoxShown = nullptr; }

  // Runs a box; once it is up, `whenShown` gets it (to look at it and push events at its window).
  int Run(const std::string& text, unsigned flags, std::function<void(TMessageForm&)> whenShown) {
    // The handler stays installed after this box is up, so a box opened from inside it also lands
    // in shown_ and is passed to whenShown.
    Application().OnMessageBoxShown = [this, whenShown](const AnsiString& shownText) {
      shown_.push_back(shownText);
      auto* box = dynamic_cast<TMessageForm*>(Application().TopModal());
      // ASSERT leaves only this lambda, which keeps whenShown from getting a null box; the loop
      // itself goes on until the watchdog ends it.
      ASSERT_NE(box, nullptr) << "the box is the modal window when it is announced";
      whenShown(*box);
    };
    // Ends a box that did not close, so a fault fails the test instead of hanging it.
    int idlePasses = 0;
    // The count stays above 500 once it is passed, so the result is set again on each later idle
    // pass and nested boxes are ended one after another, the top one first.
    const int watchdog = Application().AddIdleHandler([&idlePasses] {
      if (++idlePasses > 500)
        if (TForm* f = Application().TopModal()) f->ModalResult = IdleScript::kStuck;
    });
    const int result = RunMessageBox(Cp(text), Cp("Brimto! v. 1,0"), flags);
    // The handler refers to idlePasses on this stack frame and must be removed before Run returns.
    Application().RemoveIdleHandler(watchdog);
    return result;
  }
  // One entry for each box announced, in order, in Windows-1251 bytes; tests convert to UTF-8
  // before comparing Russian text.
  std::vector<AnsiString> shown_;
};

// One way of closing the box; close only pushes events, and the loop acts on them later.
struct CloseCase {
  const char* name;
  std::function<void(TMessageForm&)> close;
};

// The list is built once, on the first call; ValuesIn makes its own copy of it.
const std::vector<CloseCase>& CloseCases() {
  static const std::vector<CloseCase> cases = {
      {"Enter", [](TMessageForm& b) { PushKey(b, SDLK_RETURN); }},
      {"keypad Enter", [](TMessageForm& b) { PushKey(b, SDLK_KP_ENTER); }},
      {"Space", [](TMessageForm& b) { PushKey(b, SDLK_SPACE); }},
      {"Esc", [](TMessageForm& b) { PushKey(b, SDLK_ESCAPE); }},
      {"the close box", [](TMessageForm& b) { PushCloseRequest(b); }},
      {"a click on OK",
       [](TMessageForm& b) {
         // The middle of OK in the form's client coordinates, far from its edges, so a rounded
         // half pixel does not matter.
         PushClick(b, b.OkButton->Left + b.OkButton->Width / 2, b.OkButton->Top + b.OkButton->Height / 2);
       }},
  };
  return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CloseCase; without it a failing case would be printed as raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxCloseTest : public MessageBoxTest, public ::testing::WithParamInterface<CloseCase> {};

// Esc and the close box are expected to give mrOk as well, because OK is the only button of an
// MB_OK box.
TEST_P(MessageBoxCloseTest, PressesOk) {
  const int result = Run("Вы проиграли", MB_OK, GetParam().close);
  EXPECT_EQ(result, mrOk);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(shown_[0]), "Вы проиграли");
}

INSTANTIATE_TEST_SUITE_P(Ways, MessageBoxCloseTest, ::testing::ValuesIn(CloseCases()), CaseName());

TEST_F(MessageBoxTest, OtherKeysAndClicksBesideOkLeaveItOpen) {
  bool stillOpen = false;
  // Declared outside the callback because the steps run after the callback has returned; a script
  // local to it would be gone before its first step.
  std::unique_ptr<IdleScript> script;
  const int result = Run("Выиграл: красный", MB_OK, [&](TMessageForm& box) {
    script = std::make_unique<IdleScript>(std::vector<std::function<void()>>{
        [&box] {
          PushKey(box, SDLK_a);
          PushText(box, "a");
          PushKey(box, SDLK_TAB);
          PushKey(box, SDLK_LEFT);
          // Alt+Enter and Ctrl+Enter are no presses of the default button.
          PushKey(box, SDLK_RETURN, KMOD_LALT);
          PushKey(box, SDLK_KP_ENTER, KMOD_RALT);
          PushKey(box, SDLK_RETURN, KMOD_LCTRL);
          // The client area's corner, well away from OK, which is centred lower down.
          PushClick(box, 2, 2);
          // A press on OK released outside it is no click.
          SDL_Event e{};
          e.type = SDL_MOUSEBUTTONDOWN;
          e.button.windowID = box.WindowId();
          e.button.button = SDL_BUTTON_LEFT;
          e.button.x = box.OkButton->Left + 5;
          e.button.y = box.OkButton->Top + 5;
          // SDL copies the event into its queue, so the same variable can be altered and pushed
          // again for the release.
          SDL_PushEvent(&e);
          e.type = SDL_MOUSEBUTTONUP;
          // Window and button carry over from the press; only the type and the position differ.
          e.button.x = 1;
          e.button.y = 1;
          SDL_PushEvent(&e);
        },
        [&box, &stillOpen] {
          // Runs one idle pass after the events were pushed, when the loop has had them; checking
          // in the first step would prove nothing. The Enter that follows lets the box end
          // normally.
          stillOpen = box.Visible() && box.ModalResult == mrNone && Application().TopModal() == &box;
          PushKey(box, SDLK_RETURN);
        },
    });
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(result, mrOk);
}

TEST_F(MessageBoxTest, ShortTextOneLineCaptionedWithTheTitle) {
  // The checks sit in the callback because the box is there to look at only while Run is still
  // inside its loop.
  Run("Выиграл: синий", MB_OK, [](TMessageForm& box) {
    EXPECT_STREQ(SDL_GetWindowTitle(box.Window()), "Brimto! v. 1,0");
    EXPECT_EQ(box.BorderStyle(), TBorderStyle::Dialog);
    EXPECT_EQ(box.Position, TPosition::ScreenCenter);
    EXPECT_EQ(box.Icon, nullptr);
    EXPECT_EQ(Cp1251ToUtf8(box.Message->Caption), "Выиграл: синий");
    EXPECT_EQ(box.Message->Lines().size(), 1u);
    // The OK button: centred under the text, the default and the focused control.
    EXPECT_LE(std::abs(2 * box.OkButton->Left + box.OkButton->Width - box.ClientWidth), 1);
    EXPECT_GE(box.OkButton->Top, box.Message->Top + box.Message->Height);
    EXPECT_LE(box.OkButton->Top + box.OkButton->Height, box.ClientHeight);
    EXPECT_EQ(box.DefaultButton, box.OkButton);
    EXPECT_EQ(box.ActiveControl(), box.OkButton);
    EXPECT_EQ(box.OkButton->Caption, "OK");
    EXPECT_LE(box.Message->Left + box.Message->Width, box.ClientWidth);
    // The box is wider than this short text needs (the title sets its width); the text stays in the middle.
    EXPECT_GT(box.ClientWidth, box.Message->Width + 24);
    // Doubling avoids halves, and the 1 allows for an odd remainder: a text 100 wide in a client
    // area of 201 starts at 50, and 2 * 50 + 100 - 201 is -1.
    EXPECT_LE(std::abs(2 * box.Message->Left + box.Message->Width - box.ClientWidth), 1);
    PushKey(box, SDLK_RETURN);
  });
}

TEST_F(MessageBoxTest, AShortErrorKeepsItsIconAndTextTogetherInTheMiddle) {
  Run("I/O error 105.", MB_OK | MB_ICONSTOP, [](TMessageForm& box) {
    ASSERT_NE(box.Icon, nullptr);
    const int groupLeft = box.Icon->Left, groupRight = box.Message->Left + box.Message->Width;
    EXPECT_GT(groupLeft, 12) << "the icon did not move in with the text";
    // Icon and text are centred as one group when the space left of the icon equals the space
    // right of the text: a group from 40 to 160 in a width of 200 adds up to 200.
    EXPECT_LE(std::abs(groupLeft + groupRight - box.ClientWidth), 1);
    EXPECT_EQ(box.Message->Left - (box.Icon->Left + box.Icon->Width), 12);
    PushKey(box, SDLK_RETURN);
  });
}

TEST_F(MessageBoxTest, StopIconStandsLeftOfTheTextAndLongTextWraps) {
  const std::string text =
      "Не удаётся открыть файл рекорда: доступ запрещён. Проверьте права на папку и попробуйте снова, "
      "или удалите файл, чтобы игра создала его заново.";
  Run(text, MB_OK | MB_ICONSTOP, [](TMessageForm& box) {
    ASSERT_NE(box.Icon, nullptr);
    ASSERT_NE(box.Icon->Picture(), nullptr);
    EXPECT_GE(box.Message->Left, box.Icon->Left + box.Icon->Width);
    // OK has to clear the icon as well as the text, since the icon may be the taller of the two.
    EXPECT_GE(box.OkButton->Top, box.Icon->Top + box.Icon->Height);
    // The text holds no line break of its own, so a second line can only come from wrapping.
    EXPECT_GT(box.Message->Lines().size(), 1u);
    EXPECT_LE(box.Message->Width, TMessageForm::kMaxTextWidth);
    EXPECT_EQ(box.Message->Height, box.Message->PaintRect().Bottom - box.Message->PaintRect().Top)
        << "the box is as tall as the wrapped text";
    EXPECT_LE(box.Message->Left + box.Message->Width, box.ClientWidth);
    PushKey(box, SDLK_ESCAPE);
  });
}

TEST_F(MessageBoxTest, LineBreaksInTheTextAreKept) {
  Run("first\nsecond", MB_OK, [](TMessageForm& box) {
    EXPECT_EQ(box.Message->Lines(), (std::vector<AnsiString>{"first", "second"}));
    PushKey(box, SDLK_SPACE);
  });
}

TEST_F(MessageBoxTest, BoxOpenedFromAnIdleHandlerInsideAnotherClosesAloneAndFirst) {
  // The settlement shows its messages from a frame tick, which also runs inside the boxes it opens.
  std::vector<std::string> order;
  bool outerShown = false, innerOpened = false;
  int innerResult = mrNone;
  TMessageForm* outer = nullptr;
  const int tick = Application().AddIdleHandler([&] {
    // The tick also runs inside the inner box's loop. The flag is set before RunMessageBox because
    // that call does not return until the box closes; set afterwards, each pass would open yet
    // another box.
    if (!outerShown || innerOpened) return;
    innerOpened = true;
    innerResult = RunMessageBox(Cp("inner"), Cp("Brimto! v. 1,0"), MB_OK);
    order.push_back("inner closed");
    EXPECT_EQ(Application().TopModal(), outer) << "the outer box is still open";
    // Enter goes to the outer box only after the inner one has returned, which fixes the order in
    // which they close.
    if (outer) PushKey(*outer, SDLK_RETURN);
  });
  // Called for both boxes, as the tick's box is announced through the same handler; outerShown
  // tells the first call from the second.
  const int outerResult = Run("outer", MB_OK, [&](TMessageForm& box) {
    order.push_back(Cp1251ToUtf8(box.Message->Caption) + " shown");
    if (!outerShown) {
      outerShown = true;
      outer = &box;
    } else {
      PushKey(box, SDLK_RETURN);
    }
  });
  order.push_back("outer closed");
  Application().RemoveIdleHandler(tick);
  EXPECT_EQ(innerResult, mrOk);
  EXPECT_EQ(outerResult, mrOk);
  EXPECT_EQ(order, (std::vector<std::string>{"outer shown", "inner shown", "inner closed", "outer closed"}));
}

// A controller plugged in while the program runs: A closes a box as Enter does, B as Esc does, a button the
// game does not use does nothing, and unplugging it in the middle of a box stops nothing.
TEST_F(MessageBoxTest, AControllersAAndBCloseItAndUnpluggingStopsNothing) {
  std::unique_ptr<IdleScript> script;
  for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}) {
    SCOPED_TRACE(button == SDL_CONTROLLER_BUTTON_A ? "A" : "B");
    // A new pad for each button; it is gone at the end of the turn, so the next turn counts one
    // pad again.
    VirtualPad pad;
    std::size_t pads = 0;
    bool openAfterX = false;
    const int result = Run("Вы проиграли", MB_OK, [&](TMessageForm& box) {
      // The empty first step gives the loop a pass to notice the pad before it is counted. Each
      // press and release has a step of its own, so the loop sees the button down before it goes
      // up.
      script = std::make_unique<IdleScript>(std::vector<std::function<void()>>{
          [] {}, [&] { pads = Application().PadCount(); }, [&] { pad.Hold(SDL_CONTROLLER_BUTTON_X); },
          [&] { pad.Hold(SDL_CONTROLLER_BUTTON_X, false); }, [&] { openAfterX = box.InModal(); },
          [&] { pad.Hold(button); }, [&] { pad.Hold(button, false); }});
    });
    // The steps refer to this turn's pad and flags, so the script is dropped before they go out of
    // scope.
    script.reset();
    EXPECT_EQ(pads, 1u) << "the controller plugged in is opened";
    EXPECT_TRUE(openAfterX) << "X is no button of the game's";
    EXPECT_EQ(result, mrOk);
  }
  VirtualPad pad;
  const int result = Run("Вы проиграли", MB_OK, [&](TMessageForm& box) {
    script = std::make_unique<IdleScript>(
        std::vector<std::function<void()>>{[] {}, [&] { pad.Unplug(); }, [] {}, [&box] { PushKey(box, SDLK_RETURN); }});
  });
  script.reset();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Application().PadCount(), 0u) << "the unplugged controller is let go";
  pad.Plug();
  // No modal loop is running now, so messages are handled by hand; the limit of 50 passes makes a
  // pad that is never taken fail the test instead of hanging it.
  for (int passes = 0; Application().PadCount() == 0 && passes < 50; ++passes) Application().HandleMessage();
  EXPECT_EQ(Application().PadCount(), 1u) << "a controller plugged in again is taken";
}

}  // namespace

}  // namespace brimto
