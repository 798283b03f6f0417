// The race field on the display: what is built, in which order it is drawn, where, and whole frames.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "scene/field_sprites.h"
#include "scene/image_catalogue.h"
#include "game/game_state.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"
#include "support/game_world.h"
#include "support/golden.h"

namespace brimto {

namespace {

// These tests check a race field that the fixture has already built when a test body starts, first
// by reading the sprite tree and then by reading pixels from the back surface. Sprites are
// addressed by creation index, so the checks on settings, draw order and position all rest on that
// order staying fixed. Tests that look at pixels set the view offset through the root's X, call
// DrawFrame and then read Back().
class Field : public testing::Test, public GameWorld {};

struct SpriteSpec {
  // A reference, because std::type_info cannot be copied.
  const std::type_info& kind;
  const char* image;
  double x, y;
  int z, width, height;
  bool tile;
};

TEST_F(Field, BuildsTheTwelveSpritesInCreationOrderWithTheirSettings) {
  const SpriteSpec expected[] = {
      {typeid(TBackgroundSprite), "asphalt", 0, 0, -20, 0, 0, true},
      {typeid(TMonoSprite), "11", 0, 140, 2, 78, 41, false},
      {typeid(TMonoSprite), "21", -10, 210, 2, 78, 41, false},
      {typeid(TMonoSprite), "31", -20, 280, 2, 78, 41, false},
      {typeid(TMonoSprite), "41", -30, 350, 2, 78, 41, false},
      {typeid(TFinishSprite), "Fin", 4990, 120, 2, 22, 82, false},
      {typeid(TFinishSprite), "Fin", 4980, 190, 2, 22, 82, false},
      {typeid(TFinishSprite), "Fin", 4970, 260, 2, 22, 82, false},
      {typeid(TFinishSprite), "Fin", 4960, 330, 2, 22, 82, false},
      {typeid(TFonSprite), "background", 341, 0, -2, 341, 150, true},
      {typeid(TFonSprite), "background", 682, 0, -2, 341, 150, true},
      {typeid(TFonSprite), "background", 1023, 0, -2, 341, 150, true},
  };
  // ASSERT rather than EXPECT: the loop below indexes twelve children, so a wrong count must end
  // the test here.
  ASSERT_EQ(Root().Count(), 12);
  EXPECT_TRUE(state.FieldBuilt);
  EXPECT_EQ(Root().X, 0);
  EXPECT_EQ(Root().Y, 0);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("sprite " + std::to_string(i + 1));
    TSprite* s = Root().Items(i);
    const SpriteSpec& e = expected[i];
    // typeid of the dereferenced pointer gives the exact dynamic type, so a subclass of the
    // expected sprite fails too.
    EXPECT_EQ(typeid(*s), e.kind);
    EXPECT_EQ(s->X, e.x);
    EXPECT_EQ(s->Y, e.y);
    EXPECT_EQ(s->Z(), e.z);
    EXPECT_EQ(s->Width, e.width);
    EXPECT_EQ(s->Height, e.height);
    EXPECT_TRUE(s->Visible);
    EXPECT_TRUE(s->Moved);
    EXPECT_EQ(s->Count(), 0);
    // The road is no TImageSprite, so it takes the else branch, where its one-cell map is checked
    // instead of animation settings.
    if (auto* image = dynamic_cast<TImageSprite*>(s)) {
      ASSERT_NE(image->Image, nullptr);
      EXPECT_EQ(image->Image->Name(), e.image);
      EXPECT_EQ(image->Tile, e.tile);
      EXPECT_EQ(image->AnimCount, 0);
      EXPECT_EQ(image->AnimSpeed, 0);
      EXPECT_FALSE(image->AnimLooped);
      EXPECT_EQ(image->DrawPattern(), 0);
    } else {
      auto* background = dynamic_cast<TBackgroundSprite*>(s);
      ASSERT_NE(background, nullptr);
      ASSERT_NE(background->Image, nullptr);
      EXPECT_EQ(background->Image->Name(), e.image);
      EXPECT_EQ(background->Tile, e.tile);
      EXPECT_EQ(background->MapWidth(), 1);
      EXPECT_EQ(background->MapHeight(), 1);
      EXPECT_EQ(background->Chips(0, 0), 0);
    }
    if (auto* racer = dynamic_cast<TMonoSprite*>(s)) {
      // Addresses are compared, so an equal copy of the racer would fail. The road holds index 0,
      // which makes a racer's child index equal to its number.
      EXPECT_EQ(&racer->Rules, &field.RacerNo(i)) << "racer sprite " << i << " shows racer " << i;
      EXPECT_EQ(racer->Rules.Number, i);
      EXPECT_EQ(racer->Rules.Frame, 1);
      EXPECT_EQ(racer->Rules.Width, 78);
    }
  }
  EXPECT_EQ(Root().Items(0), road);
}

TEST_F(Field, LaterActivationsBuildNothing) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(BuildField(game, Root(), images));
    EXPECT_EQ(Root().Count(), 12);
    EXPECT_TRUE(state.FieldBuilt);
  }
}

// Lower z is drawn first (-20, -2, 2), and within one z the later created sprite comes first.
// Markers and racers share z 2, so creating the racers earlier is what puts them on top.
TEST_F(Field, DrawsRoadThenSkylineThreeToOneThenMarkersFourToOneThenRacersFourToOne) {
  // Children: road 0, racers 1..4, markers 5..8, skyline 9..11.
  const int order[] = {0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  ASSERT_EQ(Root().DrawListCount(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Root().DrawListItems(i), Root().Items(order[i])) << "place " << i;
}

TEST_F(Field, MovePassLeavesTheFieldAsItIsBetweenRaces) {
  // Each field sprite's step is the image sprite's base step with no animation.
  std::vector<double> before;
  for (int i = 0; i < 12; ++i) before.push_back(Root().Items(i)->X);
  engine.Move(1500);
  engine.Dead();
  ASSERT_EQ(Root().Count(), 12);
  // Starts at 1 because the road is not a TImageSprite and the static_cast would be invalid for
  // it.
  for (int i = 1; i < 12; ++i) {
    auto* s = static_cast<TImageSprite*>(Root().Items(i));
    EXPECT_EQ(s->X, before[i]);
    EXPECT_EQ(s->DrawPattern(), 0);
  }
}

// The skyline repeats every 981 pixels, the 640 of the surface plus one layer's 341: 682 - 981 =
// -299 and 1023 - 981 = 42, while 341 stays. The layers then cover -299..41, 42..382 and 341..681.
// The markers start at 4960 or beyond, far right of the surface, which leaves 8 of 12 sprites
// drawn.
TEST_F(Field, AtViewOffsetZeroTheSkylineLandsAt341Minus299And42AndTheMarkersAreCulled) {
  EXPECT_EQ(Root().Items(9)->BoundsRect().Left, 341);
  EXPECT_EQ(Root().Items(10)->BoundsRect().Left, -299);
  EXPECT_EQ(Root().Items(11)->BoundsRect().Left, 42);
  DrawFrame();
  EXPECT_EQ(Root().DrawCount(), 8) << "road, three skyline layers, four racers";

  // The three layers leave no gap in the skyline band at any offset: without the road, a column
  // that no layer covers stays black.
  road->Visible = false;
  for (int view : {0, -1, 1, -341, 300, 640, 981, -4800, 12345}) {
    Root().X = view;
    DrawFrame();
    int gaps = 0;
    // Row 0 lies in the skyline band, and each black pixel counts as one gap, so the check needs a
    // skyline picture with no black in its top row.
    for (int x = 0; x < 640; ++x) gaps += Back().GetPixel(x, 0) == 0;
    EXPECT_EQ(gaps, 0) << "view offset " << view;
  }
}

TEST_F(Field, RacersTwoToFourStandPartlyLeftOfTheSurfaceAndAreDrawnClipped) {
  DrawFrame();
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("racer " + std::to_string(n));
    TPictureCollectionItem& image = images.Items.Find(std::to_string(n) + "1");
    // The racer alone on two different grounds: equal pixels are its own, differing ones see-through.
    Surface a(78, 41), b(78, 41);
    a.Fill(0x0841);
    b.Fill(0xF7BE);
    image.Draw(a, 0, 0, 0);
    image.Draw(b, 0, 0, 0);
    // The start mark from the racer's number: racer 3 gets left -20 and top 280, so its picture
    // columns 20..77 land on surface columns 0..57.
    const int left = 10 - 10 * n, top = 70 * n + 70;
    EXPECT_EQ(Root().Items(n)->BoundsRect().Left, left);
    int own = 0, matching = 0;
    for (int y = 0; y < 41; ++y)
      for (int x = -left; x < 78; ++x)  // the columns that lie on the surface
        if (a.GetPixel(x, y) == b.GetPixel(x, y)) {
          ++own;
          // The racers' rows do not overlap (racer 1 ends at 180, racer 2 begins at 210), so no
          // other racer can cover these pixels.
          matching += Back().GetPixel(left + x, top + y) == a.GetPixel(x, y);
        }
    // Without this, a fully see-through picture would pass the next check as 0 == 0.
    EXPECT_GT(own, 0);
    EXPECT_EQ(matching, own) << "the visible part of the racer is drawn, shifted by its start mark";
  }
}

struct Scene {
  const char* name;
  double viewOffset;
  bool racersAtFinish;  // racers moved over their finish markers
};

// GoogleTest finds this by argument-dependent lookup and prints the scene's name instead of its
// raw bytes.
void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

// Each scene runs on its own fixture object, so the positions one scene changes do not carry over
// to the next.
class FieldFrames : public Field, public testing::WithParamInterface<Scene> {};

TEST_P(FieldFrames, MatchTheirGoldenPictures) {
  const Scene& scene = GetParam();
  Root().X = scene.viewOffset;
  // Racer 1 moves to 4940 and spans 78 pixels to 5017, across its marker at 4990..5011; at view
  // offset -4800 that marker shows at 190.
  if (scene.racersAtFinish)
    for (int n = 1; n <= 4; ++n) Root().Items(n)->X = 4950 - 10 * n;
  DrawFrame();
  EXPECT_EQ(CompareWithGolden(Back(), "headless/field", scene.name), "");
}

// The scene's name serves both as test name and as golden picture name, so it must be unique and
// hold only letters, digits and underscores, hence "minus" for the sign. Renaming a scene also
// changes the picture it is compared with.
INSTANTIATE_TEST_SUITE_P(Golden, FieldFrames,
                         testing::Values(Scene{"view_0", 0, false},               // racers on their start marks
                                         Scene{"view_minus_4800", -4800, false},  // the finish markers
                                         Scene{"view_1000", 1000, false},         // past both tile periods
                                         Scene{"racers_over_markers", -4800, true}),
                         [](const testing::TestParamInfo<Scene>& param) { return std::string(param.param.name); });

}  // namespace

}  // namespace brimto
