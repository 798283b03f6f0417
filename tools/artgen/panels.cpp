// The yellow panels, the yellow and red bars, and the arrow and question-mark tiles of the overlay.
#include <algorithm>
#include <stdexcept>

#include "lettering.h"
#include "pictures.h"

namespace artgen {

namespace {

const Rgb kInk = rgb(0, 0, 0);

struct Scheme {
  Rgb rim, light, dark, base, plateTop, plateBottom, block, blockLight, blockDark;
};

const Scheme kYellow{rgb(150, 98, 12),   rgb(255, 230, 112), rgb(196, 138, 22), rgb(242, 198, 46), rgb(255, 246, 176),
                     rgb(252, 226, 112), rgb(226, 164, 30),  rgb(250, 206, 80), rgb(168, 108, 14)};
const Scheme kRed{rgb(128, 14, 14), rgb(255, 150, 140), rgb(176, 24, 24),  rgb(232, 52, 52), rgb(255, 156, 148),
                  rgb(246, 96, 90), rgb(196, 30, 30),   rgb(240, 100, 94), rgb(136, 12, 12)};

// A raised frame: a dark rim, a light top-left bevel and a dark bottom-right bevel, `width` pixels in.
void bevel(Image& img, int x0, int y0, int x1, int y1, int width, Rgb light, Rgb dark) {
  for (int i = 0; i < width; ++i) {
    for (int x = x0 + i; x < x1 - i; ++x) {
      img.at(x, y0 + i) = light;
      img.at(x, y1 - 1 - i) = dark;
    }
    for (int y = y0 + i; y < y1 - i; ++y) {
      img.at(x0 + i, y) = light;
      img.at(x1 - 1 - i, y) = dark;
    }
    // The bottom-left and top-right corners split diagonally between the two shades.
    img.at(x0 + i, y1 - 1 - i) = mix(light, dark, 0.5);
    img.at(x1 - 1 - i, y0 + i) = mix(light, dark, 0.5);
  }
}

void frame(Image& img, const Scheme& s) {
  const int w = img.width(), h = img.height();
  fill(img, rect(0, 0, w, h), s.base);
  bevel(img, 0, 0, w, h, 1, s.rim, s.rim);
  bevel(img, 1, 1, w - 1, h - 1, 2, s.light, s.dark);
}

// A recessed plate: a shaded top-left inner edge, a vertical gradient and a soft gloss on its upper part.
void plate(Image& img, const Scheme& s, double x0, double y0, double x1, double y1) {
  fill(img, roundRect(x0, y0, x1, y1, 3), s.dark);
  fill(img, roundRect(x0 + 1, y0 + 1, x1, y1, 3), s.light);
  fill(img, roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 2.5),
       [&](double, double y) { return mix(s.plateTop, s.plateBottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); });
  fill(img, roundRect(x0 + 3, y0 + 2, x1 - 3, y0 + (y1 - y0) * 0.42, 2), rgb(255, 255, 255), 0.16);
}

// A darker block with its own bevel and a rivet in the middle.
void block(Image& img, const Scheme& s, int x0, int y0, int x1, int y1, bool rivet) {
  fill(img, rect(x0, y0, x1, y1), s.block);
  bevel(img, x0, y0, x1, y1, 1, s.blockLight, s.blockDark);
  if (!rivet) return;
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  fill(img, ellipse(cx + 0.4, cy + 0.5, 2.6, 2.6), s.blockDark);
  fill(img, ellipse(cx, cy, 2.3, 2.3), s.blockLight);
  fill(img, ellipse(cx - 0.6, cy - 0.7, 1.0, 1.0), rgb(255, 255, 255), 0.5);
}

void print(Image& img, const std::string& text, double x, double baseline, const TextStyle& style) {
  fill(img, textShape(text, x, baseline, style), kInk);
}

void dollar(Image& img, double x, double centreY) {
  const TextStyle big{36, 2.1, 0};
  const double baseline = centreY + big.capHeight / 2;
  fill(img, textShape("$", x + 1.2, baseline + 1.2, big), rgb(0, 0, 0), 0.18);  // soft shadow
  print(img, "$", x, baseline, big);
}

}  // namespace

Image paintPanel(int variant, Lettering lettering) {
  const bool english = lettering == Lettering::English;
  if (variant < 0 || variant > 3) throw std::invalid_argument("panel variant must be 0..3");
  Image img(200, 100, kYellow.base);
  frame(img, kYellow);
  plate(img, kYellow, 6, 6, 194, 94);
  for (int cx : {3, 182}) {
    for (int cy : {3, 82}) block(img, kYellow, cx, cy, cx + 15, cy + 15, true);
  }
  const TextStyle caption{11, 1.9, 2.4};
  switch (variant) {
    case 1:
      dollar(img, 12, 50);
      break;
    case 2: {
      const std::string record = english ? "RECORD" : "РЕКОРД";
      print(img, record, 100 - textWidth(record, caption) / 2, 19, caption);
      dollar(img, 12, 58);
      break;
    }
    case 3:
      print(img, english ? "STAKE:" : "СТАВКА:", 52, 26, caption);
      print(img, english ? "CHOICE:" : "ВЫБОР:", 52, 66, caption);
      dollar(img, 12, 50);
      break;
    default:
      break;
  }
  keepOffKey(img, kPanelKey, {{0, 0}});
  return img;
}

Image paintBar(bool red) {
  const Scheme& s = red ? kRed : kYellow;
  Image img(200, 50, s.base);
  frame(img, s);
  // The face takes the racer captions, written from x 10; the longest ends near x 190. The right-hand block
  // is as narrow as the left one.
  plate(img, s, 10, 5, 193, 45);
  block(img, s, 3, 3, 9, 47, false);
  block(img, s, 194, 3, 197, 47, false);
  const Rgb key = red ? kRedBarKey : kBarKey;
  keepOffKey(img, key, {{0, 0}});
  return img;
}

Image paintTile(TileKind kind) {
  const bool down = kind == TileKind::DownNormal || kind == TileKind::DownHot;
  const bool hot = kind == TileKind::UpHot || kind == TileKind::DownHot;
  Image img(50, 50, rgb(246, 222, 110));
  // Pale rim on the lit sides, dark on the others, then a softer inner bevel and a graded face.
  bevel(img, 0, 0, 50, 50, 1, kTileKey, rgb(150, 104, 18));
  bevel(img, 1, 1, 49, 49, 2, rgb(255, 238, 150), rgb(212, 164, 50));
  fill(img, rect(3, 3, 47, 47), [](double x, double y) {
    return mix(rgb(252, 238, 146), rgb(240, 204, 84), std::clamp((x + y - 6) / 88.0, 0.0, 1.0));
  });

  if (kind == TileKind::Question) {
    const TextStyle q{28, 2.4, 0};
    const double x = 25 - textWidth("?", q) / 2, baseline = 39;
    fill(img, textShape("?", x + 1.3, baseline + 1.3, q), rgb(120, 80, 0), 0.35);
    print(img, "?", x, baseline, q);
  } else {
    // The stake-down tile lies under the stake-up tile's lower-right corner: its arrow keeps to the
    // part that stays in view.
    const double cx = down ? 32 : 24, cy = down ? 31 : 24;
    const double s = down ? 1 : -1;  // direction of the point along y
    const std::vector<Pt> arrow = {{cx, cy + s * 15},       {cx + 13, cy + s * 1.5}, {cx + 5.5, cy + s * 1.5},
                                   {cx + 5.5, cy - s * 14}, {cx - 5.5, cy - s * 14}, {cx - 5.5, cy + s * 1.5},
                                   {cx - 13, cy + s * 1.5}};
    const Rgb face = hot ? rgb(255, 138, 20) : rgb(255, 214, 20);
    const Rgb edge = hot ? rgb(150, 56, 0) : rgb(150, 100, 0);
    std::vector<Pt> ring = arrow;
    ring.push_back(arrow.front());
    fill(img, translate(polygon(arrow), 1.8, 1.8), rgb(120, 80, 0), 0.35);  // shadow
    fill(img, unite(polygon(arrow), stroke(ring, 1.2)), edge);
    const Shape face_ = subtract(polygon(arrow), stroke(ring, 1.0));
    fill(img, face_, [&](double x, double y) {
      const double t = std::clamp((x - cx + 13) / 26 * 0.75 + (y - cy + 15) / 30 * 0.25, 0.0, 1.0);
      return mix(shade(face, 1.08), shade(face, 0.86), t);
    });
    // A lit band down the left half catches the light from the upper left.
    fill(img, intersect(face_, rect(cx - 14, cy - 16, cx - 1.5, cy + 16)), rgb(255, 255, 255), 0.22);
  }

  if (kind == TileKind::DownNormal) {
    // Drawn with its key: only six pixels of the left rim may be see-through, the rest of the rim is
    // a pale yellow that the 16-bit display tells apart from the key.
    keepOffKey(img, kTileKey, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}});
  }
  img.at(0, 0) = kTileKey;
  return img;
}

}  // namespace artgen
