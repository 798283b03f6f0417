// The committed pictures: reproduced by their generator, and true to the catalogue's sizes, depths and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <zlib.h>

namespace brimto {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// What a colour becomes on the game's 16-bit display: SDL keeps the top 5, 6 and 5 bits.
int rgb565(Rgb c) { return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3); }

Bytes readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + p.string());
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

std::uint32_t le(const Bytes& b, std::size_t at, int size) {
  if (at + size > b.size()) throw std::runtime_error("file too short");
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("file too short");
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Our own PNG files: signature, chunks with their CRCs, IHDR / IDAT / IEND, 8-bit truecolour, pixels
// deflated (zlib checks the stream and its Adler-32), filter type 0 on every row. Anything else throws.
struct Png {
  int width = 0, height = 0;
  std::uint32_t rawCrc = 0;  // CRC-32 of the rows as stored (filter byte, then R, G, B)
  std::vector<Rgb> pixels;   // top row first
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Png decodePng(const Bytes& png) {
  const auto check = [](bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("PNG: ") + what);
  };
  const Bytes signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  check(png.size() >= 8 && std::equal(signature.begin(), signature.end(), png.begin()), "signature");
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  Png out;
  Bytes zlib;
  std::vector<std::string> types;
  std::size_t at = 8;
  while (at < png.size()) {
    const std::uint32_t len = be32(png, at);
    check(at + 12 + len <= png.size(), "chunk length");
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = at + 4; i < at + 8 + len; ++i) crc = table[(crc ^ png[i]) & 0xFF] ^ (crc >> 8);
    check((crc ^ 0xFFFFFFFFu) == be32(png, at + 8 + len), "chunk CRC");
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    types.push_back(type);
    if (type == "IHDR") {
      out.width = static_cast<int>(be32(png, at + 8));
      out.height = static_cast<int>(be32(png, at + 12));
      check(png[at + 16] == 8, "8 bits per channel");
      check(png[at + 17] == 2, "truecolour");
    }
    if (type == "IDAT") zlib.insert(zlib.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
    at += 12 + len;
  }
  check(types == std::vector<std::string>{"IHDR", "IDAT", "IEND"}, "chunk order");
  check(zlib.size() >= 6 && ((zlib[0] << 8) | zlib[1]) % 31 == 0, "zlib header check bits");
  // Compressed, not stored: the first deflate block is of a Huffman type.
  check(((zlib[2] >> 1) & 3) != 0, "compressed deflate block");
  const std::size_t stride = 1 + static_cast<std::size_t>(out.width) * 3;
  Bytes raw(stride * out.height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  check(uncompress(raw.data(), &rawSize, zlib.data(), static_cast<uLong>(zlib.size())) == Z_OK, "zlib stream");
  check(rawSize == raw.size(), "image data size");
  out.rawCrc = static_cast<std::uint32_t>(crc32(0, raw.data(), static_cast<uInt>(raw.size())));
  for (int y = 0; y < out.height; ++y) {
    check(raw[y * stride] == 0, "filter type");
    for (int x = 0; x < out.width; ++x) {
      const std::size_t q = y * stride + 1 + x * 3;
      out.pixels.push_back({raw[q], raw[q + 1], raw[q + 2]});
    }
  }
  return out;
}

// Just enough of a BMP reader for our own files: BITMAPINFOHEADER, BI_RGB, 24, 8 or 4 bits.
struct Bmp {
  int width = 0, height = 0, bits = 0;
  std::uint32_t compression = 0;
  std::vector<Rgb> palette;
  std::vector<int> indices;  // palette pictures only, top row first
  std::vector<Rgb> pixels;   // top row first
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Bmp parseBmp(const Bytes& f) {
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') throw std::runtime_error("not a BMP");
  if (le(f, 2, 4) != f.size()) throw std::runtime_error("file size field does not match");
  if (le(f, 14, 4) != 40) throw std::runtime_error("not a BITMAPINFOHEADER");
  Bmp bmp;
  bmp.width = static_cast<int>(le(f, 18, 4));
  const auto h = static_cast<std::int32_t>(le(f, 22, 4));
  if (h <= 0) throw std::runtime_error("rows are not stored bottom-up");
  bmp.height = h;
  if (le(f, 26, 2) != 1) throw std::runtime_error("planes must be 1");
  bmp.bits = static_cast<int>(le(f, 28, 2));
  bmp.compression = le(f, 30, 4);
  const std::uint32_t offset = le(f, 10, 4);
  if (bmp.bits <= 8) {
    std::uint32_t used = le(f, 46, 4);
    if (used == 0) used = 1u << bmp.bits;
    for (std::uint32_t i = 0; i < used; ++i) {
      const std::size_t p = 54 + 4 * i;
      bmp.palette.push_back(
          {static_cast<int>(le(f, p + 2, 1)), static_cast<int>(le(f, p + 1, 1)), static_cast<int>(le(f, p, 1))});
    }
  }
  const std::size_t stride = ((static_cast<std::size_t>(bmp.width) * bmp.bits + 31) / 32) * 4;
  if (offset + stride * bmp.height > f.size()) throw std::runtime_error("pixel data cut short");
  for (int y = 0; y < bmp.height; ++y) {
    const std::size_t row = offset + stride * (bmp.height - 1 - y);
    for (int x = 0; x < bmp.width; ++x) {
      if (bmp.bits == 24) {
        const std::size_t p = row + 3 * x;
        bmp.pixels.push_back({f[p + 2], f[p + 1], f[p]});
        continue;
      }
      int index = 0;
      if (bmp.bits == 8)
        index = f[row + x];
      else if (bmp.bits == 4)
        index = (x % 2 == 0) ? f[row + x / 2] >> 4 : f[row + x / 2] & 0x0F;
      else
        throw std::runtime_error("unexpected bit depth");
      if (index >= static_cast<int>(bmp.palette.size())) throw std::runtime_error("index beyond the palette");
      bmp.indices.push_back(index);
      bmp.pixels.push_back(bmp.palette[index]);
    }
  }
  return bmp;
}

const fs::path kAssets = BRIMTO_ASSETS_DIR;

Bmp loadAsset(const std::string& name) { return parseBmp(readAll(kAssets / (name + ".bmp"))); }

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGrey{128, 128, 128};
constexpr Rgb kPanelKey{253, 249, 135}, kTileKey{253, 250, 161};

enum class Rule { Opaque, Background, Racer, Asphalt, Finish, Pointer, KeyOnlyTopLeft, SixKeysInLeftColumn };

struct Entry {
  std::string name;
  int width, height, bits;
  bool numberedKey;  // the key is stored as a number: it is the top-left pixel's colour
  Rgb key;
  Rule rule;
};

std::vector<Entry> catalogue() {
  std::vector<Entry> c = {{"background", 341, 150, 24, true, {219, 155, 222}, Rule::Background}};
  for (int racer = 1; racer <= 4; ++racer) {
    for (int frame = 1; frame <= 4; ++frame) {
      c.push_back({std::to_string(racer * 10 + frame), 78, 41, 24, false, kWhite, Rule::Racer});
    }
  }
  c.push_back({"asphalt", 341, 231, 8, true, {90, 68, 90}, Rule::Asphalt});
  c.push_back({"Fin", 22, 82, 24, false, kGrey, Rule::Finish});
  c.push_back({"Mouse", 35, 33, 24, false, kBlack, Rule::Pointer});
  for (const char* panel : {"00", "01", "02", "03"})
    c.push_back({panel, 200, 100, 24, true, kPanelKey, Rule::KeyOnlyTopLeft});
  // The English game's versions of the panels with lettering keep the size, depth and key of the originals.
  for (const char* panel : {"en/02", "en/03"})
    c.push_back({panel, 200, 100, 24, true, kPanelKey, Rule::KeyOnlyTopLeft});
  c.push_back({"c1", 200, 50, 24, true, {251, 245, 72}, Rule::KeyOnlyTopLeft});
  c.push_back({"c0", 200, 50, 24, true, {255, 72, 72}, Rule::KeyOnlyTopLeft});
  c.push_back({"u1", 50, 50, 24, true, kTileKey, Rule::Opaque});
  c.push_back({"u2", 50, 50, 24, true, kTileKey, Rule::Opaque});
  c.push_back({"d1", 50, 50, 24, true, kTileKey, Rule::SixKeysInLeftColumn});
  c.push_back({"d2", 50, 50, 24, true, kTileKey, Rule::Opaque});
  c.push_back({"Q", 50, 50, 24, true, kTileKey, Rule::Opaque});
  return c;
}

Rgb racerColour(int racer) {
  static const Rgb colours[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {128, 0, 255}};
  return colours[racer - 1];
}

std::vector<std::pair<int, int>> keyPixels565(const Bmp& bmp, Rgb key) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      if (rgb565(bmp.at(x, y)) == rgb565(key)) out.push_back({x, y});
    }
  }
  return out;
}

void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

class CataloguePicture : public testing::TestWithParam<Entry> {};

TEST_P(CataloguePicture, KeepsSizeDepthAndKey) {
  const Entry& e = GetParam();
  Bmp bmp;
  ASSERT_NO_THROW(bmp = loadAsset(e.name));
  EXPECT_EQ(bmp.width, e.width);
  EXPECT_EQ(bmp.height, e.height);
  EXPECT_EQ(bmp.bits, e.bits);
  EXPECT_EQ(bmp.compression, 0u);
  EXPECT_EQ(bmp.palette.size(), e.bits == 8 ? 256u : 0u);
  ASSERT_EQ(bmp.pixels.size(), static_cast<std::size_t>(e.width) * e.height);
  if (e.numberedKey) {
    EXPECT_EQ(bmp.at(0, 0), e.key) << "the stored key is the top-left pixel's colour";
  }

  const auto keys = keyPixels565(bmp, e.key);
  switch (e.rule) {
    case Rule::KeyOnlyTopLeft:
      // Drawn with the key, yet meant to look opaque: nothing but the corner may vanish at 16 bits.
      EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{0, 0}}));
      break;
    case Rule::SixKeysInLeftColumn:
      EXPECT_EQ(keys.size(), 6u);
      for (const auto& [x, y] : keys) EXPECT_EQ(x, 0) << "key pixel at " << x << "," << y;
      break;
    case Rule::Racer:
    case Rule::Finish:
    case Rule::Pointer:
      // The ground is exactly the key; whatever must show stays off the key at 16 bits.
      for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
          const Rgb p = bmp.at(x, y);
          if (p != e.key) {
            ASSERT_NE(rgb565(p), rgb565(e.key)) << "pixel " << x << "," << y << " would vanish";
          }
        }
      }
      break;
    default:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, CataloguePicture, testing::ValuesIn(catalogue()),
                         [](const testing::TestParamInfo<Entry>& entry) {
                           std::string name = "e" + entry.param.name;
                           std::replace(name.begin(), name.end(), '/', '_');
                           return name;
                         });

TEST(RacerPictures, ThreeColoursSameFiguresAndAGaitInTheLegs) {
  std::map<int, std::vector<int>> classesByFrame;  // per frame: 0 ground, 1 line, 2 body, per pixel
  for (int racer = 1; racer <= 4; ++racer) {
    std::vector<std::vector<int>> frames;
    for (int frame = 1; frame <= 4; ++frame) {
      SCOPED_TRACE("racer " + std::to_string(racer) + " frame " + std::to_string(frame));
      const Bmp bmp = loadAsset(std::to_string(racer * 10 + frame));
      std::vector<int> classes;
      int body = 0, lines = 0;
      for (const Rgb& p : bmp.pixels) {
        if (p == kWhite)
          classes.push_back(0);
        else if (p == kBlack)
          classes.push_back(1), ++lines;
        else if (p == racerColour(racer))
          classes.push_back(2), ++body;
        else
          FAIL() << "colour " << p.r << "," << p.g << "," << p.b << " is none of the three";
      }
      EXPECT_GT(body, 300);
      EXPECT_GT(lines, 100);
      // Heading right: thin lines ahead of the head at the top right, legs down to the bottom rows.
      int ahead = 0, feet = 0, bodyAhead = 0;
      for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
          const int c = classes[y * bmp.width + x];
          ahead += x >= 70 && y < 15 && c == 1;
          bodyAhead += x >= 70 && c == 2;
          feet += y >= 37 && c == 1;
        }
      }
      EXPECT_GT(ahead, 4);
      EXPECT_EQ(bodyAhead, 0);
      EXPECT_GT(feet, 3);
      if (racer == 1)
        classesByFrame[frame] = classes;
      else
        EXPECT_EQ(classes, classesByFrame[frame]) << "racers of one frame differ only in body colour";
      frames.push_back(classes);
    }
    for (int a = 0; a < 4; ++a) {
      for (int b = a + 1; b < 4; ++b) {
        EXPECT_NE(frames[a], frames[b]) << "frames " << a + 1 << " and " << b + 1 << " are the same picture";
        for (std::size_t i = 0; i < frames[a].size(); ++i) {
          // Only the legs move: the body and head cover the same pixels in every frame, and the
          // changes lie in the lower part of the picture.
          ASSERT_EQ(frames[a][i] == 2, frames[b][i] == 2) << "body differs at pixel " << i;
          if (frames[a][i] != frames[b][i]) {
            ASSERT_GE(static_cast<int>(i) / 78, 20) << "change above the legs";
          }
        }
      }
    }
  }
}

TEST(FinishPicture, RedBarWithDarkOutlineAtItsPlace) {
  const Bmp bmp = loadAsset("Fin");
  int pureRed = 0, inside = 0;
  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      const Rgb p = bmp.at(x, y);
      const bool inBar = x >= 3 && x < 16 && y >= 1 && y < 77;
      const bool outline = inBar && (x == 3 || x == 15 || y == 1 || y == 76);
      if (!inBar) {
        ASSERT_EQ(p, kGrey) << "ground at " << x << "," << y;
      } else if (outline) {
        ASSERT_TRUE(p.r >= 80 && p.r <= 200 && p.g < 40 && p.b < 40) << "dark red outline at " << x << "," << y;
      } else {
        ++inside;
        pureRed += p == Rgb{255, 0, 0};
        ASSERT_TRUE(p.r >= 150 && p.g < 170 && p.b < 170 && p.r > p.g + 80) << "red bar at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(pureRed * 2, inside) << "the bar is mostly 255, 0, 0";
}

TEST(BarPictures, TheFaceHoldsTheLongestCaption) {
  // The racer captions are written from x 10 of their bar; the longest, " Ставить на фиолетового" in 13-point
  // Times, is inked from about x 14 to x 190. Along the caption's rows the light face (shaded top to bottom,
  // with a paler gloss) must reach that far; the darker grip block beside it must not.
  for (const char* name : {"c1", "c0"}) {
    const Bmp bmp = loadAsset(name);
    for (int y = 14; y <= 36; ++y) {
      // The face's colour in this row with and without the gloss (which stops short of the face's ends).
      const Rgb glossed = bmp.at(100, y), plain = bmp.at(12, y);
      const Rgb face{std::min(glossed.r, plain.r), std::min(glossed.g, plain.g), std::min(glossed.b, plain.b)};
      for (int x = 14; x <= 191; ++x) {
        const Rgb p = bmp.at(x, y);
        ASSERT_TRUE(p.g + 8 >= face.g && p.b + 8 >= face.b) << name << ": darker than the face at " << x << "," << y
                                                            << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
      }
    }
  }
}

TEST(PointerPicture, WhiteArrowWithTipAtTheCorner) {
  const Bmp bmp = loadAsset("Mouse");
  EXPECT_NE(rgb565(bmp.at(0, 0)), 0) << "the tip is drawn";
  int white = 0, minX = 99, minY = 99, maxX = 0, maxY = 0;
  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      const Rgb p = bmp.at(x, y);
      if (p == kBlack) continue;
      white += p.r >= 200 && p.g >= 200 && p.b >= 200;
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
      // Pixels touching the ground are the dark grey outline, never white.
      const bool edge = x == 0 || y == 0 || bmp.at(x - 1, y) == kBlack || bmp.at(x, y - 1) == kBlack ||
                        (x + 1 < bmp.width && bmp.at(x + 1, y) == kBlack) ||
                        (y + 1 < bmp.height && bmp.at(x, y + 1) == kBlack);
      if (edge) {
        EXPECT_TRUE(p.r < 160 && p.r > 30) << "outline at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(white, 80);
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(minY, 0);
  EXPECT_GT(maxY, maxX) << "the arrow is taller than wide, pointing up and left";
}

TEST(AsphaltPicture, PaletteFillsTheColourTableAsTheGameBuildsIt) {
  const Bmp bmp = loadAsset("asphalt");
  ASSERT_EQ(bmp.palette.size(), 256u);
  // The start-up colour table: 16 standard colours, then each palette colour not yet taken.
  std::vector<Rgb> taken = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
                            {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
                            {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  for (const Rgb& c : bmp.palette) {
    if (std::find(taken.begin(), taken.end(), c) == taken.end()) taken.push_back(c);
  }
  EXPECT_EQ(taken.size(), 111u);
  // Grey-purple: red and blue about equal, green below them.
  for (const int i : bmp.indices) {
    const Rgb c = bmp.palette[i];
    ASSERT_LE(std::abs(c.r - c.b), 12);
    ASSERT_LT(c.g, c.r);
  }
}

// Mean brightness step between neighbours across the wrap, against the mean step inside the picture.
TEST(AsphaltPicture, TilesWithoutSeams) {
  const Bmp bmp = loadAsset("asphalt");
  const auto lum = [&](int x, int y) {
    const Rgb p = bmp.at(x, y);
    return 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
  };
  double inner = 0, seam = 0;
  int innerN = 0;
  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x + 1 < bmp.width; ++x) inner += std::abs(lum(x, y) - lum(x + 1, y)), ++innerN;
    seam += std::abs(lum(bmp.width - 1, y) - lum(0, y));
  }
  EXPECT_LT(seam / bmp.height, 1.2 * inner / innerN) << "left and right edges do not meet";
  double vInner = 0, vSeam = 0;
  int vInnerN = 0;
  for (int x = 0; x < bmp.width; ++x) {
    for (int y = 0; y + 1 < bmp.height; ++y) vInner += std::abs(lum(x, y) - lum(x, y + 1)), ++vInnerN;
    vSeam += std::abs(lum(x, bmp.height - 1) - lum(x, 0));
  }
  EXPECT_LT(vSeam / bmp.width, 1.2 * vInner / vInnerN) << "top and bottom edges do not meet";
}

TEST(BackgroundPicture, SkylineBlendsIntoTheRoadTexture) {
  const Bmp bg = loadAsset("background");
  const Bmp road = loadAsset("asphalt");
  const std::set<Rgb> roadColours(road.palette.begin(), road.palette.end());
  const auto roadShare = [&](int y) {
    int n = 0;
    for (int x = 0; x < bg.width; ++x) n += roadColours.count(bg.at(x, y)) ? 1 : 0;
    return n;
  };
  for (int y = 93; y < bg.height; ++y) EXPECT_EQ(roadShare(y), bg.width) << "row " << y << " is road texture";
  for (int y = 0; y < 84; ++y) EXPECT_LT(roadShare(y), bg.width / 10) << "row " << y << " is skyline";
  // The skyline is lighter than the road, and the blend rows step down between them.
  const auto rowLum = [&](int y) {
    double s = 0;
    for (int x = 0; x < bg.width; ++x) s += bg.at(x, y).r + bg.at(x, y).g + bg.at(x, y).b;
    return s / bg.width;
  };
  for (int y = 84; y <= 93; ++y) EXPECT_LT(rowLum(y), rowLum(y - 1) + 1) << "blend row " << y;
  EXPECT_GT(rowLum(10), rowLum(120) + 150);
}

// A PNG of stored deflate blocks, checked chunk by chunk, its pixels compared with the icon bitmap.
TEST(ProgramIcon, BitmapAndPngShowTheSame16ColourPicture) {
  const Bmp icon = loadAsset("icon");
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  EXPECT_EQ(icon.bits, 4);
  EXPECT_EQ(icon.palette.size(), 16u);
  std::map<Rgb, int> counts;
  for (const Rgb& p : icon.pixels) ++counts[p];
  EXPECT_GT((counts[{255, 0, 0}] + counts[{128, 0, 0}]), 100) << "red head";
  EXPECT_GT((counts[{255, 255, 0}]), 40) << "yellow eyes";
  EXPECT_GT((counts[{0, 0, 0}]), 60) << "black legs and outlines";
  EXPECT_GT((counts[{192, 192, 192}] + counts[{128, 128, 128}]), 200) << "grey stones";

  const Png png = decodePng(readAll(kAssets / "brimto.png"));
  ASSERT_EQ(png.width, 32);
  ASSERT_EQ(png.height, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(png.at(x, y), icon.at(x, y)) << "pixel " << x << "," << y;
  }
}

// The icon theme's sizes: each one the same picture, drawn for its size rather than blown up from a
// smaller one.
TEST(ProgramIcon, ThemeSizesShowTheSamePictureDrawnAtEachSize) {
  const Bmp icon = loadAsset("icon");
  for (const int size : {16, 24, 48, 64, 128, 192, 256, 512}) {
    SCOPED_TRACE(size);
    const Png png = decodePng(readAll(kAssets / "icons" / ("brimto-" + std::to_string(size) + ".png")));
    ASSERT_EQ(png.width, size);
    ASSERT_EQ(png.height, size);
    // Both shrunk by averaging to the smaller of the two sizes, it resembles the 32-pixel icon: red
    // head in the middle, yellow eyes, black legs, grey stones around.
    const int common = std::min(size, 32);
    const auto shrink = [common](int from, const auto& pixel) {
      std::vector<std::array<double, 3>> out;
      for (int y = 0; y < common; ++y) {
        for (int x = 0; x < common; ++x) {
          std::array<double, 3> sum{};
          const int x0 = x * from / common, x1 = (x + 1) * from / common;
          const int y0 = y * from / common, y1 = (y + 1) * from / common;
          for (int v = y0; v < y1; ++v) {
            for (int w = x0; w < x1; ++w) {
              const Rgb c = pixel(w, v);
              sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            }
          }
          for (double& channel : sum) channel /= (x1 - x0) * (y1 - y0);
          out.push_back(sum);
        }
      }
      return out;
    };
    // Each averaged pixel falls in one of the picture's parts: head (red), eyes (yellow), legs and
    // outlines (black) or stones (grey and white).
    const auto part = [](const std::array<double, 3>& c) {
      if (c[0] < 70 && c[1] < 70 && c[2] < 70) return 'k';
      if (c[0] > 100 && c[1] > 100 && c[2] < 70) return 'y';
      if (c[0] > 90 && c[1] < 0.6 * c[0] && c[2] < 0.6 * c[0]) return 'r';
      return 's';
    };
    const auto drawn = shrink(size, [&](int x, int y) { return png.at(x, y); });
    const auto reference = shrink(32, [&](int x, int y) { return icon.at(x, y); });
    std::map<char, int> agree, total;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      ++total[part(reference[i])];
      if (part(drawn[i]) == part(reference[i])) ++agree[part(reference[i])];
    }
    for (const char p : {'r', 'y', 'k', 's'}) {
      EXPECT_GT(agree[p], total[p] / 2) << "pixels of part " << p << " in the same part as in the 32-pixel icon";
    }
    // Blown up by a whole factor f, every aligned f x f block would be one colour. Drawn at the size,
    // edges run through many of them.
    for (const int f : {2, 3}) {
      if (size % f != 0) continue;
      int mixedBlocks = 0;
      for (int y = 0; y < size; y += f) {
        for (int x = 0; x < size; x += f) {
          bool mixed = false;
          for (int v = y; v < y + f && !mixed; ++v) {
            for (int w = x; w < x + f && !mixed; ++w) mixed = !(png.at(w, v) == png.at(x, y));
          }
          mixedBlocks += mixed;
        }
      }
      const int blocks = (size / f) * (size / f);
      EXPECT_GT(mixedBlocks, blocks / 20) << "of " << blocks << " blocks of " << f << " x " << f << " pixels";
    }
  }
}

// Deflated by zlib, the icons keep the very pixels of the stored-block files they replaced (CRC-32 of
// those files' rows), and each is smaller than its pixels, all of them under 20 KiB (stored: 268 KiB).
TEST(ProgramIcon, CompressedPngsKeepTheirPixels) {
  const struct {
    const char* file;
    std::uint32_t rowsCrc;
  } kIcons[] = {
      {"brimto.png", 522846809u},           {"icons/brimto-16.png", 745282423u},  {"icons/brimto-24.png", 4149270039u},
      {"icons/brimto-48.png", 4050097359u}, {"icons/brimto-64.png", 3617159993u}, {"icons/brimto-128.png", 726825006u},
      {"icons/brimto-256.png", 836256198u},
  };
  std::uintmax_t total = 0;
  for (const auto& icon : kIcons) {
    SCOPED_TRACE(icon.file);
    const Bytes file = readAll(kAssets / icon.file);
    const Png png = decodePng(file);
    EXPECT_EQ(png.rawCrc, icon.rowsCrc);
    EXPECT_LT(file.size(), png.pixels.size() * 3) << "smaller than its pixels";
    total += file.size();
  }
  EXPECT_LT(total, 20u * 1024) << "the icons' PNG files together";
}

// The windows' icon is the 256-pixel theme icon, as a BMP the program can read.
TEST(ProgramIcon, WindowIconIsThe256PixelPicture) {
  const Bmp bmp = loadAsset("icon256");
  const Png png = decodePng(readAll(kAssets / "icons" / "brimto-256.png"));
  ASSERT_EQ(bmp.width, 256);
  ASSERT_EQ(bmp.height, 256);
  EXPECT_EQ(bmp.bits, 24);
  EXPECT_TRUE(bmp.pixels == png.pixels);
}

TEST(ArtGenerator, RewritesTheCommittedAssetsByteForByte) {
  std::random_device rd;
  const fs::path out = fs::temp_directory_path() / ("brimto_artgen_" + std::to_string(rd()));
  const std::string cmd = std::string("\"") + BRIMTO_ARTGEN_PATH + "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::set<std::string> generated, committed;
  for (const auto& f : fs::recursive_directory_iterator(out)) {
    if (f.is_regular_file()) generated.insert(fs::relative(f.path(), out).string());
  }
  for (const auto& f : fs::recursive_directory_iterator(kAssets)) {
    const std::string ext = f.path().extension().string();
    if (f.is_regular_file() && (ext == ".bmp" || ext == ".png" || ext == ".svg")) {
      committed.insert(fs::relative(f.path(), kAssets).string());
    }
  }
  EXPECT_EQ(generated.size(), 45u)
      << "31 catalogue pictures, 2 English panels, the icon in two forms, its 6 other sizes, the web app's 2,\n"
         "the windows' BMP and the SVG";
  EXPECT_EQ(generated, committed);
  for (const std::string& name : generated) {
    if (!committed.count(name)) continue;
    EXPECT_TRUE(readAll(out / name) == readAll(kAssets / name)) << name << " differs from its generator's output";
  }
  fs::remove_all(out);
}

}  // namespace

}  // namespace brimto
