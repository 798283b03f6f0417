// Pixel buffers, shapes and the supersampled painter the art generator draws every picture with.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artgen {

namespace {

// Rounds to the nearest integer and then clamps, so a channel pushed out of range saturates
// instead of wrapping: 259.6 becomes 255, not 4.
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

double distToSegment(double px, double py, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = 0;
  // Projects the point onto the line and limits t to the segment, so past an end the distance is
  // to that end point; this is what rounds the ends of strokes. A zero-length segment keeps t at 0
  // and acts as a single point.
  if (len2 > 0) t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0);
  const double ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

constexpr int kSub = 4;  // samples per pixel along each axis

}  // namespace

Rgb mix(Rgb a, Rgb b, double t) {
  return Rgb{toByte(a.r + (b.r - a.r) * t), toByte(a.g + (b.g - a.g) * t), toByte(a.b + (b.b - a.b) * t)};
}

// A factor of 0.9 takes a channel of 200 to 180; 1.12 moves it 12% of the way to 255, giving 207.
// At 2 the result is white.
Rgb shade(Rgb c, double f) {
  if (f <= 1) return mix(rgb(0, 0, 0), c, f);
  return mix(c, rgb(255, 255, 255), f - 1);
}

Image::Image(int width, int height, Rgb fill)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fill) {}

// Pixels outside the image are ignored, and an alpha of 1 or more stores the colour exactly,
// without going through mix.
void Image::blend(int x, int y, Rgb c, double alpha) {
  if (!inside(x, y) || alpha <= 0) return;
  Rgb& d = at(x, y);
  d = alpha >= 1 ? c : mix(d, c, alpha);
}

// The right and bottom edges are excluded, so two rectangles that share an edge never both claim a
// sample on it.
Shape rect(double x0, double y0, double x1, double y1) {
  return Shape{x0, y0, x1, y1, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }};
}

Shape roundRect(double x0, double y0, double x1, double y1, double radius) {
  return Shape{x0, y0, x1, y1, [=](double x, double y) {
                 if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
                 // Finds the nearest point of the inner rectangle left after shrinking by the
                 // radius; the sample is inside when it lies within the radius of that point. The
                 // radius must not exceed half of either side, because std::clamp needs its lower
                 // limit no greater than its upper one.
                 const double cx = std::clamp(x, x0 + radius, x1 - radius);
                 const double cy = std::clamp(y, y0 + radius, y1 - radius);
                 return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
               }};
}

Shape ellipse(double cx, double cy, double rx, double ry) {
  return Shape{cx - rx, cy - ry, cx + rx, cy + ry, [=](double x, double y) {
                 const double u = (x - cx) / rx, v = (y - cy) / ry;
                 return u * u + v * v <= 1.0;
               }};
}

Shape polygon(std::vector<Pt> points) {
  Shape s;
  // The box starts inside out so that the first point sets all four sides. With no points it stays
  // that way, and the fill loops visit nothing.
  s.x0 = s.y0 = 1e9;
  s.x1 = s.y1 = -1e9;
  for (const Pt& p : points) {
    s.x0 = std::min(s.x0, p.x);
    s.y0 = std::min(s.y0, p.y);
    s.x1 = std::max(s.x1, p.x);
    s.y1 = std::max(s.y1, p.y);
  }
  s.contains = [pts = std::move(points)](double x, double y) {
    bool in = false;  // even-odd rule
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Pt& a = pts[i];
      const Pt& b = pts[j];
      // An edge counts only when its ends lie on different sides of y, which also rules out
      // horizontal edges and so a division by zero. The strict comparison makes a vertex shared by
      // two edges count consistently.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  return s;
}

Shape stroke(std::vector<Pt> points, double radius) { return strokes({std::move(points)}, radius); }

Shape strokes(const std::vector<std::vector<Pt>>& lines, double radius) {
  Shape s;
  s.x0 = s.y0 = 1e9;
  s.x1 = s.y1 = -1e9;
  for (const auto& line : lines) {
    for (const Pt& p : line) {
      s.x0 = std::min(s.x0, p.x - radius);
      s.y0 = std::min(s.y0, p.y - radius);
      s.x1 = std::max(s.x1, p.x + radius);
      s.y1 = std::max(s.y1, p.y + radius);
    }
  }
  // The lines are captured by value, so the shape stays valid after the caller's vector is gone. A
  // line with one point becomes a dot, and an empty line adds nothing.
  s.contains = [lines, radius](double x, double y) {
    for (const auto& line : lines) {
      if (line.size() == 1 && distToSegment(x, y, line[0], line[0]) <= radius) return true;
      for (std::size_t i = 1; i < line.size(); ++i) {
        if (distToSegment(x, y, line[i - 1], line[i]) <= radius) return true;
      }
    }
    return false;
  };
  return s;
}

Shape unite(Shape a, Shape b) {
  return Shape{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1),
               [a, b](double x, double y) { return a.contains(x, y) || b.contains(x, y); }};
}

Shape subtract(Shape a, Shape b) {
  // Removing points cannot enlarge the region, so the box of the first shape still holds the
  // result.
  return Shape{a.x0, a.y0, a.x1, a.y1, [a, b](double x, double y) { return a.contains(x, y) && !b.contains(x, y); }};
}

Shape intersect(Shape a, Shape b) {
  return Shape{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1),
               [a, b](double x, double y) { return a.contains(x, y) && b.contains(x, y); }};
}

Shape translate(Shape s, double dx, double dy) {
  // The box moves forward while the sample moves back, so the original test runs in its own
  // coordinates.
  return Shape{s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy,
               [s, dx, dy](double x, double y) { return s.contains(x - dx, y - dy); }};
}

void fill(Image& img, const Shape& s, Rgb colour, double opacity) {
  fill(
      img, s, [colour](double, double) { return colour; }, opacity);
}

void fill(Image& img, const Shape& s, const Paint& paint, double opacity) {
  const int px0 = std::max(0, static_cast<int>(std::floor(s.x0)) - 1);
  const int py0 = std::max(0, static_cast<int>(std::floor(s.y0)) - 1);
  const int px1 = std::min(img.width() - 1, static_cast<int>(std::ceil(s.x1)) + 1);
  const int py1 = std::min(img.height() - 1, static_cast<int>(std::ceil(s.y1)) + 1);
  for (int y = py0; y <= py1; ++y) {
    for (int x = px0; x <= px1; ++x) {
      int hits = 0;
      for (int j = 0; j < kSub; ++j) {
        for (int i = 0; i < kSub; ++i) {
          if (s.contains(x + (i + 0.5) / kSub, y + (j + 0.5) / kSub)) ++hits;
        }
      }
      // Paint is asked once per touched pixel, at its centre. With 8 of 16 samples inside and
      // opacity 0.5, alpha is 0.25. Blending works on what is already there, so the order of
      // overlapping fills matters.
      if (hits > 0) img.blend(x, y, paint(x + 0.5, y + 0.5), opacity * hits / (kSub * kSub));
    }
  }
}

void fillHard(Image& img, const Shape& s, Rgb colour) {
  const int px0 = std::max(0, static_cast<int>(std::floor(s.x0)) - 1);
  const int py0 = std::max(0, static_cast<int>(std::floor(s.y0)) - 1);
  const int px1 = std::min(img.width() - 1, static_cast<int>(std::ceil(s.x1)) + 1);
  const int py1 = std::min(img.height() - 1, static_cast<int>(std::ceil(s.y1)) + 1);
  for (int y = py0; y <= py1; ++y) {
    for (int x = px0; x <= px1; ++x) {
      // The loop limits are already clipped to the image, which at() relies on because it does no
      // range check.
      if (s.contains(x + 0.5, y + 0.5)) img.at(x, y) = colour;
    }
  }
}

void line1px(Image& img, Pt a, Pt b, Rgb colour) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // Going from (62.5, 8.5) to (66.0, 4.6), the longer span of 3.9 rounds to 4 steps and sets five
  // pixels: (62,8), (63,7), (64,6), (65,5) and (66,4).
  const int steps = static_cast<int>(std::lround(std::max(std::fabs(dx), std::fabs(dy))));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    // Floor, unlike a plain cast, sends -0.5 to -1, so points just off the image are dropped
    // instead of landing in column 0.
    const int x = static_cast<int>(std::floor(a.x + dx * t));
    const int y = static_cast<int>(std::floor(a.y + dy * t));
    if (img.inside(x, y)) img.at(x, y) = colour;
  }
}

void polyline1px(Image& img, const std::vector<Pt>& points, Rgb colour) {
  for (std::size_t i = 1; i < points.size(); ++i) line1px(img, points[i - 1], points[i], colour);
}

double sinDeg(double deg) {
  // Reduce to [-180, 180), then to [-90, 90] by symmetry, then a Taylor series (error below 1e-15).
  double d = deg - 360.0 * std::floor((deg + 180.0) / 360.0);
  // For 235 degrees the reduction gives -125, and the next mirror step turns that into -55, which
  // has the same sine.
  if (d > 90.0) d = 180.0 - d;
  if (d < -90.0) d = -180.0 - d;
  const double x = d * (3.14159265358979323846 / 180.0);
  const double x2 = x * x;
  double term = x, sum = x;
  for (int n = 1; n < 12; ++n) {
    term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

double cosDeg(double deg) { return sinDeg(deg + 90.0); }

std::vector<Pt> arc(double cx, double cy, double rx, double ry, double fromDeg, double toDeg) {
  std::vector<Pt> pts;
  // Steps span at most 5 degrees, so an arc from 120 to 235 gets 23 steps and 24 points. Very
  // short arcs still get three points, and a toDeg below fromDeg runs the arc backwards.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(toDeg - fromDeg) / 5.0)));
  for (int i = 0; i <= steps; ++i) {
    const double a = fromDeg + (toDeg - fromDeg) * i / steps;
    pts.push_back({cx + rx * cosDeg(a), cy + ry * sinDeg(a)});
  }
  return pts;
}

std::vector<Pt> join(std::vector<Pt> a, const std::vector<Pt>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = 0x9E3779B9u ^ (a * 0x85EBCA6Bu) ^ (b * 0xC2B2AE35u) ^ (c * 0x27D4EB2Fu);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double noise01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Keeps the top 24 bits and divides by 2^24, so the largest result stays just below 1.
  return static_cast<double>(hash3(a, b, c) >> 8) / 16777216.0;
}

void keepOffKey(Image& img, Rgb key, const std::vector<Pt>& keyPixels) {
  const std::uint16_t k = rgb565(key);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      Rgb& p = img.at(x, y);
      if (rgb565(p) != k) continue;
      // One step of green is invisible at 8 bits but a different 16-bit value.
      p.g = static_cast<std::uint8_t>(p.g >= 4 ? p.g - 4 : p.g + 4);
    }
  }
  // Must follow the loop, which would otherwise shift these pixels too. They are set to the key
  // whatever they held before, and their coordinates must lie inside the image.
  for (const Pt& kp : keyPixels) img.at(static_cast<int>(kp.x), static_cast<int>(kp.y)) = key;
}

}  // namespace artgen
