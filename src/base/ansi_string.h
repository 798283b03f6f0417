// Text as the game holds it: Windows-1251 bytes. The one vocabulary type every folder shares.
#pragma once

#include <string>

namespace brimto {

using AnsiString = std::string;

}  // namespace brimto
