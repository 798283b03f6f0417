// The dialog controls drawn onto their form's client surface in the classic 3D look.
#include "toolkit/ui/controls.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "toolkit/gfx/text.h"
#include "platform/system/shift_state.h"

namespace brimto {

namespace {

TextRenderer& Fonts() { return TextRenderer::Shared(); }
// Layout is measured in the design font at the design's size, whatever the window's scale.
int TextWidth(const AnsiString& text) { return Fonts().Extent(kDialogFontName, kDialogFontPoints, text).Width; }
int LineHeight() { return Fonts().CellHeight(kDialogFontName, kDialogFontPoints); }

TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

bool InClip(const Surface& s, int x, int y) {
  SDL_Rect clip;
  SDL_GetClipRect(s.Native(), &clip);
  return x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h;
}

// Paints in design coordinates onto a client surface `scale` times the design's size. Every design pixel
// becomes a scale x scale block, so lines, fills and dots are the design enlarged nearest-neighbour;
// texts are rendered at scale times their pixel size instead, placed in the surface's own pixels (Px).
// At scale 1 both are the same.
class Painter {
 public:
  Painter(Surface& s, int scale) : s_(s), k_(std::max(1, scale)) {}
  Surface& Target() const { return s_; }
  int Scale() const { return k_; }
  int Px(int design) const { return design * k_; }
  TRect Px(const TRect& r) const { return {r.Left * k_, r.Top * k_, r.Right * k_, r.Bottom * k_}; }

  void Fill(const TRect& r, TColor c) const { FillPx(Px(r), c); }
  void FillPx(const TRect& r, TColor c) const {
    if (r.Width() > 0 && r.Height() > 0) s_.FillRect(r, s_.MapColor(c));
  }
  void HLine(int x0, int x1, int y, TColor c) const { Fill({x0, y, x1 + 1, y + 1}, c); }  // x0..x1
  void VLine(int x, int y0, int y1, TColor c) const { Fill({x, y0, x + 1, y1 + 1}, c); }  // y0..y1
  // Inverts one design pixel (a block), or one surface pixel.
  void Invert(int x, int y) const {
    for (int j = 0; j < k_; ++j)
      for (int i = 0; i < k_; ++i) InvertPx(x * k_ + i, y * k_ + j);
  }
  void InvertPx(int x, int y) const {
    if (InClip(s_, x, y)) s_.SetPixel(x, y, s_.MapColor(s_.PixelColor(s_.GetPixel(x, y)) ^ 0xFFFFFFu));
  }

  // Texts in surface pixels, at the scaled font size.
  int TextWidthPx(const AnsiString& text) const {
    return Fonts().Extent(kDialogFontName, kDialogFontPoints, text, k_).Width;
  }
  int LineHeightPx() const { return Fonts().CellHeight(kDialogFontName, kDialogFontPoints, k_); }
  // Draws a text limited to the surface's clip rectangle, which the renderer itself does not look at:
  // a text that crosses the clip is drawn on a copy of the clipped area, and only that is copied back.
  void TextPx(int x, int y, TColor color, const AnsiString& text) const {
    if (text.empty()) return;
    SDL_Rect clip;
    SDL_GetClipRect(s_.Native(), &clip);
    const TextSize size = Fonts().Extent(kDialogFontName, kDialogFontPoints, text, k_);
    const int overhang = 3 * k_;  // glyphs may ink a little outside their cell
    const SDL_Rect ink{x - overhang, y - overhang, size.Width + 2 * overhang, size.Height + 2 * overhang};
    SDL_Rect area;
    if (!SDL_IntersectRect(&ink, &clip, &area)) return;
    if (area.x == ink.x && area.y == ink.y && area.w == ink.w && area.h == ink.h) {
      Fonts().Draw(s_, x, y, kDialogFontName, kDialogFontPoints, color, text, k_);
      return;
    }
    Surface scratch(area.w, area.h, s_.Format());
    SDL_SetSurfaceBlendMode(s_.Native(), SDL_BLENDMODE_NONE);
    SDL_Rect from = area;
    SDL_BlitSurface(s_.Native(), &from, scratch.Native(), nullptr);
    Fonts().Draw(scratch, x - area.x, y - area.y, kDialogFontName, kDialogFontPoints, color, text, k_);
    SDL_Rect to = area;
    SDL_BlitSurface(scratch.Native(), nullptr, s_.Native(), &to);
  }

 private:
  Surface& s_;
  int k_;
};

int ScaleOf(const TControl& c) { return c.Form ? c.Form->PixelScale() : 1; }

TRect FormRect(const TControl& c) {
  return {c.FormLeft(), c.FormTop(), c.FormLeft() + c.Width, c.FormTop() + c.Height};
}

// The part of the client area a control may paint: its box within its panels' boxes.
TRect ControlClip(const TControl& c) {
  TRect r = FormRect(c);
  for (const TControl* p = c.Parent; p; p = p->Parent) r = Intersect(r, FormRect(*p));
  return r;
}

// Limits drawing to a rectangle in surface pixels (within the clip already set) until the scope ends.
class ClipScope {
 public:
  ClipScope(Surface& s, const TRect& area) : surface_(s.Native()) {
    SDL_GetClipRect(surface_, &saved_);
    const TRect r = Intersect(area, {saved_.x, saved_.y, saved_.x + saved_.w, saved_.y + saved_.h});
    const SDL_Rect clip{r.Left, r.Top, r.Width(), r.Height()};
    SDL_SetClipRect(surface_, &clip);
  }
  // A design rectangle, or a control's box.
  ClipScope(const Painter& p, const TRect& area) : ClipScope(p.Target(), p.Px(area)) {}
  ClipScope(const Painter& p, const TControl& c) : ClipScope(p, ControlClip(c)) {}
  ~ClipScope() { SDL_SetClipRect(surface_, &saved_); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  SDL_Surface* surface_;
  SDL_Rect saved_{};
};

// A rectangle outline whose bottom-left corner belongs to the top-left colour (the bevel's box).
void BevelRect(const Painter& p, int l, int t, int r, int b, TColor c1, TColor c2) {
  p.VLine(l, t, b, c1);
  p.HLine(l, r - 1, t, c1);
  p.VLine(r, t, b - 1, c2);
  p.HLine(l + 1, r, b, c2);
}

void Frame3D(const Painter& p, TRect& r, TColor topLeft, TColor bottomRight) {
  const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
  if (rr < l || b < t) return;
  p.VLine(l, t, b, topLeft);
  p.HLine(l, rr - 1, t, topLeft);
  p.VLine(rr, t, b - 1, bottomRight);
  p.HLine(l, rr, b, bottomRight);
  r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
}

void DrawFocusRect(const Painter& p, const TRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // Dots on every other pixel, counted around the rectangle as the system's dotted pen does.
  for (int x = r.Left; x < r.Right; x += 2) {
    p.Invert(x, r.Top);
    if (r.Height() > 1) p.Invert(x, r.Bottom - 1);
  }
  for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
    p.Invert(r.Left, y);
    if (r.Width() > 1) p.Invert(r.Right - 1, y);
  }
}

// The picture enlarged by a whole factor, each pixel a block.
Surface EnlargeNearest(const Surface& src, int k) {
  Surface out(src.Width() * k, src.Height() * k, src.Format());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) out.FillRect({x * k, y * k, x * k + k, y * k + k}, src.GetPixel(x, y));
  return out;
}

bool IsControlChar(char ch) {
  const auto u = static_cast<unsigned char>(ch);
  return u < 0x20 || u == 0x7F;
}

}  // namespace

void Frame3D(Surface& s, TRect& r, TColor topLeft, TColor bottomRight, int scale) {
  Frame3D(Painter(s, scale), r, topLeft, bottomRight);
}

void DrawFocusRect(Surface& s, const TRect& r, int scale) { DrawFocusRect(Painter(s, scale), r); }

TRect CloseBoxRect(int outerWidth) {
  const int right = outerWidth - kFrameBorder - 2, top = kFrameBorder + 2;
  return {right - 16, top, right, top + 14};
}

void PaintWindowFrame(Surface& s, int outerWidth, int outerHeight, const AnsiString& caption, bool active,
                      bool closeBox, int scale) {
  const Painter p(s, scale);
  // The raised dialog frame: face and black, white and shadow, then a ring of face.
  TRect r{0, 0, outerWidth, outerHeight};
  Frame3D(p, r, clBtnFace, cl3DDkShadow);
  Frame3D(p, r, clBtnHighlight, clBtnShadow);
  Frame3D(p, r, clBtnFace, clBtnFace);
  const TRect bar{kFrameBorder, kFrameBorder, outerWidth - kFrameBorder, kFrameBorder + kTitleBarHeight};
  p.Fill(bar, active ? clHighlight : clBtnShadow);
  const TRect close = CloseBoxRect(outerWidth);
  const int textRight = closeBox ? close.Left - 2 : bar.Right - 2;
  {
    ClipScope clip(p, TRect{bar.Left + 2, bar.Top, textRight, bar.Bottom});
    const int y = p.Px(bar.Top) + (p.Px(kTitleBarHeight) - p.LineHeightPx()) / 2;
    p.TextPx(p.Px(bar.Left + 4), y, active ? clHighlightText : clBtnFace, caption);
  }
  if (!closeBox) return;
  TRect box = close;
  Frame3D(p, box, clBtnHighlight, cl3DDkShadow);
  Frame3D(p, box, clBtnFace, clBtnShadow);
  p.Fill(box, clBtnFace);
  // The cross: two diagonals two pixels thick, 8 x 7 in the box's middle.
  const int cx = close.Left + 4, cy = close.Top + 3;
  for (int i = 0; i < 7; ++i) {
    p.Fill({cx + i, cy + i, cx + i + 2, cy + i + 1}, clBtnText);
    p.Fill({cx + 6 - i, cy + i, cx + 8 - i, cy + i + 1}, clBtnText);
  }
}

TColor ParentColorOf(const TControl& control) {
  if (const auto* panel = dynamic_cast<const TPanel*>(control.Parent)) return panel->EffectiveColor();
  return control.Form ? control.Form->Color : clBtnFace;
}

void SetClipboardText(const AnsiString& cp1251) { SDL_SetClipboardText(Cp1251ToUtf8(cp1251).c_str()); }

AnsiString ClipboardText() {
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return {};
  AnsiString text = Utf8ToCp1251(utf8);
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
      if (ch == '\r' && i + 1 < Caption.size() && Caption[i + 1] == '\n') ++i;
    } else {
      line += ch;
    }
  }
  lines.push_back(line);
  return lines;
}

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
  const Painter p(client, ScaleOf(*this));
  const std::vector<AnsiString> lines = Lines();
  TRect r = p.Px(PaintRect());
  if (AutoSize) {
    // The enlarged font need not be exactly the scale times as wide or high as the design's.
    for (const AnsiString& line : lines)
      if (!WordWrap) r.Right = std::max(r.Right, r.Left + p.TextWidthPx(line));
    r.Bottom = std::max(r.Bottom, r.Top + p.LineHeightPx() * static_cast<int>(lines.size()));
  }
  TRect area = r;
  for (const TControl* c = Parent; c; c = c->Parent) area = Intersect(area, p.Px(FormRect(*c)));
  ClipScope clip(client, area);
  if (!Transparent) p.FillPx(r, ParentColorOf(*this));
  const int h = p.LineHeightPx();
  int y = r.Top;
  for (const AnsiString& line : lines) {
    p.TextPx(r.Left, y, Enabled ? FontColor : clGrayText, line);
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

void TEdit::SetSelStart(int start) {
  anchor_ = caret_ = std::clamp(start, 0, static_cast<int>(text_.size()));
  Invalidate();
}

void TEdit::SetSelLength(int length) {
  const int start = SelStart();
  anchor_ = start;
  caret_ = std::clamp(start + std::max(0, length), start, static_cast<int>(text_.size()));
  Invalidate();
}

void TEdit::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(text_.size());
  Invalidate();
}

void TEdit::ReplaceSelection(const AnsiString& text) {
  AnsiString insert;
  for (char ch : text)
    if (!IsControlChar(ch)) insert += ch;
  const int start = SelStart(), length = SelLength();
  const int kept = static_cast<int>(text_.size()) - length;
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
  CopyToClipboard();
  ReplaceSelection({});
}

void TEdit::PasteFromClipboard() {
  AnsiString text = ClipboardText();
  // A one-line box takes the clipboard's first line only.
  const auto end = text.find_first_of("\r\n");
  if (end != AnsiString::npos) text.resize(end);
  if (!text.empty()) ReplaceSelection(text);
}

void TEdit::MoveCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  Invalidate();
}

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
      if (SelLength() == 0 && caret_ > 0) anchor_ = caret_ - 1;
      ReplaceSelection({});
      return true;
    case VK_DELETE:
      if (withShift) {
        CutToClipboard();
        return true;
      }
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
      case 'A':
        SelectAll();
        return true;
      case 'C':
        CopyToClipboard();
        return true;
      case 'X':
        CutToClipboard();
        return true;
      case 'V':
        PasteFromClipboard();
        return true;
      default:
        break;
    }
  }
  // Enter, Esc and Tab stay with the form (default, cancel and next control).
  return false;
}

void TEdit::TextInput(const AnsiString& cp1251) {
  if (Enabled) ReplaceSelection(cp1251);
}

void TEdit::FocusChanged(bool focused) {
  if (focused && AutoSelect) SelectAll();
  Invalidate();
}

int TEdit::TextLeft() const { return FormLeft() + 3 - scroll_; }

void TEdit::ScrollToCaret() {
  // Keep the caret inside the box's inner width, with no gap after the text's end.
  const int visible = std::max(1, Width - 6);
  const int caretX = TextWidth(text_.substr(0, caret_));
  const int total = TextWidth(text_);
  if (caretX - scroll_ < 0) scroll_ = caretX;
  if (caretX - scroll_ > visible - 1) scroll_ = caretX - visible + 1;
  scroll_ = std::clamp(scroll_, 0, std::max(0, total - visible + 1));
}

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
  ScrollToCaret();
  MoveCaret(CharAt(x), shift);
}

void TEdit::MouseMove(int x, int /*y*/, bool buttonDown) {
  if (Enabled && buttonDown) MoveCaret(CharAt(x), true);
}

void TEdit::Paint(Surface& client) {
  const Painter p(client, ScaleOf(*this));
  ClipScope clip(p, *this);
  TRect r = FormRect(*this);
  Frame3D(p, r, clBtnShadow, clBtnHighlight);
  Frame3D(p, r, cl3DDkShadow, clBtnFace);
  p.Fill(r, Enabled ? clWindow : clBtnFace);

  ScrollToCaret();
  ClipScope inner(p, r);

  // The text, its selection and the caret in surface pixels, measured in the font as it is drawn.
  const int h = p.LineHeightPx();
  const int y = p.Px(FormTop()) + (p.Px(Height) - h) / 2;
  const int x0 = p.Px(TextLeft());
  const TColor text = Enabled ? clWindowText : clGrayText;
  const bool showSelection = Focused() && SelLength() > 0;
  if (!showSelection) {
    p.TextPx(x0, y, text, text_);
  } else {
    const int s = SelStart(), e = SelStart() + SelLength();
    const int xs = x0 + p.TextWidthPx(text_.substr(0, s)), xe = x0 + p.TextWidthPx(text_.substr(0, e));
    p.TextPx(x0, y, text, text_.substr(0, s));
    p.FillPx({xs, y, xe, y + h}, clHighlight);
    p.TextPx(xs, y, clHighlightText, text_.substr(s, e - s));
    p.TextPx(xe, y, text, text_.substr(e));
  }
  if (Focused()) {
    // The caret inverts what lies under it, as the system caret does; it is as wide as a design pixel.
    const int cx = x0 + p.TextWidthPx(text_.substr(0, caret_));
    for (int yy = y; yy < y + h; ++yy)
      for (int i = 0; i < p.Scale(); ++i) p.InvertPx(cx + i, yy);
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
  if (!mouseHeld_) return;
  const bool inside = Inside(x, y);
  if (inside != mouseInside_) {
    mouseInside_ = inside;
    Invalidate();
  }
}

void TButton::MouseUp(int x, int y) {
  if (!mouseHeld_) return;
  mouseHeld_ = false;
  mouseInside_ = false;
  Invalidate();
  if (Inside(x, y)) Click();
}

bool TButton::KeyDown(std::uint16_t key, unsigned shift) {
  if (!Enabled || (shift & (ssAlt | ssCtrl))) return false;
  if (key == VK_RETURN) {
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
  if (!focused) spaceHeld_ = false;
  Invalidate();
}

void TButton::Paint(Surface& client) {
  const Painter p(client, ScaleOf(*this));
  ClipScope clip(p, *this);
  TRect r = FormRect(*this);
  // The button Enter would press has a black outline: the focused button, or else the default one.
  const auto* focusedButton = Form ? dynamic_cast<const TButton*>(Form->ActiveControl()) : nullptr;
  const bool isDefault = Focused() || (!focusedButton && (Default || (Form && Form->DefaultButton == this)));
  if (isDefault) Frame3D(p, r, cl3DDkShadow, cl3DDkShadow);
  if (Pressed()) {
    Frame3D(p, r, clBtnShadow, clBtnShadow);
  } else {
    Frame3D(p, r, clBtnHighlight, cl3DDkShadow);
    Frame3D(p, r, clBtnFace, clBtnShadow);
  }
  p.Fill(r, clBtnFace);

  // The caption centred in surface pixels; pressed, it moves by one design pixel.
  const int shift = p.Px(Pressed() ? 1 : 0);
  const int x = p.Px(FormLeft()) + (p.Px(Width) - p.TextWidthPx(Caption)) / 2 + shift;
  const int y = p.Px(FormTop()) + (p.Px(Height) - p.LineHeightPx()) / 2 + shift;
  if (Enabled) {
    p.TextPx(x, y, clBtnText, Caption);
  } else {
    p.TextPx(x + p.Px(1), y + p.Px(1), clBtnHighlight, Caption);
    p.TextPx(x, y, clGrayText, Caption);
  }
  if (Focused()) {
    const TRect f = FormRect(*this);
    DrawFocusRect(p, {f.Left + 4, f.Top + 4, f.Right - 4, f.Bottom - 4});
  }
}

// ---- TBevel ----

void TBevel::Paint(Surface& client) {
  const Painter p(client, ScaleOf(*this));
  TRect r = FormRect(*this);
  TRect area = ControlClip(*this);
  const TRect formClient = Form ? TRect{0, 0, Form->ClientWidth, Form->ClientHeight} : client.ClientRect();
  if (Align == TAlign::Client) {
    // An aligned bevel lies where its parent puts it, whatever its design box.
    r = Parent ? FormRect(*Parent) : formClient;
    if (const auto* panel = dynamic_cast<const TPanel*>(Parent)) {
      const int inset =
          panel->BevelWidth * ((panel->BevelOuter != TPanelBevel::None) + (panel->BevelInner != TPanelBevel::None));
      r = {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
    }
    area = Parent ? ControlClip(*Parent) : formClient;
  }
  ClipScope clip(p, area);
  const TColor c1 = Style == TBevelStyle::Lowered ? clBtnShadow : clBtnHighlight;
  const TColor c2 = Style == TBevelStyle::Lowered ? clBtnHighlight : clBtnShadow;
  const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
  if (Shape == TBevelShape::Box) {
    BevelRect(p, l, t, rr, b, c1, c2);
  } else {
    // A frame: an outline in the second colour, and over it one pixel up and left in the first.
    BevelRect(p, l + 1, t + 1, rr, b, c2, c2);
    BevelRect(p, l, t, rr - 1, b - 1, c1, c1);
  }
}

// ---- TPanel ----

void TPanel::Paint(Surface& client) {
  const Painter p(client, ScaleOf(*this));
  ClipScope clip(p, *this);
  TRect r = FormRect(*this);
  auto bevel = [&](TPanelBevel kind) {
    if (kind == TPanelBevel::None) return;
    const TColor top = kind == TPanelBevel::Raised ? clBtnHighlight : clBtnShadow;
    const TColor bottom = kind == TPanelBevel::Raised ? clBtnShadow : clBtnHighlight;
    for (int i = 0; i < BevelWidth; ++i) Frame3D(p, r, top, bottom);
  };
  bevel(BevelOuter);
  bevel(BevelInner);
  p.Fill(r, EffectiveColor());
  if (!Caption.empty()) {
    const int x = p.Px(FormLeft()) + (p.Px(Width) - p.TextWidthPx(Caption)) / 2;
    const int y = p.Px(FormTop()) + (p.Px(Height) - p.LineHeightPx()) / 2;
    p.TextPx(x, y, clBtnText, Caption);
  }
}

// ---- TImage ----

void TImage::SetPicture(const Surface& picture) {
  auto copy = std::make_unique<Surface>(picture.Width(), picture.Height(), picture.Format());
  copy->Draw(picture, 0, 0);
  picture_ = std::move(copy);
  enlarged_.reset();
  enlargedScale_ = 0;
  Invalidate();
}

void TImage::Paint(Surface& client) {
  if (!picture_) return;
  const Painter p(client, ScaleOf(*this));
  ClipScope clip(p, *this);
  int x = FormLeft(), y = FormTop();
  if (Center) {
    x += (Width - picture_->Width()) / 2;
    y += (Height - picture_->Height()) / 2;
  }
  if (p.Scale() == 1) {
    client.Draw(*picture_, x, y);
    return;
  }
  if (!enlarged_ || enlargedScale_ != p.Scale()) {
    enlarged_ = std::make_unique<Surface>(EnlargeNearest(*picture_, p.Scale()));
    enlargedScale_ = p.Scale();
  }
  client.Draw(*enlarged_, p.Px(x), p.Px(y));
}

}  // namespace brimto
