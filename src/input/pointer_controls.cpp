// Pointer hover and press handling.
#include "input/pointer_controls.h"

void DXDrawMouseMove(GameState&, ClientSize, int, int) {}
void DXDrawMouseDown(GameState&, ClientSize, int, int, const std::function<void()>&) {}
