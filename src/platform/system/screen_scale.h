// The pixel scale of every window: one whole factor, asked for on the command line or taken from the screen.
#pragma once

namespace brimto {

// The density the designs were made for; every multiple of it is one step of the scale.
constexpr int kDesignDotsPerInch = 96;
constexpr int kMaxScaleFactor = 8;

// The rule: a requested factor (1..8) as it is; otherwise the density rounded to whole multiples of
// 96 dpi (halves up), at least 1 and at most what lets a design of designWidth x designHeight still fit
// the usable area. An unknown density (0 or less) counts as 96 dpi.
int ChooseScaleFactor(int requested, double dotsPerInch, int usableWidth, int usableHeight, int designWidth,
                      int designHeight);

// The primary screen's density in dots per inch: the desktop's font resolution (Xft.dpi) when it is set,
// else what SDL reports for the display, else the screen's size in millimetres where the desktop tells it; 0 when
// unknown.
double ScreenDotsPerInch();

// ChooseScaleFactor on the primary screen's density and usable area (video must be up).
int ScaleFactorForScreen(int requested, int designWidth, int designHeight);

}  // namespace brimto
