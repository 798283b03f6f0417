// The image list on SDL: BMP decoding, conversion to the display's format and colour-keyed blits.
#include "toolkit/gfx/dximagelist.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace brimto {

// ---- TDIB ----------------------------------------------------------------------------------------

TDIB::TDIB() = default;
// An empty or moved-from picture holds a null surface, which SDL_FreeSurface ignores.
TDIB::~TDIB() { SDL_FreeSurface(surface_); }

// Taking the surface leaves null behind, so exactly one object frees it and the source reads as
// Empty with size 0 x 0.
TDIB::TDIB(TDIB&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      bitCount_(std::exchange(other.bitCount_, 0)),
      palette_(std::move(other.palette_)) {}

TDIB& TDIB::operator=(TDIB&& other) noexcept {
  // Without this test a self-move would free the surface and then keep the dangling pointer.
  if (this != &other) {
    SDL_FreeSurface(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
    bitCount_ = std::exchange(other.bitCount_, 0);
    palette_ = std::move(other.palette_);
  }
  return *this;
}

int TDIB::Width() const { return surface_ ? surface_->w : 0; }
int TDIB::Height() const { return surface_ ? surface_->h : 0; }

namespace {
// Starts at the highest byte and shifts down to the lowest: the bytes 18 00 (hex) give 0x0018, or
// 24. The caller must make sure that many bytes exist.
unsigned ReadLE(const std::uint8_t* p, int bytes) {
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
}  // namespace

TDIB TDIB::LoadFromBMP(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // SDL expands pictures below 8 bits, so the stored depth is read from the header itself.
  if (size < 30 || bytes[0] != 'B' || bytes[1] != 'M') throw std::runtime_error("Not a BMP picture");
  // A header size of 12 marks the old core header, which keeps its depth at offset 24; the longer
  // ones keep it at 28. The 30-byte minimum above covers both reads.
  const unsigned headerSize = ReadLE(bytes + 14, 4);
  const int bitCount = static_cast<int>(headerSize == 12 ? ReadLE(bytes + 24, 2) : ReadLE(bytes + 28, 2));

  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) throw std::runtime_error(std::string("Cannot read a BMP picture: ") + SDL_GetError());
  // The 1 makes SDL close the stream whether decoding succeeds or fails, so neither path has to.
  SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
  if (!loaded) throw std::runtime_error(std::string("Cannot decode a BMP picture: ") + SDL_GetError());

  TDIB dib;
  // From here the TDIB owns the surface, so an exception while the palette is filled still frees
  // it.
  dib.surface_ = loaded;
  dib.bitCount_ = bitCount;
  if (bitCount >= 1 && bitCount <= 8) {
    dib.palette_.assign(std::size_t{1} << bitCount, TPaletteEntry{0, 0, 0, 0});
    if (const SDL_Palette* pal = loaded->format->palette) {
      // The decoded palette can differ in length from the stored depth's table: a 4-bit picture
      // gets 16 entries here, and the smaller count keeps both arrays in bounds.
      const int n =
          pal->ncolors < static_cast<int>(dib.palette_.size()) ? pal->ncolors : static_cast<int>(dib.palette_.size());
      for (int i = 0; i < n; ++i) dib.palette_[i] = {pal->colors[i].b, pal->colors[i].g, pal->colors[i].r, 0};
    }
  }
  return dib;
}

TDIB TDIB::FromSurface(const Surface& surface) {
  TDIB dib;
  dib.surface_ = SDL_DuplicateSurface(surface.Native());
  if (!dib.surface_) throw std::runtime_error(std::string("Cannot copy a picture: ") + SDL_GetError());
  dib.bitCount_ = dib.surface_->format->BitsPerPixel;
  return dib;
}

// ---- TPictureCollectionItem --------------------------------------------------------------------

int TPictureCollectionItem::Width() const { return PatternWidth > 0 ? PatternWidth : Picture.Width(); }
int TPictureCollectionItem::Height() const { return PatternHeight > 0 ? PatternHeight : Picture.Height(); }

// Only whole patterns count: a 100x64 picture cut into 32x32 gives 3 * 2 = 6, and the last 4
// columns are left out. A pattern larger than the picture gives 0.
int TPictureCollectionItem::PatternCount() const {
  const int w = Width(), h = Height();
  if (Picture.Empty() || w <= 0 || h <= 0) return 0;
  return (Picture.Width() / w) * (Picture.Height() / h);
}

void TPictureCollectionItem::Draw(Surface& dest, int x, int y, int patternIndex) const {
  // While the item is not built patterns_ is empty, so this range test rejects every index then
  // too.
  if (patternIndex < 0 || patternIndex >= static_cast<int>(patterns_.size())) return;
  const Surface& pattern = patterns_[patternIndex];
  if (Transparent)
    dest.DrawKeyed(pattern, x, y, key_);
  else
    dest.Draw(pattern, x, y);
}

void TPictureCollectionItem::Restore(const Surface& like) {
  // Dropping the old surfaces first lets Restore run repeatedly without piling up patterns, and
  // leaves the item unbuilt if the conversion throws.
  Finalize();
  const int count = PatternCount();
  if (count == 0) return;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(Picture.Native(), like.Native()->format->format, 0);
  if (!converted) throw std::runtime_error(std::string("Cannot convert picture '") + name_ + "': " + SDL_GetError());
  Surface whole(converted);
  // The key goes through the same mapping as the picture's pixels, so a pixel is see-through exactly
  // when its converted value equals the converted key.
  key_ = whole.MapColor(TransparentColor);
  const int w = Width(), h = Height();
  // A picture that is one whole pattern is moved in without a second copy. A single pattern
  // smaller than its picture still goes through the cutting below.
  if (count == 1 && w == whole.Width() && h == whole.Height()) {
    patterns_.push_back(std::move(whole));
    return;
  }
  // The pixels must be copied as they are; blending would mix them with the new surface's
  // contents.
  SDL_SetSurfaceBlendMode(whole.Native(), SDL_BLENDMODE_NONE);
  const int across = whole.Width() / w;
  patterns_.reserve(count);
  for (int i = 0; i < count; ++i) {
    Surface pattern(w, h, like.Format());
    // Patterns are numbered left to right, then down. With 3 across and 32x32 patterns, index 4
    // starts at (32, 32).
    SDL_Rect src{(i % across) * w, (i / across) * h, w, h};
    SDL_BlitSurface(whole.Native(), &src, pattern.Native(), nullptr);
    patterns_.push_back(std::move(pattern));
  }
}

// Picture stays, so a later Restore can build the patterns again.
void TPictureCollectionItem::Finalize() { patterns_.clear(); }

// ---- TPictureCollection ------------------------------------------------------------------------

std::string LowerCaseName(std::string_view name) {
  std::string out(name);
  for (char& ch : out) {
    // Plain char may be signed, which would make the bytes from 0x80 up negative and fail the
    // range tests.
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<unsigned char>(c + 32);
    } else if (c >= 0xC0 && c <= 0xDF) {  // А..Я
      c = static_cast<unsigned char>(c + 32);
    } else {
      // The distance between the cases varies here (0xA8 to 0xB8 is 16, 0xB2 to 0xB3 is 1), so
      // each pair is listed.
      switch (c) {  // the Windows-1251 capitals outside А..Я
        case 0x80:
          c = 0x90;
          break;
        case 0x81:
          c = 0x83;
          break;
        case 0x8A:
          c = 0x9A;
          break;
        case 0x8C:
          c = 0x9C;
          break;
        case 0x8D:
          c = 0x9D;
          break;
        case 0x8E:
          c = 0x9E;
          break;
        case 0x8F:
          c = 0x9F;
          break;
        case 0xA1:
          c = 0xA2;
          break;
        case 0xA3:
          c = 0xBC;
          break;
        case 0xA5:
          c = 0xB4;
          break;
        case 0xA8:
          c = 0xB8;
          break;
        case 0xAA:
          c = 0xBA;
          break;
        case 0xAF:
          c = 0xBF;
          break;
        case 0xB2:
          c = 0xB3;
          break;
        case 0xBD:
          c = 0xBE;
          break;
        default:
          break;
      }
    }
    ch = static_cast<char>(c);
  }
  return out;
}

// Each entry has its own heap allocation, so the returned reference stays valid as the list grows.
// The entry has no surfaces until a Restore.
TPictureCollectionItem& TPictureCollection::Add(std::string name) {
  const int index = Count();
  index_.emplace(LowerCaseName(name), index);  // a later duplicate never hides the first entry
  items_.push_back(std::make_unique<TPictureCollectionItem>(std::move(name)));
  return *items_.back();
}

int TPictureCollection::IndexOf(std::string_view name) const {
  // The query is folded just as the stored keys were, so "LOGO" finds an entry added as "Logo".
  const auto it = index_.find(LowerCaseName(name));
  return it == index_.end() ? -1 : it->second;
}

TPictureCollectionItem& TPictureCollection::Find(std::string_view name) const {
  const int index = IndexOf(name);
  if (index < 0) throw EPictureCollectionError("Image '" + std::string(name) + "' not found");
  return *items_[index];
}

// An entry that fails to convert throws out of the loop: those before it are built, those after it
// are left as they were.
void TPictureCollection::Restore(const Surface& like) {
  for (auto& item : items_) item->Restore(like);
}

void TPictureCollection::Finalize() {
  for (auto& item : items_) item->Finalize();
}

// ---- TDXImageList ------------------------------------------------------------------------------

TDXImageList::TDXImageList(TDXDraw& draw) : draw_(draw) {
  // The handler holds this object's address, so the registration has to end before the object
  // does; the destructor sees to that.
  notifyId_ = draw_.RegisterNotifyEvent([this](TDXDrawNotifyType type) { Notify(type); });
  if (draw_.Initialized()) Restore();
}

TDXImageList::~TDXImageList() { draw_.UnregisterNotifyEvent(notifyId_); }

void TDXImageList::Restore() {
  // Without a back surface there is no format to build for, so the call does nothing.
  if (Surface* back = draw_.BackSurface()) Items.Restore(*back);
}

void TDXImageList::Notify(TDXDrawNotifyType type) {
  switch (type) {
    case TDXDrawNotifyType::Initialize:
    case TDXDrawNotifyType::Restore:
      Restore();
      break;
    case TDXDrawNotifyType::Finalize:
      // Only the built surfaces go; the entries and their pictures remain for the next Initialize.
      Items.Finalize();
      break;
  }
}

}  // namespace brimto
