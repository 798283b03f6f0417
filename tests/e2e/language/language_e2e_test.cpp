// The real program under Xvfb in each language the locale or --lang asks for: the record panel's painted
// lettering and the racer panels' captions on the screen, and the window titles the same in both.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;

// The lettering strip of the record panel (drawn from "02" at 440,390 in the frame), in the panel's pixels.
const e2e::Geometry kLetteringInPanel{40, 8, 120, 14};
const e2e::Geometry kLetteringInFrame{440 + 40, 390 + 8, 120, 14};
// The right end of racer panel 1's plate, past the end of " Bet on red" but under " Ставить на красного".
const e2e::Geometry kCaptionTail{560, 70 + 16, 60, 16};

int DarkPixels(const e2e::Image& part) {
  int dark = 0;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) dark += (part.At(x, y) & 0xFFFFFF) < 0x404040;
  return dark;
}

struct Case {
  const char* what;
  e2e::Environment env;
  std::vector<std::string> args;
  bool english;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class LanguageEndToEnd : public testing::TestWithParam<Case> {};

TEST_P(LanguageEndToEnd, ThePaintedLetteringAndTheCaptionsAreTheLanguagesAndTheTitlesStay) {
  const Case& c = GetParam();
  e2e::XServer x(1024, 768);
  const auto home = e2e::FreshDataHome("language");
  e2e::GameProcess game(&x, home, c.env, c.args);
  ASSERT_TRUE(e2e::Eventually([&] { return !x.Windows("Form1").empty(); }, 10s))
      << "no name dialog titled Form1; see " << home / "game.log";
  const auto main = e2e::AnswerNameDialog(x);
  ASSERT_TRUE(main) << "the name dialog did not close; see " << home / "game.log";
  EXPECT_EQ(x.WindowName(*main), "Brimto! v. 1,0");
  const e2e::FrameView view = e2e::FrameView::Of(x.WindowGeometry(*main));
  e2e::MoveTo(x, view, e2e::layout::kField);
  ASSERT_TRUE(e2e::AwaitNextFrame(x, view));
  const e2e::Image shot = x.Screenshot();

  const e2e::Image lettering = view.Sample(shot, kLetteringInFrame);
  const e2e::Image english = e2e::LoadPicture(e2e::SourceDir() / "assets" / "en" / "02.bmp").Crop(kLetteringInPanel);
  const e2e::Image russian = e2e::LoadPicture(e2e::SourceDir() / "assets" / "02.bmp").Crop(kLetteringInPanel);
  const double toEnglish = e2e::MeanDifference(lettering, english), toRussian = e2e::MeanDifference(lettering, russian);
  EXPECT_LT(c.english ? toEnglish : toRussian, 4.0) << "the record panel's lettering is not the expected picture";
  EXPECT_GT(c.english ? toRussian : toEnglish, 10.0) << "the two pictures are not told apart";

  const int tail = DarkPixels(view.Sample(shot, kCaptionTail));
  if (c.english)
    EXPECT_EQ(tail, 0) << "letters where the English caption has ended";
  else
    EXPECT_GT(tail, 20) << "the Russian caption does not reach its end";
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageEndToEnd,
    testing::Values(Case{"english_locale", {{"LC_ALL", std::nullopt}, {"LANG", "en_US.UTF-8"}}, {}, true},
                    Case{"c_locale", {}, {}, false},
                    Case{"russian_locale", {{"LC_ALL", std::nullopt}, {"LANG", "ru_RU.UTF-8"}}, {}, false},
                    Case{"german_locale", {{"LC_ALL", std::nullopt}, {"LANG", "de_DE.UTF-8"}}, {}, true},
                    Case{"lang_ru_over_an_english_locale", {{"LC_ALL", "en_GB.UTF-8"}}, {"--lang", "ru"}, false},
                    Case{"lang_en_over_the_c_locale", {}, {"--lang=en"}, true}),
    [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.what); });

}  // namespace

}  // namespace brimto
