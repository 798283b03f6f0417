// The message box: layout from its text, the stop icon, and the modal run.
#include "toolkit/ui/message_box.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "toolkit/gfx/text.h"
#include "toolkit/ui/form_host.h"

namespace brimto {

namespace {
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
// On the desktop the title bar's font is the window manager's, which it does not tell: common managers draw
// titles in a sans face, bold, at 8 to 11 points, the widest of them DejaVu Sans Bold (openbox's default, at
// 8). What we measure instead is the title in Liberation Sans, regular, at 14 points, about as wide as
// DejaVu Sans Bold at 11, so the title shows whole under any of them; a face named exactly, not the
// "sans-serif" alias, so a box is as wide on every machine whatever fonts it has (and its picture inside the
// one surface, where our own title bar draws the caption in the narrower dialog font, the same).
constexpr const char* kTitleFontName = "Liberation Sans";
constexpr int kTitleFontPoints = 14;
// Beside the title: the window icon and three buttons (managers that ignore the hints show them all), with
// their padding.
constexpr int kTitleBarRoom = 96;

// The client width that leaves the title whole in the title bar, as the platform's own message boxes are sized.
int WidthForTitle(const AnsiString& caption) {
  return TextRenderer::Shared().Extent(kTitleFontName, kTitleFontPoints, caption).Width + kTitleBarRoom;
}

AnsiString JoinLines(const std::vector<AnsiString>& lines) {
  AnsiString s;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) s += '\n';
    s += lines[i];
  }
  return s;
}
}  // namespace

TMessageForm::TMessageForm(const AnsiString& text, const AnsiString& caption, unsigned flags) {
  Caption = caption;
  SetBorderStyle(TBorderStyle::Dialog);
  answeredBeforeExit_ = true;
  Position = TPosition::ScreenCenter;

  TextRenderer& fonts = TextRenderer::Shared();
  const std::vector<AnsiString> lines = fonts.WrapText(kDialogFontName, kDialogFontPoints, text, kMaxTextWidth);
  const int lineHeight = fonts.CellHeight(kDialogFontName, kDialogFontPoints);
  int textWidth = 0;
  for (const AnsiString& line : lines)
    textWidth = std::max(textWidth, fonts.Extent(kDialogFontName, kDialogFontPoints, line).Width);
  const int textHeight = lineHeight * static_cast<int>(lines.size());

  const bool stop = (flags & MB_ICONSTOP) != 0;
  const int textLeft = stop ? kMargin + kIconSize + kMargin : kMargin;
  // A short text stands level with the icon's middle.
  const int textTop = stop && textHeight < kIconSize ? kMargin + (kIconSize - textHeight) / 2 : kMargin;
  const int contentBottom = std::max(textTop + textHeight, stop ? kMargin + kIconSize : 0);

  const int contentWidth = textLeft + textWidth + kMargin;
  ClientWidth = std::max({contentWidth, kButtonWidth + 2 * kMargin, WidthForTitle(caption)});
  // A box widened for its title keeps the icon and text together in its middle.
  const int shift = (ClientWidth - contentWidth) / 2;
  const int buttonTop = contentBottom + kMargin;
  ClientHeight = buttonTop + kButtonHeight + kMargin;

  if (stop) {
    Icon = Add<TImage>();
    Icon->Left = shift + kMargin;
    Icon->Top = kMargin;
    Icon->Width = Icon->Height = kIconSize;
    Icon->SetPicture(StopIconPicture(Color));
  }
  Message = Add<TLabel>();
  // Already broken into lines here, so the label draws exactly the lines the box was sized for.
  Message->Caption = JoinLines(lines);
  Message->Left = shift + textLeft;
  Message->Top = textTop;
  Message->Width = textWidth;
  Message->Height = textHeight;

  OkButton = Add<TButton>();
  OkButton->Caption = "OK";
  OkButton->Default = true;
  OkButton->ModalResult = mrOk;
  OkButton->TabOrder = 0;
  OkButton->Left = (ClientWidth - kButtonWidth) / 2;
  OkButton->Top = buttonTop;
  OkButton->Width = kButtonWidth;
  OkButton->Height = kButtonHeight;
  // Enter and Esc press OK wherever the focus is; Space presses it as the focused button.
  DefaultButton = OkButton;
  CancelButton = OkButton;
  SetFocus(OkButton);
}

void TMessageForm::CloseRequested() { OkButton->Click(); }

Surface StopIconPicture(TColor background) {
  Surface s(kIconSize, kIconSize, PixelFormat::XRGB8888);
  constexpr int kSub = 4;  // 4 x 4 samples per pixel smooth the edges
  constexpr double kCentre = kIconSize / 2.0, kOuter = 15.5, kRim = 14.5, kHalfBar = 1.75, kBarLength = 8.0;
  const TColor rim = RGBColor(128, 0, 0), disc = RGBColor(255, 0, 0), cross = RGBColor(255, 255, 255);
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      int r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const double dx = x + (sx + 0.5) / kSub - kCentre, dy = y + (sy + 0.5) / kSub - kCentre;
          const double dist = std::hypot(dx, dy);
          // Coordinates along and across the two diagonals.
          const double u = (dx + dy) / std::sqrt(2.0), v = (dx - dy) / std::sqrt(2.0);
          const bool onCross = (std::abs(v) <= kHalfBar && std::abs(u) <= kBarLength) ||
                               (std::abs(u) <= kHalfBar && std::abs(v) <= kBarLength);
          TColor c = background;
          if (dist <= kRim)
            c = onCross ? cross : disc;
          else if (dist <= kOuter)
            c = rim;
          r += ColorRed(c);
          g += ColorGreen(c);
          b += ColorBlue(c);
        }
      constexpr int n = kSub * kSub;
      s.SetPixel(x, y, s.MapColor(RGBColor((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n)));
    }
  return s;
}

int RunMessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
  TMessageForm box(text, caption, flags);
  FormHost& host = Host();
  // Announce the box from its own modal loop, once it is up and is the window that takes input.
  int announce = 0;
  announce = host.AddIdleHandler([&host, &announce, text] {
    host.RemoveIdleHandler(announce);
    host.MessageBoxShown(text);
  });
  const int result = box.ShowModal();
  host.RemoveIdleHandler(announce);
  return result;
}

}  // namespace brimto
