// Buttons (what presses them and what a press does) and labels (their lines and colours).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/text.h"
#include "toolkit/ui/controls.h"

namespace brimto {

namespace {

// Calls button methods directly, with no window events or modal loop, and checks when a press
// becomes a click and what the click does to the form's ModalResult. Mouse and key presses are
// scripts in one table; the parameterised test gives each row a fresh focused button, plays the
// script and compares the number of OnClick runs. The label tests then check where captions break,
// how large the painted area becomes, and which colour a label takes from its parents.
TEST_F(ControlsTest, ButtonClickRunsOnClickThenSetsTheFormsModalResult) {
  TForm form;
  auto* ok = form.Add<TButton>();
  ok->ModalResult = mrOk;
  // Starts at a value no modal result here uses, so a handler that never ran cannot pass for one
  // that saw mrNone.
  int seenByHandler = -1;
  ok->OnClick = [&] { seenByHandler = form.ModalResult; };
  ok->Click();
  EXPECT_EQ(seenByHandler, mrNone) << "OnClick runs first";
  EXPECT_EQ(form.ModalResult, mrOk);

  // A button without a modal result leaves the form's alone, also when its handler set one.
  auto* plain = form.Add<TButton>();
  // The form still holds mrOk from the first click, so mrCancel afterwards shows both that the
  // handler ran and that the button did not overwrite its result.
  plain->OnClick = [&] { form.ModalResult = mrCancel; };
  plain->Click();
  EXPECT_EQ(form.ModalResult, mrCancel);
}

// Scripts may hold checks of their own for states in mid-press; clicks is the number of OnClick
// runs expected once the script has ended.
struct PressCase {
  const char* name;
  std::function<void(TButton&, TForm&)> script;
  int clicks;
};

// The button is 75 x 25 and has the focus.
const std::vector<PressCase>& PressCases() {
  // Built on the first call, so the table is ready whenever the suite registration below asks for
  // it.
  static const std::vector<PressCase> cases = {
      {"press and release inside",
       [](TButton& b, TForm&) {
         b.MouseDown(10, 10, false);
         b.MouseUp(20, 12);
       },
       1},
      {"release outside",
       [](TButton& b, TForm&) {
         b.MouseDown(10, 10, false);
         // x 80 lies past the width of 75 while y 12 is within the height, so only the horizontal
         // position makes this a miss.
         b.MouseUp(80, 12);
       },
       0},
      {"drag out and back in",
       [](TButton& b, TForm&) {
         b.MouseDown(10, 10, false);
         b.MouseMove(-3, 10, true);
         EXPECT_FALSE(b.Pressed()) << "drawn up while the pointer is outside";
         // The far corner pixel: a 75 x 25 button covers x 0 to 74 and y 0 to 24. The row below
         // uses y 25, the first one outside.
         b.MouseMove(74, 24, true);
         EXPECT_TRUE(b.Pressed());
         b.MouseUp(74, 24);
       },
       1},
      {"drag out and release outside",
       [](TButton& b, TForm&) {
         b.MouseDown(10, 10, false);
         b.MouseMove(10, 25, true);
         b.MouseUp(10, 25);
       },
       0},
      {"release without a press", [](TButton& b, TForm&) { b.MouseUp(10, 10); }, 0},
      {"Space presses on its release",
       [](TButton& b, TForm&) {
         EXPECT_TRUE(b.KeyDown(VK_SPACE, 0));
         EXPECT_TRUE(b.Pressed());
         // A held key repeats its key-down. The button must still take it, yet the single release
         // gives one click, not two.
         EXPECT_TRUE(b.KeyDown(VK_SPACE, 0)) << "auto-repeat";
         b.KeyUp(VK_SPACE);
         EXPECT_FALSE(b.Pressed());
       },
       1},
      {"a Space release whose press went elsewhere", [](TButton& b, TForm&) { b.KeyUp(VK_SPACE); }, 0},
      {"Space held while the focus leaves",
       [](TButton& b, TForm& f) {
         b.KeyDown(VK_SPACE, 0);
         // Losing the focus drops the pending press, so the key-up that follows must not click.
         f.SetFocus(nullptr);
         b.KeyUp(VK_SPACE);
       },
       0},
      {"Enter", [](TButton& b, TForm&) { EXPECT_TRUE(b.KeyDown(VK_RETURN, 0)); }, 1},
      {"Esc, Tab and letters are not the button's",
       [](TButton& b, TForm&) {
         EXPECT_FALSE(b.KeyDown(VK_ESCAPE, 0));
         EXPECT_FALSE(b.KeyDown(VK_TAB, 0));
         EXPECT_FALSE(b.KeyDown('A', 0));
         // Enter alone clicks, as the row above shows; with Alt held the button must refuse it.
         EXPECT_FALSE(b.KeyDown(VK_RETURN, ssAlt));
       },
       0},
      {"a disabled button",
       [](TButton& b, TForm&) {
         b.Enabled = false;
         b.MouseDown(10, 10, false);
         b.MouseUp(10, 10);
         b.KeyDown(VK_RETURN, 0);
         b.KeyDown(VK_SPACE, 0);
         b.KeyUp(VK_SPACE);
       },
       0},
  };
  return cases;
}

// Found by GoogleTest through the namespace of PressCase, so it must stay beside the type;
// failures then show the row's name instead of its raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ButtonPressTest : public ControlsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPressTest, CountsClicks) {
  TForm form;
  auto* button = form.Add<TButton>();
  button->Width = 75;
  button->Height = 25;
  button->TabOrder = 0;
  button->ModalResult = mrOk;
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };
  // Must come before the script: the row that takes the focus away in mid-press needs it to be
  // there first.
  form.SetFocus(button);
  GetParam().script(*button, form);
  EXPECT_EQ(clicks, GetParam().clicks);
  // Ties the result to the click: a press that was abandoned must leave the form at mrNone, or a
  // modal form would close.
  EXPECT_EQ(form.ModalResult, clicks ? mrOk : mrNone);
}

// CaseName turns each character that is not a letter or digit into an underscore, and GoogleTest
// rejects duplicates, so row names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Inputs, ButtonPressTest, ::testing::ValuesIn(PressCases()), CaseName());

TEST_F(ControlsTest, AboutInstructionWrapsOntoTwoLinesIn268Pixels) {
  const std::string sentence = "ВНИМАНИЕ! Для перехода в полноэкранный режим нажмите ALT+ENTER. Для выхода нажмите ESC";
  TLabel label;
  label.Caption = Cp(sentence);
  label.WordWrap = true;
  label.Width = 268;
  label.Height = 26;
  const std::vector<AnsiString> lines = label.Lines();
  ASSERT_EQ(lines.size(), 2u);
  TextRenderer& fonts = TextRenderer::Shared();
  for (const AnsiString& line : lines)
    EXPECT_LE(fonts.Extent(kDialogFontName, kDialogFontPoints, line).Width, 268) << Cp1251ToUtf8(line);
  // Rejoining with one space restores the sentence only if the break removed exactly that space
  // from both lines.
  EXPECT_EQ(Cp1251ToUtf8(lines[0] + " " + lines[1]), sentence) << "broken at a space, nothing lost";
  EXPECT_EQ(label.PaintRect().Bottom - label.PaintRect().Top, 26) << "two lines fill the design height";
}

TEST_F(ControlsTest, LabelWithoutWordWrapBreaksOnlyAtLineBreaksAndGrowsToItsText) {
  TLabel label;
  // Mixes all three line endings. CR LF counts as one break, so the result is four lines with no
  // empty one between "one two" and "three".
  label.Caption = "one two\r\nthree\nfour\rfive";
  label.Width = 10;
  label.Height = 13;
  const std::vector<AnsiString> lines = label.Lines();
  EXPECT_EQ(lines, (std::vector<AnsiString>{"one two", "three", "four", "five"}));
  const int width = TextRenderer::Shared().Extent(kDialogFontName, kDialogFontPoints, "one two").Width;
  EXPECT_EQ(label.PaintRect().Right, width) << "AutoSize: the caption is not cut off at the design width";
  EXPECT_EQ(label.PaintRect().Bottom, 4 * TextRenderer::Shared().CellHeight(kDialogFontName, kDialogFontPoints));
  label.AutoSize = false;
  EXPECT_EQ(label.PaintRect().Right, 10);
}

TEST_F(ControlsTest, ControlsShowThroughTheirPanelsColour) {
  TForm form;
  form.Color = clSilver;
  auto* panel = form.Add<TPanel>();
  auto* label = form.Add<TLabel>();
  label->Parent = panel;
  panel->Color = clAqua;
  EXPECT_EQ(ParentColorOf(*label), clAqua);
  // The panel's own aqua is still set; with ParentColor on, the lookup passes over it to the
  // form's silver.
  panel->ParentColor = true;
  EXPECT_EQ(ParentColorOf(*label), clSilver);
  auto* onForm = form.Add<TLabel>();
  EXPECT_EQ(ParentColorOf(*onForm), clSilver);
}

}  // namespace

}  // namespace brimto
