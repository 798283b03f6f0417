// Drawing surfaces on SDL surfaces.
#include "toolkit/gfx/surface.h"

#include "toolkit/gfx/pixels.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace brimto {

namespace {
// Any value other than RGB565 maps to XRGB8888, the same split the constructor uses to choose
// between 16 and 32 bits.
Uint32 SdlFormat(PixelFormat f) { return f == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888; }
}  // namespace

Surface::Surface(int width, int height, PixelFormat format) : format_(format) {
  surface_ =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, format == PixelFormat::RGB565 ? 16 : 32, SdlFormat(format));
  if (!surface_) throw std::runtime_error(std::string("Cannot create a surface: ") + SDL_GetError());
}

// Every format but RGB565 is recorded as XRGB8888, and GetPixel, SetPixel and Fill then step
// through it in 4-byte pixels, so pass only surfaces in one of these two formats.
Surface::Surface(SDL_Surface* adopt) : surface_(adopt) {
  if (!surface_) throw std::runtime_error("Cannot adopt an empty surface");
  format_ = surface_->format->format == SDL_PIXELFORMAT_RGB565 ? PixelFormat::RGB565 : PixelFormat::XRGB8888;
}

Surface Surface::FromBmp(const void* data, std::size_t size, PixelFormat format) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  // The 1 makes SDL close the stream whether or not decoding succeeds, so there is nothing left to
  // release on the failure path.
  SDL_Surface* decoded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (!decoded) throw std::runtime_error(std::string("Cannot decode a picture: ") + SDL_GetError());
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SdlFormat(format), 0);
  // The conversion made a separate surface, so the decoded one is freed before the check and does
  // not leak when the throw happens.
  SDL_FreeSurface(decoded);
  if (!converted) throw std::runtime_error(std::string("Cannot convert a picture: ") + SDL_GetError());
  return Surface(converted);
}

// A moved-from surface holds null, which SDL_FreeSurface ignores.
Surface::~Surface() { SDL_FreeSurface(surface_); }

Surface::Surface(Surface&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)), format_(other.format_) {}

Surface& Surface::operator=(Surface&& other) noexcept {
  // Without this test a self-move would free the surface and then store the freed pointer again.
  if (this != &other) {
    SDL_FreeSurface(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
    format_ = other.format_;
  }
  return *this;
}

int Surface::Width() const { return surface_->w; }
int Surface::Height() const { return surface_->h; }

// RGB565 keeps the top 5, 6 and 5 bits of the channels: clRed (0x0000FF) becomes 0xF800, while a
// red of 7 becomes 0, so PixelColor cannot always restore the original colour.
std::uint32_t Surface::MapColor(TColor c) const {
  return SDL_MapRGB(surface_->format, static_cast<Uint8>(ColorRed(c)), static_cast<Uint8>(ColorGreen(c)),
                    static_cast<Uint8>(ColorBlue(c)));
}

TColor Surface::PixelColor(std::uint32_t pixel) const {
  Uint8 r, g, b;
  SDL_GetRGB(pixel, surface_->format, &r, &g, &b);
  return RGBColor(r, g, b);
}

bool Surface::SwapPixels(Surface& other) {
  SDL_Surface* a = surface_;
  SDL_Surface* b = other.surface_;
  // Only the pixel pointers change hands, so everything that describes or frees that memory has to
  // match: size, pitch, format and the kind of allocation. A locked surface is refused because its
  // pixel pointer may be in use.
  if (!a || !b || a->w != b->w || a->h != b->h || a->pitch != b->pitch || a->format->format != b->format->format ||
      (a->flags & (SDL_PREALLOC | SDL_RLEACCEL)) != 0 || (b->flags & (SDL_PREALLOC | SDL_RLEACCEL)) != 0 ||
      (a->flags & SDL_SIMD_ALIGNED) != (b->flags & SDL_SIMD_ALIGNED) || a->locked || b->locked)
    return false;
  // Both own memory allocated the same way, so either frees the other's.
  std::swap(a->pixels, b->pixels);
  return true;
}

void Surface::Fill(std::uint32_t pixel) {
  // Our own loops, not SDL's fill: that one uses streaming stores, which push the surface out of the cache
  // just before the frame's blits read and write it again. Rows without padding are filled as one run.
  auto* base = static_cast<Uint8*>(surface_->pixels);
  const int bytesPerPixel = format_ == PixelFormat::RGB565 ? 2 : 4;
  // A 3-pixel RGB565 row fills 6 bytes, so with a pitch of 8 it is filled row by row and the
  // padding stays untouched; a 4-pixel row fills all 8, and ten such rows become one run of 40
  // pixels.
  const bool packed = surface_->pitch == surface_->w * bytesPerPixel;
  const int runs = packed ? 1 : surface_->h;
  const auto runPixels = static_cast<std::size_t>(surface_->w) * static_cast<std::size_t>(packed ? surface_->h : 1);
  for (int y = 0; y < runs; ++y) {
    Uint8* row = base + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    if (format_ == PixelFormat::RGB565)
      FillPixels16(reinterpret_cast<Uint16*>(row), runPixels, static_cast<Uint16>(pixel));
    else
      FillPixels32(reinterpret_cast<Uint32*>(row), runPixels, pixel);
  }
}

void Surface::FillRect(const TRect& r, std::uint32_t pixel) {
  // Right and Bottom are exclusive: Left 2 and Right 5 fill columns 2 to 4. SDL clips the
  // rectangle to the surface.
  SDL_Rect rect{r.Left, r.Top, r.Width(), r.Height()};
  SDL_FillRect(surface_, &rect, pixel);
}

std::uint32_t Surface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // The pitch counts bytes, so the row is found through a byte pointer before the cast to the
  // pixel type.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  if (format_ == PixelFormat::RGB565) return reinterpret_cast<const Uint16*>(row)[x];
  return reinterpret_cast<const Uint32*>(row)[x];
}

void Surface::SetPixel(int x, int y, std::uint32_t pixel) {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return;
  auto* row = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch;
  if (format_ == PixelFormat::RGB565)
    reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(pixel);
  else
    reinterpret_cast<Uint32*>(row)[x] = pixel;
}

void Surface::Draw(const Surface& src, int x, int y) {
  // The key and blend mode are stored in the source's SDL surface and outlast the call, so a key
  // left by an earlier DrawKeyed has to be switched off here.
  SDL_SetColorKey(src.surface_, SDL_FALSE, 0);
  SDL_SetSurfaceBlendMode(src.surface_, SDL_BLENDMODE_NONE);
  SDL_Rect dst{x, y, 0, 0};  // SDL writes the clipped rectangle back: keep it local
  SDL_BlitSurface(src.surface_, nullptr, surface_, &dst);
}

void Surface::DrawKeyed(const Surface& src, int x, int y, std::uint32_t key) {
  // The key is compared with source pixels, so it must be a pixel value in src's format, such as
  // src.MapColor gives, not one mapped for this surface.
  SDL_SetColorKey(src.surface_, SDL_TRUE, key);
  SDL_SetSurfaceBlendMode(src.surface_, SDL_BLENDMODE_NONE);
  SDL_Rect dst{x, y, 0, 0};
  SDL_BlitSurface(src.surface_, nullptr, surface_, &dst);
}

// The pointer stops belonging to this surface after a move or a successful SwapPixels, so fetch it
// again afterwards.
void* Surface::Pixels() { return surface_->pixels; }
const void* Surface::Pixels() const { return surface_->pixels; }
int Surface::Pitch() const { return surface_->pitch; }

}  // namespace brimto
