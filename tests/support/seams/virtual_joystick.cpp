// SDL's virtual joystick attached as a game controller, and detached again.
#include "support/seams/virtual_joystick.h"

#include <SDL.h>

namespace brimto {

bool VirtualJoystick::Plug() {
  if (joystick_) return true;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Brimto test controller";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return false;
  joystick_ = SDL_JoystickOpen(index);
  if (!joystick_) SDL_JoystickDetachVirtual(index);  // not left attached with no way to take it out
  return joystick_ != nullptr;
}

void VirtualJoystick::Unplug() {
  if (!joystick_) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void VirtualJoystick::Hold(int button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

}  // namespace brimto
