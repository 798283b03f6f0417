// When the window's real size kept from the last frame may be used, and when it must be asked again.
#include <gtest/gtest.h>

#include "platform/system/client_size_cache.h"

namespace brimto {

namespace {

TEST(ClientSizeCache, KeepsTheSizeUntilAWindowEventOrADisagreeingFigureOfSdls) {
  struct Case {
    const char* what;
    std::uint32_t askedFor;
    int sdlWidth, sdlHeight;
    bool eventSince;
    bool kept;
  };
  // The window (id 7) was found 640 x 480.
  const Case cases[] = {
      {"nothing happened", 7, 640, 480, false, true},
      {"a window event came", 7, 640, 480, true, false},
      {"SDL's width differs (a full screen not granted yet)", 7, 1920, 480, false, false},
      {"SDL's height differs", 7, 640, 1080, false, false},
      {"another window", 8, 640, 480, false, false},
  };
  for (const Case& c : cases) {
    ClientSizeCache cache;
    cache.Keep(7, 640, 480);
    if (c.eventSince) cache.CountWindowEvent();
    int w = -1, h = -1;
    EXPECT_EQ(cache.Lookup(c.askedFor, c.sdlWidth, c.sdlHeight, w, h), c.kept) << c.what;
    if (c.kept) {
      EXPECT_TRUE(w == 640 && h == 480) << c.what;
    }
  }
}

TEST(ClientSizeCache, HoldsNothingBeforeTheFirstAnswerAndTheNewestAfterAnEvent) {
  ClientSizeCache cache;
  int w = 0, h = 0;
  EXPECT_FALSE(cache.Lookup(0, 0, 0, w, h));
  cache.Keep(3, 640, 480);
  cache.CountWindowEvent();
  cache.Keep(3, 1280, 960);  // asked again after the event
  ASSERT_TRUE(cache.Lookup(3, 1280, 960, w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
}

}  // namespace

}  // namespace brimto
