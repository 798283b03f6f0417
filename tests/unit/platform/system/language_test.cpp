// The language choice: --lang's words, and the one rule over the preferred languages of every system (Linux's
// locale variables in gettext's order, Windows' language IDs, a browser's language list).
#include "platform/system/language.h"

#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace brimto {

namespace {

TEST(Language, LangOptionWords) {
  EXPECT_EQ(LanguageNamed("ru"), Language::Russian);
  EXPECT_EQ(LanguageNamed("en"), Language::English);
  for (const char* word : {"", "EN", "en_US", "english", "de", "r"}) EXPECT_FALSE(LanguageNamed(word)) << word;
}

// Where a row's input comes from, and how it becomes the list the choice reads.
enum class Source { Linux, Windows, Browser };

// Linux: "VAR=value" words (an unset variable is left out; "VAR=" sets it empty). Windows and the browser:
// the list itself, comma-separated, as GetUserPreferredUILanguages and navigator.languages give it.
std::vector<std::string> PreferredFor(Source source, const std::string& input) {
  std::vector<std::string> words;
  std::istringstream in(input);
  for (std::string word; std::getline(in, word, source == Source::Linux ? ' ' : ',');)
    if (!word.empty()) words.push_back(word);
  if (source != Source::Linux) return words;
  std::map<std::string, std::string> vars;
  for (const std::string& word : words) vars[word.substr(0, word.find('='))] = word.substr(word.find('=') + 1);
  return PreferredLanguagesFromEnvironment([&vars](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  });
}

TEST(Language, TheFirstRussianOrEnglishOfThePreferredLanguagesChoosesElseEnglish) {
  constexpr Language R = Language::Russian, E = Language::English;
  constexpr auto L = Source::Linux, W = Source::Windows, B = Source::Browser;
  const std::optional<Language> none;
  const struct {
    Source source;
    const char* input;
    std::optional<Language> lang;  // --lang
    Language want;
  } cases[] = {
      // Linux, as gettext reads the variables.
      {L, "", none, R},  // no locale at all: the game's own texts
      {L, "LANG=en_US.UTF-8", none, E},
      {L, "LANG=en", none, E},
      {L, "LANG=en_GB@euro", none, E},
      {L, "LANG=ru_RU.UTF-8", none, R},
      {L, "LANG=de_DE.UTF-8", none, E},  // neither language: English
      {L, "LANG=zh_CN.GB18030", none, E},
      {L, "LANG=C", none, R},
      {L, "LANG=C.UTF-8", none, R},
      {L, "LANG=POSIX", none, R},
      {L, "LC_ALL=ru_RU.UTF-8 LANG=en_US.UTF-8", none, R},  // LC_ALL first
      {L, "LC_ALL= LC_MESSAGES=en_US.UTF-8 LANG=ru_RU.UTF-8", none, E},  // an empty one does not count
      {L, "LC_MESSAGES=ru_RU.UTF-8 LANG=en_US.UTF-8", none, R},           // LC_MESSAGES before LANG
      {L, "LC_ALL=C.UTF-8 LANG=en_US.UTF-8", none, R},                    // C wins when it comes first
      {L, "LANGUAGE=en LANG=ru_RU.UTF-8", none, E},                       // LANGUAGE before the locale
      {L, "LANGUAGE=de:en:ru LANG=ru_RU.UTF-8", none, E},                 // its first known entry
      {L, "LANGUAGE=de:ru:en LANG=en_US.UTF-8", none, R},
      {L, "LANGUAGE=fr LANG=ru_RU.UTF-8", none, E},  // a set list is the whole list: neither, English
      {L, "LANGUAGE= LANG=ru_RU.UTF-8", none, R},    // an empty one is not set
      {L, "LANGUAGE=:: LANG=ru_RU.UTF-8", none, R},  // nor is one of colons alone
      {L, "LANGUAGE=en LANG=C.UTF-8", none, R},      // C asks for no language, as gettext
      {L, "LANGUAGE=en", none, R},
      {L, "LANG=ru_RU.UTF-8", E, E},  // --lang wins
      {L, "LANG=en_US.UTF-8", R, R},
      {L, "LANG=C", E, E},
      // Windows: the user's interface languages as language IDs, the primary language in the low ten bits.
      {W, "0409", none, E},
      {W, "0809", none, E},  // en-GB
      {W, "0419", none, R},
      {W, "0407", none, E},  // de-DE: neither
      {W, "0407,0419,0409", none, R},
      {W, "040C,0C09", none, E},  // fr-FR, then en-AU
      {W, "0419", E, E},
      {W, "0409", R, R},
      // A browser's languages.
      {B, "en-US,en", none, E},
      {B, "ru-RU,ru,en-US,en", none, R},
      {B, "de-DE,de", none, E},
      {B, "de-DE,RU,en", none, R},  // letter case aside
      {B, "uk-UA,be,en", none, E},
      {B, "de", R, R},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> preferred = PreferredFor(c.source, c.input);
    EXPECT_EQ(ChooseLanguage(c.lang, preferred), c.want)
        << "source " << static_cast<int>(c.source) << " '" << c.input << "' --lang "
        << (c.lang ? LanguageCode(*c.lang) : "none");
  }
}

TEST(Language, GettextsListFromTheVariables) {
  using List = std::vector<std::string>;
  EXPECT_EQ(PreferredFor(Source::Linux, "LANGUAGE=de::ru: LANG=en_US.UTF-8"), (List{"de", "ru"}));
  EXPECT_EQ(PreferredFor(Source::Linux, "LANGUAGE=ru LANG=POSIX"), (List{"POSIX"}));
  EXPECT_EQ(PreferredFor(Source::Linux, "LANGUAGE=ru"), List{});
  EXPECT_EQ(PreferredFor(Source::Linux, "LC_MESSAGES=de_AT LANG=en_US"), (List{"de_AT"}));
}

}  // namespace

}  // namespace brimto
