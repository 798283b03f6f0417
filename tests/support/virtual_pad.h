// A game controller made of SDL's virtual joystick: plugged in, its buttons held and let go, unplugged, as
// the real device would; the game sees it through SDL's game controller events like any other.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "support/seams/virtual_joystick.h"

namespace brimto {

class VirtualPad {
 public:
  VirtualPad() { Plug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Plug() {
    // SDL's dummy video driver gives no window the keyboard focus, and SDL holds back a controller's
    // events from a program without it; the program itself keeps that rule.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!joystick_.Plug()) throw std::runtime_error(std::string("no virtual joystick: ") + SDL_GetError());
  }
  void Unplug() { joystick_.Unplug(); }
  bool Plugged() const { return joystick_.Plugged(); }
  // The button's state from the next event pump on; a press is a hold, then (a pump later) a release.
  void Hold(SDL_GameControllerButton button, bool down = true) { joystick_.Hold(button, down); }

 private:
  VirtualJoystick joystick_;  // unplugged with the pad
};

}  // namespace brimto
