// The colour table: standard colours at their indices, then the palettes' new colours in the lowest free indices.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "scene/embedded_assets.h"
#include "scene/image_catalogue.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"

namespace brimto {

namespace {

// The 16 standard colours as (index, red, green, blue).
struct Standard {
  int index, r, g, b;
};
// Indices 0 to 7 and 248 to 255 are fixed, which leaves 8 to 247, 240 indices, for palette
// colours.
constexpr Standard kStandard[16] = {{0, 0, 0, 0},         {1, 128, 0, 0},     {2, 0, 128, 0},     {3, 128, 128, 0},
                                    {4, 0, 0, 128},       {5, 128, 0, 128},   {6, 0, 128, 128},   {7, 192, 192, 192},
                                    {248, 128, 128, 128}, {249, 255, 0, 0},   {250, 0, 255, 0},   {251, 255, 255, 0},
                                    {252, 0, 0, 255},     {253, 255, 0, 255}, {254, 0, 255, 255}, {255, 255, 255, 255}};

// Stores blue first and a zero last, the byte order of a BMP palette entry, so Bmp can copy
// entries as they are and tests can compare them whole.
TPaletteEntry Rgb(int r, int g, int b) {
  return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
}

// Appends the low byte first, as BMP fields are stored: 74 in 4 bytes becomes 74, 0, 0, 0.
void Put(std::vector<std::uint8_t>& v, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 1 x 1 BMP file; with 8 bits or fewer it carries `palette` (blue, green, red, 0 per entry).
std::vector<std::uint8_t> Bmp(int bits, const std::vector<TPaletteEntry>& palette) {
  const std::uint32_t paletteBytes = static_cast<std::uint32_t>(palette.size() * 4);
  // Pixels start after the 14-byte file header, the 40-byte info header and the palette: 5 colours
  // give 14 + 40 + 20 = 74.
  const std::uint32_t offset = 14 + 40 + paletteBytes;
  std::vector<std::uint8_t> v{'B', 'M'};
  Put(v, offset + 4, 4);
  Put(v, 0, 4);
  Put(v, offset, 4);
  Put(v, 40, 4);
  Put(v, 1, 4);  // width
  Put(v, 1, 4);  // height
  Put(v, 1, 2);
  Put(v, static_cast<std::uint32_t>(bits), 2);
  Put(v, 0, 4);
  Put(v, 4, 4);
  Put(v, 2835, 4);
  Put(v, 2835, 4);
  // The number of colours really in the file, which may be below what the bit depth allows, as
  // with the 5 colours at 8 bits in the first test.
  Put(v, static_cast<std::uint32_t>(palette.size()), 4);
  Put(v, 0, 4);
  for (const TPaletteEntry& c : palette) v.insert(v.end(), c.begin(), c.end());
  Put(v, 0, 4);  // the one pixel, padded to 4 bytes
  return v;
}

void AddPicture(TPictureCollection& items, const char* name, int bits, const std::vector<TPaletteEntry>& palette) {
  const std::vector<std::uint8_t> file = Bmp(bits, palette);
  items.Add(name).Picture = TDIB::LoadFromBMP(file.data(), file.size());
}

void ExpectStandardColours(const TColorTable& t) {
  for (const Standard& s : kStandard) EXPECT_EQ(t[s.index], Rgb(s.r, s.g, s.b)) << "index " << s.index;
}

TEST(ColorTable, TakesEachPalettesNewColoursInCatalogueOrderIntoTheLowestFreeIndices) {
  TPictureCollection items;
  items.Add("no picture");
  // Black and white are standard; (1, 2, 3) appears twice; the file's 5 colours are padded with zeros (black).
  AddPicture(items, "first", 8, {Rgb(0, 0, 0), Rgb(1, 2, 3), Rgb(1, 2, 3), Rgb(255, 255, 255), Rgb(9, 8, 7)});
  AddPicture(items, "true colour", 24, {});
  // Only (40, 50, 60) is new here: (9, 8, 7) already came from the first palette and (128, 128,
  // 128) is standard index 248.
  AddPicture(items, "sixteen", 4, {Rgb(9, 8, 7), Rgb(40, 50, 60), Rgb(128, 128, 128)});
  ASSERT_EQ(items[1].Picture.Palette().size(), 256u);
  ASSERT_EQ(items[3].Picture.Palette().size(), 16u);

  const TColorTable t = BuildColorTable(items);
  ExpectStandardColours(t);
  EXPECT_EQ(t[8], Rgb(1, 2, 3));
  EXPECT_EQ(t[9], Rgb(9, 8, 7));
  EXPECT_EQ(t[10], Rgb(40, 50, 60));
  const TPaletteEntry zero{};
  for (int i = 11; i < 248; ++i) EXPECT_EQ(t[i], zero) << "index " << i;
}

// None of the 512 colours is standard, so the 240 free indices take the first 240 of many: index 8
// gets (0, 1, 2) and index 247 gets (239, 1, 2). The last 16 of many and all of more find no room,
// and the standard colours must survive.
TEST(ColorTable, StopsWhenEveryIndexIsTaken) {
  TPictureCollection items;
  std::vector<TPaletteEntry> many, more;
  for (int i = 0; i < 256; ++i) many.push_back(Rgb(i, 1, 2));
  for (int i = 0; i < 256; ++i) more.push_back(Rgb(i, 3, 4));
  AddPicture(items, "many", 8, many);
  AddPicture(items, "more", 8, more);
  const TColorTable t = BuildColorTable(items);
  ExpectStandardColours(t);
  for (int i = 8; i < 248; ++i) EXPECT_EQ(t[i], Rgb(i - 8, 1, 2)) << "index " << i;
}

TEST(ColorTable, AfterStartUpHoldsTheStandardColoursAndTheAsphaltPalette) {
  TDXDraw draw;
  TDXImageList images(draw);
  LoadImageCatalogue(images);
  AdoptColorTable(images, draw);

  // The asphalt palette straight from its file: after the header, 4 bytes per colour.
  const EmbeddedAsset* asphalt = FindEmbeddedAsset("asphalt");
  ASSERT_NE(asphalt, nullptr);
  const auto* bytes = asphalt->Data;
  auto le = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | bytes[at + i];
    return v;
  };
  ASSERT_EQ(le(28, 2), 8u);
  const std::uint32_t headerSize = le(14, 4);
  // Offset 46 holds the number of colours used; in an 8-bit BMP zero means all 256.
  std::uint32_t colours = le(46, 4);
  if (colours == 0) colours = 256;
  std::vector<TPaletteEntry> expected;
  // Looking in expected as well as in the standard colours drops repeats and keeps first-seen
  // order, the order in which the table hands out its indices.
  auto taken = [&](const TPaletteEntry& c) {
    for (const Standard& s : kStandard)
      if (Rgb(s.r, s.g, s.b) == c) return true;
    for (const TPaletteEntry& e : expected)
      if (e == c) return true;
    return false;
  };
  for (std::uint32_t i = 0; i < 256; ++i) {
    // Entries past the file's count stay black, which is standard index 0, so taken drops them.
    TPaletteEntry c{0, 0, 0, 0};
    if (i < colours) {
      const std::size_t at = 14 + headerSize + 4 * i;
      // The fourth byte is set to zero, not copied, so equal colours compare equal whatever the
      // file holds there.
      c = {bytes[at], bytes[at + 1], bytes[at + 2], 0};
    }
    if (!taken(c)) expected.push_back(c);
  }
  ASSERT_GT(expected.size(), 0u);

  const TColorTable& t = images.Items.ColorTable;
  ExpectStandardColours(t);
  const TPaletteEntry zero{};
  for (std::size_t i = 0; i < 240; ++i)
    EXPECT_EQ(t[8 + i], i < expected.size() ? expected[i] : zero) << "index " << 8 + i;
  // AdoptColorTable must leave the same bytes in the display's own table as in the list's.
  EXPECT_EQ(std::memcmp(draw.ColorTable, t.data(), sizeof(draw.ColorTable)), 0);
}

}  // namespace

}  // namespace brimto
