// The player's languages on POSIX systems: the locale's variables of this process, in gettext's order.
#include <cstdlib>

#include "platform/system/language.h"

namespace brimto {

std::vector<std::string> SystemPreferredLanguages() {
  return PreferredLanguagesFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace brimto
