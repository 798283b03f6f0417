// A small monoline capital alphabet (the Cyrillic and Latin letters, signs and marks the panels print).
#include "lettering.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace {

// Glyphs are drawn in a box 10 units tall (top 0, baseline 10); strokes are centre lines of the pen.
struct Glyph {
  double width;
  std::vector<std::vector<Pt>> lines;
};

std::vector<Pt> line(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y1}}; }

std::vector<Pt> lowerBowl(double x, double mid, double reach) {
  // A closed bowl from the stem at height `mid` down to the baseline, reaching `reach` to the right.
  const double r = (10 - mid) / 2;
  return join(join({{0, mid}, {x, mid}}, arc(x, mid + r, reach - x, r, -90, 90)), {{0, 10}});
}

const std::map<char32_t, Glyph>& glyphs() {
  static const std::map<char32_t, Glyph> table = [] {
    std::map<char32_t, Glyph> g;
    g[U'А'] = {7.6, {{{0, 10}, {3.8, 0}, {7.6, 10}}, line(1.5, 6.6, 6.1, 6.6)}};
    g[U'Б'] = {6.4, {{{6.0, 0}, {0, 0}, {0, 10}}, lowerBowl(3.4, 4.6, 6.4)}};
    g[U'В'] = {6.4,
               {line(0, 0, 0, 10), join(join({{0, 0}, {3.0, 0}}, arc(3.0, 2.3, 2.8, 2.3, -90, 90)), {{0, 4.6}}),
                lowerBowl(3.4, 4.6, 6.4)}};
    g[U'Д'] = {8.4,
               {{{2.2, 0}, {7.0, 0}, {7.0, 10}},
                {{2.2, 0}, {2.1, 4.0}, {1.7, 7.4}, {0.8, 10}},
                line(0, 10, 8.4, 10),
                line(0, 10, 0, 12.4),
                line(8.4, 10, 8.4, 12.4)}};
    g[U'Е'] = {5.8, {{{5.8, 0}, {0, 0}, {0, 10}, {5.8, 10}}, line(0, 5, 5.0, 5)}};
    g[U'К'] = {6.6, {line(0, 0, 0, 10), line(6.3, 0, 0.3, 5.7), line(2.4, 3.9, 6.6, 10)}};
    g[U'О'] = {7.8, {arc(3.9, 5, 3.9, 5, 0, 360)}};
    g[U'Р'] = {6.0, {join(join({{0, 10}, {0, 0}, {3.2, 0}}, arc(3.2, 2.75, 2.8, 2.75, -90, 90)), {{0, 5.5}})}};
    g[U'С'] = {7.0, {arc(3.9, 5, 3.9, 5, -42, -318)}};
    g[U'Т'] = {7.0, {line(0, 0, 7.0, 0), line(3.5, 0, 3.5, 10)}};
    g[U'Ы'] = {8.4, {line(0, 0, 0, 10), lowerBowl(2.9, 4.6, 5.8), line(8.4, 0, 8.4, 10)}};
    g[U':'] = {0.0, {{{0, 3.8}}, {{0, 9.6}}}};
    g[U'?'] = {6.6, {join(arc(3.3, 3.1, 3.3, 3.1, -165, 55), {{3.3, 6.4}, {3.3, 7.1}}), {{3.3, 9.9}}}};
    g[U'$'] = {
        7.0, {join(arc(3.5, 2.8, 3.3, 2.8, -25, -270), arc(3.5, 7.2, 3.5, 2.8, -90, 155)), line(3.5, -1.8, 3.5, 11.8)}};
    g[U' '] = {3.5, {}};
    // The Latin capitals of the English panels; those that look like Cyrillic ones share their strokes.
    for (const auto& [latin, cyrillic] :
         {std::pair{U'A', U'А'}, {U'C', U'С'}, {U'E', U'Е'}, {U'K', U'К'}, {U'O', U'О'}, {U'T', U'Т'}})
      g[latin] = g[cyrillic];
    g[U'R'] = {6.4,
               {join(join({{0, 10}, {0, 0}, {3.2, 0}}, arc(3.2, 2.75, 2.8, 2.75, -90, 90)), {{0, 5.5}}),
                line(3.0, 5.5, 6.4, 10)}};
    g[U'D'] = {7.2, {join(join({{0, 10}, {0, 0}, {2.4, 0}}, arc(2.4, 5, 4.8, 5, -90, 90)), {{0, 10}})}};
    g[U'S'] = {7.0, {join(arc(3.5, 2.8, 3.3, 2.8, -25, -270), arc(3.5, 7.2, 3.5, 2.8, -90, 155))}};
    g[U'H'] = {6.4, {line(0, 0, 0, 10), line(6.4, 0, 6.4, 10), line(0, 5, 6.4, 5)}};
    g[U'I'] = {0.0, {line(0, 0, 0, 10)}};
    return g;
  }();
  return table;
}

std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

const Glyph& glyphFor(char32_t c) {
  const auto it = glyphs().find(c);
  if (it == glyphs().end()) throw std::invalid_argument("no glyph for a character of a caption");
  return it->second;
}

}  // namespace

double textWidth(const std::string& utf8, const TextStyle& style) {
  const double unit = style.capHeight / 10;
  double w = 0;
  const std::u32string text = decodeUtf8(utf8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    w += glyphFor(text[i]).width;
    if (i + 1 < text.size()) w += style.tracking;
  }
  return (w + style.weight) * unit;
}

Shape textShape(const std::string& utf8, double x, double baseline, const TextStyle& style) {
  const double unit = style.capHeight / 10;
  const double half = style.weight / 2;
  std::vector<std::vector<Pt>> lines;
  // The pen's outer edge touches the cap line and the baseline: centre lines run half a pen inside.
  const double top = baseline - style.capHeight + half * unit;
  const double squeeze = unit * (10 - style.weight) / 10;
  double pen = half;  // the first stem's outer edge sits at x
  for (char32_t c : decodeUtf8(utf8)) {
    const Glyph& g = glyphFor(c);
    for (const auto& l : g.lines) {
      std::vector<Pt> placed;
      for (const Pt& p : l) placed.push_back({x + (pen + p.x) * unit, top + p.y * squeeze});
      lines.push_back(std::move(placed));
    }
    pen += g.width + style.tracking;
  }
  return strokes(lines, half * unit);
}

}  // namespace artgen
