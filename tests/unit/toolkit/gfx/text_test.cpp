// Fonts by family name, text drawing onto surfaces, the render cache, word wrap and the canvas.
#include "toolkit/gfx/text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/gfx/surface.h"
#include "platform/system/cp1251.h"

namespace brimto {

namespace {

// Draws text through a TextRenderer, or through a TCanvas on top of one, onto surfaces in memory,
// and judges it by measured extents, by pixels and by the renderer's counters. The pixel tests
// fill a surface, take a snapshot, draw, and then look at what changed. The cache tests rely on
// the number of glyph renders, which rises when a text has to be rendered and stays put when its
// bitmap is reused. Most tests make their own renderer, because cached texts and counts carry over
// from one draw to the next.
const std::string kTimes = "Times New Roman";
const std::string kSans = "MS Sans Serif";

// The literals are UTF-8, while the renderer takes CP1251 with one byte per character. After
// conversion, size() and substr() count characters.
AnsiString A(const char* utf8) { return Utf8ToCp1251(utf8); }

// A background where neighbouring pixels differ, so any pixel a draw touches shows.
void FillPattern(Surface& s) {
  // One step right changes red by 37 and one step down changes green by 53, modulo 256. Both
  // exceed the step of 8 that a 5 bit channel has, so neighbours still differ after conversion to
  // RGB565.
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.SetPixel(x, y, s.MapColor(RGBColor((x * 37) % 256, (y * 53) % 256, 60 + (x * 7 + y * 11) % 150)));
}

// Raw pixel values row by row, with (x, y) at index y * width + x. Two snapshots compare
// meaningfully only for surfaces of the same size and format.
std::vector<std::uint32_t> Pixels(const Surface& s) {
  std::vector<std::uint32_t> p;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) p.push_back(s.GetPixel(x, y));
  return p;
}

// The rectangle of pixels that differ between two snapshots (empty when none do).
TRect ChangedBox(const Surface& s, const std::vector<std::uint32_t>& before) {
  // Right and bottom are exclusive and start at 0, which no changed pixel can leave there, so a
  // right edge of 0 afterwards means that nothing changed. The snapshot has to come from a surface
  // of the same width.
  TRect box{s.Width(), s.Height(), 0, 0};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.GetPixel(x, y) != before[y * s.Width() + x]) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  if (box.Right == 0) return {};
  return box;
}

// Takes the bounds in either order, since the text colour may be darker or lighter than the
// background in a channel. For 200 and 10 with tolerance 8 it accepts 2 to 208.
bool Between(int v, int a, int b, int tolerance) {
  return v >= std::min(a, b) - tolerance && v <= std::max(a, b) + tolerance;
}

// At 96 pixels per inch a point is 96 / 72 of a pixel, rounded to the nearest: 8 points give
// 10.67, hence 11, and 13 points give 17.33, hence 17.
TEST(TextSizes, PointSizesGiveCharacterHeightsAt96Ppi) {
  struct Case {
    int points, pixels;
  };
  TextRenderer renderer;
  for (const Case c : {Case{8, 11}, Case{13, 17}, Case{14, 19}, Case{18, 24}, Case{20, 27}, Case{30, 40}}) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(PointsToPixels(c.points), c.pixels);
    // The glyphs really are drawn at that em: "M" is 1821/2048 em wide in these metrics, and hinting
    // moves each advance by at most half a pixel.
    const int n = 20;
    // For 14 points this is 20 * 0.889 * 19, about 338 pixels, with 10 allowed either way. An em
    // of 18 pixels would give about 320 and fail.
    const double expected = n * 1821.0 / 2048.0 * c.pixels;
    const int width = renderer.Extent(kTimes, c.points, std::string(n, 'M')).Width;
    EXPECT_NEAR(width, expected, n / 2.0);
    // The cell holds the character height plus the leading, with the baseline inside it.
    const int cell = renderer.CellHeight(kTimes, c.points);
    EXPECT_GE(cell, c.pixels);
    // Integer arithmetic: for 19 pixels the limit is 22 + 1, so the cell may be 19 to 23 pixels
    // high.
    EXPECT_LE(cell, c.pixels * 6 / 5 + 1);
    EXPECT_GT(renderer.Ascent(kTimes, c.points), c.pixels / 2);
    EXPECT_LT(renderer.Ascent(kTimes, c.points), cell);
    // The height of an extent is the font's cell height, so it can be used to place text lines.
    EXPECT_EQ(renderer.Extent(kTimes, c.points, "Hg").Height, cell);
  }
}

// Each family the program draws stands for one Liberation face, on every system; any other name is refused,
// a generic alias too, since it would be drawn in whatever face a machine prefers.
TEST(FontResolution, EachDesignFamilyStandsForOneLiberationFaceAndNoOtherNameForAny) {
  // The first two rows differ in letter case alone, so the lookup has to ignore case.
  const struct {
    const char* family;
    const char* file;
    const char* chosen;
  } cases[] = {
      {"Times New Roman", "LiberationSerif-Regular.ttf", "Liberation Serif"},
      {"times new roman", "LiberationSerif-Regular.ttf", "Liberation Serif"},
      {"Liberation Serif", "LiberationSerif-Regular.ttf", "Liberation Serif"},
      {"MS Sans Serif", "LiberationSans-Regular.ttf", "Liberation Sans"},
      {"Liberation Sans", "LiberationSans-Regular.ttf", "Liberation Sans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    // Two layers are checked: the fixed table from family to file name, then the lookup that finds
    // the file on this machine.
    const ShippedFont font = ShippedFontFor(c.family);
    EXPECT_STREQ(font.File, c.file);
    EXPECT_STREQ(font.Family, c.chosen);
    // The lookup of this build (fontconfig, or the fonts beside the program) finds that very file.
    const FontFace face = ResolveFontFamily(c.family);
    EXPECT_EQ(face.Family, c.chosen);
    // Directories differ between systems, so only the last part of the path is compared.
    EXPECT_EQ(std::filesystem::path(face.File).filename().string(), c.file) << face.File;
  }
  // Near matches are refused as well: "Microsoft Sans Serif" is not taken for "MS Sans Serif".
  for (const char* family : {"sans-serif", "serif", "Arial", "Microsoft Sans Serif", "Brimto Unknown"}) {
    SCOPED_TRACE(family);
    EXPECT_THROW(ShippedFontFor(family), std::runtime_error);
    EXPECT_THROW(ResolveFontFamily(family), std::runtime_error);
  }
  TextRenderer renderer;
  EXPECT_GT(renderer.Extent(kSans, 8, "OK").Width, 0);
}

// Where fontconfig is not there (Windows, the browser), the fonts travel beside the program, and a missing
// file is an error naming the family and the file.
TEST(FontResolution, AFontMissingBesideTheProgramIsAnErrorNamingFamilyAndFile) {
  const std::filesystem::path nowhere = std::filesystem::temp_directory_path() / "brimto-no-fonts-here";
  try {
    ResolveBesideFont("Times New Roman", nowhere);
    // Reached when no exception was thrown. Without it the test would pass silently in that case.
    ADD_FAILURE() << "no error for a missing font file";
  } catch (const std::runtime_error& e) {
    // Both names must be in the message, the family as it was asked for and the file it stands
    // for.
    EXPECT_NE(std::string(e.what()).find("Times New Roman"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("LiberationSerif-Regular.ttf"), std::string::npos) << e.what();
  }
}

TEST(FontResolution, AFontThatCannotBeOpenedIsAnErrorNamingTheFamily) {
  // The lookup is replaced by one that succeeds with a path that cannot be opened, so the error
  // has to come from opening the font. The first argument is the number of texts the cache may
  // hold.
  TextRenderer renderer(8, [](const std::string& family) {
    return FontFace{"/nonexistent/brimto-no-such-font.ttf", 0, family};
  });
  Surface s(40, 20, PixelFormat::XRGB8888);
  // The plus sign turns each captureless lambda into a plain function pointer, which gives both
  // the one type the loop's list needs. One call draws and the other measures, as either may be
  // the first to open a font.
  for (auto call : {+[](TextRenderer&r, Surface&dst) { r.Draw(dst, 0, 0, "Brimto Missing Face", 14, clBlack, "x"); },
                    +[](TextRenderer&r, Surface&) { r.Extent("Brimto Missing Face", 14, "x"); }}) {
    try {
      call(renderer, s);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("Brimto Missing Face"), std::string::npos) << e.what();
    }
  }
  // A failed call must not count as a render.
  EXPECT_EQ(renderer.GlyphRenders(), 0u);
}

struct DrawCase {
  // Becomes part of the test name, so it may hold only letters, digits and underscores.
  const char* name;
  PixelFormat format;
  int tolerance;  // per channel: RGB565 keeps 5 or 6 bits
};

class TextDrawing : public testing::TestWithParam<DrawCase> {};

// Compares every pixel with the snapshot. A changed one has to lie inside the measured cell and
// have each channel between the old background and the text colour, as smoothed glyph edges do.
TEST_P(TextDrawing, InksOnlyGlyphPixelsInTheRequestedColourInsideTheCell) {
  const DrawCase& c = GetParam();
  TextRenderer renderer;
  Surface s(120, 40, c.format);
  FillPattern(s);
  const auto before = Pixels(s);
  const int x = 10, y = 6;
  const TColor colour = RGBColor(200, 30, 90);
  renderer.Draw(s, x, y, kTimes, 14, colour, "Hg");

  const TextSize cell = renderer.Extent(kTimes, 14, "Hg");
  int changed = 0, exact = 0;
  for (int py = 0; py < s.Height(); ++py)
    for (int px = 0; px < s.Width(); ++px) {
      const std::uint32_t was = before[py * s.Width() + px], now = s.GetPixel(px, py);
      if (was == now) continue;
      ++changed;
      // An assertion rather than an expectation, so a misplaced text stops at the first stray
      // pixel instead of reporting each one.
      ASSERT_TRUE(px >= x && px < x + cell.Width && py >= y && py < y + cell.Height)
          << "pixel outside the cell changed at " << px << "," << py;
      // Raw values are turned back into colours, because the channels of a packed pixel cannot be
      // compared directly.
      const TColor o = s.PixelColor(was), n = s.PixelColor(now);
      EXPECT_TRUE(Between(ColorRed(n), ColorRed(o), ColorRed(colour), c.tolerance) &&
                  Between(ColorGreen(n), ColorGreen(o), ColorGreen(colour), c.tolerance) &&
                  Between(ColorBlue(n), ColorBlue(o), ColorBlue(colour), c.tolerance))
          << "not a blend of background and text colour at " << px << "," << py;
      if (now == s.MapColor(colour)) ++exact;
    }
  EXPECT_GT(exact, 5) << "fully covered glyph pixels take the text colour";
  // A filled cell would change nearly all of its pixels, while the strokes of two letters cover
  // less than half.
  EXPECT_LT(changed, cell.Width * cell.Height / 2) << "no background behind the text";
  for (int px = x; px < x + cell.Width; ++px)
    EXPECT_EQ(s.GetPixel(px, y), before[y * s.Width() + px]) << "the cell's top row lies above the capitals";
}

// RGB565 gets a tolerance of 8, the step between neighbouring values of a 5 bit channel; XRGB8888
// needs 1 for rounding in the blend.
INSTANTIATE_TEST_SUITE_P(Formats, TextDrawing,
                         testing::Values(DrawCase{"Xrgb8888", PixelFormat::XRGB8888, 1},
                                         DrawCase{"Rgb565", PixelFormat::RGB565, 8}),
                         [](const testing::TestParamInfo<DrawCase>& p) { return std::string(p.param.name); });

TEST(TextDrawing, ClipsAtEveryEdge) {
  TextRenderer renderer;
  Surface s(60, 30);
  // The first two positions cross the left and top edges, then the right and bottom ones. The last
  // two lie wholly outside the 60 x 30 surface, one to the left and one below.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-8, -8}, {50, 20}, {-200, 5}, {5, 100}}) {
    s.Fill(s.MapColor(clWhite));
    const auto before = Pixels(s);
    renderer.Draw(s, x, y, kTimes, 20, clBlack, "WWWW");
    // Holds for these four positions only: the text is wider than 8 pixels but narrower than 200,
    // so -8 shows and -200 does not.
    const bool visible = x > -100 && y < 30;
    EXPECT_EQ(ChangedBox(s, before).Width() > 0, visible) << x << "," << y;
  }
}

TEST(TextDrawing, ATextFarWiderThanTheSurfaceDrawsExactlyItsVisiblePart) {
  // A damaged record may hold a name of megabytes; only what can show is rendered.
  AnsiString huge;
  const AnsiString word = A("Жёлтый jW ");
  while (huge.size() < 1'000'000) huge += word;
  // The word has 10 characters in CP1251, so this is 12 whole repeats. The farthest need is at x
  // -300, where 500 pixels must be filled to reach the right edge at 200.
  const AnsiString enough = huge.substr(0, 120);  // some 700 pixels at 14 points: past every edge below
  // Covers a start inside the surface, two starts near the right edge, one where the visible part
  // begins in the middle of the text, and one wholly past the edge.
  for (int x : {3, 150, 195, -300, 240}) {
    // A new renderer for each position, so the cache size below comes from these two draws alone.
    TextRenderer renderer;
    Surface whole(200, 40), part(200, 40);
    FillPattern(whole);
    FillPattern(part);
    renderer.Draw(whole, x, 5, kTimes, 14, clNavy, huge);
    renderer.Draw(part, x, 5, kTimes, 14, clNavy, enough);
    EXPECT_EQ(Pixels(whole), Pixels(part)) << "at x " << x;
    // The text itself is about a million bytes, so keeping it whole, even just as a key, would
    // exceed this limit.
    EXPECT_LT(renderer.CachedBytes(), 64u * 1024) << "the cache holds the whole text, at x " << x;
  }
}

TEST(TextDrawing, CyrillicTextInks) {
  TextRenderer renderer;
  for (const AnsiString& text : {A("Ставка:"), A("СТАРТ!"), A(" Ставить на зелёного"), A("фиолетовый №4")}) {
    Surface s(300, 40);
    s.Fill(s.MapColor(clWhite));
    const auto before = Pixels(s);
    renderer.Draw(s, 2, 2, kTimes, 14, clBlack, text);
    const TRect ink = ChangedBox(s, before);
    // More than 4 pixels per character on average: the 7 characters of the first text must ink
    // over 28 pixels, which they would not if letters were dropped.
    EXPECT_GT(ink.Width(), static_cast<int>(text.size()) * 4) << Cp1251ToUtf8(text);
    EXPECT_GT(ink.Height(), 8) << Cp1251ToUtf8(text);
  }
}

TEST(TextDrawing, AccentedCapitalsKeepTheBaseline) {
  // At small sizes the dots of "Ё" rise above the font's ascent; the text still sits on the baseline.
  TextRenderer renderer;
  for (int points : {8, 13, 14}) {
    // Each pair shares its letter shape and differs in the mark above, so the lowest inked row has
    // to be the same for both.
    for (const auto& [plain, accented] : {std::pair{A("Е"), A("Ё")}, std::pair{A("И"), A("Й")}}) {
      int bottoms[2];
      for (int k = 0; k < 2; ++k) {
        Surface s(40, 40);
        s.Fill(s.MapColor(clWhite));
        const auto before = Pixels(s);
        renderer.Draw(s, 5, 8, kTimes, points, clBlack, k == 0 ? plain : accented);
        bottoms[k] = ChangedBox(s, before).Bottom;
      }
      EXPECT_EQ(bottoms[0], bottoms[1]) << points << " pt " << Cp1251ToUtf8(accented);
      // The text's cell starts at y 8, so the baseline is at 8 plus the ascent; one more pixel is
      // allowed for rounding.
      EXPECT_LE(bottoms[0], 8 + renderer.Ascent(kTimes, points) + 1);
    }
  }
}

TEST(TextDrawing, AGlyphStartingLeftOfThePenKeepsItsPlace) {
  // "j" and "ж" reach left of their pen; alone at the start of a text they still start at its pen.
  TextRenderer renderer;
  // The pen advance of one space, used below as the expected distance between two drawings.
  const int space = renderer.Extent(kTimes, 14, " ").Width;
  ASSERT_GT(space, 0);
  for (const AnsiString& glyph : {AnsiString("j"), A("ж")}) {
    int left[2];
    for (int k = 0; k < 2; ++k) {
      Surface s(60, 40);
      s.Fill(s.MapColor(clWhite));
      const auto before = Pixels(s);
      // Draws the glyph alone, then after a space. If a glyph at the start were pushed right to
      // fit its overhang, the two left edges would be closer than one space.
      renderer.Draw(s, 10, 5, kTimes, 14, clBlack, k == 0 ? glyph : " " + glyph);
      left[k] = ChangedBox(s, before).Left;
    }
    EXPECT_EQ(left[1] - left[0], space) << Cp1251ToUtf8(glyph);
  }
}

TEST(TextCache, AnUnchangedTextRendersOnceAndEveryKeyPartCounts) {
  TextRenderer renderer;
  // The second surface has an explicit format of its own, to show that neither surface nor
  // position belongs to the cache key.
  Surface back(200, 60), other(100, 40, PixelFormat::XRGB8888);
  renderer.Draw(back, 0, 0, kTimes, 14, clRed, "1000");
  ASSERT_EQ(renderer.GlyphRenders(), 1u);
  renderer.Draw(back, 30, 20, kTimes, 14, clRed, "1000");
  renderer.Draw(other, 5, 5, kTimes, 14, clRed, "1000");
  EXPECT_EQ(renderer.GlyphRenders(), 1u) << "same text elsewhere, on another surface";

  struct Variant {
    const char* what;
    std::string family;
    int points;
    TColor colour;
    AnsiString text;
  };
  // Every variant changes one part of the first draw and keeps the other three, so a part left out
  // of the key would show up as a false hit.
  for (const Variant& v : {Variant{"text", kTimes, 14, clRed, "1001"}, Variant{"colour", kTimes, 14, clBlue, "1000"},
                           Variant{"size", kTimes, 20, clRed, "1000"}, Variant{"family", kSans, 14, clRed, "1000"}}) {
    const auto rendersBefore = renderer.GlyphRenders();
    renderer.Draw(back, 0, 0, v.family, v.points, v.colour, v.text);
    EXPECT_EQ(renderer.GlyphRenders(), rendersBefore + 1) << v.what;
    // The same draw again has to come from the cache, which shows that the new entry was stored.
    renderer.Draw(back, 0, 0, v.family, v.points, v.colour, v.text);
    EXPECT_EQ(renderer.GlyphRenders(), rendersBefore + 1) << v.what << " again";
  }
}

TEST(TextCache, TheCachedBitmapDrawsTheSamePixels) {
  TextRenderer renderer;
  Surface first(120, 40), second(120, 40);
  FillPattern(first);
  FillPattern(second);
  // The first draw renders and the second reuses the bitmap. Both surfaces start with the same
  // pattern, so the blended pixels must be identical too.
  renderer.Draw(first, 7, 3, kTimes, 18, clPurple, A("зелёный"));
  renderer.Draw(second, 7, 3, kTimes, 18, clPurple, A("зелёный"));
  EXPECT_EQ(renderer.GlyphRenders(), 1u);
  EXPECT_EQ(Pixels(first), Pixels(second));
}

TEST(TextCache, StaysWithinItsBoundDroppingTheLeastRecentlyUsed) {
  TextRenderer renderer(3);
  Surface s(100, 40);
  auto draw = [&](const char* text) { renderer.Draw(s, 0, 0, kTimes, 13, clBlack, text); };
  // After A, B, C and A again, the order from least to most recent is B, C, A, so D pushes out B.
  // The repeated A is a hit, which leaves 4 renders for 5 draws.
  draw("A");
  draw("B");
  draw("C");
  draw("A");  // A is now the most recent; B the least
  draw("D");  // evicts B
  EXPECT_EQ(renderer.CachedTexts(), 3u);
  const auto renders = renderer.GlyphRenders();
  EXPECT_EQ(renders, 4u);
  // These are all hits, and they also renew the entries in this order, leaving A as the oldest
  // when B returns.
  draw("A");
  draw("C");
  draw("D");
  EXPECT_EQ(renderer.GlyphRenders(), renders) << "A, C and D stayed";
  draw("B");
  EXPECT_EQ(renderer.GlyphRenders(), renders + 1) << "B was dropped";
  EXPECT_EQ(renderer.CachedTexts(), 3u);
  // Empties the cache but leaves the render counter running, so the next draw brings it to two
  // more than before.
  renderer.ClearCache();
  EXPECT_EQ(renderer.CachedTexts(), 0u);
  draw("A");
  EXPECT_EQ(renderer.GlyphRenders(), renders + 2);
}

TEST(WordWrap, TheAboutBoxInstructionTakesTwoLinesOf268Pixels) {
  TextRenderer renderer;
  const AnsiString text = A("ВНИМАНИЕ! Для перехода в полноэкранный режим нажмите ALT+ENTER. Для выхода нажмите ESC");
  ASSERT_GT(renderer.Extent(kSans, 8, text).Width, 268) << "the sentence needs wrapping at all";
  const auto lines = renderer.WrapText(kSans, 8, text, 268);
  ASSERT_EQ(lines.size(), 2u);
  // A break replaces exactly one space, so joining the lines with spaces gives the text back.
  EXPECT_EQ(lines[0] + " " + lines[1], text);
  for (const auto& line : lines) EXPECT_LE(renderer.Extent(kSans, 8, line).Width, 268) << Cp1251ToUtf8(line);
  // Greedy: the second line's first word did not fit on the first.
  const AnsiString firstWord = lines[1].substr(0, lines[1].find(' '));
  // Shows that the first line was filled as far as possible: one more word would exceed 268
  // pixels.
  EXPECT_GT(renderer.Extent(kSans, 8, lines[0] + " " + firstWord).Width, 268);
}

TEST(WordWrap, BreaksAtSpacesAndKeepsLineBreaks) {
  TextRenderer renderer;
  const int oneWord = renderer.Extent(kSans, 8, "word").Width;
  struct Case {
    const char* name;
    AnsiString text;
    int width;
    std::vector<AnsiString> lines;
  };
  // Two pixels more than one word is too little for a space and a second word, so each word gets a
  // line. A word wider than the limit is kept whole on its own line. "\r\n" counts as one break,
  // as do a lone "\n" and a lone "\r", and an empty text gives no lines at all.
  for (const Case& c :
       {Case{"empty", "", 100, {}}, Case{"fits", "word word", 1000, {"word word"}},
        Case{"one word per line", "word word word", oneWord + 2, {"word", "word", "word"}},
        Case{"a long word stands alone", "a wordwordwordword b", oneWord, {"a", "wordwordwordword", "b"}},
        Case{"line breaks", "one\r\ntwo\nthree\rfour", 1000, {"one", "two", "three", "four"}},
        Case{"empty line kept", "one\n\ntwo", 1000, {"one", "", "two"}}}) {
    EXPECT_EQ(renderer.WrapText(kSans, 8, c.text, c.width), c.lines) << c.name;
  }
}

// The first output takes the surface, further output keeps it, and Release or a change of surface
// gives it back.
TEST(Canvas, IsTakenByOutputAndHeldUntilReleased) {
  TextRenderer renderer;
  Surface s(100, 40);
  TCanvas canvas(&s, &renderer);
  EXPECT_FALSE(canvas.Held());
  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.Font.Name = kTimes;
  canvas.Font.Size = 14;
  canvas.TextOut(0, 0, "x");
  EXPECT_TRUE(canvas.Held());
  canvas.TextOut(10, 0, "y");
  EXPECT_TRUE(canvas.Held());
  canvas.Release();
  EXPECT_FALSE(canvas.Held());
  // Takes the surface once more, so that the rebinding below has something to give back.
  canvas.TextOut(0, 0, "x");
  Surface replacement(100, 40);
  canvas.SetSurface(&replacement);
  EXPECT_FALSE(canvas.Held()) << "rebinding gives the old surface back";
  EXPECT_EQ(canvas.Target(), &replacement);

  TCanvas unbound(nullptr, &renderer);
  // With no surface bound, output is refused with a logic error.
  EXPECT_THROW(unbound.TextOut(0, 0, "x"), std::logic_error);
}

// Clear leaves the background between the strokes as it was, while Solid first fills the text's
// cell with the brush colour. The cell's top row shows the difference without any glyph in the
// way.
TEST(Canvas, BrushStyleDecidesWhatIsBehindTheText) {
  TextRenderer renderer;
  for (TBrushStyle style : {TBrushStyle::Clear, TBrushStyle::Solid}) {
    Surface s(120, 40);
    FillPattern(s);
    const auto before = Pixels(s);
    TCanvas canvas(&s, &renderer);
    canvas.Font = TFont{kTimes, 14, clBlue};
    canvas.Brush = TBrush{style, clYellow};
    canvas.TextOut(4, 5, "Hg");
    const TextSize cell = canvas.TextExtent("Hg");
    EXPECT_EQ(cell.Width, renderer.Extent(kTimes, 14, "Hg").Width);
    for (int x = 4; x < 4 + cell.Width; ++x) {
      // The top row of the cell is above every glyph: background only.
      const std::uint32_t expected = style == TBrushStyle::Clear ? before[5 * s.Width() + x] : s.MapColor(clYellow);
      EXPECT_EQ(s.GetPixel(x, 5), expected) << (style == TBrushStyle::Clear ? "clear" : "solid") << " at x " << x;
    }
    // These two pixels touch the cell's left and top sides from outside, so a fill that is one
    // pixel too large is noticed.
    EXPECT_EQ(s.GetPixel(3, 5), before[5 * s.Width() + 3]) << "left of the cell";
    EXPECT_EQ(s.GetPixel(4, 4), before[4 * s.Width() + 4]) << "above the cell";
  }
}

TEST(Canvas, AFrameOfUnchangedTextsRendersNoGlyph) {
  TextRenderer renderer;
  Surface back(640, 481);
  TCanvas canvas(&back, &renderer);
  auto frame = [&] {
    canvas.Brush.Style = TBrushStyle::Clear;
    // Has to be set again in each frame, because the loop below leaves the font purple. Otherwise
    // the second frame would ask for the first texts in another colour and render them anew.
    canvas.Font.Color = clBlack;
    canvas.Font.Name = kTimes;
    canvas.Font.Size = 13;
    for (int i = 1; i <= 4; ++i) canvas.TextOut(450, 70 * i + 16, A(" Ставить на красного") + std::to_string(i));
    canvas.Font.Size = 14;
    canvas.TextOut(20, 5, A("Ставка:"));
    canvas.Font.Size = 30;
    canvas.TextOut(40, 20, "1000000");
    canvas.Font.Size = 20;
    canvas.TextOut(50, 425, "-50");
    canvas.TextOut(270, 440, A("СТАРТ!"));
    const TColor colours[] = {clRed, clBlue, clGreen, clPurple};
    for (int n = 1; n <= 4; ++n) {
      canvas.Font.Size = 14;
      canvas.Font.Color = colours[n - 1];
      // The number and the word are drawn in a different colour on each round, so the repeated
      // word still needs four cache entries.
      canvas.TextOut(20, 20 * n - 15, std::to_string(n));
      canvas.TextOut(40, 20 * n - 15, A("фиолетовый"));
    }
    canvas.Release();
  };
  frame();
  const auto renders = renderer.GlyphRenders();
  // Four numbered lines, four single texts and four rounds of two texts make 4 + 4 + 8 = 16
  // different cache keys.
  EXPECT_EQ(renders, 16u);
  frame();
  // Holds as long as the renderer's default cache bound is at least the 16 texts of one frame.
  EXPECT_EQ(renderer.GlyphRenders(), renders);
  EXPECT_FALSE(canvas.Held());
}

}  // namespace

}  // namespace brimto
