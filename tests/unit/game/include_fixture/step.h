// A core file that reaches into the platform layer: the boundary check must reject it.
#pragma once

#include <cstdint>

#include "game/step.h"
#include "platform/system/clock.h"
