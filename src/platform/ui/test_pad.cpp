// The tests' controller: a virtual joystick and the file of button states that drives it.
#include "platform/ui/test_pad.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace brimto {

std::unique_ptr<TestPadFeed> TestPadFeed::FromEnvironment() {
#ifdef BRIMTO_FAULT_SEAMS
  const char* path = std::getenv("BRIMTO_TEST_PAD");
  if (path && *path) return std::make_unique<TestPadFeed>(path);
#endif
  return nullptr;
}

TestPadFeed::~TestPadFeed() { Apply("unplug"); }

void TestPadFeed::Poll(std::uint32_t nowMs) {
  // SDL sees a state on its next pump; a few milliseconds apart keeps a press and its release apart.
  if (nowMs - lastPollMs_ < 10) return;
  lastPollMs_ = nowMs;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  in.seekg(offset_);
  std::string line;
  if (!std::getline(in, line) || in.eof()) return;  // only whole lines, ended by a line feed
  offset_ = in.tellg();
  Apply(line);
}

void TestPadFeed::Apply(const std::string& line) {
  if (line == "plug") {
    if (joystick_) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Brimto test controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) std::fprintf(stderr, "brimto: test controller: %s\n", SDL_GetError());
    return;
  }
  if (line == "unplug") {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    return;
  }
  std::istringstream words(line);
  std::string name, state;
  words >> name >> state;
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (!joystick_ || button == SDL_CONTROLLER_BUTTON_INVALID || (state != "down" && state != "up")) {
    std::fprintf(stderr, "brimto: test controller: cannot do '%s'\n", line.c_str());
    return;
  }
  SDL_JoystickSetVirtualButton(joystick_, button, state == "down" ? 1 : 0);
}

}  // namespace brimto
