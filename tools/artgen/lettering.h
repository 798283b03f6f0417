// A small monoline capital alphabet (the Cyrillic and Latin letters, signs and marks the panels print).
#pragma once

#include <string>

#include "raster.h"

namespace artgen {

struct TextStyle {
  double capHeight = 12;  // pixels from baseline to the top of a capital
  double weight = 1.7;    // pen width in tenths of the cap height
  double tracking = 2.0;  // extra space between letters, in tenths of the cap height
};

// Width in pixels of a UTF-8 text set in `style`.
double textWidth(const std::string& utf8, const TextStyle& style);
// The text as one shape, its left edge at x and its capitals standing on `baseline`.
Shape textShape(const std::string& utf8, double x, double baseline, const TextStyle& style);

}  // namespace artgen
