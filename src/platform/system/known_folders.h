// The folders a system keeps for its users' programs, where it has its own (Windows, windows/); elsewhere
// there are none here and the storage follows the XDG rule.
#pragma once

#include <filesystem>

namespace brimto {

// The user's roaming application data folder (%APPDATA%); empty where the system has none of its own.
std::filesystem::path ApplicationDataFolder();
// Where Windows keeps the files an old program without a manifest wrote to a folder only administrators
// may write (%LOCALAPPDATA%\VirtualStore); empty elsewhere.
std::filesystem::path VirtualStoreFolder();

}  // namespace brimto
