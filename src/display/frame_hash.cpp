// The frame hash: 64-bit words of each row mixed by multiply and rotate, rows chained.
#include "display/frame_hash.h"

#include <algorithm>
#include <cstring>

#include "platform/surface.h"

namespace {
// Reduces the top-left part of a surface, at most the game's frame size, to one 64-bit number.
// FrameHash seeds the hash with the size, then passes each row through Mix, whose result feeds the
// next call, so order counts as well as content. The rotate brings the well-mixed high bits down
// for the next multiply.
constexpr std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
  h ^= word;
  h *= 0x9E3779B97F4A7C15ull;
  return (h << 29) | (h >> 35);
}
}  // namespace

std::uint64_t FrameHash(const Surface& back) {
  const int bytesPerPixel = back.Format() == PixelFormat::RGB565 ? 2 : 4;
  const int width = std::min(back.Width(), GameFrameWidth);
  const int height = std::min(back.Height(), GameFrameHeight);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
  const auto* pixels = static_cast<const unsigned char*>(back.Pixels());
  std::uint64_t h = 0xCBF29CE484222325ull ^ (static_cast<std::uint64_t>(width) << 32) ^ static_cast<std::uint64_t>(height);
  for (int y = 0; y < height; ++y) {
    // Stepping by the pitch keeps padding bytes after the row out of the hash.
    const unsigned char* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(back.Pitch());
    std::size_t i = 0;
    for (; i + 8 <= rowBytes; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + i, 8);
      h = Mix(h, word);
    }
    // Holds the last 0 to 7 bytes, zero-filled; the row number is mixed in even when none remain.
    std::uint64_t tail = 0;
    std::memcpy(&tail, row + i, rowBytes - i);
    h = Mix(h, tail ^ (static_cast<std::uint64_t>(y) << 48));
  }
  return h;
}
