// The classic 3D look: bevels, edit box, buttons, panel and image drawn on the designs' own coordinates.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "toolkit/gfx/text.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/message_box.h"

namespace brimto {

namespace {

// Paints a form's controls the way its window does, onto a client surface of its own.
Surface PaintForm(TForm& form) {
  Surface client(form.ClientWidth, form.ClientHeight, PixelFormat::XRGB8888);
  // The form's colour goes down first, so pixels that no control covers have a known value.
  client.Fill(client.MapColor(form.Color));
  // Controls are painted in list order, later ones over earlier ones, and hidden ones are skipped.
  for (auto& c : form.Controls())
    if (c->Visible) c->Paint(client);
  return client;
}

// Turns a colour into text so that a failed comparison shows its channels instead of one packed
// number. The longest result, "(255,255,255)", fits the buffer with room to spare.
std::string Name(TColor c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "(%d,%d,%d)", ColorRed(c), ColorGreen(c), ColorBlue(c));
  return buf;
}

// One expected pixel in client coordinates; what names the spot in the failure message.
struct Pixel {
  int x, y;
  TColor color;
  const char* what;
};

// Surface pixels are turned back into TColor before comparing, so the expectations do not depend
// on the pixel format. EXPECT lets the rest of the list be checked after a mismatch.
void ExpectPixels(const Surface& s, const std::vector<Pixel>& pixels) {
  for (const Pixel& p : pixels)
    EXPECT_EQ(Name(s.PixelColor(s.GetPixel(p.x, p.y))), Name(p.color)) << p.what << " at " << p.x << "," << p.y;
}

// Counts pixels with a red channel below 100, enough to find black text on a light face. Right and
// Bottom are exclusive. Dark frame lines and focus dots count too, so the rectangles passed in
// must avoid them.
int DarkPixels(const Surface& s, const TRect& r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (ColorRed(s.PixelColor(s.GetPixel(x, y))) < 100) ++n;
  return n;
}

// Inverting a channel is 255 minus its value, so 63 belongs to a face of 192.
constexpr TColor kFocusDot = RGBColor(63, 63, 63);  // the button face inverted

TEST_F(ControlsTest, NameDialogWithTheFocusInTheEditBox) {
  NameDialogLayout d;
  // Focus alone brings out the selection and the caret; the form is never shown.
  d.form.SetFocus(d.edit);
  const Surface s = PaintForm(d.form);
  // Measured with the shared text renderer, so the expected end of the selection follows the font
  // instead of a fixed number.
  const int textWidth = TextRenderer::Shared().Extent(kDialogFontName, kDialogFontPoints, "Player!!!").Width;
  // The edit box starts at 8,16 and is 21 high. Text begins 3 pixels in, and a 13 pixel line is
  // centred with (21 - 13) / 2 = 4 above it, which gives 11,20.
  const int textX = 8 + 3, textY = 16 + (21 - 13) / 2;
  // The far edge is start plus size minus 1: a button 75 wide from 80 ends at 154. The corners
  // show which side wins where two edges meet: bottom-left is shadow on the bevel but highlight on
  // the edit box.
  ExpectPixels(s, {
                      {0, 0, clBtnShadow, "bevel, top-left"},
                      {30, 0, clBtnShadow, "bevel's top line over the label"},
                      {160, 0, clBtnHighlight, "bevel, top-right"},
                      {0, 69, clBtnShadow, "bevel, bottom-left"},
                      {160, 69, clBtnHighlight, "bevel, bottom-right"},
                      {0, 35, clBtnShadow, "bevel, left"},
                      {160, 35, clBtnHighlight, "bevel, right"},
                      {1, 1, clBtnFace, "dialog face"},
                      {8, 16, clBtnShadow, "edit, outer top-left"},
                      {143, 16, clBtnShadow, "edit, outer top"},
                      {144, 16, clBtnHighlight, "edit, outer top-right"},
                      {8, 36, clBtnHighlight, "edit, outer bottom-left"},
                      {144, 36, clBtnHighlight, "edit, outer bottom-right"},
                      {9, 17, cl3DDkShadow, "edit, inner top-left"},
                      {9, 30, cl3DDkShadow, "edit, inner left"},
                      {143, 35, clBtnFace, "edit, inner bottom-right"},
                      {140, 25, clWindow, "edit, white inside"},
                      {textX + 1, textY, clHighlight, "selection's start"},
                      {textX + textWidth - 1, textY, clHighlight, "selection's end"},
                      {textX + textWidth, textY + 3, clBlack, "caret after the selection"},
                      {textX + textWidth + 2, textY, clWindow, "after the caret"},
                      {80, 40, clBtnHighlight, "button, outer top-left"},
                      {154, 40, cl3DDkShadow, "button, outer top-right"},
                      {80, 64, cl3DDkShadow, "button, outer bottom-left"},
                      {154, 64, cl3DDkShadow, "button, outer bottom-right"},
                      {81, 41, clBtnFace, "button, inner top-left"},
                      {153, 41, clBtnShadow, "button, inner top-right"},
                      {153, 63, clBtnShadow, "button, inner bottom-right"},
                      {84, 44, clBtnFace, "no focus rectangle"},
                  });
  // The threshold shows only that text was drawn there, not that its glyphs are right.
  EXPECT_GT(DarkPixels(s, {8, 1, 8 + 53, 13}), 10) << "the label's caption is drawn";
  // The rectangle stays inside the button's frame, so its dark right and bottom edges at 154 and
  // 64 are not counted as caption.
  EXPECT_GT(DarkPixels(s, {100, 44, 135, 61}), 5) << "the button's caption is drawn";
}

TEST_F(ControlsTest, NameDialogWithTheButtonFocusedAndHeldDown) {
  NameDialogLayout d;
  d.form.SetFocus(d.edit);
  // Moves the focus on from the edit box, as Tab would, so that the edit box has to paint itself
  // without it.
  d.form.SelectNext(true);
  ASSERT_EQ(d.form.ActiveControl(), d.button);
  // The key goes straight to the control, with no event loop, and stays down until KeyUp below, so
  // the painting in between catches the pressed look.
  d.button->KeyDown(VK_SPACE, 0);
  const Surface s = PaintForm(d.form);
  const int textX = 8 + 3, textY = 16 + (21 - 13) / 2;
  // The rectangle starts 4 pixels inside the button. Its dots lie where x + y is even: 84 + 44 and
  // 86 + 44 are dots, 85 + 44 is a gap, and 84 + 46 continues the pattern down the side.
  ExpectPixels(s, {
                      {textX + 1, textY, clWindow, "no selection shown without the focus"},
                      {80, 40, cl3DDkShadow, "focused button's black outline"},
                      {154, 64, cl3DDkShadow, "focused button's black outline, bottom-right"},
                      {81, 41, clBtnShadow, "pushed in: flat grey frame"},
                      {153, 63, clBtnShadow, "pushed in: flat grey frame, bottom-right"},
                      {82, 42, clBtnFace, "pushed in: face"},
                      {84, 44, kFocusDot, "focus rectangle, first dot"},
                      {85, 44, clBtnFace, "focus rectangle, gap"},
                      {86, 44, kFocusDot, "focus rectangle, next dot"},
                      {84, 46, kFocusDot, "focus rectangle, left side"},
                  });
  d.button->KeyUp(VK_SPACE);
  // The first surface is a snapshot of the pressed state, so the form is painted again. The focus
  // has not moved, so the outline stays and only the bevel inside it changes.
  const Surface up = PaintForm(d.form);
  ExpectPixels(up, {{81, 41, clBtnHighlight, "released: raised again inside the outline"},
                    {153, 63, cl3DDkShadow, "released: dark bottom-right"}});
}

TEST_F(ControlsTest, AboutBoxPanelImageAndDefaultButton) {
  TForm form;
  form.ClientWidth = 298;
  form.ClientHeight = 213;
  auto* panel = form.Add<TPanel>();
  // Covers 8..288 by 8..136, which gives the corners checked below.
  panel->Left = 8, panel->Top = 8, panel->Width = 281, panel->Height = 129;
  panel->BevelInner = TPanelBevel::Raised;
  panel->BevelOuter = TPanelBevel::Lowered;
  panel->ParentColor = true;
  auto* image = form.Add<TImage>();
  // With the panel as parent, Left and Top count from the panel's corner, so the image box starts
  // at 8 + 8 = 16 both ways.
  image->Parent = panel;
  image->Left = 8, image->Top = 8, image->Width = 65, image->Height = 57;
  image->Center = true;
  Surface picture(32, 32, PixelFormat::XRGB8888);
  // A colour used nowhere else on the form, so the picture's exact edges can be found.
  picture.Fill(picture.MapColor(clFuchsia));
  image->SetPicture(picture);
  auto* wide = form.Add<TLabel>();
  wide->Parent = panel;
  wide->Left = 8, wide->Top = 104, wide->Width = 185, wide->Height = 13;
  // From x 16 to the panel's right edge at 289 there are 273 pixels, so 60 letters of 5 pixels or
  // more run past it.
  wide->Caption = std::string(60, 'W');
  auto* ok = form.Add<TButton>();
  ok->Left = 111, ok->Top = 180, ok->Width = 75, ok->Height = 25;
  ok->Caption = "OK";
  // Nothing here sets the focus, so the black outline checked below comes from being the default
  // button.
  ok->Default = true;

  const Surface s = PaintForm(form);
  // The 32 pixel picture is centred in a box of 65 by 57 at 16,16: 16 + (65 - 32) / 2 = 32 and 16
  // + (57 - 32) / 2 = 28. Its last pixel is then 63,59, and the neighbours just outside must show
  // the panel's face.
  ExpectPixels(s, {
                      {8, 8, clBtnShadow, "panel, lowered outer top-left"},
                      {288, 8, clBtnHighlight, "panel, lowered outer top-right"},
                      {8, 136, clBtnHighlight, "panel, lowered outer bottom-left"},
                      {288, 136, clBtnHighlight, "panel, lowered outer bottom-right"},
                      {9, 9, clBtnHighlight, "panel, raised inner top-left"},
                      {287, 9, clBtnShadow, "panel, raised inner top-right"},
                      {9, 135, clBtnShadow, "panel, raised inner bottom-left"},
                      {287, 135, clBtnShadow, "panel, raised inner bottom-right"},
                      {10, 10, clBtnFace, "panel face, the form's colour"},
                      {32, 28, clFuchsia, "picture's top-left, centred in its box"},
                      {63, 59, clFuchsia, "picture's bottom-right"},
                      {31, 28, clBtnFace, "left of the picture"},
                      {32, 27, clBtnFace, "above the picture"},
                      {64, 59, clBtnFace, "right of the picture"},
                      {32, 60, clBtnFace, "below the picture"},
                      {111, 180, cl3DDkShadow, "default button's black outline"},
                      {112, 181, clBtnHighlight, "default button raised inside its outline"},
                  });
  EXPECT_GT(DarkPixels(s, {16, 112, 289, 125}), 50) << "the wide label is drawn";
  // The strip between the panel's right edge, 8 + 281 = 289, and the form's edge at 298, over the
  // same rows as the label.
  EXPECT_EQ(DarkPixels(s, {289, 112, 298, 125}), 0) << "and cut off at its panel's edge";
}

TEST_F(ControlsTest, StopIconIsARedDiscWithAWhiteCross) {
  const Surface icon = StopIconPicture(clBtnFace);
  // The size is asserted first, so the test stops before reading pixels that a smaller picture
  // would not have.
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  // Both arms of the cross pass through 16,16: 11,11 has equal coordinates, and 20,12 lies on the
  // other diagonal, where x + y is 32. The red points are 12 pixels straight up and left of the
  // centre, between the arms.
  ExpectPixels(icon, {
                         {0, 0, clBtnFace, "corner, outside the disc"},
                         {31, 31, clBtnFace, "opposite corner"},
                         {16, 16, clWhite, "cross's centre"},
                         {11, 11, clWhite, "on a diagonal of the cross"},
                         {20, 12, clWhite, "on the other diagonal"},
                         {16, 4, clRed, "disc above the cross"},
                         {4, 16, clRed, "disc left of the cross"},
                     });
}

}  // namespace

}  // namespace brimto
