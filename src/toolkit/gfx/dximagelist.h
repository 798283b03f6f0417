// The image list component: named pictures built on the display's surface format, drawn with colour keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/surface.h"

struct SDL_Surface;

namespace brimto {

// One palette entry as a colour table keeps it: blue, green, red, a zero byte.
using TPaletteEntry = std::array<std::uint8_t, 4>;
using TColorTable = std::array<TPaletteEntry, 256>;

// A device-independent bitmap: the picture as decoded, in its own depth, with its palette.
class TDIB {
 public:
  TDIB();
  ~TDIB();
  TDIB(TDIB&& other) noexcept;
  TDIB& operator=(TDIB&& other) noexcept;
  TDIB(const TDIB&) = delete;
  TDIB& operator=(const TDIB&) = delete;

  // Decodes a BMP file held in memory; throws std::runtime_error when the bytes are no BMP.
  static TDIB LoadFromBMP(const void* data, std::size_t size);
  // A copy of a surface's pixels (a picture without palette).
  static TDIB FromSurface(const Surface& surface);

  bool Empty() const { return surface_ == nullptr; }
  int Width() const;
  int Height() const;
  // Bits per pixel as stored in the file (24, 8, 4, ...).
  int BitCount() const { return bitCount_; }
  // 2^BitCount entries for pictures of 8 bits or fewer (entries the file leaves out are zero); empty otherwise.
  const std::vector<TPaletteEntry>& Palette() const { return palette_; }

  SDL_Surface* Native() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  int bitCount_ = 0;
  std::vector<TPaletteEntry> palette_;
};

// Raised by a lookup of a name the list does not hold.
class EPictureCollectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One entry of the list: a picture cut into patterns, and its surfaces while built on the display.
class TPictureCollectionItem {
 public:
  explicit TPictureCollectionItem(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  TDIB Picture;
  int PatternWidth = 0;   // 0: the whole picture's width
  int PatternHeight = 0;  // 0: the whole picture's height
  bool Transparent = false;
  TColor TransparentColor = clBlack;

  // The pattern size.
  int Width() const;
  int Height() const;
  int PatternCount() const;

  // Copies pattern `patternIndex` with its top-left at (x, y), clipped; key-coloured pixels are skipped
  // when Transparent. Draws nothing for an invalid pattern index or while not built.
  void Draw(Surface& dest, int x, int y, int patternIndex) const;

  // Builds one surface per pattern in the format of `like`, with the key mapped onto that format.
  void Restore(const Surface& like);
  // Releases the built surfaces.
  void Finalize();
  bool Built() const { return !patterns_.empty(); }
  // The key's pixel value on the built surfaces.
  std::uint32_t ColorKey() const { return key_; }

 private:
  std::string name_;
  std::vector<Surface> patterns_;
  std::uint32_t key_ = 0;
};

// The ordered entries with a lookup hashed on the lower-cased name.
class TPictureCollection {
 public:
  // Appends an entry; names are fixed from here on.
  TPictureCollectionItem& Add(std::string name);
  int Count() const { return static_cast<int>(items_.size()); }
  TPictureCollectionItem& operator[](int index) { return *items_.at(index); }
  const TPictureCollectionItem& operator[](int index) const { return *items_.at(index); }

  // The entry whose name equals `name` regardless of letter case (the first such entry);
  // throws EPictureCollectionError "Image '<name>' not found" when there is none.
  TPictureCollectionItem& Find(std::string_view name) const;
  // -1 when there is none.
  int IndexOf(std::string_view name) const;

  TColorTable ColorTable{};

  void Restore(const Surface& like);
  void Finalize();

 private:
  std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
  std::unordered_map<std::string, int> index_;
};

// Folds ASCII and Windows-1251 letters to lower case, as the name lookup compares them.
std::string LowerCaseName(std::string_view name);

// The component: its entries follow the display's life (built on initialise, released on finalise,
// rebuilt on restore). The display must outlive it.
class TDXImageList {
 public:
  explicit TDXImageList(TDXDraw& draw);
  ~TDXImageList();
  TDXImageList(const TDXImageList&) = delete;
  TDXImageList& operator=(const TDXImageList&) = delete;

  TDXDraw& DXDraw() const { return draw_; }
  TPictureCollection Items;

  // Builds every entry on the display's back surface now (entries added while the display is up).
  void Restore();

 private:
  void Notify(TDXDrawNotifyType type);
  TDXDraw& draw_;
  int notifyId_ = 0;
};

}  // namespace brimto
