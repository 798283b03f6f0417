// Pixel loops written so that -O2 gives vector code: memset where it can, SSE2 stores and shifts otherwise.
#include "platform/gfx/pixels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void FillPixels16(std::uint16_t* pixels, std::size_t count, std::uint16_t value) {
  // A pixel whose two bytes are equal (black, white) is a plain byte fill.
  if ((value >> 8) == (value & 0xFF)) {
    std::memset(pixels, value & 0xFF, count * sizeof(std::uint16_t));
    return;
  }
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi16(static_cast<short>(value));
  for (; i + 8 <= count; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), v);
#endif
  std::fill(pixels + i, pixels + count, value);
}

void FillPixels32(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
  if (value == (value & 0xFF) * 0x01010101u) {
    std::memset(pixels, static_cast<int>(value & 0xFF), count * sizeof(std::uint32_t));
    return;
  }
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), v);
#endif
  std::fill(pixels + i, pixels + count, value);
}

void WidenRgb565Plain(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = in[i];
    const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    out[i] = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
  }
}

void WidenRgb565(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Eight pixels at a time, each channel built in its own 16-bit lanes: red = top 5 bits shifted into
  // place with their top 3 repeated below, and so on; then green|blue and red interleave into 32 bits.
  const __m128i top5 = _mm_set1_epi16(0xF8), low3 = _mm_set1_epi16(0x07);
  const __m128i top6 = _mm_set1_epi16(0xFC), low2 = _mm_set1_epi16(0x03);
  for (; i + 8 <= count; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), top5), _mm_srli_epi16(p, 13));
    const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), top6), _mm_and_si128(_mm_srli_epi16(p, 9), low2));
    const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), top5), _mm_and_si128(_mm_srli_epi16(p, 2), low3));
    const __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(gb, r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(gb, r));
  }
#endif
  WidenRgb565Plain(in + i, out + i, count - i);
}
