// The English catalogue built into the program: it reads, it covers every text the game shows, and the
// Russian choice leaves every text as the game is written.
#include "app/translation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/cp1251_literal.h"
#include "game/tables.h"

namespace brimto {

namespace {

// Every text the game passes through the seam (the tables, the overlay, the settlement, the two dialogs).
std::vector<std::string> ShownTexts() {
  std::vector<std::string> texts;
  for (int i = 1; i <= 5; ++i) texts.emplace_back(PanelCaptions()[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= 4; ++i) texts.emplace_back(RacerNames()[static_cast<std::size_t>(i)]);
  for (std::string_view t :
       {CP1251(u8"Ставка:"), CP1251(u8"СТАРТ!"), CP1251(u8"Выиграл: "), CP1251(u8"Поздрвляем! Ваш выигрыш: "),
        CP1251(u8"У вас не осталось денег"), CP1251(u8"Вы проиграли"), CP1251(u8"Ваше имя:"),
        CP1251(u8"ВНИМАНИЕ! Для перехода в полноэкранный режим нажмите ALT+ENTER. Для выхода нажмите ESC")})
    texts.emplace_back(t);
  return texts;
}

bool HasCyrillic(const std::string& cp1251) {
  for (unsigned char c : cp1251)
    if (c >= 0xC0 || c == 0xA8 || c == 0xB8) return true;
  return false;
}

class TranslationTest : public testing::Test {
 protected:
  void TearDown() override { UseLanguage(Language::Russian); }
};

TEST_F(TranslationTest, TheBuiltInCatalogueReadsAndCoversEveryTextTheGameShows) {
  CatalogueTexts english;
  std::string error;
  ASSERT_TRUE(english.Load(EmbeddedCatalogue(Language::English), error)) << error;
  EXPECT_EQ(english.Size(), 16u) << "the rows of README.md's table";
  UseLanguage(Language::English);
  EXPECT_EQ(LanguageInUse(), Language::English);
  for (const std::string& russian : ShownTexts()) {
    const std::string shown = Tr(russian);
    EXPECT_FALSE(HasCyrillic(shown)) << "not translated: " << russian << " gives " << shown;
    EXPECT_FALSE(shown.empty());
  }
  // The texts a player meets most, in their exact form (the congratulation without the misspelling).
  EXPECT_EQ(Tr(CP1251(u8"Поздрвляем! Ваш выигрыш: ")) + "300", "Congratulations! You won: 300");
  EXPECT_EQ(Tr(CP1251(u8"Выиграл: ")) + Tr(RacerNames()[3]), "The winner is: green");
  EXPECT_EQ(Tr(PanelCaptions()[4]), " Bet on purple");
  EXPECT_EQ(Tr(PanelCaptions()[5]), " START!");
}

TEST_F(TranslationTest, RussianLeavesEveryTextAsTheGameIsWritten) {
  UseLanguage(Language::English);
  UseLanguage(Language::Russian);
  EXPECT_EQ(LanguageInUse(), Language::Russian);
  EXPECT_EQ(CurrentTextCatalogue(), nullptr);
  for (const std::string& russian : ShownTexts()) EXPECT_EQ(Tr(russian), russian);
  EXPECT_TRUE(EmbeddedCatalogue(Language::Russian).empty());
}

TEST_F(TranslationTest, ABrokenCatalogueIsRefused) {
  CatalogueTexts texts;
  std::string error;
  const unsigned char junk[40] = {1, 2, 3};
  EXPECT_FALSE(texts.Load(junk, error));
  EXPECT_NE(error, "");
  EXPECT_EQ(texts.Find(CP1251(u8"Вы проиграли")), "");
}

}  // namespace

}  // namespace brimto
