// Windows shown at a whole multiple of their design: frames enlarged pixel for pixel, texts rendered at the
// larger size, and pointer positions mapped back into the design.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>

#include "controls_fixture.h"
#include "toolkit/gfx/text.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/message_box.h"

namespace brimto {

namespace {

// Paints a form's controls as its window does, on a client surface of the form's scaled size.
Surface PaintForm(TForm& form) {
  const int k = form.PixelScale();
  Surface client(form.ClientWidth * k, form.ClientHeight * k, PixelFormat::XRGB8888);
  client.Fill(client.MapColor(form.Color));
  for (auto& c : form.Controls())
    if (c->Visible) c->Paint(client);
  return client;
}

// A form of every control kind whose painting holds no text: bevel, panel with both bevels, a picture in
// it, an empty edit box, and a focused button without caption (its outline and dotted focus rectangle).
struct TextlessForm {
  TForm form;
  TextlessForm() {
    form.ClientWidth = 120;
    form.ClientHeight = 90;
    auto* bevel = form.Add<TBevel>();
    bevel->Align = TAlign::Client;
    auto* panel = form.Add<TPanel>();
    panel->Left = 4, panel->Top = 4, panel->Width = 60, panel->Height = 50;
    panel->BevelInner = TPanelBevel::Raised;
    panel->BevelOuter = TPanelBevel::Lowered;
    auto* image = form.Add<TImage>();
    image->Parent = panel;
    image->Left = 3, image->Top = 3, image->Width = 50, image->Height = 40;
    image->Center = true;
    image->SetPicture(StopIconPicture(clBtnFace));
    auto* edit = form.Add<TEdit>();
    edit->Left = 68, edit->Top = 6, edit->Width = 45, edit->Height = 21;
    auto* button = form.Add<TButton>();
    button->Left = 40, button->Top = 60, button->Width = 75, button->Height = 25;
    button->TabOrder = 0;
    form.SetFocus(button);
  }
};

TEST_F(ControlsTest, AtEachScaleFramesFillsPicturesAndDotsAreTheDesignEnlargedNearestNeighbour) {
  TextlessForm design;
  design.form.SetPixelScale(1);
  const Surface at1 = PaintForm(design.form);
  for (int k : {2, 3}) {
    TextlessForm scaled;
    scaled.form.SetPixelScale(k);
    const Surface atK = PaintForm(scaled.form);
    ASSERT_EQ(atK.Width(), at1.Width() * k);
    ASSERT_EQ(atK.Height(), at1.Height() * k);
    int wrong = 0;
    for (int y = 0; y < atK.Height(); ++y)
      for (int x = 0; x < atK.Width(); ++x)
        if (atK.GetPixel(x, y) != at1.GetPixel(x / k, y / k) && ++wrong <= 5)
          ADD_FAILURE() << "scale " << k << ": pixel " << x << "," << y << " is not design pixel " << x / k << ","
                        << y / k;
    EXPECT_EQ(wrong, 0) << "scale " << k;
  }
}

// The inked box of a text painted in a label, and how many 2x2 blocks inside it are not of one colour.
struct Ink {
  int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
  int mixedBlocks = 0;
};

Ink LabelInk(int k) {
  TForm form;
  form.ClientWidth = 80;
  form.ClientHeight = 20;
  form.SetPixelScale(k);
  auto* label = form.Add<TLabel>();
  label->Left = 8, label->Top = 2, label->Width = 53, label->Height = 13;
  label->Caption = Cp("Ваше имя:");
  const Surface s = PaintForm(form);
  Ink ink;
  const std::uint32_t face = s.MapColor(clBtnFace);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.GetPixel(x, y) != face) {
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      }
  for (int y = 0; y + 1 < s.Height(); y += 2)
    for (int x = 0; x + 1 < s.Width(); x += 2) {
      const std::uint32_t p = s.GetPixel(x, y);
      if (s.GetPixel(x + 1, y) != p || s.GetPixel(x, y + 1) != p || s.GetPixel(x + 1, y + 1) != p) ++ink.mixedBlocks;
    }
  return ink;
}

TEST_F(ControlsTest, TextsAreRenderedAtTheScaledPixelSizeNotEnlargedFromTheDesignSize) {
  const Ink at1 = LabelInk(1), at2 = LabelInk(2);
  ASSERT_GE(at1.bottom, at1.top);
  // Where the design's label starts, twice as far in, and about twice as tall and wide.
  EXPECT_NEAR(at2.left, 2 * at1.left, 2);
  EXPECT_NEAR(at2.top, 2 * at1.top, 3);
  EXPECT_NEAR(at2.bottom - at2.top + 1, 2 * (at1.bottom - at1.top + 1), 3);
  EXPECT_NEAR(at2.right - at2.left + 1, 2 * (at1.right - at1.left + 1), 6);
  // An enlarged bitmap would be made of uniform 2x2 blocks; glyphs drawn at 22 pixels are not.
  EXPECT_GT(at2.mixedBlocks, 40);
}

TEST_F(ControlsTest, AScaledDialogIsItsDesignTimesTheScaleAndPointerPositionsMapBackIntoTheDesign) {
  NameDialogLayout d;
  d.form.SetPixelScale(2);
  int clicks = 0;
  d.button->OnClick = [&] { ++clicks; };
  d.button->ModalResult = mrOk;
  int w = 0, h = 0;
  IdleScript script({
      [&] { SDL_GetWindowSize(d.form.Window(), &w, &h); },
      // Design pixel 79,52 lies just left of OK (80..154 x 40..64): window pixels 158,104 and 159,105.
      [&] { PushClick(d.form, 159, 105); }, [&] { PushClick(d.form, 2 * 155, 2 * 50); },  // just right of it
      [&] { PushClick(d.form, 2 * 80, 2 * 40); },                                         // its top-left design pixel
  });
  EXPECT_EQ(d.form.ShowModal(), mrOk);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w, 322);
  EXPECT_EQ(h, 140);
}

TEST_F(ControlsTest, AMessageBoxAtTheScreensScaleIsItsDesignTimesTheScaleAndItsOkTakesScaledClicks) {
  TScreen::SetPixelScale(3);
  int w = 0, h = 0, designW = 0, designH = 0;
  Application().OnMessageBoxShown = [&](const AnsiString&) {
    auto* box = dynamic_cast<TMessageForm*>(Application().TopModal());
    ASSERT_NE(box, nullptr);
    SDL_GetWindowSize(box->Window(), &w, &h);
    designW = box->ClientWidth, designH = box->ClientHeight;
    const TButton& ok = *box->OkButton;
    PushClick(*box, 3 * (ok.Left + ok.Width - 1) + 2, 3 * (ok.Top + ok.Height - 1) + 2);  // its last design pixel
  };
  int passes = 0;
  const int watchdog = Application().AddIdleHandler([&passes] {
    if (++passes > 500)
      if (TForm* f = Application().TopModal()) f->ModalResult = IdleScript::kStuck;
  });
  const int result = RunMessageBox(Cp("Ставка сделана"), Cp("Brimto! v. 1,0"), MB_ICONSTOP);
  Application().RemoveIdleHandler(watchdog);
  Application().OnMessageBoxShown = nullptr;
  TScreen::SetPixelScale(1);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(w, 3 * designW);
  EXPECT_EQ(h, 3 * designH);
}

}  // namespace

}  // namespace brimto
