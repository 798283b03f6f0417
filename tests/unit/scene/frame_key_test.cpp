// The frame key: every input of a frame's drawing moves it, and nothing else does.
#include <gtest/gtest.h>

#include <functional>

#include "scene/field_sprites.h"
#include "scene/frame_key.h"
#include "toolkit/gfx/dximagelist.h"
#include "support/game_world.h"

namespace brimto {

namespace {

// Builds frame keys from a small game world and compares them before and after a single change.
// Key makes a new key from the world's present state on each call, so two calls show whether what
// happened between them moved it. The client size stays at its default, and generation moves only
// when a test raises it. ShownFrameKey is tested without a world, on short hand-made keys.
struct KeyedWorld : GameWorld {
  std::uint64_t generation = 1;
  FrameKey Key() {
    FrameKey key;
    BuildFrameKey(key, state, screen, ClientSize{}, Root(), generation);
    return key;
  }
  // The cast is unchecked: index must name an image sprite in the item order listed above
  // kDrawnChanges.
  TImageSprite& Sprite(int index) { return *static_cast<TImageSprite*>(Root().Items(index)); }
};

struct Change {
  const char* what;
  std::function<void(KeyedWorld&)> apply;
};

// Items: 0 the road, 1..4 the racers, 5..8 the finish markers, 9..11 the skyline.
const Change kDrawnChanges[] = {
    {"pointer x", [](KeyedWorld& w) { w.screen.PointerX += 1; }},
    {"pointer y", [](KeyedWorld& w) { w.screen.PointerY += 1; }},
    {"hover", [](KeyedWorld& w) { w.screen.HoverCode = 20; }},
    {"chosen racer", [](KeyedWorld& w) { w.state.ChosenRacer = 2; }},
    {"stake", [](KeyedWorld& w) { w.state.BetIndex = 3; }},
    {"money", [](KeyedWorld& w) { w.state.Money -= 50; }},
    {"panel slide", [](KeyedWorld& w) { w.screen.PanelShift = 5; }},
    {"racing", [](KeyedWorld& w) { w.state.Racing = true; }},
    {"start hold", [](KeyedWorld& w) { w.state.StartHold = true; }},
    {"hold count", [](KeyedWorld& w) { w.state.HoldTicks = 3; }},
    {"winner", [](KeyedWorld& w) { w.state.Winner = 4; }},
    {"standing key", [](KeyedWorld& w) { w.state.StandingKeys[3] = 77; }},
    {"standings", [](KeyedWorld& w) { w.state.Standings[1] = 2; }},
    {"record money", [](KeyedWorld& w) { w.state.RecordMoney = 5000; }},
    {"record name, same length", [](KeyedWorld& w) { w.state.RecordName = "Playes"; }},
    {"view offset", [](KeyedWorld& w) { w.Root().X -= 0.25; }},
    {"racer position", [](KeyedWorld& w) { w.Sprite(2).X += 1e-9; }},
    {"racer image", [](KeyedWorld& w) { w.Sprite(3).Image = &w.images.Items.Find("12"); }},
    {"racer hidden", [](KeyedWorld& w) { w.Sprite(4).Visible = false; }},
    {"skyline height", [](KeyedWorld& w) { w.Sprite(10).Y += 1; }},
    {"skyline pattern", [](KeyedWorld& w) { w.Sprite(9).AnimStart = 1; }},
    {"marker depth", [](KeyedWorld& w) { w.Sprite(6).SetZ(w.Sprite(6).Z() + 1); }},
    {"road chip", [](KeyedWorld& w) { w.road->SetChip(0, 0, w.road->Chips(0, 0)); }},
    {"display output", [](KeyedWorld& w) { ++w.generation; }},
};

// Each change gets a fresh world, so none can hide behind an earlier one. The name is set before
// the first key: "Player" and "Playes" both have six letters, so only a key that takes in the
// letters themselves tells them apart.
TEST(FrameKey, EveryDrawnInputMovesTheKey) {
  for (const Change& c : kDrawnChanges) {
    KeyedWorld world;
    world.state.RecordName = "Player";
    const FrameKey before = world.Key();
    c.apply(world);
    EXPECT_NE(world.Key(), before) << c.what;
  }
}

TEST(FrameKey, WhatIsNotDrawnLeavesItAlone) {
  KeyedWorld world;
  const FrameKey before = world.Key();
  EXPECT_EQ(world.Key(), before) << "the same world";
  // These fields change without touching a sprite, so the key has to stay as it was.
  Racer& racer = world.field.RacerNo(1);
  racer.Pace = 90;
  racer.StepCount += 5;
  racer.FrameAccum = 12;
  world.Root().Move(16);  // nothing runs at rest
  EXPECT_EQ(world.Key(), before);
}

TEST(ShownFrameKey, MatchesOnlyAPresentedKeyAndForgetsAComposedFrame) {
  ShownFrameKey shown;
  shown.Next() = {1, 2, 3};
  EXPECT_FALSE(shown.NextIsShown()) << "nothing on the screen yet";
  shown.NextPresented();
  shown.Next() = {1, 2, 3};
  EXPECT_TRUE(shown.NextIsShown());
  shown.Next() = {1, 2, 4};
  EXPECT_FALSE(shown.NextIsShown());
  // A settling tick keys its frame; a tick nested in its message box presents its own; the settling tick
  // then draws over that one and presents the result, which no key describes.
  shown.Next() = {1};
  shown.NextPresented();
  // {5} is the settling tick's key, but {6} overwrites it before any present, so the nested
  // present leaves {6} as the shown key.
  shown.Next() = {5};
  shown.Next() = {6};
  shown.NextPresented();
  // Without Forget, {6} would still count as shown after the next present, although the screen
  // then holds the composed frame.
  shown.Forget();
  shown.NextPresented();
  for (const FrameKey& key : {FrameKey{1}, FrameKey{5}, FrameKey{6}}) {
    shown.Next() = key;
    EXPECT_FALSE(shown.NextIsShown()) << "the screen shows the settling tick's composed frame, not " << key[0];
  }
  // The loop left {6} as the next key. Forget spoils one present only, so this one records it
  // again.
  shown.NextPresented();
  shown.Next() = {6};
  EXPECT_TRUE(shown.NextIsShown()) << "the next frame is keyed again";
}

}  // namespace

}  // namespace brimto
