// The dialog controls drawn onto their form's client surface in the classic 3D look.
#include "platform/controls.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/shift_state.h"
#include "platform/text.h"

namespace {

// Paints the dialog controls and turns mouse, key and text input into changes of their state. A
// paint takes the control's box in form coordinates, limits drawing to the boxes of its parents,
// lays the edges from the outside in and fills what remains. Input handlers do not draw; they
// change state and call Invalidate. The edit box keeps its selection as an anchor and a caret, and
// typing, pasting and deleting all end in ReplaceSelection. Measuring and drawing share one dialog
// font, so hit tests, scrolling and painting agree on where a character lies.
TextRenderer& Fonts() { return TextRenderer::Shared(); }
int TextWidth(const AnsiString& text) { return Fonts().Extent(kDialogFontName, kDialogFontPoints, text).Width; }
int LineHeight() { return Fonts().CellHeight(kDialogFontName, kDialogFontPoints); }
// Draws a text limited to the surface's clip rectangle, which the renderer itself does not look at:
// a text that crosses the clip is drawn on a copy of the clipped area, and only that is copied back.
void DrawText(Surface& s, int x, int y, TColor color, const AnsiString& text) {
  if (text.empty()) return;
  SDL_Rect clip;
  SDL_GetClipRect(s.Native(), &clip);
  const TextSize size = Fonts().Extent(kDialogFontName, kDialogFontPoints, text);
  constexpr int kOverhang = 3;  // glyphs may ink a little outside their cell
  // The test uses this widened box rather than the measured one, so a glyph's overhang cannot slip
  // past the clip.
  const SDL_Rect ink{x - kOverhang, y - kOverhang, size.Width + 2 * kOverhang, size.Height + 2 * kOverhang};
  SDL_Rect area;
  if (!SDL_IntersectRect(&ink, &clip, &area)) return;
  if (area.x == ink.x && area.y == ink.y && area.w == ink.w && area.h == ink.h) {
    Fonts().Draw(s, x, y, kDialogFontName, kDialogFontPoints, color, text);
    return;
  }
  // The scratch surface covers just the visible part, and the text is shifted to match: with x =
  // 40 and a clip starting at 45, it is drawn at -5 and loses its left end.
  Surface scratch(area.w, area.h, s.Format());
  // SDL blits with the source's blend mode; with none, the background reaches the scratch surface
  // as an exact copy for the glyphs to be drawn over.
  SDL_SetSurfaceBlendMode(s.Native(), SDL_BLENDMODE_NONE);
  SDL_Rect from = area;
  SDL_BlitSurface(s.Native(), &from, scratch.Native(), nullptr);
  Fonts().Draw(scratch, x - area.x, y - area.y, kDialogFontName, kDialogFontPoints, color, text);
  SDL_Rect to = area;
  SDL_BlitSurface(scratch.Native(), nullptr, s.Native(), &to);
}

// Boxes that do not meet give an empty rectangle, not a negative one: 0..10 and 20..30 first give
// Left 20 and Right 10, then Right is raised to 20. As a clip this lets nothing through.
TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

TRect FormRect(const TControl& c) {
  return {c.FormLeft(), c.FormTop(), c.FormLeft() + c.Width, c.FormTop() + c.Height};
}

// The part of the client area a control may paint: its box within its panels' boxes.
TRect ControlClip(const TControl& c) {
  TRect r = FormRect(c);
  for (const TControl* p = c.Parent; p; p = p->Parent) r = Intersect(r, FormRect(*p));
  return r;
}

// Limits drawing to a rectangle (within the clip already set) until the scope ends.
class ClipScope {
 public:
  // The new clip is cut to the one in force, so a nested scope can narrow the drawing area but not
  // widen it. Scopes must end in reverse order, which block scope ensures, because each restores
  // the clip it found.
  ClipScope(Surface& s, const TRect& area) : surface_(s.Native()) {
    SDL_GetClipRect(surface_, &saved_);
    const TRect r = Intersect(area, {saved_.x, saved_.y, saved_.x + saved_.w, saved_.y + saved_.h});
    const SDL_Rect clip{r.Left, r.Top, r.Width(), r.Height()};
    SDL_SetClipRect(surface_, &clip);
  }
  ClipScope(Surface& s, const TControl& c) : ClipScope(s, ControlClip(c)) {}
  ~ClipScope() { SDL_SetClipRect(surface_, &saved_); }
  // A copy would restore the saved clip a second time, possibly in the middle of another scope.
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  SDL_Surface* surface_;
  SDL_Rect saved_{};
};

bool InClip(const Surface& s, int x, int y) {
  SDL_Rect clip;
  SDL_GetClipRect(s.Native(), &clip);
  return x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h;
}

// Testing the clip first keeps both the read and the write inside the surface, since SDL holds a
// clip rectangle within the surface's bounds. Inverting the same pixel twice brings its colour
// back.
void InvertPixel(Surface& s, int x, int y) {
  if (InClip(s, x, y)) s.SetPixel(x, y, s.MapColor(s.PixelColor(s.GetPixel(x, y)) ^ 0xFFFFFFu));
}

// Empty rectangles are skipped, and the line helpers rely on it: the top edge of a one-pixel-wide
// frame runs from l to l - 1 and must draw nothing.
void Fill(Surface& s, const TRect& r, TColor c) {
  if (r.Width() > 0 && r.Height() > 0) s.FillRect(r, s.MapColor(c));
}
void HLine(Surface& s, int x0, int x1, int y, TColor c) { Fill(s, {x0, y, x1 + 1, y + 1}, c); }  // x0..x1
void VLine(Surface& s, int x, int y0, int y1, TColor c) { Fill(s, {x, y0, x + 1, y1 + 1}, c); }  // y0..y1

// A rectangle outline whose bottom-left corner belongs to the top-left colour (the bevel's box).
void BevelRect(Surface& s, int l, int t, int r, int b, TColor c1, TColor c2) {
  VLine(s, l, t, b, c1);
  HLine(s, l, r - 1, t, c1);
  VLine(s, r, t, b - 1, c2);
  HLine(s, l + 1, r, b, c2);
}

bool IsControlChar(char ch) {
  // Where char is signed, Cyrillic bytes from 0x80 up are negative and would pass for control
  // characters without this cast.
  const auto u = static_cast<unsigned char>(ch);
  return u < 0x20 || u == 0x7F;
}

}  // namespace

// Draws a one-pixel frame and shrinks r to its inside, so repeated calls nest and the final r is
// the area left to fill. The top-right and both bottom corners take the second colour. An empty r
// is left unchanged.
void Frame3D(Surface& s, TRect& r, TColor topLeft, TColor bottomRight) {
  const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
  if (rr < l || b < t) return;
  VLine(s, l, t, b, topLeft);
  HLine(s, l, rr - 1, t, topLeft);
  VLine(s, rr, t, b - 1, bottomRight);
  HLine(s, l, rr, b, bottomRight);
  r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
}

void DrawFocusRect(Surface& s, const TRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // Dots on every other pixel, counted around the rectangle as the system's dotted pen does.
  for (int x = r.Left; x < r.Right; x += 2) {
    InvertPixel(s, x, r.Top);
    if (r.Height() > 1) InvertPixel(s, x, r.Bottom - 1);
  }
  for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
    InvertPixel(s, r.Left, y);
    if (r.Width() > 1) InvertPixel(s, r.Right - 1, y);
  }
}

// Only a direct parent that is a panel supplies its own colour; with another parent, or none, the
// form's colour is used, and the button face colour without a form.
TColor ParentColorOf(const TControl& control) {
  if (const auto* panel = dynamic_cast<const TPanel*>(control.Parent)) return panel->EffectiveColor();
  return control.Form ? control.Form->Color : clBtnFace;
}

void SetClipboardText(const AnsiString& cp1251) { SDL_SetClipboardText(Cp1251ToUtf8(cp1251).c_str()); }

AnsiString ClipboardText() {
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return {};
  AnsiString text = Utf8ToCp1251(utf8);
  // SDL allocates the returned string and leaves it to the caller to free, once the conversion has
  // read it.
  SDL_free(utf8);
  return text;
}

// ---- TLabel ----

std::vector<AnsiString> TLabel::Lines() const {
  if (WordWrap) return Fonts().WrapText(kDialogFontName, kDialogFontPoints, Caption, Width);
  // Without word wrap only the caption's own line breaks start new lines.
  std::vector<AnsiString> lines;
  AnsiString line;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    const char ch = Caption[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line);
      line.clear();
      // A CR LF pair counts as one break, so "a\r\nb" gives two lines and not three.
      if (ch == '\r' && i + 1 < Caption.size() && Caption[i + 1] == '\n') ++i;
    } else {
      line += ch;
    }
  }
  // Pushed even when empty: an empty caption still has one line, and a trailing break adds a blank
  // one.
  lines.push_back(line);
  return lines;
}

// An auto-sized label only grows from its design box. A 40-pixel box with a 60-pixel line is
// painted 60 wide; with word wrap the width stays, since the lines were broken to fit it, and only
// the height can grow.
TRect TLabel::PaintRect() const {
  TRect r = FormRect(*this);
  if (!AutoSize) return r;
  const std::vector<AnsiString> lines = Lines();
  int width = 0;
  for (const AnsiString& line : lines) width = std::max(width, TextWidth(line));
  if (!WordWrap) r.Right = std::max(r.Right, r.Left + width);
  r.Bottom = std::max(r.Bottom, r.Top + LineHeight() * static_cast<int>(lines.size()));
  return r;
}

void TLabel::Paint(Surface& client) {
  const TRect r = PaintRect();
  TRect area = r;
  // Clipped to the parents' boxes but not to the label's own, which would cut off the part that
  // auto-sizing added.
  for (const TControl* p = Parent; p; p = p->Parent) area = Intersect(area, FormRect(*p));
  ClipScope clip(client, area);
  if (!Transparent) Fill(client, r, ParentColorOf(*this));
  const int h = LineHeight();
  int y = r.Top;
  for (const AnsiString& line : Lines()) {
    DrawText(client, r.Left, y, Enabled ? FontColor : clGrayText, line);
    y += h;
  }
}

// ---- TEdit ----

void TEdit::SetText(const AnsiString& text) {
  text_ = text;
  anchor_ = caret_ = 0;
  scroll_ = 0;
  Invalidate();
}

AnsiString TEdit::SelText() const { return text_.substr(SelStart(), SelLength()); }

// Collapses the selection, so a caller selecting a range sets the start first and the length after
// it.
void TEdit::SetSelStart(int start) {
  anchor_ = caret_ = std::clamp(start, 0, static_cast<int>(text_.size()));
  Invalidate();
}

void TEdit::SetSelLength(int length) {
  const int start = SelStart();
  anchor_ = start;
  // The length is cut at the text's end: start 3 and length 10 in a five-character text select two
  // characters. A negative length selects nothing.
  caret_ = std::clamp(start + std::max(0, length), start, static_cast<int>(text_.size()));
  Invalidate();
}

void TEdit::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(text_.size());
  Invalidate();
}

// Puts the text in place of the selection, or at the caret when nothing is selected, and leaves
// the caret after it. Control characters are dropped first, so they do not use up the length
// limit. An empty text deletes the selection.
void TEdit::ReplaceSelection(const AnsiString& text) {
  AnsiString insert;
  for (char ch : text)
    if (!IsControlChar(ch)) insert += ch;
  const int start = SelStart(), length = SelLength();
  const int kept = static_cast<int>(text_.size()) - length;
  // The selected characters make room for new ones: with MaxLength 10, eight characters and three
  // of them selected, five are kept and up to five go in. A MaxLength of 0 means no limit.
  if (MaxLength > 0) insert.resize(std::min(insert.size(), static_cast<std::size_t>(std::max(0, MaxLength - kept))));
  if (insert.empty() && length == 0) return;
  text_.replace(start, length, insert);
  anchor_ = caret_ = start + static_cast<int>(insert.size());
  Invalidate();
}

void TEdit::CopyToClipboard() {
  if (SelLength() > 0) SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
  if (SelLength() == 0) return;
  // The copy comes first, because the replacement removes the selection it reads.
  CopyToClipboard();
  ReplaceSelection({});
}

void TEdit::PasteFromClipboard() {
  AnsiString text = ClipboardText();
  // A one-line box takes the clipboard's first line only.
  const auto end = text.find_first_of("\r\n");
  if (end != AnsiString::npos) text.resize(end);
  // When the first line is empty there is nothing to paste, and the selection stays instead of
  // being deleted.
  if (!text.empty()) ReplaceSelection(text);
}

// Extending leaves the anchor where it is, so the selection spans from there to the caret. The
// clamp lets the arrow keys pass one position beyond either end.
void TEdit::MoveCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  Invalidate();
}

// Returns true when the box has used the key; false leaves it to the caller. Alt chords are
// refused at once, so they cannot edit the text.
bool TEdit::KeyDown(std::uint16_t key, unsigned shift) {
  if (!Enabled || (shift & ssAlt)) return false;
  const bool withShift = (shift & ssShift) != 0, withCtrl = (shift & ssCtrl) != 0;
  const int len = static_cast<int>(text_.size());
  switch (key) {
    case VK_LEFT:
      // An unextended move first collapses the selection to its start.
      if (!withShift && SelLength() > 0)
        MoveCaret(SelStart(), false);
      else
        MoveCaret(caret_ - 1, withShift);
      return true;
    case VK_RIGHT:
      if (!withShift && SelLength() > 0)
        MoveCaret(SelStart() + SelLength(), false);
      else
        MoveCaret(caret_ + 1, withShift);
      return true;
    case VK_HOME:
      MoveCaret(0, withShift);
      return true;
    case VK_END:
      MoveCaret(len, withShift);
      return true;
    case VK_BACK:
      // Backspace without a selection first selects the character before the caret: in "abc" with
      // the caret at 2 the anchor moves to 1, and the replacement removes "b". At the start of the
      // text nothing is selected and nothing changes, yet the key counts as used.
      if (SelLength() == 0 && caret_ > 0) anchor_ = caret_ - 1;
      ReplaceSelection({});
      return true;
    case VK_DELETE:
      if (withShift) {
        CutToClipboard();
        return true;
      }
      // The same method forwards: the character after the caret becomes the selection to delete.
      if (SelLength() == 0 && caret_ < len) anchor_ = caret_ + 1;
      ReplaceSelection({});
      return true;
    case VK_INSERT:
      if (withCtrl) {
        CopyToClipboard();
        return true;
      }
      if (withShift) {
        PasteFromClipboard();
        return true;
      }
      return false;
    default:
      break;
  }
  if (withCtrl) {
    switch (key) {
      case 'A': SelectAll(); return true;
      case 'C': CopyToClipboard(); return true;
      case 'X': CutToClipboard(); return true;
      case 'V': PasteFromClipboard(); return true;
      default: break;
    }
  }
  // Enter, Esc and Tab stay with the form (default, cancel and next control).
  return false;
}

void TEdit::TextInput(const AnsiString& cp1251) {
  if (Enabled) ReplaceSelection(cp1251);
}

void TEdit::FocusChanged(bool focused) {
  // Selecting everything lets the first typed character replace the old text.
  if (focused && AutoSelect) SelectAll();
  Invalidate();
}

// The 3 pixels are the two frame lines and one pixel of margin; scrolling moves the text's origin
// to the left.
int TEdit::TextLeft() const { return FormLeft() + 3 - scroll_; }

void TEdit::ScrollToCaret() {
  // Keep the caret inside the box's inner width, with no gap after the text's end.
  const int visible = std::max(1, Width - 6);
  const int caretX = TextWidth(text_.substr(0, caret_));
  const int total = TextWidth(text_);
  if (caretX - scroll_ < 0) scroll_ = caretX;
  // Puts the caret on the last visible column: with Width 106, 100 pixels are visible, and a caret
  // at 150 gives a scroll of 51, which shows it at 99.
  if (caretX - scroll_ > visible - 1) scroll_ = caretX - visible + 1;
  // After a deletion the old scroll may be too large; this pulls the text back, to 0 when all of
  // it fits.
  scroll_ = std::clamp(scroll_, 0, std::max(0, total - visible + 1));
}

// Finds the character boundary nearest to x, which is relative to the control. With characters 10
// pixels wide, a target of 14 gives position 1 and 16 gives 2; an exact tie goes to the earlier
// boundary. Prefixes are measured whole, as painting does.
int TEdit::CharAt(int x) const {
  const int target = x + FormLeft() - TextLeft();
  int best = 0, bestDist = std::abs(target);
  for (int i = 1; i <= static_cast<int>(text_.size()); ++i) {
    const int d = std::abs(TextWidth(text_.substr(0, i)) - target);
    if (d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

void TEdit::MouseDown(int x, int /*y*/, bool shift) {
  if (!Enabled) return;
  // The scroll is settled before the hit test, since CharAt depends on it.
  ScrollToCaret();
  MoveCaret(CharAt(x), shift);
}

void TEdit::MouseMove(int x, int /*y*/, bool buttonDown) {
  if (Enabled && buttonDown) MoveCaret(CharAt(x), true);
}

void TEdit::Paint(Surface& client) {
  ClipScope clip(client, *this);
  TRect r = FormRect(*this);
  Frame3D(client, r, clBtnShadow, clBtnHighlight);
  Frame3D(client, r, cl3DDkShadow, clBtnFace);
  Fill(client, r, Enabled ? clWindow : clBtnFace);

  // Must run before TextLeft is read below, or the text would be drawn with the scroll from before
  // the last caret move.
  ScrollToCaret();
  // Keeps scrolled text off the frame, which is already drawn.
  ClipScope inner(client, r);

  const int h = LineHeight();
  const int y = FormTop() + (Height - h) / 2;
  const int x0 = TextLeft();
  const TColor text = Enabled ? clWindowText : clGrayText;
  // Without focus the selection is kept but not shown.
  const bool showSelection = Focused() && SelLength() > 0;
  if (!showSelection) {
    DrawText(client, x0, y, text, text_);
  } else {
    const int s = SelStart(), e = SelStart() + SelLength();
    const int xs = x0 + TextWidth(text_.substr(0, s)), xe = x0 + TextWidth(text_.substr(0, e));
    DrawText(client, x0, y, text, text_.substr(0, s));
    // The highlight goes down before the selected text, which is drawn on top of it.
    Fill(client, {xs, y, xe, y + h}, clHighlight);
    DrawText(client, xs, y, clHighlightText, text_.substr(s, e - s));
    DrawText(client, xe, y, text, text_.substr(e));
  }
  if (Focused()) {
    // The caret inverts what lies under it, as the system caret does.
    const int cx = x0 + TextWidth(text_.substr(0, caret_));
    for (int yy = y; yy < y + h; ++yy) InvertPixel(client, cx, yy);
  }
}

// ---- TButton ----

void TButton::Click() {
  if (OnClick) OnClick();
  if (ModalResult != mrNone && Form) Form->ModalResult = ModalResult;
}

void TButton::MouseDown(int x, int y, bool /*shift*/) {
  if (!Enabled) return;
  mouseHeld_ = true;
  mouseInside_ = Inside(x, y);
  Invalidate();
}

void TButton::MouseMove(int x, int y, bool /*buttonDown*/) {
  // Moves matter only while a press that began on this button is held; leaving and re-entering
  // then releases and pushes in its picture.
  if (!mouseHeld_) return;
  const bool inside = Inside(x, y);
  if (inside != mouseInside_) {
    mouseInside_ = inside;
    Invalidate();
  }
}

void TButton::MouseUp(int x, int y) {
  if (!mouseHeld_) return;
  // The held state is cleared before Click, so the button does not stay pushed in while its
  // handler runs. A release outside the button cancels the press.
  mouseHeld_ = false;
  mouseInside_ = false;
  Invalidate();
  if (Inside(x, y)) Click();
}

bool TButton::KeyDown(std::uint16_t key, unsigned shift) {
  if (!Enabled || (shift & (ssAlt | ssCtrl))) return false;
  if (key == VK_RETURN) {
    // Enter clicks on the press itself, unlike Space, which waits for its release.
    Click();
    return true;
  }
  if (key == VK_SPACE) {
    // Space pushes the button in; its release presses it, as on Windows.
    if (!spaceHeld_) {
      spaceHeld_ = true;
      Invalidate();
    }
    return true;
  }
  return false;
}

void TButton::KeyUp(std::uint16_t key) {
  // Only a release whose press this button saw: a Space that closed another window does not press it.
  if (key != VK_SPACE || !spaceHeld_) return;
  spaceHeld_ = false;
  Invalidate();
  Click();
}

void TButton::FocusChanged(bool focused) {
  // A Space still held when the focus leaves is forgotten, so its later release does not click.
  if (!focused) spaceHeld_ = false;
  Invalidate();
}

void TButton::Paint(Surface& client) {
  ClipScope clip(client, *this);
  TRect r = FormRect(*this);
  // The button Enter would press has a black outline: the focused button, or else the default one.
  const auto* focusedButton = Form ? dynamic_cast<const TButton*>(Form->ActiveControl()) : nullptr;
  const bool isDefault = Focused() || (!focusedButton && (Default || (Form && Form->DefaultButton == this)));
  // The outline takes one pixel from r on each side, so the bevel drawn next moves inwards and the
  // button keeps its outer size.
  if (isDefault) Frame3D(client, r, cl3DDkShadow, cl3DDkShadow);
  if (Pressed()) {
    Frame3D(client, r, clBtnShadow, clBtnShadow);
  } else {
    Frame3D(client, r, clBtnHighlight, cl3DDkShadow);
    Frame3D(client, r, clBtnFace, clBtnShadow);
  }
  Fill(client, r, clBtnFace);

  const int shift = Pressed() ? 1 : 0;
  const int x = FormLeft() + (Width - TextWidth(Caption)) / 2 + shift;
  const int y = FormTop() + (Height - LineHeight()) / 2 + shift;
  if (Enabled) {
    DrawText(client, x, y, clBtnText, Caption);
  } else {
    // The light copy goes first, one pixel down and right, so the grey text covers it and leaves
    // just an engraved edge.
    DrawText(client, x + 1, y + 1, clBtnHighlight, Caption);
    DrawText(client, x, y, clGrayText, Caption);
  }
  if (Focused()) {
    const TRect f = FormRect(*this);
    DrawFocusRect(client, {f.Left + 4, f.Top + 4, f.Right - 4, f.Bottom - 4});
  }
}

// ---- TBevel ----

void TBevel::Paint(Surface& client) {
  TRect r = FormRect(*this);
  TRect area = ControlClip(*this);
  if (Align == alClient) {
    // An aligned bevel lies where its parent puts it, whatever its design box.
    r = Parent ? FormRect(*Parent) : client.ClientRect();
    if (const auto* panel = dynamic_cast<const TPanel*>(Parent)) {
      // Each bevel that is present takes BevelWidth pixels from every side: with a width of 2 and
      // both bevels, the inset is 4.
      const int inset = panel->BevelWidth * ((panel->BevelOuter != bvNone) + (panel->BevelInner != bvNone));
      r = {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
    }
    // The clip changes along with the box, because the control's design box could cut off the
    // aligned outline.
    area = Parent ? ControlClip(*Parent) : client.ClientRect();
  }
  ClipScope clip(client, area);
  const TColor c1 = Style == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor c2 = Style == bsLowered ? clBtnHighlight : clBtnShadow;
  const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
  if (Shape == bsBox) {
    BevelRect(client, l, t, rr, b, c1, c2);
  } else {
    // A frame: an outline in the second colour, and over it one pixel up and left in the first.
    BevelRect(client, l + 1, t + 1, rr, b, c2, c2);
    BevelRect(client, l, t, rr - 1, b - 1, c1, c1);
  }
}

// ---- TPanel ----

void TPanel::Paint(Surface& client) {
  ClipScope clip(client, *this);
  TRect r = FormRect(*this);
  auto bevel = [&](TPanelBevel kind) {
    if (kind == bvNone) return;
    const TColor top = kind == bvRaised ? clBtnHighlight : clBtnShadow;
    const TColor bottom = kind == bvRaised ? clBtnShadow : clBtnHighlight;
    // Each pass shrinks r, so the inner bevel lands inside the outer one and the fill below covers
    // just what both leave.
    for (int i = 0; i < BevelWidth; ++i) Frame3D(client, r, top, bottom);
  };
  bevel(BevelOuter);
  bevel(BevelInner);
  Fill(client, r, EffectiveColor());
  if (!Caption.empty()) {
    const int x = FormLeft() + (Width - TextWidth(Caption)) / 2;
    const int y = FormTop() + (Height - LineHeight()) / 2;
    DrawText(client, x, y, clBtnText, Caption);
  }
}

// ---- TImage ----

void TImage::SetPicture(const Surface& picture) {
  // The panel's picture is a copy, so the caller's surface need not outlive this call. The old
  // picture is replaced only once the new one is complete.
  auto copy = std::make_unique<Surface>(picture.Width(), picture.Height(), picture.Format());
  copy->Draw(picture, 0, 0);
  picture_ = std::move(copy);
  Invalidate();
}

void TImage::Paint(Surface& client) {
  if (!picture_) return;
  ClipScope clip(client, *this);
  int x = FormLeft(), y = FormTop();
  if (Center) {
    // A picture larger than the box gets a negative offset: 140 pixels in a width of 100 start at
    // -20, and the clip trims 20 from each side.
    x += (Width - picture_->Width()) / 2;
    y += (Height - picture_->Height()) / 2;
  }
  client.Draw(*picture_, x, y);
}
