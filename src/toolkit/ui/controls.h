// The dialog controls in the classic 3D look: label, edit box, button, bevel, panel and image.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/gfx/surface.h"
#include "platform/system/cp1251.h"
#include "toolkit/ui/forms.h"

namespace brimto {

// The classic system colours the controls draw with.
constexpr TColor clBtnFace = RGBColor(192, 192, 192);
constexpr TColor clBtnHighlight = RGBColor(255, 255, 255);
constexpr TColor clBtnShadow = RGBColor(128, 128, 128);
constexpr TColor cl3DDkShadow = RGBColor(0, 0, 0);
constexpr TColor clBtnText = RGBColor(0, 0, 0);
constexpr TColor clWindow = RGBColor(255, 255, 255);
constexpr TColor clWindowText = RGBColor(0, 0, 0);
constexpr TColor clHighlight = RGBColor(0, 0, 128);
constexpr TColor clHighlightText = RGBColor(255, 255, 255);
constexpr TColor clGrayText = RGBColor(128, 128, 128);

// The design font of the dialogs: "MS Sans Serif", 8 points (character height 11 pixels at 96 dpi).
constexpr const char* kDialogFontName = "MS Sans Serif";
constexpr int kDialogFontPoints = 8;

enum class TAlign { None, Client };

// Draws a one-pixel 3D frame just inside r (top and left lines in topLeft, bottom and right in bottomRight,
// the bottom-left and top-right corners belonging to the bottom-right colour) and shrinks r by one pixel.
// r is in design pixels; on a surface `scale` times the design's size each of them is a block.
void Frame3D(Surface& s, TRect& r, TColor topLeft, TColor bottomRight, int scale = 1);
// The dotted focus rectangle: every other pixel along r's edges inverted, as the system draws it.
void DrawFocusRect(Surface& s, const TRect& r, int scale = 1);
// The frame and title bar of ours around a window drawn inside the one surface, in design pixels: a raised
// border of kFrameBorder on every side, the title bar of kTitleBarHeight under the top border.
constexpr int kFrameBorder = 3;
constexpr int kTitleBarHeight = 18;
// The close box at the right of the title bar, relative to the outer corner.
TRect CloseBoxRect(int outerWidth);
// Paints the frame, the title bar (dark blue with a white title when active, grey otherwise) and, with
// closeBox, the close box over an outer area of outerWidth x outerHeight design pixels.
void PaintWindowFrame(Surface& s, int outerWidth, int outerHeight, const AnsiString& caption, bool active,
                      bool closeBox, int scale);

// The system clipboard as Windows-1251 text (characters with no Windows-1251 form are dropped).
void SetClipboardText(const AnsiString& cp1251);
AnsiString ClipboardText();
// The colour a control shows through: its panel's, or its form's.
TColor ParentColorOf(const TControl& control);

class TLabel : public TControl {
 public:
  AnsiString Caption;
  bool WordWrap = false;
  bool Transparent = false;  // otherwise the background is the parent's colour
  // The label grows to its text (only downwards with WordWrap): the design boxes were measured in the
  // design font, and a substitute font with other widths must not cut the caption off.
  bool AutoSize = true;
  TColor FontColor = clWindowText;

  // The caption as it is drawn: broken at line breaks and, with WordWrap, between words to fit Width.
  std::vector<AnsiString> Lines() const;
  // The box the label paints, on the form's client area.
  TRect PaintRect() const;
  void Paint(Surface& client) override;
};

class TEdit : public TControl {
 public:
  // The length limit in characters (one byte each in Windows-1251); 0 means none.
  int MaxLength = 0;
  // Select the whole text whenever the edit box receives the focus.
  bool AutoSelect = true;

  const AnsiString& Text() const { return text_; }
  // Replaces the text (not cut to MaxLength, which limits only what the user enters); caret at the start.
  void SetText(const AnsiString& text);

  int SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int SelLength() const { return caret_ < anchor_ ? anchor_ - caret_ : caret_ - anchor_; }
  AnsiString SelText() const;
  // The caret is at the moving end of the selection.
  int CaretPos() const { return caret_; }
  void SetSelStart(int start);  // empties the selection
  void SetSelLength(int length);
  void SelectAll();
  // Replaces the selection with as much of text as MaxLength leaves room for; control characters are dropped.
  void ReplaceSelection(const AnsiString& text);

  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();

  bool CanFocus() const override { return Visible && Enabled; }
  void Paint(Surface& client) override;
  void MouseDown(int x, int y, bool shift) override;
  void MouseMove(int x, int y, bool buttonDown) override;
  bool KeyDown(std::uint16_t key, unsigned shift) override;
  void TextInput(const AnsiString& cp1251) override;
  void FocusChanged(bool focused) override;

 private:
  void MoveCaret(int pos, bool extend);
  int CharAt(int x) const;  // the character boundary nearest to a point of the control
  int TextLeft() const;     // where character 0 is drawn, the horizontal scroll included
  void ScrollToCaret();

  AnsiString text_;
  int anchor_ = 0;
  int caret_ = 0;
  int scroll_ = 0;  // pixels of text hidden at the left
};

class TButton : public TControl {
 public:
  AnsiString Caption;
  bool Default = false;
  int ModalResult = mrNone;
  std::function<void()> OnClick;

  // Runs OnClick, then passes a non-zero ModalResult to the form.
  void Click() override;
  // Drawn pushed in: the pointer holds it inside, or Space is down on it.
  bool Pressed() const { return (mouseHeld_ && mouseInside_) || spaceHeld_; }

  bool CanFocus() const override { return Visible && Enabled; }
  void Paint(Surface& client) override;
  void MouseDown(int x, int y, bool shift) override;
  void MouseUp(int x, int y) override;
  void MouseMove(int x, int y, bool buttonDown) override;
  bool KeyDown(std::uint16_t key, unsigned shift) override;
  void KeyUp(std::uint16_t key) override;
  void FocusChanged(bool focused) override;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  bool mouseHeld_ = false;
  bool mouseInside_ = false;
  bool spaceHeld_ = false;
};

enum class TBevelShape { Box, Frame };
enum class TBevelStyle { Lowered, Raised };

class TBevel : public TControl {
 public:
  TBevelShape Shape = TBevelShape::Box;
  TBevelStyle Style = TBevelStyle::Lowered;
  TAlign Align = TAlign::None;  // TAlign::Client: fills its parent's client area
  void Paint(Surface& client) override;
};

enum class TPanelBevel { None, Lowered, Raised };

// A panel: its bevels and its colour; controls whose Parent is the panel lie on it.
class TPanel : public TControl {
 public:
  TPanelBevel BevelInner = TPanelBevel::None;
  TPanelBevel BevelOuter = TPanelBevel::Raised;
  int BevelWidth = 1;
  bool ParentColor = false;
  TColor Color = clBtnFace;
  AnsiString Caption;  // drawn centred

  TColor EffectiveColor() const { return ParentColor ? ParentColorOf(*this) : Color; }
  void Paint(Surface& client) override;
};

class TImage : public TControl {
 public:
  // The picture shown; copied, so the caller keeps its own.
  void SetPicture(const Surface& picture);
  const Surface* Picture() const { return picture_.get(); }
  bool Center = false;  // centred in the box, not stretched; otherwise at the top-left corner
  void Paint(Surface& client) override;

 private:
  std::unique_ptr<Surface> picture_;
  std::unique_ptr<Surface> enlarged_;  // the picture at the window's scale, made when first painted
  int enlargedScale_ = 0;
};

}  // namespace brimto
