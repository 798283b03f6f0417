// Whole frames of field and overlay on the real display, catalogue, sprite engine and canvas, as golden
// pictures in Russian and in English; and the text cache that keeps an unchanged frame from rendering any
// text again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/translation.h"
#include "scene/field_sprites.h"
#include "scene/image_catalogue.h"
#include "scene/overlay.h"
#include "game/game_state.h"
#include "game/tables.h"
#include "overlay_golden.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"
#include "toolkit/gfx/text.h"
#include "support/fake_clock.h"
#include "support/game_world.h"
#include "support/golden.h"

namespace brimto {

namespace {

class OverlayFrame : public testing::Test, public GameWorld {
 protected:
  explicit OverlayFrame(std::string_view language = {}) : GameWorld(WithRoad, language) {}
  void SetUp() override {
    // What FormCreate and the record file give a first run.
    state.Money = 1000;
    state.RecordName = "Player";
    state.RecordMoney = 1000;
    screen.PointerX = 300;
    screen.PointerY = 200;
  }
  void DrawFrame() { GameWorld::DrawFrame(true); }
};

struct Scene {
  const char* name;
  std::function<void(GameState&, ScreenState&, TSpriteEngine&)> set;
};

void PlaceRacers(TSpriteEngine& root, double x1, double x2, double x3, double x4, int chosen) {
  const double x[] = {0, x1, x2, x3, x4};
  for (int n = 1; n <= 4; ++n) root.Items(n)->X = x[n];
  root.X = 200 - x[chosen];
}

const Scene kScenes[] = {
    // Between races, nothing chosen: every panel plain, the stake 50, the pointer image.
    {"rest", [](GameState&, ScreenState&, TSpriteEngine&) {}},
    // Hovered and chosen at once: one highlighted panel; the largest stake in seven digits.
    {"hover_3_chosen_3_stake_1000000",
     [](GameState& s, ScreenState& v, TSpriteEngine&) {
       v.HoverCode = 3;
       s.ChosenRacer = 3;
       s.BetIndex = 9;
       v.PointerX = 520;
       v.PointerY = 235;
     }},
    // Hovered and chosen apart: two highlighted panels; money below zero; a Cyrillic record holder.
    {"hover_4_chosen_2_negative_money",
     [](GameState& s, ScreenState& v, TSpriteEngine&) {
       v.HoverCode = 4;
       s.ChosenRacer = 2;
       s.BetIndex = 9;
       s.Money = -999050;
       s.RecordName = AnsiString(CP1251(u8"Пётр"));
       s.RecordMoney = 1234567;
       v.PointerX = 600;
       v.PointerY = 300;
     }},
    {"hover_start",
     [](GameState& s, ScreenState& v, TSpriteEngine&) {
       v.HoverCode = HoverStart;
       s.ChosenRacer = 1;
       v.PointerX = 320;
       v.PointerY = 455;
     }},
    // The stake-up arrow lit; an empty record name draws nothing and a record of 0 shows "0".
    {"hover_stake_up_empty_record",
     [](GameState& s, ScreenState& v, TSpriteEngine&) {
       v.HoverCode = HoverStakeUp;
       s.ChosenRacer = 1;
       s.BetIndex = 5;
       s.RecordName = "";
       s.RecordMoney = 0;
       v.PointerX = 245;
       v.PointerY = 45;
     }},
    {"hover_stake_down",
     [](GameState& s, ScreenState& v, TSpriteEngine&) {
       v.HoverCode = HoverStakeDown;
       s.ChosenRacer = 4;
       s.BetIndex = 1;
       v.PointerX = 265;
       v.PointerY = 65;
     }},
    // Half way: the standings and stake panels on one another at (-100, -100), the list still out of
    // sight; no pointer during a race, whatever the hover code says.
    {"shift_100_racing",
     [](GameState& s, ScreenState& v, TSpriteEngine& root) {
       v.PanelShift = 100;
       s.Racing = true;
       s.ChosenRacer = 1;
       v.HoverCode = HoverStakeDown;
       PlaceRacers(root, 400, 340, 320, 480, 1);
       s.StandingKeys = {0, 410, 360, 350, 520};
     }},
    // All the way out: only the standings panel, its list leader first in the racers' colours (equal
    // keys: the lower number first), the view on racer 2.
    {"shift_200_racing_equal_keys",
     [](GameState& s, ScreenState& v, TSpriteEngine& root) {
       v.PanelShift = 200;
       s.Racing = true;
       s.ChosenRacer = 2;
       PlaceRacers(root, 1150, 1210, 1150, 1100, 2);
       s.StandingKeys = {0, 1160, 1230, 1160, 1140};
     }},
    // A race just over: keys at -100 list the racers in number order, and the pointer shows again.
    {"shift_200_after_the_race",
     [](GameState& s, ScreenState& v, TSpriteEngine& root) {
       v.PanelShift = 200;
       s.ChosenRacer = 3;
       PlaceRacers(root, 4880, 4920, 4932, 4850, 3);
       s.StandingKeys = {0, -100, -100, -100, -100};
       v.PointerX = 60;
       v.PointerY = 30;
     }},
};

void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

class OverlayFrames : public OverlayFrame, public testing::WithParamInterface<Scene> {};

TEST_P(OverlayFrames, MatchTheirGoldenPictures) {
  GetParam().set(state, screen, Root());
  DrawFrame();
  EXPECT_EQ(CompareWithGolden(*draw.BackSurface(), "headless/overlay", GetParam().name), "")
      << "texts drawn with " << DescribeOverlayFont();
}

INSTANTIATE_TEST_SUITE_P(Golden, OverlayFrames, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& param) { return std::string(param.param.name); });

// The same frames in the English game: its texts, and its own pictures of the panels with lettering.
class EnglishOverlayFrames : public OverlayFrame, public testing::WithParamInterface<Scene> {
 protected:
  EnglishOverlayFrames() : OverlayFrame("en") { UseLanguage(Language::English); }
  ~EnglishOverlayFrames() override { UseLanguage(Language::Russian); }
};

TEST_P(EnglishOverlayFrames, MatchTheirGoldenPictures) {
  GetParam().set(state, screen, Root());
  DrawFrame();
  EXPECT_EQ(CompareWithGolden(*draw.BackSurface(), "headless/overlay", std::string("en_") + GetParam().name), "")
      << "texts drawn with " << DescribeOverlayFont();
}

INSTANTIATE_TEST_SUITE_P(Golden, EnglishOverlayFrames, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& param) { return std::string(param.param.name); });

TEST_F(OverlayFrame, AnUnchangedFrameRendersNoTextAndOneChangedNumberRendersOne) {
  TextRenderer& text = draw.Canvas().Renderer();
  text.ClearCache();  // the renderer is the program's shared one: earlier frames must not count here
  const auto start = text.GlyphRenders();
  DrawFrame();
  const auto afterFirst = text.GlyphRenders();
  EXPECT_GT(afterFirst, start) << "the first frame renders its texts";
  DrawFrame();
  EXPECT_EQ(text.GlyphRenders(), afterFirst) << "the second identical frame";
  state.Money += 1;
  DrawFrame();
  EXPECT_EQ(text.GlyphRenders(), afterFirst + 1) << "only the money text is new";
  // The panels sliding move every text but change none of them.
  for (int shift = 5; shift <= 200; shift += 5) {
    screen.PanelShift = shift;
    DrawFrame();
  }
  EXPECT_EQ(text.GlyphRenders(), afterFirst + 1) << "a slide renders nothing";
}

}  // namespace

}  // namespace brimto
