// Choosing the windowing system's room by SDL's video driver.
#include "platform/system/window_system.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/system/window_server.h"

namespace brimto {

namespace {
// Whether a folder holds one of libdecor's frame-drawing plugins (a shared object).
bool HoldsPlugin(const std::filesystem::path& folder) {
  std::error_code error;
  // The error_code overloads keep a missing or unreadable folder from throwing: the loop then ends
  // at once and the answer is false.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".so") return true;
  return false;
}

// libdecor's plugins: where LIBDECOR_PLUGIN_DIR says, else in its folder beside the system's libraries.
bool DecorationPluginInstalled() {
  // A non-empty variable settles the answer alone: the system folders are not searched even when
  // its folder holds no plugin. An empty value counts as unset.
  if (const char* dir = std::getenv("LIBDECOR_PLUGIN_DIR"); dir && *dir) return HoldsPlugin(dir);
  std::error_code error;
  for (const char* lib : {"/usr/lib", "/usr/lib64", "/usr/local/lib"}) {
    if (HoldsPlugin(std::filesystem::path(lib) / "libdecor" / "plugins-1")) return true;
    // One level deeper finds per-architecture folders, such as
    // /usr/lib/x86_64-linux-gnu/libdecor/plugins-1.
    for (std::filesystem::directory_iterator it(lib, error), end; !error && it != end; it.increment(error))
      if (HoldsPlugin(it->path() / "libdecor" / "plugins-1")) return true;
  }
  return false;
}

}  // namespace

void PrepareVideoDrivers() {
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, DecorationPluginInstalled() ? "1" : "0");
  std::vector<std::string_view> compiled;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) compiled.emplace_back(SDL_GetVideoDriver(i));
  // With x11, wayland and KMSDRM compiled in and none of the four variables set, this gives
  // "x11,KMSDRM"; with WAYLAND_DISPLAY set it is empty.
  const std::string drivers =
      VideoDriversToTry(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY"), std::getenv("WAYLAND_SOCKET"),
                        std::getenv("XDG_RUNTIME_DIR"), compiled);
  // Set or cleared on every start, so a later start in another environment chooses afresh.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? nullptr : drivers.c_str());
}

WindowSystem& WindowSystemForDriver(const char* driver) {
  // A string_view must not be built from null, so no driver becomes an empty name, which matches
  // no case below and gets the plain system.
  const std::string_view name = driver ? driver : "";
#if BRIMTO_HAVE_XLIB
  if (name == "x11") return X11WindowSystem();
#endif
  if (name == "windows") {
    static WindowsSystem windows;
    return windows;
  }
  if (name == "emscripten") {
    static BrowserSystem browser;
    return browser;
  }
  if (name == "wayland") {
    static WaylandSystem wayland;
    return wayland;
  }
  // An "x11" driver also ends here when BRIMTO_HAVE_XLIB is off.
  static WindowSystem plain;
  return plain;
}

WindowSystem& CurrentWindowSystem() { return WindowSystemForDriver(SDL_GetCurrentVideoDriver()); }

namespace {
std::optional<bool> oneSurfaceOverride;
}  // namespace

bool WindowsShareOneSurface() {
  // Tested before the environment, so an override of false also beats BRIMTO_ONE_SURFACE=1.
  if (oneSurfaceOverride) return *oneSurfaceOverride;
  static const bool asked = [] {
    const char* value = std::getenv("BRIMTO_ONE_SURFACE");
    return value && std::strcmp(value, "1") == 0;
  }();
  // Only the environment's answer is kept; the driver is asked again on each call, as it can
  // change when video restarts.
  return asked || SystemKeepsWindowsInOneSurface(CurrentWindowSystem());
}

// The browser passes by the first test, Wayland by the second; the plain system and Windows pass
// neither.
bool SystemKeepsWindowsInOneSurface(WindowSystem& system) { return system.HasOneSurface() || !system.PlacesWindows(); }

void OverrideOneSurface(std::optional<bool> shared) { oneSurfaceOverride = shared; }

}  // namespace brimto
