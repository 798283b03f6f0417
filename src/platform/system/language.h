// The language the player reads: chosen by --lang, else from the locale's variables in gettext's order.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace brimto {

enum class Language { Russian, English };

// Looks up an environment variable; null when it is not set.
using LanguageEnv = std::function<const char*(const char*)>;

// "ru" or "en" (what --lang takes); nothing for any other word.
std::optional<Language> LanguageNamed(std::string_view name);
// The locale's language: the first set and non-empty of LC_ALL, LC_MESSAGES and LANG names the locale;
// C or POSIX (or none) asks for no language and gets Russian, the game's own. Otherwise the entries of
// LANGUAGE's colon-separated list, when it is set, are tried in turn, else the locale itself: ru* is
// Russian, en* English; none of the two found leaves the texts untranslated, in Russian, as gettext does.
Language LanguageFromEnvironment(const LanguageEnv& env);
// The folder name of a language's catalogue and pictures ("ru", "en").
std::string_view LanguageCode(Language language);

}  // namespace brimto
