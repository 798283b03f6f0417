// The player's languages on Windows: the user's interface languages as the system lists them, never the
// Unix-style variables, which Windows users do not set (and which Wine passes through from its host).
#include "platform/system/language.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace brimto {

namespace {

// A language ID as GetUserPreferredUILanguages writes it with MUI_LANGUAGE_ID: four hex digits.
std::string LanguageIdText(LANGID id) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(id));
  return text;
}

}  // namespace

std::vector<std::string> SystemPreferredLanguages() {
  std::vector<std::string> languages;
  ULONG count = 0, size = 0;
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_ID, &count, nullptr, &size) && size > 0) {
    // A list of NUL-ended entries, ended by an empty one.
    std::wstring list(size, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_ID, &count, list.data(), &size)) {
      for (std::size_t at = 0; at < list.size() && list[at] != L'\0';) {
        const std::size_t end = std::min(list.find(L'\0', at), list.size());
        std::string entry;
        for (std::size_t i = at; i < end; ++i) entry += static_cast<char>(list[i] < 0x80 ? list[i] : L'?');
        languages.push_back(entry);
        at = end + 1;
      }
    }
  }
  // A system without the list (or an empty one) still has the user's interface language.
  if (languages.empty()) languages.push_back(LanguageIdText(GetUserDefaultUILanguage()));
  return languages;
}

}  // namespace brimto
