// The edit box: key scripts over the name box's settings, the clipboard, and the mouse caret.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/text.h"
#include "toolkit/ui/controls.h"

namespace brimto {

namespace {

// Plays scripts of typing, keys and clipboard changes on an edit box and compares the final text,
// selection and clipboard with the row's expectations. The parameterised test first puts a known
// text on the clipboard, then sets the start text and gives the focus, which selects it all; the
// rows count on that order. Tables are in UTF-8 and converted on the way in and out, because the
// control holds Windows-1251. Separate tests cover keys left to the form, text set past the limit,
// the mouse, scrolling and the selection setters.
struct Step {
  enum Kind { Type, Key, Clip } kind;
  std::string utf8;
  std::uint16_t key = 0;
  unsigned shift = 0;
};
// The whole string goes in as one TextInput call, not one per character, so T("XYZ") with room for
// one character tests cutting within a single input.
Step T(const std::string& utf8) { return {Step::Type, utf8}; }
// Stands for a key-down only; the scripts send no key-up to the edit box.
Step K(std::uint16_t key, unsigned shift = 0) { return {Step::Key, {}, key, shift}; }
// Changes the clipboard from outside the edit box, at this point of the script.
Step Clip(const std::string& utf8) { return {Step::Clip, utf8}; }

// Both the starting clipboard and the expected one in rows where nothing may be copied, so a stray
// write shows up.
constexpr const char* kUntouched = "untouched";

// Positions and lengths count Windows-1251 characters, one byte each, not UTF-8 bytes: "Ваше "
// ends at 5.
struct EditCase {
  const char* name;
  const char* start;  // focus arrives with this text, which selects all of it
  int maxLength;
  std::vector<Step> script;
  const char* text;
  // With selLength 0, selStart is where the caret stands.
  int selStart, selLength;
  const char* clipboard;  // what the clipboard holds afterwards (it starts as kUntouched)
};

// Rows depend on the fixed end of a selection as well as the caret. In the Shift+Home row the
// caret is at 3; Shift+Home takes it to 0 with 3 staying fixed, then Shift+Right moves it to 1,
// leaving start 1 and length 2.
const std::vector<EditCase>& EditCases() {
  // Room is MaxLength less the text that stays. With all nine characters of "Player!!!" selected,
  // a paste has room for ten and keeps "ABCDEFGHIJ"; with the caret at the end there is room for
  // one, so "12345" adds only "1".
  static const std::vector<EditCase> cases = {
      {"typing replaces the whole selection", "Player!!!", 10, {T("Иван")}, "Иван", 4, 0, kUntouched},
      {"an eleventh typed character is refused",
       "Player!!!",
       10,
       {K(VK_END), T("A"), T("B")},
       "Player!!!A",
       10,
       0,
       kUntouched},
      {"typed text longer than the room is cut",
       "Player!!!",
       10,
       {K(VK_END), T("XYZ")},
       "Player!!!X",
       10,
       0,
       kUntouched},
      {"paste inserts only what fits",
       "Player!!!",
       10,
       {Clip("12345"), K(VK_END), K('V', ssCtrl)},
       "Player!!!1",
       10,
       0,
       "12345"},
      {"paste at the limit inserts nothing",
       "Player!!!",
       10,
       {Clip("Z"), K(VK_END), T("A"), K('V', ssCtrl)},
       "Player!!!A",
       10,
       0,
       "Z"},
      {"paste over a selection uses its room",
       "Player!!!",
       10,
       {Clip("ABCDEFGHIJKL"), K('V', ssCtrl)},
       "ABCDEFGHIJ",
       10,
       0,
       "ABCDEFGHIJKL"},
      {"Shift+Insert pastes the first line, without characters Windows-1251 lacks",
       "",
       10,
       {Clip("a😀€中c\nsecond line"), K(VK_INSERT, ssShift)},
       "a€c",
       3,
       0,
       "a😀€中c\nsecond line"},
      {"Backspace deletes before the caret", "Player!!!", 10, {K(VK_END), K(VK_BACK)}, "Player!!", 8, 0, kUntouched},
      {"Backspace deletes the selection", "Player!!!", 10, {K(VK_BACK)}, "", 0, 0, kUntouched},
      {"Backspace at the start does nothing", "Player!!!", 10, {K(VK_HOME), K(VK_BACK)}, "Player!!!", 0, 0, kUntouched},
      {"Delete deletes after the caret", "Player!!!", 10, {K(VK_HOME), K(VK_DELETE)}, "layer!!!", 0, 0, kUntouched},
      {"Delete at the end does nothing", "Player!!!", 10, {K(VK_END), K(VK_DELETE)}, "Player!!!", 9, 0, kUntouched},
      {"Left collapses a selection to its start",
       "Player!!!",
       10,
       {K(VK_END), K(VK_LEFT, ssShift), K(VK_LEFT, ssShift), K(VK_LEFT)},
       "Player!!!",
       7,
       0,
       kUntouched},
      {"Right collapses a selection to its end", "Player!!!", 10, {K(VK_RIGHT)}, "Player!!!", 9, 0, kUntouched},
      {"Left and Right move one character",
       "Player!!!",
       10,
       {K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT), K(VK_LEFT)},
       "Player!!!",
       1,
       0,
       kUntouched},
      {"Shift+Home selects back from the caret, which then moves",
       "Player!!!",
       10,
       {K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT), K(VK_RIGHT), K(VK_HOME, ssShift), K(VK_RIGHT, ssShift)},
       "Player!!!",
       1,
       2,
       kUntouched},
      {"Shift+End then typing replaces the tail",
       "Player!!!",
       10,
       {K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT), K(VK_END, ssShift), T("ay")},
       "Play",
       4,
       0,
       kUntouched},
      {"Ctrl+A selects everything", "Player!!!", 10, {K(VK_HOME), K('A', ssCtrl)}, "Player!!!", 0, 9, kUntouched},
      {"Ctrl+C copies, Ctrl+V pastes at the caret",
       "Player!!!",
       10,
       {K(VK_HOME), K(VK_RIGHT, ssShift), K(VK_RIGHT, ssShift), K('C', ssCtrl), K(VK_END), K('V', ssCtrl)},
       "Player!!!P",
       10,
       0,
       "Pl"},
      {"Ctrl+X cuts Cyrillic to the clipboard as UTF-8",
       "Ваше имя",
       10,
       {K(VK_END), K(VK_LEFT, ssShift), K(VK_LEFT, ssShift), K(VK_LEFT, ssShift), K('X', ssCtrl)},
       "Ваше ",
       5,
       0,
       "имя"},
      {"Shift+Delete cuts",
       "abcdef",
       10,
       {K(VK_HOME), K(VK_RIGHT, ssShift), K(VK_DELETE, ssShift)},
       "bcdef",
       0,
       0,
       "a"},
      {"Ctrl+Insert copies", "abcdef", 10, {K(VK_INSERT, ssCtrl)}, "abcdef", 0, 6, "abcdef"},
      {"copying or cutting nothing leaves the clipboard",
       "abcdef",
       10,
       {K(VK_END), K('C', ssCtrl), K('X', ssCtrl)},
       "abcdef",
       6,
       0,
       kUntouched},
      {"MaxLength 0 sets no limit", "", 0, {T("12345678901234")}, "12345678901234", 14, 0, kUntouched},
      {"control characters are not text",
       "",
       10,
       {T("a\tb\x7F"
          "c")},
       "abc",
       3,
       0,
       kUntouched},
  };
  return cases;
}

// Lets GoogleTest name the row in its messages instead of dumping the struct's bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditScriptTest : public ControlsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditScriptTest, EndsWithTextSelectionAndClipboard) {
  const EditCase& c = GetParam();
  // The clipboard outlives a single test, so without this a row could see what an earlier one
  // copied.
  SetClipboardText(kUntouched);
  TForm form;
  auto* edit = form.Add<TEdit>();
  edit->MaxLength = c.maxLength;
  edit->SetText(Cp(c.start));
  form.SetFocus(edit);
  // Stops the row at once on failure, since a script that begins by typing or pasting over the
  // selection would mean nothing without it.
  ASSERT_EQ(edit->SelLength(), static_cast<int>(Cp(c.start).size())) << "focus selects the whole text";
  for (const Step& s : c.script) {
    switch (s.kind) {
      case Step::Type:
        edit->TextInput(Cp(s.utf8));
        break;
      case Step::Key:
        // A key the box owns must be reported as taken even when it changes nothing, such as
        // Backspace at the start or Ctrl+C with no selection.
        EXPECT_TRUE(edit->KeyDown(s.key, s.shift)) << "key " << s.key << " is the edit box's";
        break;
      case Step::Clip:
        // Passed on as raw UTF-8, without Cp, so that characters Windows-1251 lacks reach the
        // paste and are dropped there.
        SDL_SetClipboardText(s.utf8.c_str());
        break;
    }
  }
  EXPECT_EQ(Cp1251ToUtf8(edit->Text()), c.text);
  EXPECT_EQ(edit->SelStart(), c.selStart);
  EXPECT_EQ(edit->SelLength(), c.selLength);
  // SDL returns a string the caller must release with SDL_free; the check copies it before that.
  char* clip = SDL_GetClipboardText();
  EXPECT_EQ(std::string(clip), c.clipboard);
  SDL_free(clip);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EditScriptTest, ::testing::ValuesIn(EditCases()), CaseName());

// A false return leaves the key to the form. A plain 'A' is refused as well, because letters
// arrive through TextInput; taking both would be a double entry.
TEST_F(ControlsTest, EditLeavesEnterEscTabAndAltChordsToTheForm) {
  TForm form;
  auto* edit = form.Add<TEdit>();
  edit->SetText("Player!!!");
  form.SetFocus(edit);
  const struct {
    std::uint16_t key;
    unsigned shift;
  } keys[] = {{VK_RETURN, 0}, {VK_ESCAPE, 0}, {VK_TAB, 0}, {VK_TAB, ssShift}, {VK_LEFT, ssAlt}, {'A', 0}, {'V', ssAlt}};
  for (auto k : keys) EXPECT_FALSE(edit->KeyDown(k.key, k.shift)) << "key " << k.key << " shift " << k.shift;
  EXPECT_EQ(edit->Text(), "Player!!!");
  // Alt+Left must not have collapsed the selection the focus made.
  EXPECT_EQ(edit->SelLength(), 9);
}

TEST_F(ControlsTest, EditSetTextIsNotLimitedAndTypingStillIs) {
  TForm form;
  auto* edit = form.Add<TEdit>();
  edit->MaxLength = 3;
  // Six characters go in despite the limit of 3, which binds typing and pasting but not SetText.
  edit->SetText("abcdef");
  EXPECT_EQ(edit->Text(), "abcdef");
  EXPECT_EQ(edit->SelStart(), 0);
  edit->KeyDown(VK_END, 0);
  edit->TextInput("g");
  EXPECT_EQ(edit->Text(), "abcdef");
  // Leaves "abcde", still over the limit of 3, so the next "g" must be refused too; the negative
  // room has to count as none.
  edit->KeyDown(VK_BACK, 0);
  edit->TextInput("g");
  EXPECT_EQ(edit->Text(), "abcde") << "still three characters over the limit: nothing fits";
}

TEST_F(ControlsTest, EditMousePlacesAndExtendsTheCaret) {
  TForm form;
  auto* edit = form.Add<TEdit>();
  edit->Left = 8;
  edit->Top = 16;
  edit->Width = 137;
  edit->Height = 21;
  edit->SetText("Player!!!");
  form.SetFocus(edit);
  TextRenderer& fonts = TextRenderer::Shared();
  // Gives the x, within the box, of the boundary after a prefix while the text is not scrolled. It
  // measures with the dialog font, so the clicks follow the real glyph widths.
  auto xAfter = [&](const char* prefix) {
    return 3 + fonts.Extent(kDialogFontName, kDialogFontPoints, prefix).Width;  // inside the 2-pixel sunken frame
  };
  // One pixel right of the boundary after "Pla" must still round to position 3.
  edit->MouseDown(xAfter("Pla") + 1, 10, false);
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 0);
  edit->MouseUp(xAfter("Pla") + 1, 10);
  // One pixel left of the boundary after "Player" rounds up to 6. The last argument asks to
  // extend, so 3 stays fixed and the selection is 3 to 6.
  edit->MouseDown(xAfter("Player") - 1, 10, true);
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 3);
  edit->MouseUp(xAfter("Player") - 1, 10);
  // A drag from left of the text to far right of it selects everything.
  edit->MouseDown(-20, 10, false);
  // Both ends lie outside the text and are clamped, to 0 and to 9; the caret stays at the moving
  // end.
  edit->MouseMove(500, 10, true);
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 9);
  EXPECT_EQ(edit->CaretPos(), 9);
}

// Whether the caret (a full-height column inverted to black over the white box) is visible inside the box.
bool CaretVisible(TEdit& edit) {
  Surface s(edit.Width, edit.Height, PixelFormat::XRGB8888);
  // A background that is not black, so pixels Paint leaves alone cannot be taken for the caret.
  s.Fill(s.MapColor(clBtnFace));
  edit.Paint(s);
  const int h = TextRenderer::Shared().CellHeight(kDialogFontName, kDialogFontPoints);
  // Centres one text cell in the box: with a height of 21 and a cell of 13, the rows checked are 4
  // to 16.
  const int top = (edit.Height - h) / 2;
  // Skips the 2-pixel frame on each side, whose dark lines could pass for a caret; at width 40
  // this covers x 2 to 37.
  for (int x = 2; x < edit.Width - 2; ++x) {
    bool column = true;
    // One pixel that is not black rules the column out, so a caret only partly drawn does not
    // count.
    for (int y = top; y < top + h && column; ++y) column = s.PixelColor(s.GetPixel(x, y)) == clBlack;
    if (column) return true;
  }
  return false;
}

TEST_F(ControlsTest, EditScrollsToKeepTheCaretInView) {
  TForm form;
  auto* edit = form.Add<TEdit>();
  edit->Width = 40;
  edit->Height = 21;
  // Spaces leave the caret the only ink in the box.
  edit->SetText(std::string(40, ' '));
  form.SetFocus(edit);
  edit->KeyDown(VK_END, 0);
  EXPECT_TRUE(CaretVisible(*edit)) << "at the end of a text three times the box's width";
  edit->KeyDown(VK_HOME, 0);
  EXPECT_TRUE(CaretVisible(*edit)) << "back at the start";
  // After scrolling, a click still finds the character under the pointer.
  edit->KeyDown(VK_END, 0);
  // Called for its painting alone, so the click below meets a box already drawn with the caret at
  // the end.
  CaretVisible(*edit);
  edit->MouseDown(edit->Width - 4, 10, false);
  // Allows a little slack because the exact scroll depends on the width of a space. If scrolling
  // were ignored, x 36 would fall near character 11, as 40 spaces span about 120 pixels.
  EXPECT_GE(edit->CaretPos(), 38);
}

TEST_F(ControlsTest, EditSelectionSettersClampToTheText) {
  TForm form;
  auto* edit = form.Add<TEdit>();
  edit->SetText("abcdef");
  edit->SetSelStart(2);
  // Only four characters follow position 2, so the length of 10 is cut to 4.
  edit->SetSelLength(10);
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelLength(), 4);
  EXPECT_EQ(edit->SelText(), "cdef");
  // A negative start becomes 0, and setting the start also drops the earlier selection.
  edit->SetSelStart(-5);
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 0);
}

}  // namespace

}  // namespace brimto
