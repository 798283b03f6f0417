// The frame hash of recorded games: only the 640x480 frame's pixels count, and any change to them shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "scene/frame_hash.h"
#include "toolkit/gfx/surface.h"

namespace brimto {

namespace {

// A frame with something in every pixel, so that no change can hide in a run of equal words.
void Paint(Surface& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, static_cast<std::uint32_t>((x * 7 + y * 131) & 0xFFFF));
}

TEST(FrameHash, OnlyTheFramesPixelsCountHoweverTheSurfaceIsStored) {
  for (const PixelFormat format : {PixelFormat::RGB565, PixelFormat::XRGB8888}) {
    Surface exact(GameFrameWidth, GameFrameHeight, format);
    Paint(exact);
    const std::uint64_t expected = FrameHash(exact);
    // A taller back surface (its last row is never shown) and a wider one (another pitch, more columns).
    const std::pair<int, int> sizes[] = {{GameFrameWidth, GameFrameHeight + 1}, {GameFrameWidth + 3, GameFrameHeight}};
    for (const auto& [w, h] : sizes) {
      Surface other(w, h, format);
      other.Fill(0x5555);  // what lies outside the frame differs
      for (int y = 0; y < GameFrameHeight; ++y)
        for (int x = 0; x < GameFrameWidth; ++x) other.SetPixel(x, y, exact.GetPixel(x, y));
      EXPECT_EQ(FrameHash(other), expected) << w << "x" << h;
    }
  }
}

TEST(FrameHash, AnyChangeToTheFrameChangesIt) {
  Surface base(GameFrameWidth, GameFrameHeight);
  Paint(base);
  const std::uint64_t original = FrameHash(base);
  struct Case {
    const char* what;
    void (*change)(Surface&);
  } cases[] = {
      {"first pixel", [](Surface& s) { s.SetPixel(0, 0, s.GetPixel(0, 0) ^ 1); }},
      {"end of the first row", [](Surface& s) { s.SetPixel(639, 0, s.GetPixel(639, 0) ^ 0x8000); }},
      {"middle", [](Surface& s) { s.SetPixel(320, 240, s.GetPixel(320, 240) + 1); }},
      {"last pixel", [](Surface& s) { s.SetPixel(639, 479, s.GetPixel(639, 479) ^ 1); }},
      {"one word up, a later word of the same lane down by as much",
       [](Surface& s) {
         s.SetPixel(0, 10, s.GetPixel(0, 10) + 1);
         s.SetPixel(16, 10, s.GetPixel(16, 10) - 1);
       }},
      {"two rows swapped",
       [](Surface& s) {
         for (int x = 0; x < 640; ++x) {
           const std::uint32_t a = s.GetPixel(x, 3), b = s.GetPixel(x, 4);
           s.SetPixel(x, 3, b);
           s.SetPixel(x, 4, a);
         }
       }},
  };
  for (const Case& c : cases) {
    Surface s(GameFrameWidth, GameFrameHeight);
    Paint(s);
    c.change(s);
    EXPECT_NE(FrameHash(s), original) << c.what;
  }
}

// Recorded games store these values: the hash of a frame must not change from one build to the next.
TEST(FrameHash, KeepsTheValuesRecordedGamesStore) {
  Surface plain(GameFrameWidth, GameFrameHeight);
  plain.Fill(0x1234);
  Surface painted(GameFrameWidth, GameFrameHeight);
  Paint(painted);
  EXPECT_EQ(FrameHash(plain), 9313734177401169621u);
  EXPECT_EQ(FrameHash(painted), 15463909069728278848u);
}

}  // namespace

}  // namespace brimto
