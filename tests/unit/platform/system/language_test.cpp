// The language choice: --lang's words, and the locale variables in gettext's order.
#include "platform/system/language.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace brimto {

namespace {

TEST(Language, LangOptionWords) {
  EXPECT_EQ(LanguageNamed("ru"), Language::Russian);
  EXPECT_EQ(LanguageNamed("en"), Language::English);
  for (const char* word : {"", "EN", "en_US", "english", "de", "r"}) EXPECT_FALSE(LanguageNamed(word)) << word;
}

TEST(Language, FromTheEnvironmentInGettextsOrder) {
  constexpr Language R = Language::Russian, E = Language::English;
  const struct {
    const char *language, *lcAll, *lcMessages, *lang;
    Language want;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, R},  // nothing set: no language asked
      {nullptr, nullptr, nullptr, "en_US.UTF-8", E},
      {nullptr, nullptr, nullptr, "en", E},
      {nullptr, nullptr, nullptr, "en_GB@euro", E},
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", R},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", R},  // no catalogue: the source texts
      {nullptr, nullptr, nullptr, "C", R},
      {nullptr, nullptr, nullptr, "C.UTF-8", R},
      {nullptr, nullptr, nullptr, "POSIX", R},
      {nullptr, "ru_RU.UTF-8", nullptr, "en_US.UTF-8", R},  // LC_ALL first
      {nullptr, "", "en_US.UTF-8", "ru_RU.UTF-8", E},       // an empty one does not count
      {nullptr, nullptr, "ru_RU.UTF-8", "en_US.UTF-8", R},  // LC_MESSAGES before LANG
      {nullptr, "C.UTF-8", nullptr, "en_US.UTF-8", R},      // C wins over LANG when it comes first
      {"en", nullptr, nullptr, "ru_RU.UTF-8", E},           // LANGUAGE before the locale
      {"de:en:ru", nullptr, nullptr, "ru_RU.UTF-8", E},     // the first known entry of the list
      {"de:ru:en", nullptr, nullptr, "en_US.UTF-8", R},
      {"fr", nullptr, nullptr, "en_US.UTF-8", R},  // a set list is the whole list
      {"", nullptr, nullptr, "en_US.UTF-8", E},    // an empty one is not set
      {"en", nullptr, nullptr, "C.UTF-8", R},      // C asks for no language, as gettext
      {"en", nullptr, nullptr, nullptr, R},
  };
  for (const auto& c : cases) {
    std::map<std::string, const char*> vars{
        {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
    auto env = [&vars](const char* name) -> const char* {
      const auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second;
    };
    auto show = [](const char* v) { return v ? "'" + std::string(v) + "'" : std::string("unset"); };
    EXPECT_EQ(LanguageFromEnvironment(env), c.want)
        << "LANGUAGE=" << show(c.language) << " LC_ALL=" << show(c.lcAll) << " LC_MESSAGES=" << show(c.lcMessages)
        << " LANG=" << show(c.lang);
  }
}

}  // namespace

}  // namespace brimto
