// Writes the game's 31 catalogue pictures, the English versions of those with lettering (in en/) and the
// program icon (its other sizes and an SVG in icons/, the windows' 256-pixel icon as icon256.bmp) into the
// folder named on the command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "pictures.h"
#include "writers.h"

using namespace artgen;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const auto put = [&](const std::string& name, const Bytes& bytes) { writeFile((out / name).string(), bytes); };

    const IndexedImage asphalt = paintAsphalt();
    put("background.bmp", encodeBmp24(paintBackground(asphalt)));
    for (int racer = 1; racer <= 4; ++racer) {
      for (int frame = 1; frame <= 4; ++frame) {
        put(std::to_string(racer) + std::to_string(frame) + ".bmp", encodeBmp24(paintRacer(racer, frame)));
      }
    }
    put("asphalt.bmp", encodeBmpIndexed(asphalt.width, asphalt.height, 8, asphalt.indices, asphalt.palette));
    put("Fin.bmp", encodeBmp24(paintFinish()));
    put("Mouse.bmp", encodeBmp24(paintPointer()));
    for (int variant = 0; variant <= 3; ++variant) {
      put("0" + std::to_string(variant) + ".bmp", encodeBmp24(paintPanel(variant)));
    }
    // The panels with lettering, for the English game.
    std::filesystem::create_directories(out / "en");
    for (int variant : {2, 3}) {
      put("en/0" + std::to_string(variant) + ".bmp", encodeBmp24(paintPanel(variant, Lettering::English)));
    }
    put("c1.bmp", encodeBmp24(paintBar(false)));
    put("c0.bmp", encodeBmp24(paintBar(true)));
    put("u1.bmp", encodeBmp24(paintTile(TileKind::UpNormal)));
    put("u2.bmp", encodeBmp24(paintTile(TileKind::UpHot)));
    put("d1.bmp", encodeBmp24(paintTile(TileKind::DownNormal)));
    put("d2.bmp", encodeBmp24(paintTile(TileKind::DownHot)));
    put("Q.bmp", encodeBmp24(paintTile(TileKind::Question)));

    const IndexedImage icon = paintIcon();
    put("icon.bmp", encodeBmpIndexed(icon.width, icon.height, 4, icon.indices, icon.palette));
    Image iconRgb(icon.width, icon.height, rgb(0, 0, 0));
    for (int y = 0; y < icon.height; ++y) {
      for (int x = 0; x < icon.width; ++x) iconRgb.at(x, y) = icon.colourAt(x, y);
    }
    put("brimto.png", encodePng(iconRgb));
    std::filesystem::create_directories(out / "icons");
    for (const int size : kThemeIconSizes) {
      const Image sized = paintIconAt(size);
      put("icons/brimto-" + std::to_string(size) + ".png", encodePng(sized));
      // The windows' own icon, embedded in the program (which reads BMP), sharp in docks and Alt+Tab.
      if (size == 256) put("icon256.bmp", encodeBmp24(sized));
    }
    for (const int size : kWebIconSizes)
      put("icons/brimto-" + std::to_string(size) + ".png", encodePng(paintIconAt(size)));
    writeFile((out / "icons" / "brimto.svg").string(), drawIconSvg());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brimto_artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
