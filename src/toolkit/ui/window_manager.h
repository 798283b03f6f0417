// What each window's design tells the window manager: the hints of its border style and icons.
#pragma once

#include "platform/system/window_system.h"

namespace brimto {

enum class TBorderStyle { None, Single, Sizeable, Dialog };
// The title-bar buttons a design asks for (a set of these bits).
constexpr unsigned biSystemMenu = 1, biMinimize = 2, biMaximize = 4;

// The hints of a design. A modal window never offers minimising: the window behind it is disabled, and with
// no task bar a minimised dead end could not be brought back.
WindowHints HintsFor(TBorderStyle style, unsigned borderIcons, bool modal);

}  // namespace brimto
