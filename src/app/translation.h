// The player's language: the English catalogue built into the program, given to the core's text seam.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "game/texts.h"
#include "platform/system/language.h"
#include "platform/system/message_catalogue.h"

namespace brimto {

// A .mo catalogue of UTF-8 texts, answering the core in Windows-1251.
class CatalogueTexts final : public TextCatalogue {
 public:
  bool Load(std::span<const unsigned char> mo, std::string& error);
  std::string_view Find(std::string_view russian) const override;
  std::size_t Size() const { return texts_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> texts_;  // Windows-1251 both sides
};

// The catalogue msgfmt made of po/en.po, as built into the program.
std::span<const unsigned char> EmbeddedCatalogue(Language language);

// Puts `language` in use for every text made from now on: Russian uses none, English the built-in
// catalogue. Throws when the built-in catalogue cannot be read (a broken build).
void UseLanguage(Language language);
Language LanguageInUse();

}  // namespace brimto
