// Windows-1251 text, as the game holds it, and its conversion to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "base/ansi_string.h"

namespace brimto {

// Converts Windows-1251 bytes to UTF-8 for drawing.
std::string Cp1251ToUtf8(std::string_view cp1251);
// Converts UTF-8 to Windows-1251; characters with no Windows-1251 form are dropped.
AnsiString Utf8ToCp1251(std::string_view utf8);

}  // namespace brimto
