// The text seam: Russian without a catalogue, the catalogue's text with the original's spaces kept around it.
#include "game/texts.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/cp1251_literal.h"

namespace brimto {

namespace {

// Checks Tr against a catalogue held in memory, which answers from a map and notes each text it is
// asked for. UseTextCatalogue makes it the current one, Tr asks it, and the notes show what Tr
// passed on once the outer spaces were off.
class FakeCatalogue final : public TextCatalogue {
 public:
  // std::less<> lets find take a string_view without building a std::string first.
  std::map<std::string, std::string, std::less<>> texts;
  // Mutable because Find is const and still has to note the question.
  mutable std::vector<std::string> asked;
  std::string_view Find(std::string_view russian) const override {
    asked.emplace_back(russian);
    const auto it = texts.find(russian);
    // An empty view stands for not found. A found one points into the map, so texts must not
    // change while the view is in use.
    return it == texts.end() ? std::string_view() : std::string_view(it->second);
  }
};

class TextsTest : public testing::Test {
 protected:
  // The current catalogue is kept outside the fixture. Without this reset it would still point at
  // the member after the fixture is destroyed.
  void TearDown() override { UseTextCatalogue(nullptr); }
  FakeCatalogue catalogue;
};

TEST_F(TextsTest, WithoutACatalogueEveryTextIsItsRussianSelf) {
  UseTextCatalogue(nullptr);
  EXPECT_EQ(Tr(CP1251(u8" Ставить на синего")), CP1251(u8" Ставить на синего"));
  EXPECT_EQ(Tr(""), "");
}

TEST_F(TextsTest, TheCatalogueIsAskedForTheTextWithoutItsSpacesWhichStayAroundTheAnswer) {
  catalogue.texts = {{std::string(CP1251(u8"Выиграл:")), "The winner is:"},
                     {std::string(CP1251(u8"Ставить на синего")), "Bet on blue"},
                     {std::string(CP1251(u8"синий")), "blue"}};
  UseTextCatalogue(&catalogue);
  EXPECT_EQ(CurrentTextCatalogue(), &catalogue);
  const struct {
    std::string_view russian;
    std::string shown, asked;
  } cases[] = {
      {CP1251(u8"Выиграл: "), "The winner is: ", std::string(CP1251(u8"Выиграл:"))},
      {CP1251(u8" Ставить на синего"), " Bet on blue", std::string(CP1251(u8"Ставить на синего"))},
      {CP1251(u8"синий"), "blue", std::string(CP1251(u8"синий"))},
      {CP1251(u8"  синий  "), "  blue  ", std::string(CP1251(u8"синий"))},
      // Not in the catalogue: the Russian text as it was, spaces and all.
      {CP1251(u8" Ставить на красного"), std::string(CP1251(u8" Ставить на красного")),
       std::string(CP1251(u8"Ставить на красного"))},
  };
  for (const auto& c : cases) {
    catalogue.asked.clear();
    EXPECT_EQ(Tr(c.russian), c.shown) << c.shown;
    // Comparing the whole list also proves that Tr asks exactly once for each text.
    EXPECT_EQ(catalogue.asked, std::vector<std::string>{c.asked}) << c.shown;
  }
  // Only spaces, or nothing: nothing to ask.
  catalogue.asked.clear();
  EXPECT_EQ(Tr("   "), "   ");
  EXPECT_EQ(Tr(""), "");
  EXPECT_TRUE(catalogue.asked.empty());
}

}  // namespace

}  // namespace brimto
