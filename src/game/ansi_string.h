// Text as the game holds it: Windows-1251 bytes.
#pragma once

#include <string>

using AnsiString = std::string;
