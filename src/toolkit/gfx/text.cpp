// Text on surfaces through SDL_ttf, with a cache of rendered texts.
#include "toolkit/gfx/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <list>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace brimto {

int PointsToPixels(int points) {
  // Rounded to nearest, halves away from zero.
  const long scaled = static_cast<long>(points) * kScreenPixelsPerInch;
  return static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72);
}

namespace {

struct OpenFont {
  TTF_Font* font = nullptr;
  int height = 0;
  int ascent = 0;
  int pixels = 0;  // pixels per em
  // Advance of each Windows-1251 character, filled on first use (-1: not yet known).
  std::array<int, 256> advances;
};

// The code point of each Windows-1251 byte (0 for a byte the converter rejects).
const std::array<Uint32, 256>& Cp1251CodePoints();

// A rendered text as its coverage (SDL_ttf's blended output is the text colour everywhere with the
// coverage in alpha), trimmed to its inked box, placed relative to the text cell's top-left.
struct Rendered {
  int left = 0, top = 0;
  int width = 0, height = 0;  // 0 when the text has nothing to draw
  TColor color = clBlack;
  std::vector<std::uint8_t> coverage;  // width * height, row by row
};

// Next code point of well-formed UTF-8 (what the converter produces); advances i.
Uint32 NextCodePoint(const std::string& s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<Uint32>(static_cast<unsigned char>(s[k])); };
  const Uint32 c = b(i);
  std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (i + n > s.size()) n = s.size() - i;
  Uint32 cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (b(i + k) & 0x3F);
  i += n;
  return cp;
}

const std::array<Uint32, 256>& Cp1251CodePoints() {
  static const std::array<Uint32, 256> table = [] {
    std::array<Uint32, 256> t{};
    for (int b = 1; b < 256; ++b) {
      const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
      std::size_t i = 0;
      t[static_cast<std::size_t>(b)] = utf8.empty() ? 0 : NextCodePoint(utf8, i);
    }
    return t;
  }();
  return table;
}

void AppendBytes(std::string& key, std::uint32_t v) {
  char bytes[4];
  std::memcpy(bytes, &v, 4);
  key.append(bytes, 4);
}

}  // namespace

struct TextRenderer::Impl {
  Resolver resolver;
  bool ttfStarted = false;
  std::map<std::string, FontFace> faces;
  std::map<std::pair<std::string, int>, OpenFont> fonts;  // by family and pixels per em

  // The cache: most recently used first; the index's keys view the strings held in the list.
  using Lru = std::list<std::pair<std::string, Rendered>>;
  Lru lru;
  std::unordered_map<std::string_view, Lru::iterator> index;
  std::string keyBuffer;

  ~Impl() {
    for (auto& f : fonts) TTF_CloseFont(f.second.font);
    if (ttfStarted) TTF_Quit();
  }

  OpenFont& Font(const std::string& family, int points, int scale) {
    // Enlarged text is the design's pixel size times the scale, not a size in points of its own.
    const int pixels = std::max(1, PointsToPixels(points)) * std::max(1, scale);
    auto key = std::make_pair(family, pixels);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;

    auto faceIt = faces.find(family);
    if (faceIt == faces.end()) faceIt = faces.emplace(family, resolver(family)).first;
    const FontFace& face = faceIt->second;

    if (!ttfStarted) {
      if (TTF_Init() < 0) throw std::runtime_error("Cannot open the font \"" + family + "\": " + TTF_GetError());
      ttfStarted = true;
    }
    // A point is a pixel at 72 dpi: opening at the rounded pixel size makes the em exactly the
    // character height the 96 ppi sizes give, and keeps SDL_ttf's line metrics in step with its glyphs.
    TTF_Font* font = TTF_OpenFontIndexDPI(face.File.c_str(), pixels, face.Index, 72, 72);
    if (!font)
      throw std::runtime_error("Cannot open the font \"" + family + "\" (" + face.File + "): " + TTF_GetError());
    TTF_SetFontKerning(font, 0);  // the texts were laid out without kerning pairs
    OpenFont open{font, TTF_FontHeight(font), TTF_FontAscent(font), pixels, {}};
    open.advances.fill(-1);
    return fonts.emplace(std::move(key), open).first->second;
  }

  // How many characters of the text to render so that all that can show within `room` pixels right
  // of its start is there. Characters starting well past the edge cannot show, however long the text:
  // they are neither rendered nor cached. The count goes in steps of kClipStep, so a text sliding
  // over the edge keeps hitting the cache, and a short one is cut only when none of it shows.
  static constexpr std::size_t kClipStep = 64;
  static std::size_t VisibleLength(OpenFont& font, const AnsiString& text, int room) {
    // A glyph may reach back over its pen position; two ems of slack keep every visible one.
    const long limit = static_cast<long>(room) + 2L * font.pixels;
    long pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (pen > limit) return i == 0 ? 0 : std::min(text.size(), (i + kClipStep - 1) / kClipStep * kClipStep);
      int& advance = font.advances[static_cast<unsigned char>(text[i])];
      if (advance < 0) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, a = 0;
        const Uint32 cp = Cp1251CodePoints()[static_cast<unsigned char>(text[i])];
        advance =
            cp != 0 && TTF_GlyphMetrics32(font.font, cp, &minx, &maxx, &miny, &maxy, &a) == 0 ? std::max(0, a) : 0;
      }
      pen += advance;
    }
    return text.size();
  }

  const Rendered& Lookup(const std::string& family, int points, int scale, TColor color, const AnsiString& text,
                         std::size_t capacity, std::uint64_t& renders) {
    keyBuffer.clear();
    AppendBytes(keyBuffer, static_cast<std::uint32_t>(family.size()));
    keyBuffer += family;
    AppendBytes(keyBuffer, static_cast<std::uint32_t>(points));
    AppendBytes(keyBuffer, static_cast<std::uint32_t>(scale));
    AppendBytes(keyBuffer, color);
    keyBuffer += text;
    if (auto it = index.find(keyBuffer); it != index.end()) {
      lru.splice(lru.begin(), lru, it->second);
      return it->second->second;
    }

    const OpenFont& font = Font(family, points, scale);
    Rendered r = Render(font, color, text);
    ++renders;
    lru.emplace_front(keyBuffer, r);
    index.emplace(lru.front().first, lru.begin());
    while (lru.size() > std::max<std::size_t>(1, capacity)) {
      index.erase(lru.back().first);
      lru.pop_back();
    }
    return lru.front().second;
  }

  static Rendered Render(const OpenFont& font, TColor color, const AnsiString& text) {
    Rendered r;
    r.color = color;
    const std::string utf8 = Cp1251ToUtf8(text);
    if (utf8.empty() || utf8[0] == '\0') return r;
    const SDL_Color fg{static_cast<Uint8>(ColorRed(color)), static_cast<Uint8>(ColorGreen(color)),
                       static_cast<Uint8>(ColorBlue(color)), 255};
    SDL_Surface* bitmap = TTF_RenderUTF8_Blended(font.font, utf8.c_str(), fg);
    if (!bitmap) return r;  // e.g. nothing with a width: nothing to draw
    if (bitmap->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_FreeSurface(bitmap);
      throw std::runtime_error("Unexpected pixel format of a rendered text");
    }

    // SDL_ttf grows the bitmap upwards when a glyph rises above the ascent (accented capitals at small
    // sizes) and to the left for a glyph that starts left of the pen; the cell stays where the
    // baseline says, so the bitmap goes up and left by as much.
    int top = font.ascent, left = 0, pen = 0;
    for (std::size_t i = 0; i < utf8.size() && utf8[i] != '\0';) {
      const Uint32 cp = NextCodePoint(utf8, i);
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      if (TTF_GlyphMetrics32(font.font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
      top = std::max(top, maxy);
      left = std::min(left, pen + minx);
      pen += advance;
    }

    // Keep only the inked box: most of a text's cell is empty.
    const auto alphaAt = [bitmap](int x, int y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(bitmap->pixels) + y * bitmap->pitch);
      return static_cast<std::uint8_t>(row[x] >> 24);
    };
    int x0 = bitmap->w, y0 = bitmap->h, x1 = 0, y1 = 0;
    for (int y = 0; y < bitmap->h; ++y)
      for (int x = 0; x < bitmap->w; ++x)
        if (alphaAt(x, y)) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1);
          y1 = std::max(y1, y + 1);
        }
    if (x1 > x0) {
      r.left = left + x0;
      r.top = font.ascent - top + y0;
      r.width = x1 - x0;
      r.height = y1 - y0;
      r.coverage.resize(static_cast<std::size_t>(r.width) * r.height);
      for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
          r.coverage[static_cast<std::size_t>(y) * r.width + x] = alphaAt(x0 + x, y0 + y);
    }
    SDL_FreeSurface(bitmap);
    return r;
  }
};

namespace {

// Blends one coverage value of colour (r, g, b) over a pixel, rounding to nearest.
inline int Mix(int fg, int bg, int a) { return (fg * a + bg * (255 - a) + 127) / 255; }

enum class Layout { Rgb565, Rgb32, Other };

Layout LayoutOf(const SDL_PixelFormat* f) {
  if (f->format == SDL_PIXELFORMAT_RGB565) return Layout::Rgb565;
  if (f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu)
    return Layout::Rgb32;
  return Layout::Other;
}

// Blends colour (fr, fg, fb) at coverage a over one pixel; the bits outside red, green and blue stay.
template <Layout L>
inline void BlendPixel(Uint8* at, const SDL_PixelFormat* f, int fr, int fg, int fb, int a, std::uint32_t solid) {
  if constexpr (L == Layout::Rgb565) {
    Uint16 p;
    std::memcpy(&p, at, 2);
    if (a == 255) {
      p = static_cast<Uint16>(solid);
    } else {
      const int r5 = (p >> 11) & 0x1F, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
      const int br = (r5 << 3) | (r5 >> 2), bgc = (g6 << 2) | (g6 >> 4), bb = (b5 << 3) | (b5 >> 2);
      p = static_cast<Uint16>(((Mix(fr, br, a) >> 3) << 11) | ((Mix(fg, bgc, a) >> 2) << 5) | (Mix(fb, bb, a) >> 3));
    }
    std::memcpy(at, &p, 2);
  } else if constexpr (L == Layout::Rgb32) {
    Uint32 p;
    std::memcpy(&p, at, 4);
    if (a == 255) {
      p = (p & 0xFF000000u) | (solid & 0x00FFFFFFu);
    } else {
      const int br = static_cast<int>((p >> 16) & 0xFF), bgc = static_cast<int>((p >> 8) & 0xFF),
                bb = static_cast<int>(p & 0xFF);
      p = (p & 0xFF000000u) | (static_cast<Uint32>(Mix(fr, br, a)) << 16) |
          (static_cast<Uint32>(Mix(fg, bgc, a)) << 8) | static_cast<Uint32>(Mix(fb, bb, a));
    }
    std::memcpy(at, &p, 4);
  } else {
    Uint32 p = 0;
    std::memcpy(&p, at, f->BytesPerPixel);  // little-endian hosts
    Uint8 br, bgc, bb;
    SDL_GetRGB(p, f, &br, &bgc, &bb);
    p = SDL_MapRGB(f, static_cast<Uint8>(Mix(fr, br, a)), static_cast<Uint8>(Mix(fg, bgc, a)),
                   static_cast<Uint8>(Mix(fb, bb, a)));
    std::memcpy(at, &p, f->BytesPerPixel);
  }
}

template <Layout L>
void CompositeRows(SDL_Surface* s, int x, int y, const Rendered& r, int cx0, int cy0, int cx1, int cy1,
                   std::uint32_t solid) {
  const int fr = ColorRed(r.color), fg = ColorGreen(r.color), fb = ColorBlue(r.color);
  const int bpp = s->format->BytesPerPixel;
  for (int j = cy0; j < cy1; ++j) {
    const std::uint8_t* cov = r.coverage.data() + static_cast<std::size_t>(j) * r.width;
    Uint8* row = static_cast<Uint8*>(s->pixels) + (y + j) * s->pitch + x * bpp;
    for (int i = cx0; i < cx1; ++i)
      if (cov[i]) BlendPixel<L>(row + i * bpp, s->format, fr, fg, fb, cov[i], solid);
  }
}

// Composites the coverage onto dst with its top-left at (x, y), clipped. Pixels the text does not
// cover are left alone; full coverage gives exactly Surface::MapColor's pixel.
void Composite(Surface& dst, int x, int y, const Rendered& r) {
  const int cx0 = std::max(0, -x), cy0 = std::max(0, -y);
  const int cx1 = std::min(r.width, dst.Width() - x), cy1 = std::min(r.height, dst.Height() - y);
  if (cx0 >= cx1 || cy0 >= cy1) return;
  SDL_Surface* s = dst.Native();
  const bool lock = SDL_MUSTLOCK(s);
  if (lock && SDL_LockSurface(s) != 0) return;
  const std::uint32_t solid = dst.MapColor(r.color);
  switch (LayoutOf(s->format)) {
    case Layout::Rgb565:
      CompositeRows<Layout::Rgb565>(s, x, y, r, cx0, cy0, cx1, cy1, solid);
      break;
    case Layout::Rgb32:
      CompositeRows<Layout::Rgb32>(s, x, y, r, cx0, cy0, cx1, cy1, solid);
      break;
    case Layout::Other:
      CompositeRows<Layout::Other>(s, x, y, r, cx0, cy0, cx1, cy1, solid);
      break;
  }
  if (lock) SDL_UnlockSurface(s);
}

}  // namespace

TextRenderer::TextRenderer(std::size_t cacheCapacity, Resolver resolver)
    : impl_(std::make_unique<Impl>()), capacity_(std::max<std::size_t>(1, cacheCapacity)) {
  impl_->resolver = resolver ? std::move(resolver) : Resolver(ResolveFontFamily);
}

TextRenderer::~TextRenderer() = default;

TextRenderer& TextRenderer::Shared() {
  static TextRenderer shared;
  return shared;
}

void TextRenderer::Draw(Surface& dst, int x, int y, const std::string& family, int points, TColor color,
                        const AnsiString& text, int scale) {
  if (text.empty()) return;
  OpenFont& font = impl_->Font(family, points, scale);
  const std::size_t visible = Impl::VisibleLength(font, text, dst.Width() - x);
  if (visible == 0) return;
  // A text running far past the surface's edge (a damaged record's name) is drawn as far as it shows.
  const Rendered& r =
      visible < text.size()
          ? impl_->Lookup(family, points, scale, color, text.substr(0, visible), capacity_, glyphRenders_)
          : impl_->Lookup(family, points, scale, color, text, capacity_, glyphRenders_);
  if (r.width > 0) Composite(dst, x + r.left, y + r.top, r);
}

TextSize TextRenderer::Extent(const std::string& family, int points, const AnsiString& text, int scale) {
  const OpenFont& font = impl_->Font(family, points, scale);
  TextSize size{0, font.height};
  const std::string utf8 = Cp1251ToUtf8(text);
  int w = 0, h = 0;
  if (!utf8.empty() && utf8[0] != '\0' && TTF_SizeUTF8(font.font, utf8.c_str(), &w, &h) == 0) size.Width = w;
  return size;
}

int TextRenderer::CellHeight(const std::string& family, int points, int scale) {
  return impl_->Font(family, points, scale).height;
}

int TextRenderer::Ascent(const std::string& family, int points, int scale) {
  return impl_->Font(family, points, scale).ascent;
}

std::vector<AnsiString> TextRenderer::WrapText(const std::string& family, int points, const AnsiString& text,
                                               int width) {
  std::vector<AnsiString> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    // One paragraph: up to CR LF, LF or CR.
    std::size_t end = text.find_first_of("\r\n", start);
    const std::string_view paragraph =
        std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);

    AnsiString line;
    bool lineHasWord = false;
    std::size_t pos = 0;
    while (true) {
      std::size_t space = paragraph.find(' ', pos);
      const std::string_view word = paragraph.substr(pos, space == std::string_view::npos ? space : space - pos);
      if (!lineHasWord) {
        line.assign(word);
        lineHasWord = true;
      } else {
        AnsiString candidate = line + ' ';
        candidate += word;
        if (Extent(family, points, candidate).Width > width) {
          lines.push_back(line);  // the space at the break is dropped
          line.assign(word);
        } else {
          line = std::move(candidate);
        }
      }
      if (space == std::string_view::npos) break;
      pos = space + 1;
    }
    lines.push_back(line);

    if (end == std::string::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (start >= text.size()) break;
  }
  return lines;
}

std::size_t TextRenderer::CachedTexts() const { return impl_->lru.size(); }

std::size_t TextRenderer::CachedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, rendered] : impl_->lru) bytes += key.size() + rendered.coverage.size();
  return bytes;
}

void TextRenderer::ClearCache() {
  impl_->index.clear();
  impl_->lru.clear();
}

TCanvas::TCanvas(Surface* surface, TextRenderer* renderer)
    : surface_(surface), renderer_(renderer ? renderer : &TextRenderer::Shared()) {}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  if (!surface_) throw std::logic_error("TextOut on a canvas that has no surface");
  held_ = true;
  if (Brush.Style == TBrushStyle::Solid && !text.empty()) {
    const TextSize size = TextExtent(text);
    surface_->FillRect({x, y, x + size.Width, y + size.Height}, surface_->MapColor(Brush.Color));
  }
  renderer_->Draw(*surface_, x, y, Font.Name, Font.Size, Font.Color, text);
}

TextSize TCanvas::TextExtent(const AnsiString& text) { return renderer_->Extent(Font.Name, Font.Size, text); }

void TCanvas::SetSurface(Surface* surface) {
  Release();
  surface_ = surface;
}

}  // namespace brimto
