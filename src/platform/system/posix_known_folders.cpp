// POSIX systems have no folders of their own for programs' data: the XDG rule applies.
#include "platform/system/known_folders.h"

namespace brimto {

std::filesystem::path ApplicationDataFolder() { return {}; }
std::filesystem::path VirtualStoreFolder() { return {}; }

}  // namespace brimto
