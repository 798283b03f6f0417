// The tests' controller: a virtual joystick and the file of button states that drives it.
#include "support/seams/test_pad.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace brimto {

std::unique_ptr<TestPadFeed> TestPadFeed::FromEnvironment() {
  const char* path = std::getenv("BRIMTO_TEST_PAD");
  if (path && *path) return std::make_unique<TestPadFeed>(path);
  return nullptr;
}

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
    if (!pad_.Plug()) std::fprintf(stderr, "brimto: test controller: %s\n", SDL_GetError());
    return;
  }
  if (line == "unplug") {
    pad_.Unplug();
    return;
  }
  std::istringstream words(line);
  std::string name, state;
  words >> name >> state;
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (!pad_.Plugged() || button == SDL_CONTROLLER_BUTTON_INVALID || (state != "down" && state != "up")) {
    std::fprintf(stderr, "brimto: test controller: cannot do '%s'\n", line.c_str());
    return;
  }
  pad_.Hold(button, state == "down");
}

}  // namespace brimto
