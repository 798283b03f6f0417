// SDL's virtual joystick made as a game controller: plugged in, its buttons held and let go, unplugged. The
// controllers the tests drive (through the tests' build of the program, or from a test itself) are made of it.
#pragma once

struct _SDL_Joystick;

namespace brimto {

class VirtualJoystick {
 public:
  VirtualJoystick() = default;
  ~VirtualJoystick() { Unplug(); }
  VirtualJoystick(const VirtualJoystick&) = delete;
  VirtualJoystick& operator=(const VirtualJoystick&) = delete;

  // Attaches and opens it, with one button for each of the controller's buttons (button i is the controller's
  // button i). True once plugged, also when it was already; false when SDL cannot (SDL_GetError says why).
  bool Plug();
  void Unplug();
  bool Plugged() const { return joystick_ != nullptr; }
  // The state of the controller's button (an SDL_GameControllerButton) from the next event pump on; nothing
  // while unplugged.
  void Hold(int button, bool down);

 private:
  _SDL_Joystick* joystick_ = nullptr;
};

}  // namespace brimto
