// The language choice: --lang's words and the locale variables' order.
#include "platform/system/language.h"

#include <string>

namespace brimto {

namespace {

// The language part of a locale name: "en_GB.UTF-8@euro" gives "en".
std::string_view LanguagePart(std::string_view locale) {
  const std::size_t end = locale.find_first_of("_.@");
  return locale.substr(0, end);
}

std::optional<Language> KnownLanguage(std::string_view locale) {
  const std::string_view part = LanguagePart(locale);
  if (part == "ru") return Language::Russian;
  if (part == "en") return Language::English;
  return std::nullopt;
}

}  // namespace

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ru") return Language::Russian;
  if (name == "en") return Language::English;
  return std::nullopt;
}

Language LanguageFromEnvironment(const LanguageEnv& env) {
  auto lookup = [&env](const char* name) -> std::string_view {
    const char* value = env ? env(name) : nullptr;
    return value ? std::string_view(value) : std::string_view();
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = lookup(name);
    if (!locale.empty()) break;
  }
  const std::string_view localeLanguage = LanguagePart(locale);
  if (locale.empty() || localeLanguage == "C" || localeLanguage == "POSIX") return Language::Russian;
  std::string_view list = lookup("LANGUAGE");
  // As gettext: a set LANGUAGE is the whole list; the locale itself is tried only without one.
  if (!list.empty()) {
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      if (const auto known = KnownLanguage(list.substr(0, colon))) return *known;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return Language::Russian;
  }
  return KnownLanguage(locale).value_or(Language::Russian);
}

std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "ru"; }

}  // namespace brimto
