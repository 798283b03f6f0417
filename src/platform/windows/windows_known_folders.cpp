// The user's folders on Windows, as the shell knows them (SHGetKnownFolderPath), never from variables a
// parent may have changed.
#include "platform/system/known_folders.h"

// Windows' own headers need <windows.h> before them.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace brimto {

namespace {

std::filesystem::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK && folder) path = folder;
  CoTaskMemFree(folder);
  return path;
}

}  // namespace

std::filesystem::path ApplicationDataFolder() { return KnownFolder(FOLDERID_RoamingAppData); }

std::filesystem::path VirtualStoreFolder() {
  const std::filesystem::path local = KnownFolder(FOLDERID_LocalAppData);
  return local.empty() ? local : local / L"VirtualStore";
}

}  // namespace brimto
