// The language the player reads: --lang, else the first of Russian and English in the system's list of the
// player's preferred languages (Linux: the locale's variables in gettext's order; Windows: the user's
// interface languages; the browser's page passes its own choice by the same rule as --lang).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimto {

enum class Language { Russian, English };

// Looks up an environment variable; null when it is not set.
using LanguageEnv = std::function<const char*(const char*)>;

// "ru" or "en" (what --lang takes); nothing for any other word.
std::optional<Language> LanguageNamed(std::string_view name);

// The one choice of every build. `option` is --lang's, which always wins. Otherwise the preferred languages
// are read in the order given, each a language tag ("ru", "en-GB"), a POSIX locale name ("de_DE.UTF-8@euro",
// "C") or a Windows language ID in four hex digits ("0419"): the first Russian one gives Russian, the first
// English one English, and a list with neither gives English, which more players read than Russian. The C
// and POSIX locales ask for the program's own texts, and so does no locale at all (an empty list): Russian,
// the game's first language.
Language ChooseLanguage(std::optional<Language> option, std::span<const std::string> preferred);

// The languages gettext would try for this environment: the locale is the first set and non-empty of
// LC_ALL, LC_MESSAGES and LANG; C or POSIX is the list itself (gettext then reads no LANGUAGE), and none is
// an empty list; otherwise LANGUAGE's colon-separated entries, when it is set, else the locale.
std::vector<std::string> PreferredLanguagesFromEnvironment(const LanguageEnv& env);

// This system's list for the player, most preferred first: the process's environment on POSIX systems
// (posix_preferred_languages.cpp), the user's interface languages on Windows (windows/), which sets no
// Unix-style variables.
std::vector<std::string> SystemPreferredLanguages();

// The folder name of a language's catalogue and pictures ("ru", "en").
std::string_view LanguageCode(Language language);

}  // namespace brimto
