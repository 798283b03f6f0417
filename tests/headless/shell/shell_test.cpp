// The program's start-up and hand-over, played headless: ticks inside modal loops, the name dialog's OK.
#include <gtest/gtest.h>

#include "game/tables.h"
#include "platform/forms.h"
#include "support/scripted_program.h"

namespace {

struct ShellTest : ::testing::Test {
  void TearDown() override { TScreen::OverrideSize(0, 0); }
};

bool DialogOpen(ScriptedProgram& p) { return p.form1 && p.form1->InModal(); }

TEST_F(ShellTest, TicksRunBehindTheNameDialogAndInsideAMessageBox) {
  ScriptedProgram p("ticks");
  int ticksAtDialog = 0, ticksAtBox = 0, ticksInBox = 0;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("note", [&] { ticksAtDialog = p.ticks; })
      .Idle(30)
      .Do("message box", [&] {
        ticksAtBox = p.ticks;
        Application().ShowMessage("Hello");  // nested: the following steps run inside its loop
        ticksInBox = p.ticks - ticksAtBox;
      })
      .Idle(30)
      .Do("close the box", [&] { ScriptedProgram::PressKey(*Application().TopModal(), SDLK_RETURN); })
      .Idle(5);
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_GE(p.ticks - ticksAtDialog, 20) << "ticks behind the name dialog";
  EXPECT_GE(ticksInBox, 20) << "ticks inside the message box";
  EXPECT_EQ(p.messages, std::vector<std::string>{"Hello"});
}

TEST_F(ShellTest, OkStoresTheTypedNameAndRecentresTheMainWindowVertically) {
  struct Case {
    int screenWidth, screenHeight;
    int firstTop, topAfterOk;
  };
  // The dummy display has no window frames, so the outer size is the client size 640 x 480.
  for (const Case c : {Case{1024, 768, 144, 144}, Case{800, 453, 0, -13}}) {
    TScreen::OverrideSize(c.screenWidth, c.screenHeight);
    ScriptedProgram p("ok");
    int firstTop = 1000, firstLeft = 1000, topAfterOk = 1000, leftAfterOk = 1000;
    AnsiString name;
    p.Wait("dialog open", [&] { return DialogOpen(p); })
        .Do("type", [&] {
          firstTop = p.main->Top();
          firstLeft = p.main->Left();
          ScriptedProgram::PushText(*p.form1, "Аня");
        })
        .Idle(3)
        .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
        .Wait("dialog closed", [&] { return !DialogOpen(p); })
        .Do("read", [&] {
          name = p.main->Label1->Caption;
          topAfterOk = p.main->Top();
          leftAfterOk = p.main->Left();
        });
    p.Run();
    EXPECT_EQ(p.failure, "");
    EXPECT_EQ(name, std::string(CP1251(u8"Аня")));
    EXPECT_EQ(firstTop, c.firstTop);
    EXPECT_EQ(topAfterOk, c.topAfterOk);
    EXPECT_EQ(leftAfterOk, firstLeft);  // the left edge is not changed
    EXPECT_EQ(firstLeft, std::max(0, (c.screenWidth - 640) / 2));
    ASSERT_TRUE(p.state.FieldBuilt);
    EXPECT_EQ(p.state.Money, 1000);
  }
}

TEST_F(ShellTest, EnterAndEscDoNotCloseTheNameDialogButTabThenEnterPressesOk) {
  TScreen::OverrideSize(800, 453);
  ScriptedProgram p("keys");
  AnsiString name;
  int topBeforeOk = 0, topAfterOk = 0;
  bool openAfterEnterAndEsc = false;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("enter, esc", [&] {
        ScriptedProgram::PressKey(*p.form1, SDLK_RETURN);
        ScriptedProgram::PressKey(*p.form1, SDLK_ESCAPE);
        ScriptedProgram::PressKey(*p.form1, SDLK_KP_ENTER);
      })
      .Idle(10)
      .Do("still open", [&] {
        openAfterEnterAndEsc = DialogOpen(p);
        topBeforeOk = p.main->Top();
        ScriptedProgram::PressKey(*p.form1, SDLK_TAB);
      })
      .Idle(3)
      .Do("enter on OK", [&] { ScriptedProgram::PressKey(*p.form1, SDLK_RETURN); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("read", [&] {
        name = p.main->Label1->Caption;
        topAfterOk = p.main->Top();
      });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_TRUE(openAfterEnterAndEsc);
  EXPECT_EQ(name, "Player!!!");  // the default name, untouched
  EXPECT_EQ(topBeforeOk, 0);
  EXPECT_EQ(topAfterOk, -13);  // (453 - 480) div 2 truncates toward zero
}

TEST_F(ShellTest, TheNameBoxTakesTenCharactersAndDropsThoseWithoutAWindows1251Form) {
  struct Case {
    const char* typed;
    std::string_view stored;
  };
  const Case cases[] = {
      {"abcdefghijk", "abcdefghij"},
      {"Ёж😀汉字ik", CP1251(u8"Ёжik")},
      {"Пётр №1", "\xCF\xB8\xF2\xF0 \xB9\x31"},
  };
  for (const Case& c : cases) {
    ScriptedProgram p("typing");
    AnsiString name;
    p.Wait("dialog open", [&] { return DialogOpen(p); })
        .Do("type", [&] { ScriptedProgram::PushText(*p.form1, c.typed); })
        .Idle(3)
        .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
        .Wait("closed", [&] { return !DialogOpen(p); })
        .Do("read", [&] { name = p.main->Label1->Caption; });
    p.Run();
    EXPECT_EQ(p.failure, "");
    EXPECT_EQ(name, std::string(c.stored)) << c.typed;
  }
}

TEST_F(ShellTest, TheMainWindowsCaptionBecomesTheApplicationTitleOnActivation) {
  ScriptedProgram p("caption");
  AnsiString caption;
  p.Wait("dialog open", [&] { return DialogOpen(p); }).Do("read", [&] { caption = p.main->Caption; });
  p.Run();
  EXPECT_EQ(caption, "Brimto! v. 1,0");
}

TEST_F(ShellTest, APasteCannotGoBeyondTenCharacters) {
  ScriptedProgram p("paste");
  AnsiString name;
  p.Wait("dialog open", [&] { return DialogOpen(p); })
      .Do("paste", [&] {
        SetClipboardText("0123456789ABC");
        ScriptedProgram::PressKey(*p.form1, SDLK_v, KMOD_LCTRL);
      })
      .Idle(3)
      .Do("OK", [&] { ScriptedProgram::Click(*p.form1, 90, 50); })
      .Wait("closed", [&] { return !DialogOpen(p); })
      .Do("read", [&] { name = p.main->Label1->Caption; });
  p.Run();
  EXPECT_EQ(p.failure, "");
  EXPECT_EQ(name, "0123456789");
}

}  // namespace
