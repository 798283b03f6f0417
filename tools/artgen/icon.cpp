// The program icon: a red creature's head with big yellow eyes and thin black legs on grey stone tiles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "pictures.h"

namespace artgen {

namespace {

// The 16 standard colours, in the order icons of 16 colours use them.
const std::vector<Rgb> kStandard16 = {rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
                                      rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
                                      rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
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
      if (tx == 7 || ty == 7)
        c = kGrey;
      else if (tx == 0 || ty == 0)
        c = kWhite;
      else if (noise01(sx / 8, row, 5) < 0.35 && (tx == 6 || ty == 6))
        c = kGrey;
      else if (noise01(x, y, 9) < 0.08)
        c = kGrey;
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
      {{9, 14}, {4, 9}, {1.5, 4}},    {{8, 19}, {3, 18}, {0.6, 22}},    {{10, 24}, {6, 27}, {4, 31.4}},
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
      "  ####  ", " #YYYY# ", "#YYYYYY#", "#YYYYYY#", "#YYYw#Y#", "#YYY##Y#",
      "#YYY##Y#", "#YYYYYo#", "#oYYYoo#", " #oooo# ", "  ####  ",
  };
  for (int ex : {8, 16}) {
    for (int row = 0; row < 11; ++row) {
      for (int col = 0; col < 8; ++col) {
        Rgb c;
        switch (kEye[row][col]) {
          case '#':
            c = kBlack;
            break;
          case 'Y':
            c = kYellow;
            break;
          case 'o':
            c = kOlive;
            break;
          case 'w':
            c = kWhite;
            break;
          default:
            continue;
        }
        img.at(ex + col, 10 + row) = c;
      }
    }
  }
  // A small grin under the eyes.
  for (const auto& [x, y] : {std::pair{12, 22}, {13, 23}, {14, 23}, {15, 23}, {16, 23}, {17, 23}, {18, 23}, {19, 22}}) {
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
  const double edge = std::max(1.0 / unit, 0.75);  // joint and lit edge, in icon units
  const double speck = std::max(1.0 / unit, 0.5);  // size of the grey pits' cells
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const double ux = (x + 0.5) / unit, uy = (y + 0.5) / unit;
      const int row = static_cast<int>(uy / 8);
      const double sx = ux + (row % 2) * 4;
      const double tx = sx - 8 * std::floor(sx / 8), ty = uy - 8 * std::floor(uy / 8);
      const auto block = static_cast<std::uint32_t>(sx / 8);
      Rgb c = kSilver;
      if (tx >= 8 - edge || ty >= 8 - edge)
        c = kGrey;
      else if (tx < edge || ty < edge)
        c = kWhite;
      else if (pits && noise01(block, row, 5) < 0.35 && (tx >= 8 - 2 * edge || ty >= 8 - 2 * edge))
        c = kGrey;
      else if (pits &&
               noise01(static_cast<std::uint32_t>(ux / speck), static_cast<std::uint32_t>(uy / speck), 9) < 0.08)
        c = kGrey;
      img.at(x, y) = c;
    }
  }
}

// A shape given in icon units, in pixels of an icon `unit` pixels per unit.
Pt at(double unit, double x, double y) { return {x * unit, y * unit}; }

}  // namespace

std::vector<IconPart> iconFigure(double unit) {
  std::vector<IconPart> parts;
  const auto ellipsePart = [&](double cx, double cy, double rx, double ry, Rgb c) {
    IconPart p;
    p.kind = IconPart::Ellipse;
    p.x0 = cx, p.y0 = cy, p.x1 = rx, p.y1 = ry, p.colour = c;
    parts.push_back(p);
  };
  const double pen = std::max(0.52, 0.55 / unit);  // strokes stay visible at the smallest size

  IconPart legs;
  legs.kind = IconPart::Strokes;
  legs.lines = {
      {{9, 14}, {4, 9}, {1.5, 4}},    {{8, 19}, {3, 18}, {0.6, 22}},    {{10, 24}, {6, 27}, {4, 31.4}},
      {{23, 14}, {28, 9}, {30.5, 4}}, {{24, 19}, {29, 18}, {31.4, 22}}, {{22, 24}, {26, 27}, {28, 31.4}},
  };
  legs.r = pen, legs.colour = kBlack;
  parts.push_back(legs);

  ellipsePart(16, 18, 10.4, 10.4, kBlack);
  ellipsePart(16, 18, 9.4, 9.4, kMaroon);
  ellipsePart(16 - 1.3, 18 - 1.3, 8.4, 8.4, kRed);
  ellipsePart(12.4, 9.6, 1.2, 0.8, kWhite);

  // The eyes: black rims, yellow, olive lower lids, pupils looking ahead with a glint.
  for (double ex : {8.0, 16.0}) {
    ellipsePart(ex + 4, 15.5, 4, 5.5, kBlack);
    ellipsePart(ex + 4, 15.5, 3.1, 4.6, kYellow);
    IconPart lid;
    lid.kind = IconPart::LowerLid;
    lid.x0 = ex + 4, lid.y0 = 15.5, lid.x1 = 3.1, lid.y1 = 4.6, lid.r = 1.2, lid.colour = kOlive;
    parts.push_back(lid);
    IconPart pupil;
    pupil.kind = IconPart::RoundRect;
    pupil.x0 = ex + 4, pupil.y0 = 13.8, pupil.x1 = ex + 6, pupil.y1 = 17.2, pupil.r = 0.6, pupil.colour = kBlack;
    parts.push_back(pupil);
    if (unit >= 1) ellipsePart(ex + 4.6, 14.5, 0.45, 0.45, kWhite);
  }
  // A small grin under the eyes.
  IconPart grin;
  grin.kind = IconPart::Strokes;
  grin.lines = {{{12.5, 22.5}, {13.5, 23.5}, {18.5, 23.5}, {19.5, 22.5}}};
  grin.r = pen, grin.colour = kBlack;
  parts.push_back(grin);
  return parts;
}

Image paintIconAt(int size) {
  const double u = size / 32.0;
  Image img(size, size, kSilver);
  stoneTilesAt(img, u);
  for (const IconPart& part : iconFigure(u)) {
    switch (part.kind) {
      case IconPart::Ellipse:
        fill(img, ellipse(part.x0 * u, part.y0 * u, part.x1 * u, part.y1 * u), part.colour);
        break;
      case IconPart::LowerLid: {
        const Shape inner = ellipse(part.x0 * u, part.y0 * u, part.x1 * u, part.y1 * u);
        fill(img, subtract(inner, translate(inner, 0, -part.r * u)), part.colour);
        break;
      }
      case IconPart::RoundRect:
        fill(img, roundRect(part.x0 * u, part.y0 * u, part.x1 * u, part.y1 * u, part.r * u), part.colour);
        break;
      case IconPart::Strokes: {
        std::vector<std::vector<Pt>> lines;
        for (const auto& line : part.lines) {
          std::vector<Pt> points;
          for (const Pt& p : line) points.push_back(at(u, p.x, p.y));
          lines.push_back(points);
        }
        fill(img, lines.size() == 1 ? stroke(lines[0], part.r * u) : strokes(lines, part.r * u), part.colour);
        break;
      }
    }
  }
  return img;
}

namespace {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string hex(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

std::string svgRect(double x, double y, double w, double h, Rgb c) {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) + "\" fill=\"" +
         hex(c) + "\"/>\n";
}

std::string svgEllipse(double cx, double cy, double rx, double ry, const std::string& attributes) {
  return "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) + "\" " +
         attributes + "/>\n";
}

}  // namespace

std::string drawIconSvg() {
  // The large sizes' drawing: joints and lit edges 0.75 units wide, pits in 0.5-unit cells.
  const double edge = 0.75, speck = 0.5;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- The program icon, drawn by tools/artgen from the shapes of its PNG sizes. -->\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\">\n";
  svg += svgRect(0, 0, 32, 32, kSilver);
  // Stone tiles, the lowest-ranked colour first: grey pits, then the pits along a block's joints, then the
  // lit edges, then the joints themselves.
  std::string pits;
  for (int cy = 0; cy < 32 / speck; ++cy) {
    for (int cx = 0; cx < 32 / speck; ++cx) {
      if (noise01(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), 9) < 0.08) {
        pits += "M" + num(cx * speck) + " " + num(cy * speck) + "h" + num(speck) + "v" + num(speck) + "h-" +
                num(speck) + "z";
      }
    }
  }
  svg += "<path fill=\"" + hex(kGrey) + "\" d=\"" + pits + "\"/>\n";
  std::string bands, lit, joints;
  for (int row = 0; row < 4; ++row) {
    const double y = row * 8.0;
    for (int block = 0; block < 5; ++block) {
      const double x = block * 8.0 - (row % 2) * 4;  // the block's left edge in icon units
      if (noise01(static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(row), 5) < 0.35) {
        bands += svgRect(x + 8 - 2 * edge, y, edge, 8, kGrey) + svgRect(x, y + 8 - 2 * edge, 8, edge, kGrey);
      }
      lit += svgRect(x, y, 8, edge, kWhite) + svgRect(x, y, edge, 8, kWhite);
      joints += svgRect(x + 8 - edge, y, edge, 8, kGrey) + svgRect(x, y + 8 - edge, 8, edge, kGrey);
    }
  }
  svg += bands + lit + joints;

  int lids = 0;
  for (const IconPart& part : iconFigure(8)) {
    switch (part.kind) {
      case IconPart::Ellipse:
        svg += svgEllipse(part.x0, part.y0, part.x1, part.y1, "fill=\"" + hex(part.colour) + "\"");
        break;
      case IconPart::LowerLid: {
        // The eye's ellipse less itself moved up: a mask that shows only the crescent below.
        const std::string id = "lid" + std::to_string(++lids);
        svg += "<mask id=\"" + id + "\">\n" + svgEllipse(part.x0, part.y0, part.x1, part.y1, "fill=\"#ffffff\"") +
               svgEllipse(part.x0, part.y0 - part.r, part.x1, part.y1, "fill=\"#000000\"") + "</mask>\n";
        svg += svgEllipse(part.x0, part.y0, part.x1, part.y1,
                          "fill=\"" + hex(part.colour) + "\" mask=\"url(#" + id + ")\"");
        break;
      }
      case IconPart::RoundRect:
        svg += "<rect x=\"" + num(part.x0) + "\" y=\"" + num(part.y0) + "\" width=\"" + num(part.x1 - part.x0) +
               "\" height=\"" + num(part.y1 - part.y0) + "\" rx=\"" + num(part.r) + "\" fill=\"" + hex(part.colour) +
               "\"/>\n";
        break;
      case IconPart::Strokes: {
        std::string d;
        for (const auto& line : part.lines) {
          for (std::size_t i = 0; i < line.size(); ++i)
            d += (i == 0 ? "M" : "L") + num(line[i].x) + " " + num(line[i].y);
        }
        svg += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + hex(part.colour) + "\" stroke-width=\"" +
               num(2 * part.r) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        break;
      }
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace artgen
