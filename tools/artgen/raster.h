// Pixel buffers, shapes and the supersampled painter the art generator draws every picture with.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb rgb(int r, int g, int b) {
  return Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// The value a colour takes on the game's 16-bit display (low bits dropped).
constexpr std::uint16_t rgb565(Rgb c) {
  return static_cast<std::uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
Rgb shade(Rgb c, double f);       // f < 1 darkens toward black, f > 1 lightens toward white

class Image {
 public:
  Image(int width, int height, Rgb fill);
  int width() const { return w_; }
  int height() const { return h_; }
  Rgb& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  const Rgb& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  void blend(int x, int y, Rgb c, double alpha);

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

struct Pt {
  double x = 0, y = 0;
};

// A region of the plane: an inside test and a box that holds it (pixels outside the box are skipped).
struct Shape {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::function<bool(double, double)> contains;
};

Shape rect(double x0, double y0, double x1, double y1);
Shape roundRect(double x0, double y0, double x1, double y1, double radius);
Shape ellipse(double cx, double cy, double rx, double ry);
Shape polygon(std::vector<Pt> points);
// Every point within `radius` of the polyline (a pen stroke with round ends and joins).
Shape stroke(std::vector<Pt> points, double radius);
Shape strokes(const std::vector<std::vector<Pt>>& lines, double radius);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape translate(Shape s, double dx, double dy);

using Paint = std::function<Rgb(double, double)>;

// Anti-aliased fill: each pixel blends toward the paint by the share of its 4x4 samples inside.
void fill(Image& img, const Shape& s, Rgb colour, double opacity = 1.0);
void fill(Image& img, const Shape& s, const Paint& paint, double opacity = 1.0);
// Hard fill for pictures with a fixed colour count: a pixel is set when its centre is inside.
void fillHard(Image& img, const Shape& s, Rgb colour);

// A one-pixel line through pixel centres (one pixel per step along the longer axis), for crisp
// strokes in pictures with a fixed colour count.
void line1px(Image& img, Pt a, Pt b, Rgb colour);
void polyline1px(Image& img, const std::vector<Pt>& points, Rgb colour);

// Points along an elliptic arc, angles in degrees (0 = right, 90 = down, screen coordinates).
std::vector<Pt> arc(double cx, double cy, double rx, double ry, double fromDeg, double toDeg);
std::vector<Pt> join(std::vector<Pt> a, const std::vector<Pt>& b);

// Sine and cosine from plain arithmetic, so every build writes the same bytes whatever its maths library.
double sinDeg(double deg);
double cosDeg(double deg);

// Integer hash noise: the same inputs give the same value on every run.
std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c);
double noise01(std::uint32_t a, std::uint32_t b, std::uint32_t c);  // in [0, 1)

// Moves every pixel that would turn into `key` on the 16-bit display (except the listed ones) off it.
void keepOffKey(Image& img, Rgb key, const std::vector<Pt>& keyPixels);

}  // namespace artgen
