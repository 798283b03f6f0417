// The text seam: the catalogue in use and the lookup that keeps a text's surrounding spaces.
#include "game/texts.h"

namespace brimto {

namespace {
const TextCatalogue* gCatalogue = nullptr;
}  // namespace

void UseTextCatalogue(const TextCatalogue* catalogue) { gCatalogue = catalogue; }

const TextCatalogue* CurrentTextCatalogue() { return gCatalogue; }

AnsiString Tr(std::string_view russian) {
  if (!gCatalogue) return AnsiString(russian);
  const std::size_t first = russian.find_first_not_of(' ');
  if (first == std::string_view::npos) return AnsiString(russian);
  const std::size_t last = russian.find_last_not_of(' ');
  const std::string_view core = russian.substr(first, last - first + 1);
  const std::string_view found = gCatalogue->Find(core);
  if (found.empty()) return AnsiString(russian);
  return AnsiString(russian.substr(0, first)) + AnsiString(found) + AnsiString(russian.substr(last + 1));
}

}  // namespace brimto
