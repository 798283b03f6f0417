// What the screen shows beside the rules' values: the pointer, what it hovers over and how far the panels
// have slid. The pointer handler and the frame tick write it; the rules never read it.
#pragma once

#include <cstdint>

namespace brimto {

struct ScreenState {
  std::int32_t PointerX = 0;  // the last pointer position over the display, in frame pixels
  std::int32_t PointerY = 0;
  std::int32_t PanelShift = 0;  // 0..200: how far the overlay's panels have slid out of view
  std::int32_t HoverCode = 0;   // 0 nothing, 1..4 a racer panel, or one of the codes below
  // The game's own pointer is drawn (between races): not while a dialog drawn inside the game's surface
  // stands in front, where the system's pointer is the one, as over a dialog of its own window.
  bool PointerShown = true;
};

// Hover codes besides the racer numbers 1..4.
constexpr int HoverStart = 10;
constexpr int HoverStakeUp = 20;
constexpr int HoverStakeDown = 30;

}  // namespace brimto
