// The overlay's draw sequence as a table of states, and the standings ranking.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "scene/overlay.h"
#include "game/tables.h"

namespace brimto {

namespace {

// Runs DrawOverlay against a sink that records its calls instead of painting, then checks the
// recording against fixed tables of images, positions, texts and colours. Each sink call becomes
// one row in a single list, so images, texts and the taking and release of the canvas keep their
// order relative to each other. The tests fill a GameState and a ScreenState, draw once into a
// fresh sink, and read the list back either as "name@x,y" strings or text by text.
struct Recorded {
  std::string kind;  // "image", "text", "take", "release"
  std::string what;
  int x = 0, y = 0, points = 0;
  TColor color = 0;
};

class RecordingSink final : public OverlaySink {
 public:
  // Rows stand in drawing order. The tests look them up by position, so one image more or less
  // moves the later indexes.
  std::vector<Recorded> calls;
  void Image(std::string_view name, int x, int y) override { calls.push_back({"image", std::string(name), x, y}); }
  void TakeCanvas() override { calls.push_back({"take", ""}); }
  void Text(int points, TColor color, int x, int y, const AnsiString& text) override {
    calls.push_back({"text", text, x, y, points, color});
  }
  void ReleaseCanvas() override { calls.push_back({"release", ""}); }

  // Texts and canvas calls are left out, so an index into the result counts images only.
  std::vector<std::string> Images() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.kind == "image") out.push_back(c.what + "@" + std::to_string(c.x) + "," + std::to_string(c.y));
    return out;
  }
  // Counts from 0 and over texts only. The reference points into the recorded list, so it must not
  // be kept across another draw into the same sink.
  const Recorded& TextAt(std::size_t index) const {
    std::size_t seen = 0;
    for (const auto& c : calls)
      if (c.kind == "text" && seen++ == index) return c;
    // Throwing fails the test at once when fewer texts were drawn than it asks for.
    throw std::out_of_range("no such text");
  }
};

TEST(Overlay, ImagesAtRestWithNothingChosen) {
  GameState s;
  ScreenState screen;
  screen.PointerX = 12;
  screen.PointerY = 34;
  RecordingSink sink;
  DrawOverlay(s, screen, {640, 480}, sink);
  const std::vector<std::string> expected = {
      "00@-200,-200", "01@0,390",  "02@440,390", "00@0,0",     "q@590,0",    "d1@240,40",   "u1@210,20",
      "c1@220,430",   "c1@440,70", "c1@440,140", "c1@440,210", "c1@440,280", "mouse@12,34",
  };
  // The whole list is compared, so number and order count too. The pointer image has to come last.
  EXPECT_EQ(sink.Images(), expected);
}

// A panel shows c0 when it is either hovered or chosen, so hover 2 with chosen 4 lights two
// panels. Codes 10, 20 and 30 change the start, up and down images and leave the panels to the
// choice.
TEST(Overlay, HighlightsFollowTheHoverCodeAndTheChosenRacer) {
  struct Case {
    int hover, chosen;
    std::array<const char*, 4> panels;
    const char *start, *up, *down;
  };
  const Case cases[] = {
      {0, 0, {"c1", "c1", "c1", "c1"}, "c1", "u1", "d1"},  {3, 3, {"c1", "c1", "c0", "c1"}, "c1", "u1", "d1"},
      {2, 4, {"c1", "c0", "c1", "c0"}, "c1", "u1", "d1"},  {10, 1, {"c0", "c1", "c1", "c1"}, "c0", "u1", "d1"},
      {20, 1, {"c0", "c1", "c1", "c1"}, "c1", "u2", "d1"}, {30, 1, {"c0", "c1", "c1", "c1"}, "c1", "u1", "d2"},
  };
  for (const Case& c : cases) {
    GameState s;
    ScreenState screen;
    screen.HoverCode = c.hover;
    s.ChosenRacer = c.chosen;
    RecordingSink sink;
    DrawOverlay(s, screen, {640, 480}, sink);
    // Images 5 to 7 are down, up and start; 8 to 11 are the four panels at y 70, 140, 210 and 280.
    const auto images = sink.Images();
    EXPECT_EQ(images[5], std::string(c.down) + "@240,40");
    EXPECT_EQ(images[6], std::string(c.up) + "@210,20");
    EXPECT_EQ(images[7], std::string(c.start) + "@220,430");
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(images[8 + i], std::string(c.panels[i]) + "@440," + std::to_string(70 * (i + 1)))
          << "hover " << c.hover << " chosen " << c.chosen;
  }
}

// At width 640 the racer panels stand at 440 plus the shift: 540, then 640, which is just past the
// right edge. The first image comes in the other way, from -100 to 0.
TEST(Overlay, PanelsSlideWithTheShift) {
  struct Case {
    int shift;
    std::vector<std::string> images;
  };
  const Case cases[] = {
      {100,
       {"00@-100,-100", "01@-100,490", "02@540,490", "00@-100,-100", "q@690,-100", "d1@240,-60", "u1@210,-80",
        "c1@220,530", "c1@540,70", "c1@540,140", "c1@540,210", "c1@540,280"}},
      {200,
       {"00@0,0", "01@-200,590", "02@640,590", "00@-200,-200", "q@790,-200", "d1@240,-160", "u1@210,-180", "c1@220,630",
        "c1@640,70", "c1@640,140", "c1@640,210", "c1@640,280"}},
  };
  for (const Case& c : cases) {
    GameState s;
    ScreenState screen;
    screen.PanelShift = c.shift;
    s.Racing = true;  // no pointer image during a race
    RecordingSink sink;
    DrawOverlay(s, screen, {640, 480}, sink);
    EXPECT_EQ(sink.Images(), c.images) << "shift " << c.shift;
  }
}

TEST(Overlay, TextsWithTheirSizesPositionsAndColours) {
  GameState s;
  s.BetIndex = 9;
  s.Money = -999000;
  s.RecordName = "";
  s.RecordMoney = 0;
  ScreenState screen;
  screen.PanelShift = 200;
  // Slot n holds the racer in place n and slot 0 is a filler. The order is set by hand, so this
  // test covers the drawing of the list, not the ranking.
  s.Standings = {0, 2, 4, 1, 3};  // as the tick ranked keys 50, 300, 40, 300
  RecordingSink sink;
  DrawOverlay(s, screen, {640, 480}, sink);

  // Captions, stake label, stake, money, record name and money, start label: black.
  EXPECT_EQ(sink.TextAt(0).what, PanelCaptions()[1]);
  EXPECT_EQ(sink.TextAt(0).points, 13);
  EXPECT_EQ(sink.TextAt(0).x, 650);
  EXPECT_EQ(sink.TextAt(3).y, 296);
  EXPECT_EQ(sink.TextAt(4).what, CP1251(u8"Ставка:"));
  EXPECT_EQ(sink.TextAt(4).points, 14);
  EXPECT_EQ(sink.TextAt(5).what, "1000000");
  EXPECT_EQ(sink.TextAt(5).points, 30);
  EXPECT_EQ(sink.TextAt(6).what, "-999000");
  EXPECT_EQ(sink.TextAt(6).points, 20);
  EXPECT_EQ(sink.TextAt(7).what, "");
  EXPECT_EQ(sink.TextAt(8).what, "0");
  EXPECT_EQ(sink.TextAt(8).points, 18);
  EXPECT_EQ(sink.TextAt(9).what, CP1251(u8"СТАРТ!"));
  EXPECT_EQ(sink.TextAt(9).x, 270);
  EXPECT_EQ(sink.TextAt(9).y, 640);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(sink.TextAt(i).color, clBlack) << i;

  // The standings list at PS 200: places at x 20, names at x 40, rows 5, 25, 45, 65, in the racers' colours.
  const int order[] = {2, 4, 1, 3};  // keys 300 (2), 300 (4), 50 (1), 40 (3)
  const TColor colors[] = {0, clRed, clBlue, clGreen, clPurple};
  for (int n = 1; n <= 4; ++n) {
    // The list follows the ten texts above, two per place: place 1 is at 10 and 11, place 4 at 16
    // and 17.
    const Recorded& place = sink.TextAt(8 + 2 * static_cast<std::size_t>(n));
    const Recorded& name = sink.TextAt(9 + 2 * static_cast<std::size_t>(n));
    EXPECT_EQ(place.what, std::to_string(n));
    EXPECT_EQ(place.x, 20);
    EXPECT_EQ(name.x, 40);
    EXPECT_EQ(place.y, 20 * n - 15);
    EXPECT_EQ(name.what, RacerNames()[static_cast<std::size_t>(order[n - 1])]);
    EXPECT_EQ(name.color, colors[order[n - 1]]);
    EXPECT_EQ(place.color, colors[order[n - 1]]);
  }
  // Canvas taken before the first text, released after the last, before the pointer image.
  EXPECT_EQ(sink.calls[12].kind, "take");
  ASSERT_GE(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[sink.calls.size() - 2].kind, "release");
  EXPECT_EQ(sink.calls.back().what, "mouse");
}

// 641 / 2 is 320 in whole numbers, and 100 less gives 220, the same x as at width 640. The other
// edges follow the full size: 481 - 50 = 431 and 641 - 200 = 441.
TEST(Overlay, TheStartPanelFollowsHalfTheWidthTruncated) {
  GameState s;
  RecordingSink sink;
  DrawOverlay(s, ScreenState{}, {641, 481}, sink);
  EXPECT_EQ(sink.Images()[7], "c1@220,431");
  EXPECT_EQ(sink.Images()[8], "c1@441,70");
}

}  // namespace

}  // namespace brimto
