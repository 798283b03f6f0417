// The plain and SSE2 pixel loops, the columns' layout for the loops across, and the choice of a loop set.
#include "toolkit/gfx/pixels.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "toolkit/gfx/pixel_paths.h"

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

// ---- The plain loops: the reference for the others, and what processors without SSE2 run.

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

namespace {

// a and b mixed per channel, w 256ths of b, rounded: two channels at a time in the gaps between them (each
// channel's a(256 - w) + bw + 128 stays below 65536, so none runs into the next).
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t wa = 256 - w;
  const std::uint32_t br = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
  const std::uint32_t xg = ((((a >> 8) & 0xFF00FFu) * wa + ((b >> 8) & 0xFF00FFu) * w + 0x800080u)) & 0xFF00FF00u;
  return br | xg;
}

}  // namespace

void BlendRowsPlain(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = Blend(a[i], b[i], static_cast<std::uint32_t>(w));
}

namespace {

void CopyPixelsPlain(const std::uint32_t* in, std::uint32_t* out, std::size_t count) { std::copy(in, in + count, out); }

// The enlarged row made once in the first row and copied into the others.
void WidenRgb565EnlargedIntoRowsPlain(const std::uint16_t* in, std::uint32_t* const* rows, int factor,
                                      std::size_t count) {
  const int n = std::max(1, factor);
  WidenRgb565EnlargedPlain(in, rows[0], count, n);
  for (int k = 1; k < n; ++k) std::copy(rows[0], rows[0] + count * static_cast<std::size_t>(n), rows[k]);
}

void ScaleAcrossPlain(const std::uint32_t* widened, const ColumnTaps& taps, std::uint32_t* out) {
  for (std::size_t x = 0; x < taps.from.size(); ++x)
    out[x] = Blend(widened[taps.from[x]], widened[taps.to[x]], taps.weights[x]);
}

constexpr PixelLoops kPlainLoops{"plain",
                                 WidenRgb565Plain,
                                 WidenRgb565EnlargedPlain,
                                 BlendRowsPlain,
                                 CopyPixelsPlain,
                                 WidenRgb565EnlargedIntoRowsPlain,
                                 ScaleAcrossPlain};

}  // namespace

const PixelLoops& PlainPixelLoops() { return kPlainLoops; }

// ---- SSE2, four pixels to a vector: every x86-64 processor.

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

// Stores of a row this core will not read again (the window's surface, which the windowing system reads
// next) are streamed past the cache where the address allows, so the lines are not first read in, and the
// frame does not push the back surface and the sprites out.
template <bool kStreamed>
inline void Put(std::uint32_t* at, __m128i v) {
  if constexpr (kStreamed)
    _mm_stream_si128(reinterpret_cast<__m128i*>(at), v);
  else
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}

// Four pixels of a and b (eight channels of each, in 16-bit lanes) mixed by weights w in the same lanes:
// a * 256 + (b - a) * w + 128 is a(256 - w) + bw + 128 with one multiply, and wrapping 16-bit arithmetic gives
// it exactly because the true value stays below 65536. (a << 8) + 128 is a's byte unpacked above 0x80.
inline __m128i MixLanes(__m128i a, __m128i b, __m128i w, bool high) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i a16 = high ? _mm_unpackhi_epi8(a, zero) : _mm_unpacklo_epi8(a, zero);
  const __m128i b16 = high ? _mm_unpackhi_epi8(b, zero) : _mm_unpacklo_epi8(b, zero);
  const __m128i rounded = high ? _mm_unpackhi_epi8(half, a) : _mm_unpacklo_epi8(half, a);
  return _mm_srli_epi16(_mm_add_epi16(rounded, _mm_mullo_epi16(_mm_sub_epi16(b16, a16), w)), 8);
}

void WidenRgb565Sse2(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    __m128i lo, hi;
    Widen8(in + i, lo, hi);
    Put<false>(out + i, lo);
    Put<false>(out + i + 4, hi);
  }
  WidenRgb565Plain(in + i, out + i, count - i);
}

void WidenRgb565StreamedSse2(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  std::size_t i = PixelsBeforeAligned(out, count, 16);
  WidenRgb565Plain(in, out, i);
  for (; i + 8 <= count; i += 8) {
    __m128i lo, hi;
    Widen8(in + i, lo, hi);
    Put<true>(out + i, lo);
    Put<true>(out + i + 4, hi);
  }
  WidenRgb565Plain(in + i, out + i, count - i);
}

void WidenRgb565EnlargedSse2(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor) {
  if (factor <= 1) {
    WidenRgb565Sse2(in, out, count);
    return;
  }
  const auto n = static_cast<std::size_t>(factor);
  std::size_t i = 0;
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
  WidenRgb565EnlargedPlain(in + i, out + i * n, count - i, factor);
}

void BlendRowsStreamedSse2(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out,
                           std::size_t count) {
  std::size_t i = PixelsBeforeAligned(out, count, 16);
  BlendRowsPlain(a, b, w, out, i);
  const __m128i weight = _mm_set1_epi16(static_cast<short>(w));
  for (; i + 4 <= count; i += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    Put<true>(out + i, _mm_packus_epi16(MixLanes(pa, pb, weight, false), MixLanes(pa, pb, weight, true)));
  }
  BlendRowsPlain(a + i, b + i, w, out + i, count - i);
}

void CopyPixelsStreamedSse2(const std::uint32_t* in, std::uint32_t* out, std::size_t count) {
  std::size_t i = PixelsBeforeAligned(out, count, 16);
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
  std::copy(in + i, in + count, out + i);
}

// Doubled rows go straight from the registers into both rows: no row made in the cache and copied twice.
// Other factors, and rows that do not start on a 16-byte boundary (a frame at an odd place), have the
// enlarged row made in the first row and streamed into the others.
void WidenRgb565EnlargedStreamedSse2(const std::uint16_t* in, std::uint32_t* const* rows, int factor,
                                     std::size_t count) {
  if (factor <= 1) {
    WidenRgb565StreamedSse2(in, rows[0], count);
    return;
  }
  const auto n = static_cast<std::size_t>(factor);
  if (n == 2 && (reinterpret_cast<std::uintptr_t>(rows[0]) | reinterpret_cast<std::uintptr_t>(rows[1])) % 16 == 0) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      __m128i doubled[4];
      Widen8Doubled(in + i, doubled);
      auto* first = reinterpret_cast<__m128i*>(rows[0] + 2 * i);
      auto* second = reinterpret_cast<__m128i*>(rows[1] + 2 * i);
      for (int k = 0; k < 4; ++k) {
        _mm_stream_si128(first + k, doubled[k]);
        _mm_stream_si128(second + k, doubled[k]);
      }
    }
    WidenRgb565EnlargedPlain(in + i, rows[0] + 2 * i, count - i, 2);
    std::copy(rows[0] + 2 * i, rows[0] + 2 * count, rows[1] + 2 * i);
    return;
  }
  WidenRgb565EnlargedSse2(in, rows[0], count, factor);
  for (std::size_t k = 1; k < n; ++k) CopyPixelsStreamedSse2(rows[0], rows[k], count * n);
}

// Four output pixels at a time. Each one's two widened pixels sit side by side (To is From or From + 1, and
// the row has pixels to spare at its end), so one 64-bit load fetches both; two such pairs sorted into the four
// left and the four right pixels, then mixed with the weights laid out beforehand.
void ScaleAcrossSse2(const std::uint32_t* widened, const ColumnTaps& taps, std::uint32_t* out) {
  const std::int32_t* from = taps.from.data();
  const auto* weights = reinterpret_cast<const __m128i*>(taps.pairWeights.data());
  auto pair = [widened](std::int32_t f) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(widened + f)); };
  const std::size_t width = taps.from.size();
  std::size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(from[x]), pair(from[x + 1])));
    const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(from[x + 2]), pair(from[x + 3])));
    const __m128i pa = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i pb = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128i* w = weights + x / 2;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_packus_epi16(MixLanes(pa, pb, w[0], false), MixLanes(pa, pb, w[1], true)));
  }
  for (; x < width; ++x) out[x] = Blend(widened[from[x]], widened[taps.to[x]], taps.weights[x]);
}

constexpr PixelLoops kSse2Loops{"sse2",
                                WidenRgb565Sse2,
                                WidenRgb565EnlargedSse2,
                                BlendRowsStreamedSse2,
                                CopyPixelsStreamedSse2,
                                WidenRgb565EnlargedStreamedSse2,
                                ScaleAcrossSse2};

}  // namespace

const PixelLoops* Sse2PixelLoops() { return &kSse2Loops; }
#else
const PixelLoops* Sse2PixelLoops() { return nullptr; }
#endif

// ---- The columns' layout, and the choice.

ColumnTaps LayOutColumnTaps(std::span<const ScaleTap> taps) {
  ColumnTaps laid;
  const std::size_t width = taps.size();
  laid.from.resize(width);
  laid.to.resize(width);
  laid.weights.resize(width);
  laid.pairWeights.assign((width + 3) / 4 * 16, 0);
  for (std::size_t x = 0; x < width; ++x) {
    laid.from[x] = taps[x].From;
    laid.to[x] = taps[x].To;
    laid.weights[x] = static_cast<std::uint16_t>(taps[x].Weight);
    const std::size_t pixel = x % 4;
    std::fill_n(laid.pairWeights.begin() + static_cast<std::ptrdiff_t>(x / 4 * 16 + pixel / 2 * 8 + pixel % 2 * 4), 4,
                laid.weights[x]);
  }
  // A weight of 256 is the right pixel alone: picked as both, with weight 0, it needs no lane for 256 * 128.
  constexpr std::array<std::size_t, 8> kLaneOrder{0, 1, 4, 5, 2, 3, 6, 7};
  const std::size_t groups = width / 8;
  laid.groupStart.resize(groups);
  laid.groupPicks.resize(groups * 16);
  laid.groupWeights.resize(groups * 32);
  laid.groupsFit = true;
  for (std::size_t g = 0; g < groups; ++g) {
    const std::int32_t start = laid.from[g * 8];
    laid.groupStart[g] = start;
    std::array<int, 8> weight{};
    for (std::size_t j = 0; j < 8; ++j) {
      const ScaleTap& t = taps[g * 8 + j];
      const int left = (t.Weight == 256 ? t.To : t.From) - start, right = t.To - start;
      if (left < 0 || right < 0 || left > 7 || right > 7) laid.groupsFit = false;
      laid.groupPicks[g * 16 + j] = left & 7;
      laid.groupPicks[g * 16 + 8 + j] = right & 7;
      weight[j] = t.Weight == 256 ? 0 : t.Weight;
    }
    for (std::size_t q = 0; q < 8; ++q)
      std::fill_n(laid.groupWeights.begin() + static_cast<std::ptrdiff_t>(g * 32 + q * 4), 4,
                  static_cast<std::int16_t>(weight[kLaneOrder[q]] * 128));
  }
  return laid;
}

std::span<const PixelLoops* const> PixelPaths() {
  static const std::vector<const PixelLoops*> paths = [] {
    std::vector<const PixelLoops*> all{&PlainPixelLoops()};
    for (const PixelLoops* wider : {Sse2PixelLoops(), Avx2PixelLoops()})
      if (wider) all.push_back(wider);
    return all;
  }();
  return paths;
}

const PixelLoops& ChosenPixelLoops() {
  static const PixelLoops& chosen = *PixelPaths().back();
  return chosen;
}

void WidenRgb565(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  ChosenPixelLoops().widen(in, out, count);
}

void WidenRgb565Enlarged(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor) {
  ChosenPixelLoops().widenEnlarged(in, out, count, factor);
}

void BlendRowsStreamed(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count) {
  ChosenPixelLoops().blendRowsStreamed(a, b, w, out, count);
}

void CopyPixelsStreamed(const std::uint32_t* in, std::uint32_t* out, std::size_t count) {
  ChosenPixelLoops().copyStreamed(in, out, count);
}

void WidenRgb565EnlargedStreamed(const std::uint16_t* in, std::uint32_t* const* rows, int factor, std::size_t count) {
  ChosenPixelLoops().widenEnlargedStreamed(in, rows, factor, count);
}

void FinishStreamedStores() {
#if defined(__SSE2__)
  _mm_sfence();  // streamed stores are weakly ordered: done before anyone else reads the surface
#endif
}

}  // namespace brimto
