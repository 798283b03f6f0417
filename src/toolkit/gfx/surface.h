// Drawing surfaces: the display's 16-bit back surface, catalogue pictures and dialog canvases.
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace brimto {

// A pixel colour as the game names it: red + 256 * green + 65536 * blue.
using TColor = std::uint32_t;

constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr int ColorRed(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorGreen(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorBlue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clOlive = RGBColor(128, 128, 0);
constexpr TColor clNavy = RGBColor(0, 0, 128);
constexpr TColor clPurple = RGBColor(128, 0, 128);
constexpr TColor clTeal = RGBColor(0, 128, 128);
constexpr TColor clGray = RGBColor(128, 128, 128);
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clLime = RGBColor(0, 255, 0);
constexpr TColor clYellow = RGBColor(255, 255, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clFuchsia = RGBColor(255, 0, 255);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clWhite = RGBColor(255, 255, 255);

enum class PixelFormat { RGB565, XRGB8888 };

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// Owns one SDL surface. Move-only.
class Surface {
 public:
  Surface(int width, int height, PixelFormat format = PixelFormat::RGB565);
  explicit Surface(SDL_Surface* adopt);  // takes ownership
  // Decodes a BMP file held in memory into a surface of the given format; throws when it is no BMP.
  static Surface FromBmp(const void* data, std::size_t size, PixelFormat format = PixelFormat::XRGB8888);
  ~Surface();
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const;
  int Height() const;
  PixelFormat Format() const { return format_; }
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }

  // The pixel value a colour takes on this surface.
  std::uint32_t MapColor(TColor c) const;
  // The colour a pixel value shows, expanded back to 8 bits per channel.
  TColor PixelColor(std::uint32_t pixel) const;

  void Fill(std::uint32_t pixel);
  void FillRect(const TRect& r, std::uint32_t pixel);
  std::uint32_t GetPixel(int x, int y) const;  // 0 outside the surface
  void SetPixel(int x, int y, std::uint32_t pixel);

  // Copies src onto this surface with its top-left at (x, y), clipped; with a key,
  // source pixels equal to it are skipped.
  void Draw(const Surface& src, int x, int y);
  void DrawKeyed(const Surface& src, int x, int y, std::uint32_t key);

  // Exchanges the pixels of two surfaces of one size and format (no pixel is copied); false, and nothing
  // changes, when they differ in either.
  bool SwapPixels(Surface& other);

  void* Pixels();
  const void* Pixels() const;
  int Pitch() const;
  SDL_Surface* Native() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  PixelFormat format_ = PixelFormat::RGB565;
};

}  // namespace brimto
