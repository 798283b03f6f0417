// A fingerprint of the game's 640x480 frame as drawn on the back surface, for recorded games.
#pragma once

#include <cstdint>

namespace brimto {

class Surface;

constexpr int GameFrameWidth = 640;
constexpr int GameFrameHeight = 480;

// The frame's rows top to bottom, its pixel bytes only (never the padding of a row, never the last row of a
// taller surface): two surfaces with the same frame have the same hash, however they are stored.
std::uint64_t FrameHash(const Surface& back);

}  // namespace brimto
