// The painters of the game's pictures and the program icon, one function per kind of picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace artgen {

// A palette picture: one index per pixel, top row first.
struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> indices;
  std::vector<Rgb> palette;
  Rgb colourAt(int x, int y) const { return palette[indices[static_cast<std::size_t>(y) * width + x]]; }
};

// Road texture, 341 x 231, 256-entry palette; its top-left pixel is 90, 68, 90.
IndexedImage paintAsphalt();
// Skyline over the road texture, 341 x 150.
Image paintBackground(const IndexedImage& asphalt);
// Finish marker, 22 x 82.
Image paintFinish();
// Pointer arrow, 35 x 33.
Image paintPointer();
// Racer `racer` (1 red, 2 blue, 3 green, 4 purple) in running frame `frame` (1..4), 78 x 41.
Image paintRacer(int racer, int frame);
// Yellow panels, 200 x 100: 0 plain, 1 money, 2 record, 3 stake and choice; the lettering of 2 and 3 in
// the game's Russian or in English.
enum class Lettering { Russian, English };
Image paintPanel(int variant, Lettering lettering = Lettering::Russian);
// Panel bars, 200 x 50: yellow (normal) or red (highlighted).
Image paintBar(bool red);
// Tiles, 50 x 50.
enum class TileKind { UpNormal, UpHot, DownNormal, DownHot, Question };
Image paintTile(TileKind kind);
// Program icon, 32 x 32 in the 16 standard colours.
IndexedImage paintIcon();
// One shape of the icon drawn at its sizes, in icon units (pixels of the 32-pixel icon): the PNG sizes and
// the SVG are drawn from the same list.
struct IconPart {
  enum Kind { Ellipse, LowerLid, RoundRect, Strokes } kind = Ellipse;
  // Ellipse and LowerLid: centre x0, y0 and radii x1, y1 (a lower lid is that ellipse less itself moved up
  // by r). RoundRect: corners x0, y0 and x1, y1, corner radius r. Strokes: the lines, pen radius r.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0;
  std::vector<std::vector<Pt>> lines;
  Rgb colour;
};
// The icon's shapes over its stone tiles, in painting order, for `unit` pixels per icon unit (the pen
// grows at small sizes; the eyes' glints only show from 32 pixels up).
std::vector<IconPart> iconFigure(double unit);
// The same icon drawn for a size of its own (the installed icon theme's sizes), in full colour.
Image paintIconAt(int size);
// The icon as a scalable SVG, from the same shapes as the large sizes.
std::string drawIconSvg();
// The sizes the icon theme gets besides the 32-pixel icon itself.
inline constexpr int kThemeIconSizes[] = {16, 24, 48, 64, 128, 256};
// The sizes a web app's manifest names for the browser build (its home-screen and splash icons).
inline constexpr int kWebIconSizes[] = {192, 512};

// Colours the picture keys are made of.
inline constexpr Rgb kSkyKey = rgb(219, 155, 222);
inline constexpr Rgb kAsphaltKey = rgb(90, 68, 90);
inline constexpr Rgb kPanelKey = rgb(253, 249, 135);
inline constexpr Rgb kBarKey = rgb(251, 245, 72);
inline constexpr Rgb kRedBarKey = rgb(255, 72, 72);
inline constexpr Rgb kTileKey = rgb(253, 250, 161);

}  // namespace artgen
