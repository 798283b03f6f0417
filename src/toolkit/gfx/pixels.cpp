// Pixel loops written so that -O2 gives vector code: memset where it can, SSE2 stores and shifts otherwise.
#include "toolkit/gfx/pixels.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brimto {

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

#if defined(__SSE2__)
namespace {
// Eight pixels widened at once, each channel built in its own 16-bit lanes: red = top 5 bits shifted into
// place with their top 3 repeated below, and so on; then green|blue and red interleave into 32 bits, pixels
// 0-3 in lo and 4-7 in hi.
inline void Widen8(const std::uint16_t* at, __m128i& lo, __m128i& hi) {
  const __m128i top5 = _mm_set1_epi16(0xF8), low3 = _mm_set1_epi16(0x07);
  const __m128i top6 = _mm_set1_epi16(0xFC), low2 = _mm_set1_epi16(0x03);
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), top5), _mm_srli_epi16(p, 13));
  const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), top6), _mm_and_si128(_mm_srli_epi16(p, 9), low2));
  const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), top5), _mm_and_si128(_mm_srli_epi16(p, 2), low3));
  const __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
  lo = _mm_unpacklo_epi16(gb, r);
  hi = _mm_unpackhi_epi16(gb, r);
}

// The same eight pixels each twice in a row: sixteen pixels in four vectors.
inline void Widen8Doubled(const std::uint16_t* at, __m128i (&doubled)[4]) {
  __m128i lo, hi;
  Widen8(at, lo, hi);
  doubled[0] = _mm_unpacklo_epi32(lo, lo);
  doubled[1] = _mm_unpackhi_epi32(lo, lo);
  doubled[2] = _mm_unpacklo_epi32(hi, hi);
  doubled[3] = _mm_unpackhi_epi32(hi, hi);
}
}  // namespace
#endif

void WidenRgb565Plain(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = in[i];
    const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    out[i] = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
  }
}

void WidenRgb565EnlargedPlain(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor) {
  const auto n = static_cast<std::size_t>(std::max(1, factor));
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t wide = 0;
    WidenRgb565Plain(in + i, &wide, 1);
    std::fill(out + i * n, out + (i + 1) * n, wide);
  }
}

void WidenRgb565Enlarged(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor) {
  if (factor <= 1) {
    WidenRgb565(in, out, count);
    return;
  }
  const auto n = static_cast<std::size_t>(factor);
  std::size_t i = 0;
#if defined(__SSE2__)
  // Eight pixels widened at a time, then each spread over its n places.
  auto* o = reinterpret_cast<__m128i*>(out);
  if (n == 2) {
    for (; i + 8 <= count; i += 8) {
      __m128i doubled[4];
      Widen8Doubled(in + i, doubled);
      for (int k = 0; k < 4; ++k) _mm_storeu_si128(o + i / 2 + k, doubled[k]);
    }
  } else {
    // Each pixel as four equal lanes, stored over its n places in steps of four; a store that runs into the
    // next pixel's places is overwritten by that pixel, so the last group of eight is left to the plain loop.
    for (; i + 16 <= count; i += 8) {
      __m128i lo, hi;
      Widen8(in + i, lo, hi);
      const __m128i lanes[8] = {_mm_shuffle_epi32(lo, 0x00), _mm_shuffle_epi32(lo, 0x55), _mm_shuffle_epi32(lo, 0xAA),
                                _mm_shuffle_epi32(lo, 0xFF), _mm_shuffle_epi32(hi, 0x00), _mm_shuffle_epi32(hi, 0x55),
                                _mm_shuffle_epi32(hi, 0xAA), _mm_shuffle_epi32(hi, 0xFF)};
      std::uint32_t* at = out + i * n;
      for (const __m128i& v : lanes) {
        for (std::size_t k = 0; k < n; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + k), v);
        at += n;
      }
    }
  }
#endif
  WidenRgb565EnlargedPlain(in + i, out + i * n, count - i, factor);
}

void BlendRowsPlain(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count) {
  const std::uint32_t wb = static_cast<std::uint32_t>(w), wa = 256 - wb;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t ca = (a[i] >> shift) & 0xFF, cb = (b[i] >> shift) & 0xFF;
      mixed |= ((ca * wa + cb * wb + 128) >> 8) << shift;
    }
    out[i] = mixed;
  }
}

namespace {

// The stores of a row this core will not read again (the window's surface, which the windowing system reads
// next): streamed past the cache where the address allows, so the lines are not first read in, and the
// frame does not push the back surface and the sprites out. Without SSE2 both are the plain loop's.
struct CachedStore {
#if defined(__SSE2__)
  static void Put(std::uint32_t* at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); }
#endif
};
struct StreamedStore {
#if defined(__SSE2__)
  static void Put(std::uint32_t* at, __m128i v) { _mm_stream_si128(reinterpret_cast<__m128i*>(at), v); }
#endif
};

#if defined(__SSE2__)

// How many pixels come before `out` reaches a 16-byte boundary (streamed stores need one).
std::size_t PixelsBeforeAligned(const std::uint32_t* out, std::size_t count) {
  const auto misaligned = reinterpret_cast<std::uintptr_t>(out) % 16;
  if (misaligned % 4 != 0) return count;  // never aligned: the whole row the plain way
  return std::min(count, misaligned ? (16 - misaligned) / 4 : 0);
}
#endif

template <class Store>
void WidenRgb565With(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<Store, StreamedStore>) {
    i = PixelsBeforeAligned(out, count);
    WidenRgb565Plain(in, out, i);
  }
  for (; i + 8 <= count; i += 8) {
    __m128i lo, hi;
    Widen8(in + i, lo, hi);
    Store::Put(out + i, lo);
    Store::Put(out + i + 4, hi);
  }
#endif
  WidenRgb565Plain(in + i, out + i, count - i);
}

template <class Store>
void BlendRowsWith(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<Store, StreamedStore>) {
    i = PixelsBeforeAligned(out, count);
    BlendRowsPlain(a, b, w, out, i);
  }
  // Four pixels at a time in 16-bit lanes: a * (256 - w) + b * w + 128 stays below 65536.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i wb = _mm_set1_epi16(static_cast<short>(w)), wa = _mm_set1_epi16(static_cast<short>(256 - w));
  for (; i + 4 <= count; i += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                                                  _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb)),
                                                    half),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                                                  _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb)),
                                                    half),
                                      8);
    Store::Put(out + i, _mm_packus_epi16(lo, hi));
  }
#endif
  BlendRowsPlain(a + i, b + i, w, out + i, count - i);
}

}  // namespace

void WidenRgb565(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  WidenRgb565With<CachedStore>(in, out, count);
}

void WidenRgb565Streamed(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  WidenRgb565With<StreamedStore>(in, out, count);
}

void BlendRows(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count) {
  BlendRowsWith<CachedStore>(a, b, w, out, count);
}

void BlendRowsStreamed(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count) {
  BlendRowsWith<StreamedStore>(a, b, w, out, count);
}

void CopyPixelsStreamed(const std::uint32_t* in, std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  i = PixelsBeforeAligned(out, count);
  std::copy(in, in + i, out);
  for (; i + 16 <= count; i += 16) {
    const auto* from = reinterpret_cast<const __m128i*>(in + i);
    auto* to = reinterpret_cast<__m128i*>(out + i);
    const __m128i v0 = _mm_loadu_si128(from), v1 = _mm_loadu_si128(from + 1);
    const __m128i v2 = _mm_loadu_si128(from + 2), v3 = _mm_loadu_si128(from + 3);
    _mm_stream_si128(to, v0);
    _mm_stream_si128(to + 1, v1);
    _mm_stream_si128(to + 2, v2);
    _mm_stream_si128(to + 3, v3);
  }
#endif
  std::copy(in + i, in + count, out + i);
}

void WidenRgb565DoubledStreamed(const std::uint16_t* in, std::uint32_t* first, std::uint32_t* second,
                                std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Straight from the registers into both rows: no row made in the cache and copied twice. Rows that do
  // not start on a 16-byte boundary (a frame at an odd place) take the plain way.
  if ((reinterpret_cast<std::uintptr_t>(first) | reinterpret_cast<std::uintptr_t>(second)) % 16 == 0) {
    for (; i + 8 <= count; i += 8) {
      __m128i doubled[4];
      Widen8Doubled(in + i, doubled);
      auto* a = reinterpret_cast<__m128i*>(first + 2 * i);
      auto* b = reinterpret_cast<__m128i*>(second + 2 * i);
      for (int k = 0; k < 4; ++k) {
        _mm_stream_si128(a + k, doubled[k]);
        _mm_stream_si128(b + k, doubled[k]);
      }
    }
  }
#endif
  WidenRgb565EnlargedPlain(in + i, first + 2 * i, count - i, 2);
  std::copy(first + 2 * i, first + 2 * count, second + 2 * i);
}

void FinishStreamedStores() {
#if defined(__SSE2__)
  _mm_sfence();  // streamed stores are weakly ordered: done before anyone else reads the surface
#endif
}

}  // namespace brimto
