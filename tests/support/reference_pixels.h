// The pixel arithmetic the scaling tests compare with, written plainly: RGB565 widened to XRGB8888 and two
// XRGB8888 pixels blended by a weight out of 256, rounded to nearest.
#pragma once

#include <cstdint>

namespace brimto {

inline std::uint32_t Wide(std::uint32_t p) {
  const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int w) {
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((ca * (256 - w) + cb * w + 128) >> 8) << shift;
  }
  return out;
}

}  // namespace brimto
