// The catalogue's 31 entries: settings, lookup by name, colour-keyed drawing at 16 bits, life on the display.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scene/embedded_assets.h"
#include "scene/image_catalogue.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/surface.h"

namespace brimto {

namespace {

// Checks the image catalogue against a table written here and against the embedded files.
// PictureColors reads a picture's true colours through a 32-bit surface, DrawOnFills draws an
// entry over two different fills, and CheckDraw joins the two to tell drawn pixels from
// see-through ones. The fixture loads the catalogue but leaves the display uninitialised, so a
// test that draws on the back surface must call Initialize first. The last tests follow the
// entries through initialise, finalise and a lost surface, and compare the program's table with
// the files.
struct Expected {
  const char* name;
  int width, height, bits;
  bool transparent;
  TColor key;
  bool keyIsTopLeft;  // the key is stored as a number: the picture's top-left pixel has it
};

// Each of the three has equal channels, so its value reads the same whichever channel comes first,
// unlike the numeric keys in the table.
constexpr TColor kWhite = 0xFFFFFF, kGray = 0x808080, kBlack = 0;
// The catalogue as the game needs it, written out independently of the program's table.
const Expected kEntries[] = {
    {"background", 341, 150, 24, false, 14588891, true},
    {"11", 78, 41, 24, true, kWhite, false},
    {"12", 78, 41, 24, true, kWhite, false},
    {"13", 78, 41, 24, true, kWhite, false},
    {"14", 78, 41, 24, true, kWhite, false},
    {"21", 78, 41, 24, true, kWhite, false},
    {"22", 78, 41, 24, true, kWhite, false},
    {"23", 78, 41, 24, true, kWhite, false},
    {"24", 78, 41, 24, true, kWhite, false},
    {"31", 78, 41, 24, true, kWhite, false},
    {"32", 78, 41, 24, true, kWhite, false},
    {"33", 78, 41, 24, true, kWhite, false},
    {"34", 78, 41, 24, true, kWhite, false},
    {"41", 78, 41, 24, true, kWhite, false},
    {"42", 78, 41, 24, true, kWhite, false},
    {"43", 78, 41, 24, true, kWhite, false},
    {"44", 78, 41, 24, true, kWhite, false},
    {"asphalt", 341, 231, 8, false, 5915738, true},
    {"Fin", 22, 82, 24, true, kGray, false},
    {"Mouse", 35, 33, 24, true, kBlack, false},
    {"00", 200, 100, 24, true, 8911357, true},
    {"01", 200, 100, 24, true, 8911357, true},
    {"02", 200, 100, 24, true, 8911357, true},
    {"03", 200, 100, 24, true, 8911357, true},
    {"c1", 200, 50, 24, true, 4781563, true},
    {"c0", 200, 50, 24, true, 4737279, true},
    {"u1", 50, 50, 24, false, 10615549, true},
    {"u2", 50, 50, 24, false, 10615549, true},
    {"d1", 50, 50, 24, true, 10615549, true},
    {"d2", 50, 50, 24, false, 10615549, true},
    {"Q", 50, 50, 24, false, 10615549, true},
};

// The picture's own colours, read through an exact 32-bit copy made from the embedded file.
std::vector<TColor> PictureColors(std::string_view name, int& w, int& h) {
  const EmbeddedAsset* asset = FindEmbeddedAsset(name);
  if (!asset) throw std::runtime_error("no embedded " + std::string(name));
  TPictureCollectionItem copy{std::string(name)};
  copy.Picture = TDIB::LoadFromBMP(asset->Data, asset->Size);
  w = copy.Width();
  h = copy.Height();
  // 32 bits keep all 8 bits of each channel; at 16 bits the colours read back would already have
  // lost some.
  Surface exact(w, h, PixelFormat::XRGB8888);
  // An item draws nothing until it is built, so Restore has to come before Draw.
  copy.Restore(exact);
  copy.Draw(exact, 0, 0, 0);
  std::vector<TColor> colors;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) colors.push_back(exact.PixelColor(exact.GetPixel(x, y)));
  return colors;
}

class Catalogue : public testing::Test {
 protected:
  void SetUp() override { LoadImageCatalogue(images); }
  // Declared before images, which is constructed with it and is therefore destroyed first.
  TDXDraw draw;
  TDXImageList images{draw};
};

TEST_F(Catalogue, HoldsTheThirtyOneEntriesInOrderWithTheirSettings) {
  // Stops here on a wrong count, since the loop indexes both tables up to 30.
  ASSERT_EQ(images.Items.Count(), 31);
  for (int i = 0; i < 31; ++i) {
    const Expected& e = kEntries[i];
    const TPictureCollectionItem& item = images.Items[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(item.Name(), e.name);
    EXPECT_EQ(item.Width(), e.width);
    EXPECT_EQ(item.Height(), e.height);
    EXPECT_EQ(item.Picture.Width(), e.width);
    EXPECT_EQ(item.Picture.Height(), e.height);
    EXPECT_EQ(item.Picture.BitCount(), e.bits);
    EXPECT_EQ(item.Picture.Palette().size(), e.bits == 8 ? 256u : 0u);
    EXPECT_EQ(item.Transparent, e.transparent);
    EXPECT_EQ(item.TransparentColor, e.key);
    // Zero pattern sizes make the whole picture one pattern, hence the count of 1.
    EXPECT_EQ(item.PatternWidth, 0);
    EXPECT_EQ(item.PatternHeight, 0);
    EXPECT_EQ(item.PatternCount(), 1);
    if (e.keyIsTopLeft) {
      int w = 0, h = 0;
      EXPECT_EQ(PictureColors(e.name, w, h).at(0), e.key) << "a numeric key is the top-left pixel's colour";
    }
  }
}

TEST_F(Catalogue, LooksUpNamesRegardlessOfLetterCase) {
  TPictureCollectionItem& mouse = images.Items.Find("Mouse");
  EXPECT_EQ(&images.Items.Find("MOUSE"), &mouse);
  EXPECT_EQ(&images.Items.Find("mouse"), &mouse);
  // Index 19: background, the sixteen racer pictures, asphalt and Fin come before it.
  EXPECT_EQ(&mouse, &images.Items[19]);
  EXPECT_EQ(images.Items.Find("fin").Name(), "Fin");
  EXPECT_EQ(images.Items.Find("q").Name(), "Q");
  EXPECT_EQ(images.Items.Find("ASPHALT").Name(), "asphalt");
  EXPECT_EQ(&images.Items.Find("03"), &images.Items[23]) << "the panel nothing draws is still there";
  // Every name the game asks for.
  for (const char* name :
       {"background", "11", "12",      "13",  "14",    "21", "22", "23", "24", "31", "32", "33", "34", "41", "42",
        "43",         "44", "asphalt", "fin", "mouse", "00", "01", "02", "q",  "c1", "c0", "u1", "u2", "d1", "d2"})
    EXPECT_NO_THROW(images.Items.Find(name)) << name;
}

TEST_F(Catalogue, RaisesTheLookupErrorForAMissingName) {
  // Near misses: "1" only begins real names, "fin " has a trailing space and "asphalt2" one
  // character too many, so neither prefixes nor trimmed names may match.
  for (const char* name : {"05", "1", "fin ", "asphalt2", "", "c2"}) {
    try {
      images.Items.Find(name);
      ADD_FAILURE() << "found " << name;
    } catch (const EPictureCollectionError& e) {
      EXPECT_EQ(std::string(e.what()), "Image '" + std::string(name) + "' not found");
    }
    EXPECT_EQ(images.Items.IndexOf(name), -1);
  }
  EXPECT_THROW(images.Items.Find("05"), std::runtime_error);
}

// ---- drawing at 16 bits ------------------------------------------------------------------------

constexpr std::uint32_t kFillA = 0x0841, kFillB = 0xF7BE;

struct Render {
  std::vector<std::uint32_t> onA, onB;  // the whole surface after drawing on each fill
};

// The two fills differ in every one of their 16 bits, so no single colour can equal both. A pixel
// that still holds each fill was left alone; one that shows the same word both times was drawn.
Render DrawOnFills(const TPictureCollectionItem& item, Surface& s, int x, int y, int pattern) {
  Render r;
  for (auto [fill, out] : {std::pair{kFillA, &r.onA}, std::pair{kFillB, &r.onB}}) {
    s.Fill(fill);
    item.Draw(s, x, y, pattern);
    for (int py = 0; py < s.Height(); ++py)
      for (int px = 0; px < s.Width(); ++px) out->push_back(s.GetPixel(px, py));
  }
  return r;
}

// Pixels of the picture (picture coordinates) that the draw left see-through; checks every other
// surface pixel against the picture converted to the surface's format.
std::set<std::pair<int, int>> CheckDraw(const TPictureCollectionItem& item, Surface& s, int x, int y) {
  int w = 0, h = 0;
  const std::vector<TColor> colors = PictureColors(item.Name(), w, h);
  const Render r = DrawOnFills(item, s, x, y, 0);
  // The key is compared after conversion, so any colour that maps to the same word as the key on
  // this surface is see-through too.
  const std::uint32_t key = s.MapColor(item.TransparentColor);
  std::set<std::pair<int, int>> seeThrough;
  int wrong = 0;
  for (int py = 0; py < s.Height(); ++py)
    for (int px = 0; px < s.Width(); ++px) {
      // DrawOnFills stores the rows one after another: on a surface 640 wide, (5, 2) is at 2 * 640
      // + 5 = 1285.
      const std::size_t at = static_cast<std::size_t>(py) * s.Width() + px;
      const int ix = px - x, iy = py - y;
      const bool inside = ix >= 0 && iy >= 0 && ix < w && iy < h;
      // Outside the picture there is no colour to look up; the 0 is never compared, because drawn
      // is then false.
      const std::uint32_t src = inside ? s.MapColor(colors[static_cast<std::size_t>(iy) * w + ix]) : 0;
      const bool drawn = inside && !(item.Transparent && src == key);
      if (drawn) {
        wrong += r.onA[at] != src || r.onB[at] != src;
      } else {
        wrong += r.onA[at] != kFillA || r.onB[at] != kFillB;
        if (inside) seeThrough.insert({ix, iy});
      }
    }
  EXPECT_EQ(wrong, 0) << item.Name() << " at (" << x << ", " << y << ")";
  return seeThrough;
}

TEST_F(Catalogue, EveryEntryDrawsConvertedWithItsKeyAndClipped) {
  draw.Initialize();
  Surface& back = *draw.BackSurface();
  ASSERT_EQ(back.Format(), PixelFormat::RGB565);
  for (int i = 0; i < images.Items.Count(); ++i) CheckDraw(images.Items[i], back, 0, 0);
  // Partly outside the surface on every side.
  const std::tuple<const char*, int, int> clipped[] = {
      {"u1", -10, -20}, {"Fin", 630, 470}, {"background", 400, 400}, {"11", -70, 100}, {"c1", 500, -30}};
  // u1 at (-10, -20) shows only its columns 10 to 49 and rows 20 to 49; CheckDraw also verifies
  // that the pixels around the visible part keep their fill.
  for (auto [name, x, y] : clipped) CheckDraw(images.Items.Find(name), back, x, y);
}

TEST_F(Catalogue, SeeThroughPixelsAreExactlyWhatTheCatalogueSays) {
  draw.Initialize();
  Surface& back = *draw.BackSurface();

  // Drawing at (5, 5) keeps picture and surface coordinates apart, so a mix-up of the two would
  // show.
  EXPECT_EQ(CheckDraw(images.Items.Find("c1"), back, 5, 5), (std::set<std::pair<int, int>>{{0, 0}}))
      << "c1 draws its whole bar but the top-left pixel";
  EXPECT_TRUE(CheckDraw(images.Items.Find("u1"), back, 5, 5).empty())
      << "u1 draws all 2500 pixels although its top-left pixel has the key colour";

  const auto d1 = CheckDraw(images.Items.Find("d1"), back, 5, 5);
  EXPECT_EQ(d1.size(), 6u) << "d1 leaves exactly six key pixels";
  for (auto [x, y] : d1) EXPECT_EQ(x, 0) << "in its left column";

  // Fin: the grey around the 13 x 76 bar at (3, 1) is see-through, the bar is not.
  const auto fin = CheckDraw(images.Items.Find("Fin"), back, 5, 5);
  // 1804 pixels less the bar's 988 leaves 816. The loop below finds none of them inside the bar,
  // so the two checks together pin down the exact set.
  EXPECT_EQ(fin.size(), 22u * 82u - 13u * 76u);
  for (auto [x, y] : fin) EXPECT_FALSE(x >= 3 && x < 16 && y >= 1 && y < 77) << x << "," << y;

  // The racers: their white ground is see-through, and only it.
  for (const char* racer :
       {"11", "12", "13", "14", "21", "22", "23", "24", "31", "32", "33", "34", "41", "42", "43", "44"}) {
    int w = 0, h = 0;
    const std::vector<TColor> colors = PictureColors(racer, w, h);
    const auto ground = CheckDraw(images.Items.Find(racer), back, 5, 5);
    std::size_t white = 0;
    for (TColor c : colors) white += c == clWhite;
    EXPECT_GT(white, 0u) << racer;
    // Equality also shows that no near-white pixel of the racer maps to the same 16-bit word as
    // white; such a pixel would become a hole in it.
    EXPECT_EQ(ground.size(), white) << racer << ": see-through pixels are the white ones";
  }
}

TEST_F(Catalogue, FinOverTheRoadLeavesTheRoadAroundTheBar) {
  draw.Initialize();
  Surface& back = *draw.BackSurface();
  back.Fill(0);
  images.Items.Find("asphalt").Draw(back, 0, 0, 0);
  // The road under Fin's 22 x 82 rectangle is saved first, because the next draw overwrites part
  // of it.
  std::vector<std::uint32_t> road;
  for (int y = 0; y < 82; ++y)
    for (int x = 0; x < 22; ++x) road.push_back(back.GetPixel(100 + x, 50 + y));
  images.Items.Find("fin").Draw(back, 100, 50, 0);
  const std::uint32_t red = back.MapColor(clRed);
  int roadKept = 0, barPixels = 0, redInside = 0;
  for (int y = 0; y < 82; ++y)
    for (int x = 0; x < 22; ++x) {
      const std::uint32_t p = back.GetPixel(100 + x, 50 + y);
      if (x >= 3 && x < 16 && y >= 1 && y < 77) {
        ++barPixels;
        redInside += p == red;
      } else {
        roadKept += p == road[static_cast<std::size_t>(y) * 22 + x];
      }
    }
  // All 816 pixels around the bar must still match the saved road, while red needs only more than
  // half of the bar's 988, at least 495.
  EXPECT_EQ(roadKept, 22 * 82 - 13 * 76);
  EXPECT_GT(redInside, barPixels / 2) << "the bar itself is red";
}

TEST_F(Catalogue, InvalidPatternIndexDrawsNothing) {
  draw.Initialize();
  Surface& back = *draw.BackSurface();
  // Each entry has one pattern, so 0 is the sole valid index; these lie just past it, below it and
  // further past it.
  for (int pattern : {1, -1, 2}) {
    const Render r = DrawOnFills(images.Items.Find("u1"), back, 0, 0, pattern);
    int changed = 0;
    for (std::size_t i = 0; i < r.onA.size(); ++i) changed += r.onA[i] != kFillA || r.onB[i] != kFillB;
    EXPECT_EQ(changed, 0) << "pattern " << pattern;
  }
}

// ---- life on the display -----------------------------------------------------------------------

int CountChanged(const Surface& s, std::uint32_t fill) {
  int changed = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) changed += s.GetPixel(x, y) != fill;
  return changed;
}

TEST_F(Catalogue, DrawsNothingBeforeInitialiseOrAfterFinaliseAndAgainAfterReinitialise) {
  // A surface outside the display, so a draw can be tried while the display is down and the
  // entry's own state decides the result.
  Surface elsewhere(640, 481);
  auto drawAll = [&](Surface& s) {
    std::vector<std::vector<std::uint32_t>> out;
    for (int i = 0; i < images.Items.Count(); ++i) {
      s.Fill(kFillA);
      images.Items[i].Draw(s, 3, 4, 0);
      std::vector<std::uint32_t> pixels;
      // Drawn at (3, 4), the widest pictures end at column 343, within the 360 compared. Rows from
      // 120 on are not compared, so the lower parts of background and asphalt are left out.
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 360; ++x) pixels.push_back(s.GetPixel(x, y));
      out.push_back(std::move(pixels));
    }
    return out;
  };

  for (int i = 0; i < images.Items.Count(); ++i) {
    EXPECT_FALSE(images.Items[i].Built());
    elsewhere.Fill(kFillA);
    images.Items[i].Draw(elsewhere, 0, 0, 0);
    EXPECT_EQ(CountChanged(elsewhere, kFillA), 0) << images.Items[i].Name() << " before initialise";
  }

  draw.Initialize();
  // The baseline for the two later rounds. Each round fetches BackSurface anew, so no pointer is
  // carried across Finalize or the restore.
  const auto first = drawAll(*draw.BackSurface());
  for (int i = 0; i < images.Items.Count(); ++i) EXPECT_TRUE(images.Items[i].Built());

  draw.Finalize();
  for (int i = 0; i < images.Items.Count(); ++i) {
    EXPECT_FALSE(images.Items[i].Built());
    elsewhere.Fill(kFillA);
    images.Items[i].Draw(elsewhere, 0, 0, 0);
    EXPECT_EQ(CountChanged(elsewhere, kFillA), 0) << images.Items[i].Name() << " after finalise";
  }

  draw.Initialize();
  EXPECT_EQ(drawAll(*draw.BackSurface()), first) << "every entry draws as before the switch";

  draw.HandleLostSurfaces();  // a restore rebuilds the entries
  // Ends the test here if the restore failed, before the next line draws on the back surface.
  ASSERT_TRUE(draw.CanDraw());
  EXPECT_EQ(drawAll(*draw.BackSurface()), first) << "every entry draws as before the restore";
}

TEST(CatalogueOnARunningDisplay, IsBuiltAtOnceWhenLoadedAfterInitialise) {
  TDXDraw draw;
  draw.Initialize();
  // The display already runs when the list is made, the reverse of the fixture, so no later
  // Initialize will come to build the entries; they must be built by the time loading returns.
  TDXImageList images(draw);
  LoadImageCatalogue(images);
  for (int i = 0; i < images.Items.Count(); ++i) EXPECT_TRUE(images.Items[i].Built()) << images.Items[i].Name();
}

TEST(ImageCatalogueTable, MatchesTheEmbeddedFiles) {
  // Also guards the loop, which reads kEntries by the same index.
  ASSERT_EQ(ImageCatalogue().size(), 31u);
  for (std::size_t i = 0; i < ImageCatalogue().size(); ++i) {
    EXPECT_EQ(ImageCatalogue()[i].Name, kEntries[i].name);
    EXPECT_NE(FindEmbeddedAsset(ImageCatalogue()[i].Name), nullptr) << kEntries[i].name;
  }
  EXPECT_EQ(FindEmbeddedAsset("fin"), nullptr) << "file names are exact; only the catalogue ignores case";
}

}  // namespace

}  // namespace brimto
