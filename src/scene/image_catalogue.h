// The image catalogue: the game's 31 named pictures with their settings, and the colour table built from them.
#pragma once

#include <array>
#include <string_view>

#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/surface.h"

namespace brimto {

// The settings of one entry; its picture is the embedded assets/<Name>.bmp.
struct ImageCatalogueEntry {
  std::string_view Name;
  bool Transparent;
  TColor TransparentColor;
};

constexpr int ImageCatalogueSize = 31;

// The entries in catalogue order.
const std::array<ImageCatalogueEntry, ImageCatalogueSize>& ImageCatalogue();

// Appends the 31 entries to the (empty) list with their settings and embedded pictures, and builds them
// at once when the display is already up. Throws when a picture is not built into the program. With a
// `language` ("en"), a picture painted for it (assets/en/<name>.bmp) stands in for the game's own.
void LoadImageCatalogue(TDXImageList& imageList, std::string_view language = {});

// The colour table of the list's pictures: the 16 standard colours at their fixed indices, then each
// palette's colours not yet taken, in catalogue order, into the lowest free indices; the rest zero.
TColorTable BuildColorTable(const TPictureCollection& items);

// FormCreate's colour step: builds Items.ColorTable and hands it to the display as its current and
// default colour table, then applies it to the display's palette.
void AdoptColorTable(TDXImageList& imageList, TDXDraw& draw);

}  // namespace brimto
