// The language choice: --lang's words, the rule over a list of preferred languages, and gettext's list.
#include "platform/system/language.h"

#include <algorithm>

namespace brimto {

namespace {

// What one entry of a preferred list asks for: one of the two languages, the program's own texts (C, POSIX),
// or another language, which the choice passes over.
enum class Asks { Russian, English, OwnTexts, Other };

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

Asks WhatEntryAsks(std::string_view entry) {
  // A Windows language ID (GetUserPreferredUILanguages' MUI_LANGUAGE_ID): the primary language is its low
  // ten bits. No language tag is four characters with a digit among them.
  if (entry.size() == 4 && std::all_of(entry.begin(), entry.end(), IsHexDigit) &&
      std::any_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const unsigned id = static_cast<unsigned>(std::stoul(std::string(entry), nullptr, 16));
    constexpr unsigned kPrimaryRussian = 0x19, kPrimaryEnglish = 0x09;
    if ((id & 0x3FF) == kPrimaryRussian) return Asks::Russian;
    if ((id & 0x3FF) == kPrimaryEnglish) return Asks::English;
    return Asks::Other;
  }
  // The language part of a tag or a locale name: "en-GB", "en_GB.UTF-8@euro" and "EN" give "en".
  const std::string_view language = entry.substr(0, entry.find_first_of("-_.@"));
  if (language == "C" || language == "POSIX") return Asks::OwnTexts;
  if (SameLetters(language, "ru")) return Asks::Russian;
  if (SameLetters(language, "en")) return Asks::English;
  return Asks::Other;
}

}  // namespace

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ru") return Language::Russian;
  if (name == "en") return Language::English;
  return std::nullopt;
}

Language ChooseLanguage(std::optional<Language> option, std::span<const std::string> preferred) {
  if (option) return *option;
  if (preferred.empty()) return Language::Russian;
  for (const std::string& entry : preferred) {
    switch (WhatEntryAsks(entry)) {
      case Asks::Russian:
      case Asks::OwnTexts:
        return Language::Russian;
      case Asks::English:
        return Language::English;
      case Asks::Other:
        break;
    }
  }
  return Language::English;
}

std::vector<std::string> PreferredLanguagesFromEnvironment(const LanguageEnv& env) {
  auto lookup = [&env](const char* name) -> std::string_view {
    const char* value = env ? env(name) : nullptr;
    return value ? std::string_view(value) : std::string_view();
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = lookup(name);
    if (!locale.empty()) break;
  }
  if (locale.empty()) return {};
  const std::string_view localeLanguage = locale.substr(0, locale.find_first_of("_.@"));
  if (localeLanguage == "C" || localeLanguage == "POSIX") return {std::string(locale)};
  // As gettext: a set LANGUAGE is the whole list; the locale itself is tried only without one.
  std::string_view list = lookup("LANGUAGE");
  if (list.empty()) return {std::string(locale)};
  std::vector<std::string> entries;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    if (const std::string_view entry = list.substr(0, colon); !entry.empty()) entries.emplace_back(entry);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  // A LANGUAGE of colons alone names nothing: the locale stands.
  if (entries.empty()) entries.emplace_back(locale);
  return entries;
}

std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "ru"; }

}  // namespace brimto
