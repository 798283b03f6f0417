// The frame hash: the 64-bit words of each row added and rotated into four lanes, each row's end and the
// lanes' sum mixed by multiply and rotate.
#include "scene/frame_hash.h"

#include <algorithm>
#include <cstring>

#include "toolkit/gfx/surface.h"

namespace brimto {

namespace {
// Final mixing: multiply and rotate.
constexpr std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
  h ^= word;
  h *= 0x9E3779B97F4A7C15ull;
  return (h << 29) | (h >> 35);
}
// One word into a lane: add and rotate, a bijection of the lane for each word, so two frames that first
// differ in some word keep differing lanes through every equal word after it. No multiply: the lanes
// run side by side in vector registers.
constexpr std::uint64_t Add(std::uint64_t lane, std::uint64_t word) {
  lane += word;
  return (lane << 27) | (lane >> 37);
}
}  // namespace

std::uint64_t FrameHash(const Surface& back) {
  const int bytesPerPixel = back.Format() == PixelFormat::RGB565 ? 2 : 4;
  const int width = std::min(back.Width(), GameFrameWidth);
  const int height = std::min(back.Height(), GameFrameHeight);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
  const auto* pixels = static_cast<const unsigned char*>(back.Pixels());
  // Four independent lanes, so the multiplies overlap: recording a game must not slow its ticks.
  std::uint64_t lane[4] = {
      0xCBF29CE484222325ull ^ (static_cast<std::uint64_t>(width) << 32) ^ static_cast<std::uint64_t>(height),
      0x84222325CBF29CE4ull, 0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full};
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(back.Pitch());
    std::size_t i = 0;
    // The lanes as plain locals: kept in an array, the compiler stores and reloads them on every step.
    std::uint64_t a = lane[0], b = lane[1], c = lane[2], d = lane[3];
    for (; i + 32 <= rowBytes; i += 32) {
      std::uint64_t w0, w1, w2, w3;
      std::memcpy(&w0, row + i, 8);
      std::memcpy(&w1, row + i + 8, 8);
      std::memcpy(&w2, row + i + 16, 8);
      std::memcpy(&w3, row + i + 24, 8);
      a = Add(a, w0);
      b = Add(b, w1);
      c = Add(c, w2);
      d = Add(d, w3);
    }
    lane[0] = a;
    lane[1] = b;
    lane[2] = c;
    lane[3] = d;
    std::uint64_t tail[4] = {};
    std::memcpy(tail, row + i, rowBytes - i);
    for (int k = 0; k < 4; ++k) lane[k] = Mix(lane[k], tail[k] ^ (static_cast<std::uint64_t>(y) << 48));
  }
  std::uint64_t h = lane[0];
  for (int k = 1; k < 4; ++k) h = Mix(h, lane[k]);
  return h;
}

}  // namespace brimto
