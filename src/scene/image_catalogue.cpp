// The image catalogue's entries, their loading from the embedded pictures, and the colour table.
#include "scene/image_catalogue.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "scene/embedded_assets.h"

namespace brimto {

namespace {
// A TColor holds red in its lowest byte, then green, then blue: 253 + 249 * 256 + 135 * 65536 =
// 8911357.
constexpr TColor kPanelKey = 8911357;  // 253, 249, 135
constexpr TColor kTileKey = 10615549;  // 253, 250, 161

// The order matters beyond loading: BuildColorTable walks the list in it, so earlier pictures get
// the free colour indices first. Each name must match its embedded file exactly, case included,
// because FindEmbeddedAsset compares it that way.
constexpr std::array<ImageCatalogueEntry, ImageCatalogueSize> kCatalogue = {{
    {"background", false, 14588891}, {"11", true, clWhite},       {"12", true, clWhite},   {"13", true, clWhite},
    {"14", true, clWhite},           {"21", true, clWhite},       {"22", true, clWhite},   {"23", true, clWhite},
    {"24", true, clWhite},           {"31", true, clWhite},       {"32", true, clWhite},   {"33", true, clWhite},
    {"34", true, clWhite},           {"41", true, clWhite},       {"42", true, clWhite},   {"43", true, clWhite},
    {"44", true, clWhite},           {"asphalt", false, 5915738}, {"Fin", true, clGray},   {"Mouse", true, clBlack},
    {"00", true, kPanelKey},         {"01", true, kPanelKey},     {"02", true, kPanelKey}, {"03", true, kPanelKey},
    {"c1", true, 4781563},           {"c0", true, 4737279},       {"u1", false, kTileKey}, {"u2", false, kTileKey},
    {"d1", true, kTileKey},          {"d2", false, kTileKey},     {"Q", false, kTileKey},
}};

struct StandardColor {
  int Index;
  TColor Color;
};
// Indices 0 to 7 and 248 to 255 are fixed here, which leaves 8 to 247, 240 in all, for the
// pictures' own colours.
constexpr StandardColor kStandardColors[16] = {
    {0, clBlack},  {1, clMaroon},    {2, clGreen},  {3, clOlive},   {4, clNavy},   {5, clPurple},
    {6, clTeal},   {7, clSilver},    {248, clGray}, {249, clRed},   {250, clLime}, {251, clYellow},
    {252, clBlue}, {253, clFuchsia}, {254, clAqua}, {255, clWhite},
};
}  // namespace

const std::array<ImageCatalogueEntry, ImageCatalogueSize>& ImageCatalogue() { return kCatalogue; }

void LoadImageCatalogue(TDXImageList& imageList, std::string_view language) {
  for (const ImageCatalogueEntry& entry : kCatalogue) {
    // A picture with lettering has a version of its own in the language's folder.
    const EmbeddedAsset* asset =
        language.empty() ? nullptr : FindEmbeddedAsset(std::string(language) + "/" + std::string(entry.Name));
    // With "en", the entry "Fin" is tried as "en/Fin" and then as "Fin", so a language needs files
    // only for the pictures that differ.
    if (!asset) asset = FindEmbeddedAsset(entry.Name);
    // A throw here leaves the entries before this one in the list.
    if (!asset) throw std::runtime_error("Picture '" + std::string(entry.Name) + "' is not built into the program");
    TPictureCollectionItem& item = imageList.Items.Add(std::string(entry.Name));
    item.Picture = TDIB::LoadFromBMP(asset->Data, asset->Size);
    item.PatternWidth = 0;
    item.PatternHeight = 0;
    item.Transparent = entry.Transparent;
    item.TransparentColor = entry.TransparentColor;
  }
  if (imageList.DXDraw().Initialized()) imageList.Restore();
}

TColorTable BuildColorTable(const TPictureCollection& items) {
  TColorTable table{};
  std::array<bool, 256> taken{};
  for (const StandardColor& s : kStandardColors) {
    // Table entries run blue, green, red, then a zero byte, the reverse of TColor's order:
    // clMaroon, with red 128, is stored as 0, 0, 128, 0.
    table[s.Index] = {static_cast<std::uint8_t>(ColorBlue(s.Color)), static_cast<std::uint8_t>(ColorGreen(s.Color)),
                      static_cast<std::uint8_t>(ColorRed(s.Color)), 0};
    taken[s.Index] = true;
  }
  // Only taken slots are compared, so a free slot, still zero, never counts as a match. A colour
  // repeated within a palette or between pictures uses one index.
  auto isTaken = [&](const TPaletteEntry& c) {
    for (int i = 0; i < 256; ++i)
      if (taken[i] && table[i] == c) return true;
    return false;
  };

  for (int e = 0; e < items.Count(); ++e) {
    const TDIB& picture = items[e].Picture;
    // Pictures deeper than 8 bits add nothing to the table.
    if (picture.Empty() || picture.BitCount() > 8) continue;
    for (const TPaletteEntry& colour : picture.Palette()) {
      if (isTaken(colour)) continue;
      // The lowest free index is used: the first new colour goes to 8, the next to 9, and so on up
      // to 247.
      const auto freeSlot = std::find(taken.begin(), taken.end(), false);
      // This leaves only the palette loop; the same test after it ends the walk over the pictures.
      // Colours that come once the table is full get no entry.
      if (freeSlot == taken.end()) break;
      const auto index = freeSlot - taken.begin();
      table[index] = colour;
      taken[index] = true;
    }
    if (std::find(taken.begin(), taken.end(), false) == taken.end()) break;
  }
  return table;
}

void AdoptColorTable(TDXImageList& imageList, TDXDraw& draw) {
  // The table comes from the pictures already in the list, so LoadImageCatalogue has to run before
  // this.
  imageList.Items.ColorTable = BuildColorTable(imageList.Items);
  // The copy below is bytewise and takes its length from the display's table, so both tables must
  // be the same size.
  static_assert(sizeof(draw.ColorTable) == sizeof(TColorTable));
  std::memcpy(draw.ColorTable, imageList.Items.ColorTable.data(), sizeof(draw.ColorTable));
}

}  // namespace brimto
