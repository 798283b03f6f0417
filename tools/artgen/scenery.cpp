// The road texture, the city skyline, the finish marker and the pointer arrow.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "pictures.h"

namespace artgen {

namespace {

constexpr int kRoadW = 341, kRoadH = 231;
constexpr int kLevels = 19, kTints = 5, kKeyLevel = 7;
constexpr std::uint32_t kSeed = 0x5EED0A5Fu;

int wrap(int v, int n) { return ((v % n) + n) % n; }

// Lightness levels of grey-purple, each in five tints; level 7 neutral is the key colour itself.
std::vector<Rgb> asphaltPalette() {
  static const int tint[kTints][3] = {{0, 0, 0}, {4, 1, -3}, {-3, 0, 5}, {1, 4, 0}, {5, -2, 3}};
  std::vector<Rgb> pal(256, rgb(0, 0, 0));  // unused entries repeat black, a standard colour
  for (int level = 0; level < kLevels; ++level) {
    const double d = level - kKeyLevel;
    for (int t = 0; t < kTints; ++t) {
      pal[static_cast<std::size_t>(level * kTints + t)] = rgb(static_cast<int>(std::lround(90 + 5.2 * d)) + tint[t][0],
                                                              static_cast<int>(std::lround(68 + 4.3 * d)) + tint[t][1],
                                                              static_cast<int>(std::lround(90 + 5.0 * d)) + tint[t][2]);
    }
  }
  for (int i = 0; i < kLevels * kTints; ++i) {
    for (int j = 0; j < i; ++j) {
      if (pal[i] == pal[j]) throw std::logic_error("asphalt palette colours must be distinct");
    }
  }
  return pal;
}

// Smooth noise on an 11-pixel lattice; 341 and 231 are both multiples of 11, so it wraps with the tile.
double blotch(int x, int y) {
  constexpr int cell = 11, cx = kRoadW / cell, cy = kRoadH / cell;
  const int gx = x / cell, gy = y / cell;
  const double fx = (x % cell + 0.5) / cell, fy = (y % cell + 0.5) / cell;
  auto v = [](int i, int j) {
    return noise01(static_cast<std::uint32_t>(wrap(i, cx)), static_cast<std::uint32_t>(wrap(j, cy)), kSeed + 7);
  };
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = v(gx, gy) + (v(gx + 1, gy) - v(gx, gy)) * sx;
  const double bottom = v(gx, gy + 1) + (v(gx + 1, gy + 1) - v(gx, gy + 1)) * sx;
  return top + (bottom - top) * sy - 0.5;
}

double white(int x, int y, std::uint32_t salt) {
  return noise01(static_cast<std::uint32_t>(wrap(x, kRoadW)), static_cast<std::uint32_t>(wrap(y, kRoadH)),
                 kSeed + salt);
}

}  // namespace

IndexedImage paintAsphalt() {
  IndexedImage img;
  img.width = kRoadW;
  img.height = kRoadH;
  img.palette = asphaltPalette();
  img.indices.resize(static_cast<std::size_t>(kRoadW) * kRoadH);
  for (int y = 0; y < kRoadH; ++y) {
    for (int x = 0; x < kRoadW; ++x) {
      // Per-pixel grain plus a 3x3 blurred grain (wrapping, so the tile has no seams).
      const double g1 = (white(x, y, 1) + white(x, y, 2) + white(x, y, 3) - 1.5) / 0.5;
      double blur = 0;
      for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) blur += white(x + i, y + j, 4);
      }
      const double g2 = (blur / 9 - 0.5) / 0.0962;
      double lum = kKeyLevel + 1.0 * g1 + 1.3 * g2 + 1.6 * blotch(x, y);
      const double speck = white(x, y, 5);
      if (speck < 0.010)
        lum += 4.5;  // pale gravel
      else if (speck < 0.022)
        lum -= 3.0;  // dark pits
      const int level = std::clamp(static_cast<int>(std::lround(lum)), 0, kLevels - 1);
      const double t = white(x, y, 6);
      const int tint = t < 0.6 ? 0 : 1 + static_cast<int>((t - 0.6) / 0.1);
      img.indices[static_cast<std::size_t>(y) * kRoadW + x] =
          static_cast<std::uint8_t>(level * kTints + std::min(tint, kTints - 1));
    }
  }
  img.indices[0] = static_cast<std::uint8_t>(kKeyLevel * kTints);  // the key colour, stored as a number
  return img;
}

namespace {

// The skyline repeats every 299 columns: the three skyline layers stand 341, 341 and 299 apart, and the
// last 42 columns of the picture repeat its first 42, so both joins continue the same strip.
constexpr int kStripW = 299;
constexpr int kCityH = 93;  // rows 0..92 are city; the road texture takes over below
constexpr int kHorizon = 62;

struct Building {
  int x0, x1, top;
  int kind;  // 0 flat, 1 stepped, 2 spire, 3 dome, 4 antenna
};

const Rgb kSkyLow = rgb(246, 216, 240);
const Rgb kFar = rgb(190, 146, 208);
const Rgb kNear = rgb(208, 122, 168);
const Rgb kStreet = rgb(150, 96, 138);

Rgb skyAt(double y) {
  const double t = std::clamp(y / 84.0, 0.0, 1.0);
  return mix(kSkyKey, kSkyLow, t * t * (3 - 2 * t) * 0.85 + t * 0.15);
}

std::vector<Building> layout(int from, int to, int minTop, int spanTop, int minW, int spanW, std::uint32_t salt) {
  std::vector<Building> out;
  int x = from;
  for (int i = 0;; ++i) {
    const auto n = [&](int k) { return hash3(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k), salt); };
    const int w = minW + static_cast<int>(n(1) % static_cast<std::uint32_t>(spanW));
    if (x + w > to) break;
    const int top = minTop + static_cast<int>(n(2) % static_cast<std::uint32_t>(spanTop));
    out.push_back({x, x + w, top, static_cast<int>(n(3) % 5)});
    x += w + static_cast<int>(n(4) % 4);
  }
  return out;
}

// One building body with its light left edge, shaded right edge and roof shape.
void drawBuilding(Image& img, const Building& b, Rgb body, bool near, std::uint32_t salt) {
  const double w = b.x1 - b.x0;
  const Paint paint = [&](double x, double y) {
    const double across = (x - b.x0) / w;
    Rgb c = shade(body, 1.0 + 0.06 * (0.5 - across));
    if (x - b.x0 < 1.0) c = shade(body, 1.12);
    if (b.x1 - x < 1.5) c = shade(body, 0.9);
    return mix(c, kSkyLow, std::clamp((y - 40) / 90.0, 0.0, 0.35));  // haze toward the street
  };
  fill(img, rect(b.x0, b.top, b.x1, kCityH), paint);
  const double mid = (b.x0 + b.x1) / 2.0;
  switch (b.kind) {
    case 1:  // stepped top
      fill(img, rect(b.x0 + w * 0.25, b.top - 4, b.x1 - w * 0.25, b.top + 1), paint);
      break;
    case 2:  // spire
      if (w >= 12) {
        fill(img, rect(mid - 3, b.top - 5, mid + 3, b.top + 1), paint);
        fill(img, polygon({{mid - 2.5, b.top - 5.0}, {mid, b.top - 17.0}, {mid + 2.5, b.top - 5.0}}), paint);
      }
      break;
    case 3:  // dome
      fill(img, intersect(ellipse(mid, b.top + 0.5, w * 0.32, 5.5), rect(b.x0, b.top - 7, b.x1, b.top + 1)), paint);
      break;
    case 4:  // antenna
      fill(img, rect(mid + w * 0.15, b.top - 9, mid + w * 0.15 + 1, b.top), shade(body, 0.85));
      break;
    default:
      break;
  }
  // Windows: a grid of small panes, some lit.
  const int paneW = near ? 2 : 1, paneH = near ? 3 : 2, stepX = near ? 4 : 3, stepY = near ? 6 : 5;
  for (int y = b.top + 4; y + paneH < 80; y += stepY) {
    for (int x = b.x0 + 2; x + paneW < b.x1 - 1; x += stepX) {
      const double r = noise01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), salt);
      Rgb pane;
      if (near) {
        pane = r < 0.28 ? rgb(255, 232, 214) : r < 0.75 ? shade(body, 0.84) : shade(body, 1.06);
      } else {
        if (r > 0.45) continue;
        pane = r < 0.15 ? shade(body, 1.10) : shade(body, 0.92);
      }
      fill(img, rect(x, y, x + paneW, y + paneH), mix(pane, kSkyLow, std::clamp((y - 40) / 90.0, 0.0, 0.3)));
    }
  }
}

Image paintCityStrip() {
  Image strip(kStripW, kCityH, kSkyKey);
  for (int y = 0; y < kCityH; ++y) {
    for (int x = 0; x < kStripW; ++x) strip.at(x, y) = skyAt(y);
  }
  // Soft clouds, kept clear of the strip's ends so the joins stay clean.
  const Rgb cloud = rgb(250, 226, 246);
  fill(strip, ellipse(120, 14, 30, 3.2), cloud, 0.55);
  fill(strip, ellipse(140, 11, 16, 2.4), cloud, 0.5);
  fill(strip, ellipse(226, 24, 24, 2.6), cloud, 0.45);
  fill(strip, ellipse(78, 30, 18, 2.0), cloud, 0.4);

  // Far lilac towers over a continuous low roofline; the first 42 columns hold one tower of their own.
  fill(strip, rect(0, kHorizon, kStripW, kCityH),
       [](double, double y) { return mix(kFar, kSkyLow, std::clamp((y - 40) / 90.0, 0.0, 0.35)); });
  std::vector<Building> far = layout(46, 292, 12, 36, 9, 14, 11);
  far.push_back({12, 30, 22, 2});
  for (const Building& b : far) drawBuilding(strip, b, kFar, false, 21);

  // Nearer pink blocks with lit windows.
  std::vector<Building> nearRow = layout(49, 288, 36, 26, 12, 16, 31);
  nearRow.push_back({6, 36, 44, 4});
  for (const Building& b : nearRow) drawBuilding(strip, b, kNear, true, 41);

  // Street level: a darker band at the foot of the houses.
  fill(strip, rect(0, 80, kStripW, kCityH), kStreet);
  fill(strip, rect(0, 80, kStripW, 81), shade(kStreet, 1.15));
  return strip;
}

}  // namespace

Image paintBackground(const IndexedImage& asphalt) {
  const Image strip = paintCityStrip();
  Image img(kRoadW, 150, kSkyKey);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < kRoadW; ++x) {
      const Rgb road = asphalt.colourAt(x, y);
      if (y < 84) {
        img.at(x, y) = strip.at(x % kStripW, y);
      } else if (y <= 92) {
        img.at(x, y) = mix(strip.at(x % kStripW, y), road, (y - 83) / 10.0);
      } else {
        img.at(x, y) = road;
      }
    }
  }
  img.at(0, 0) = kSkyKey;
  return img;
}

Image paintFinish() {
  const Rgb grey = rgb(128, 128, 128);
  Image img(22, 82, grey);
  // Outline 13 x 76 with its top-left corner at (3, 1); a lit left side and a shaded right side inside.
  fill(img, rect(3, 1, 16, 77), rgb(120, 0, 0));
  for (int y = 2; y < 76; ++y) {
    for (int x = 4; x < 15; ++x) {
      Rgb c = rgb(255, 0, 0);
      if (x == 5 || x == 6) c = rgb(255, 92, 80);
      if (x == 13) c = rgb(214, 0, 0);
      if (x == 14) c = rgb(178, 0, 0);
      if (y == 2) c = mix(c, rgb(255, 150, 140), 0.6);
      img.at(x, y) = c;
    }
  }
  return img;
}

Image paintPointer() {
  Image img(35, 33, rgb(0, 0, 0));
  const std::vector<Pt> arrow = {{0, 0},       {0, 25.5},    {6.2, 19.8}, {10.4, 29.6},
                                 {15.0, 27.6}, {10.9, 18.2}, {19.0, 18.2}};
  const Shape body = polygon(arrow);
  std::vector<Pt> ring = arrow;
  ring.push_back(arrow.front());
  const Shape edge = stroke(ring, 1.05);
  // The outer edge is hard: anything darker would turn into the see-through black.
  fillHard(img, unite(body, edge), rgb(72, 72, 76));
  const Shape inner = subtract(body, stroke(ring, 1.6));
  fill(img, inner, [](double x, double y) { return mix(rgb(255, 255, 255), rgb(214, 218, 226), (x + y) / 40.0); });
  img.at(0, 0) = rgb(72, 72, 76);  // the tip
  return img;
}

}  // namespace artgen
