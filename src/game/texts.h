// The texts the player reads: the Russian ones as the game is written, or a catalogue's for them.
#pragma once

#include <string_view>

#include "base/ansi_string.h"

namespace brimto {

// Where the program's other languages come from; the core knows only this seam, the program fills it.
class TextCatalogue {
 public:
  virtual ~TextCatalogue() = default;
  // The text to show for `russian` (Windows-1251 bytes without surrounding spaces), in Windows-1251;
  // empty when the catalogue has none for it.
  virtual std::string_view Find(std::string_view russian) const = 0;
};

// The catalogue every later Tr reads; null (the start) gives the Russian texts.
void UseTextCatalogue(const TextCatalogue* catalogue);
const TextCatalogue* CurrentTextCatalogue();

// `russian` as the player reads it: the catalogue's text when it has one, with the original's leading
// and trailing spaces kept around it (the panel captions and the winner message are drawn with them).
AnsiString Tr(std::string_view russian);

}  // namespace brimto
