// The program icon: a red creature's head with big yellow eyes and thin black legs on grey stone tiles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "pictures.h"

namespace artgen {

namespace {

// The 16 standard colours, in the order icons of 16 colours use them.
const std::vector<Rgb> kStandard16 = {
    rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0), rgb(0, 0, 128),   rgb(128, 0, 128),
    rgb(0, 128, 128),   rgb(192, 192, 192), rgb(128, 128, 128), rgb(255, 0, 0), rgb(0, 255, 0),   rgb(255, 255, 0),
    rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255)};

const Rgb kBlack = kStandard16[0];
const Rgb kMaroon = kStandard16[1];
const Rgb kOlive = kStandard16[3];
const Rgb kSilver = kStandard16[7];
const Rgb kGrey = kStandard16[8];
const Rgb kRed = kStandard16[9];
const Rgb kYellow = kStandard16[11];
const Rgb kWhite = kStandard16[15];

void stoneTiles(Image& img) {
  // Stone blocks 8 pixels square, every other row shifted by half a block: grey joints, white lit
  // edges on top and left, silver faces with a few grey pits.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int row = y / 8;
      const int sx = x + (row % 2) * 4;
      const int tx = sx % 8, ty = y % 8;
      Rgb c = kSilver;
      if (tx == 7 || ty == 7) c = kGrey;
      else if (tx == 0 || ty == 0) c = kWhite;
      else if (noise01(sx / 8, row, 5) < 0.35 && (tx == 6 || ty == 6)) c = kGrey;
      else if (noise01(x, y, 9) < 0.08) c = kGrey;
      img.at(x, y) = c;
    }
  }
}

}  // namespace

IndexedImage paintIcon() {
  Image img(32, 32, kSilver);
  stoneTiles(img);

  // Three thin legs on each side, bent at the knee, feet at the icon's edges.
  const std::vector<std::vector<Pt>> legs = {
      {{9, 14}, {4, 9}, {1.5, 4}},   {{8, 19}, {3, 18}, {0.6, 22}}, {{10, 24}, {6, 27}, {4, 31.4}},
      {{23, 14}, {28, 9}, {30.5, 4}}, {{24, 19}, {29, 18}, {31.4, 22}}, {{22, 24}, {26, 27}, {28, 31.4}},
  };
  fillHard(img, strokes(legs, 0.52), kBlack);

  // The head: black outline, red, a maroon shadow on the lower right, a white shine on the upper left.
  const double cx = 16, cy = 18;
  fillHard(img, ellipse(cx, cy, 10.4, 10.4), kBlack);
  fillHard(img, ellipse(cx, cy, 9.4, 9.4), kMaroon);
  fillHard(img, ellipse(cx - 1.3, cy - 1.3, 8.4, 8.4), kRed);
  for (const auto& [x, y] : {std::pair{12, 9}, {13, 9}, {11, 10}}) img.at(x, y) = kWhite;

  // Big yellow eyes, pixel by pixel: black rims, olive lower lids, pupils looking ahead with a glint.
  static const char* const kEye[] = {
      "  ####  ",
      " #YYYY# ",
      "#YYYYYY#",
      "#YYYYYY#",
      "#YYYw#Y#",
      "#YYY##Y#",
      "#YYY##Y#",
      "#YYYYYo#",
      "#oYYYoo#",
      " #oooo# ",
      "  ####  ",
  };
  for (int ex : {8, 16}) {
    for (int row = 0; row < 11; ++row) {
      for (int col = 0; col < 8; ++col) {
        Rgb c;
        switch (kEye[row][col]) {
          case '#': c = kBlack; break;
          case 'Y': c = kYellow; break;
          case 'o': c = kOlive; break;
          case 'w': c = kWhite; break;
          default: continue;
        }
        img.at(ex + col, 10 + row) = c;
      }
    }
  }
  // A small grin under the eyes.
  for (const auto& [x, y] : {std::pair{12, 22}, {13, 23}, {14, 23}, {15, 23}, {16, 23}, {17, 23}, {18, 23},
                             {19, 22}}) {
    img.at(x, y) = kBlack;
  }

  IndexedImage out;
  out.width = 32;
  out.height = 32;
  out.palette = kStandard16;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      std::size_t i = 0;
      while (i < kStandard16.size() && !(kStandard16[i] == img.at(x, y))) ++i;
      if (i == kStandard16.size()) throw std::logic_error("icon pixel outside the 16 standard colours");
      out.indices.push_back(static_cast<std::uint8_t>(i));
    }
  }
  return out;
}

}  // namespace artgen

namespace artgen {

namespace {

// The stone tiles of the 32-pixel icon at another size: the same blocks, joints and lit edges, at
// least one pixel wide. Below 32 pixels the pits are left out; they would only be noise there.
void stoneTilesAt(Image& img, double unit) {
  const bool pits = unit >= 1;
  const double edge = std::max(1.0 / unit, 0.75);   // joint and lit edge, in icon units
  const double speck = std::max(1.0 / unit, 0.5);   // size of the grey pits' cells
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const double ux = (x + 0.5) / unit, uy = (y + 0.5) / unit;
      const int row = static_cast<int>(uy / 8);
      const double sx = ux + (row % 2) * 4;
      const double tx = sx - 8 * std::floor(sx / 8), ty = uy - 8 * std::floor(uy / 8);
      const auto block = static_cast<std::uint32_t>(sx / 8);
      Rgb c = kSilver;
      if (tx >= 8 - edge || ty >= 8 - edge) c = kGrey;
      else if (tx < edge || ty < edge) c = kWhite;
      else if (pits && noise01(block, row, 5) < 0.35 && (tx >= 8 - 2 * edge || ty >= 8 - 2 * edge)) c = kGrey;
      else if (pits && noise01(static_cast<std::uint32_t>(ux / speck), static_cast<std::uint32_t>(uy / speck), 9) < 0.08)
        c = kGrey;
      img.at(x, y) = c;
    }
  }
}

// A shape given in icon units, in pixels of an icon `unit` pixels per unit.
Pt at(double unit, double x, double y) { return {x * unit, y * unit}; }

}  // namespace

Image paintIconAt(int size) {
  const double u = size / 32.0;
  Image img(size, size, kSilver);
  stoneTilesAt(img, u);

  const std::vector<std::vector<Pt>> legUnits = {
      {{9, 14}, {4, 9}, {1.5, 4}},   {{8, 19}, {3, 18}, {0.6, 22}}, {{10, 24}, {6, 27}, {4, 31.4}},
      {{23, 14}, {28, 9}, {30.5, 4}}, {{24, 19}, {29, 18}, {31.4, 22}}, {{22, 24}, {26, 27}, {28, 31.4}},
  };
  std::vector<std::vector<Pt>> legs;
  for (const auto& leg : legUnits) {
    std::vector<Pt> points;
    for (const Pt& p : leg) points.push_back(at(u, p.x, p.y));
    legs.push_back(points);
  }
  const double pen = std::max(0.52 * u, 0.55);  // strokes stay visible at the smallest size
  fill(img, strokes(legs, pen), kBlack);

  const double cx = 16 * u, cy = 18 * u;
  fill(img, ellipse(cx, cy, 10.4 * u, 10.4 * u), kBlack);
  fill(img, ellipse(cx, cy, 9.4 * u, 9.4 * u), kMaroon);
  fill(img, ellipse(cx - 1.3 * u, cy - 1.3 * u, 8.4 * u, 8.4 * u), kRed);
  fill(img, ellipse(12.4 * u, 9.6 * u, 1.2 * u, 0.8 * u), kWhite);

  // The eyes: black rims, yellow, olive lower lids, pupils looking ahead with a glint.
  for (double ex : {8.0, 16.0}) {
    const double ecx = (ex + 4) * u, ecy = 15.5 * u;
    const Shape inner = ellipse(ecx, ecy, 3.1 * u, 4.6 * u);
    fill(img, ellipse(ecx, ecy, 4 * u, 5.5 * u), kBlack);
    fill(img, inner, kYellow);
    fill(img, subtract(inner, translate(inner, 0, -1.2 * u)), kOlive);
    fill(img, roundRect((ex + 4) * u, 13.8 * u, (ex + 6) * u, 17.2 * u, 0.6 * u), kBlack);
    if (size >= 32) fill(img, ellipse((ex + 4.6) * u, 14.5 * u, 0.45 * u, 0.45 * u), kWhite);
  }
  // A small grin under the eyes.
  fill(img, stroke({at(u, 12.5, 22.5), at(u, 13.5, 23.5), at(u, 18.5, 23.5), at(u, 19.5, 22.5)}, pen), kBlack);
  return img;
}

}  // namespace artgen
