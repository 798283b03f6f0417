// The player's language: the built-in catalogue turned to Windows-1251 once, and the choice in use.
#include "app/translation.h"

#include <stdexcept>

#include "platform/system/cp1251.h"

namespace brimto {

namespace assets {
// Switches the core's texts between Russian and English. CatalogueTexts keeps a parsed catalogue
// as a Windows-1251 map, and UseLanguage gives the core a pointer to one shared English instance,
// loaded on first use, or null for Russian.
extern const unsigned char catalogue_en[];
extern const std::size_t catalogue_en_size;
}  // namespace assets

namespace {
Language gLanguage = Language::Russian;
}  // namespace

bool CatalogueTexts::Load(std::span<const unsigned char> mo, std::string& error) {
  MessageCatalogue catalogue;
  // Cleared first, so a failed load leaves Size() at 0 and UseLanguage loads again next time.
  texts_.clear();
  if (!catalogue.Load(mo, error)) return false;
  for (const auto& [source, translation] : catalogue.Entries())
    texts_.emplace(Utf8ToCp1251(source), Utf8ToCp1251(translation));
  return true;
}

std::string_view CatalogueTexts::Find(std::string_view russian) const {
  const auto it = texts_.find(russian);
  // The view points into the map, so it holds only until the next Load.
  return it == texts_.end() ? std::string_view() : std::string_view(it->second);
}

std::span<const unsigned char> EmbeddedCatalogue(Language language) {
  if (language != Language::English) return {};
  return {assets::catalogue_en, assets::catalogue_en_size};
}

void UseLanguage(Language language) {
  // Static because the core is handed its address below.
  static CatalogueTexts english;
  if (language == Language::Russian) {
    UseTextCatalogue(nullptr);
  } else {
    if (english.Size() == 0) {
      std::string error;
      if (!english.Load(EmbeddedCatalogue(language), error))
        throw std::runtime_error("the built-in English catalogue: " + error);
    }
    UseTextCatalogue(&english);
  }
  // Set last, so a throw above leaves the former language recorded.
  gLanguage = language;
}

Language LanguageInUse() { return gLanguage; }

}  // namespace brimto
