// Pointer buttons and the shift state that key and pointer events carry.
#pragma once

namespace brimto {

enum class TMouseButton { Left, Right, Middle };
// The shift state is a set of these bits; ssRepeat marks a key-down that the keyboard's auto-repeat sent
// while the key stays held.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64,
                      ssRepeat = 128;

}  // namespace brimto
