// A game controller made of SDL's virtual joystick: plugged in, its buttons held and let go, unplugged, as
// the real device would; the game sees it through SDL's game controller events like any other.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace brimto {

class VirtualPad {
 public:
  VirtualPad() { Plug(); }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Plug() {
    if (joystick_) return;
    // SDL's dummy video driver gives no window the keyboard focus, and SDL holds back a controller's
    // events from a program without it; the program itself keeps that rule.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;  // button i is the controller's button i
    desc.name = "Brimto test controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) throw std::runtime_error(std::string("no virtual joystick: ") + SDL_GetError());
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) throw std::runtime_error(std::string("cannot open the virtual joystick: ") + SDL_GetError());
  }
  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  bool Plugged() const { return joystick_ != nullptr; }
  // The button's state from the next event pump on; a press is a hold, then (a pump later) a release.
  void Hold(SDL_GameControllerButton button, bool down = true) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace brimto
