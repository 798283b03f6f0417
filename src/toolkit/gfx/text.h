// Text on surfaces: fonts found by family name, anti-aliased rendering with a cache, and the canvas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/gfx/font_lookup.h"
#include "toolkit/gfx/surface.h"
#include "platform/system/cp1251.h"

namespace brimto {

// The screen density the game's point sizes are meant for.
constexpr int kScreenPixelsPerInch = 96;

// Character height in pixels (the font's em) of a size in points: points * 96 / 72, rounded to nearest.
int PointsToPixels(int points);

struct TextSize {
  int Width = 0;
  int Height = 0;
};

// Draws Windows-1251 texts in a family and size onto surfaces. Rendered texts are kept in a bounded
// cache (least recently used goes first), so redrawing an unchanged text renders no glyph.
class TextRenderer {
 public:
  using Resolver = std::function<FontFace(const std::string& family)>;
  static constexpr std::size_t kDefaultCacheCapacity = 512;

  explicit TextRenderer(std::size_t cacheCapacity = kDefaultCacheCapacity, Resolver resolver = ResolveFontFamily);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The one renderer the program's canvases share.
  static TextRenderer& Shared();

  // Blends the text onto dst with its cell's top-left corner at (x, y), clipped; nothing behind it.
  // A scale above 1 renders the font at that many times its pixel size (windows shown enlarged).
  void Draw(Surface& dst, int x, int y, const std::string& family, int points, TColor color, const AnsiString& text,
            int scale = 1);
  // Width of the text and height of its cell (the font's line height), as Draw lays it out.
  TextSize Extent(const std::string& family, int points, const AnsiString& text, int scale = 1);
  // Height of a text cell, and the baseline's distance from the cell's top.
  int CellHeight(const std::string& family, int points, int scale = 1);
  int Ascent(const std::string& family, int points, int scale = 1);
  // Breaks a text into lines no wider than width, at spaces; line breaks in the text are kept.
  // A word wider than width stands alone on its line.
  std::vector<AnsiString> WrapText(const std::string& family, int points, const AnsiString& text, int width);

  // How many texts were actually rendered (cache misses), since construction.
  std::uint64_t GlyphRenders() const { return glyphRenders_; }
  std::size_t CachedTexts() const;
  // Bytes the cache holds for its keys and bitmaps.
  std::size_t CachedBytes() const;
  std::size_t CacheCapacity() const { return capacity_; }
  void ClearCache();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::size_t capacity_;
  std::uint64_t glyphRenders_ = 0;
};

enum class TBrushStyle { Solid, Clear };

struct TFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points
  TColor Color = clBlack;
};

struct TBrush {
  TBrushStyle Style = TBrushStyle::Solid;
  TColor Color = clWhite;
};

// A text canvas bound to a surface. It is taken by the first output and held until Release();
// images must not be drawn on the surface while it is held.
class TCanvas {
 public:
  explicit TCanvas(Surface* surface = nullptr, TextRenderer* renderer = nullptr);

  TFont Font;
  TBrush Brush;

  // Writes the text with its cell's top-left at (x, y) in Font; a solid brush fills the cell first.
  void TextOut(int x, int y, const AnsiString& text);
  TextSize TextExtent(const AnsiString& text);
  int TextWidth(const AnsiString& text) { return TextExtent(text).Width; }
  int TextHeight(const AnsiString& text) { return TextExtent(text).Height; }

  void Release() { held_ = false; }
  bool Held() const { return held_; }

  // Binds the canvas to another surface (the display recreates its back surface); releases it first.
  void SetSurface(Surface* surface);
  Surface* Target() const { return surface_; }
  TextRenderer& Renderer() const { return *renderer_; }

 private:
  Surface* surface_;
  TextRenderer* renderer_;
  bool held_ = false;
};

}  // namespace brimto
