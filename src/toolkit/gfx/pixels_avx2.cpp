// The AVX2 pixel loops, eight pixels to a vector, for processors that have them (asked once, at run time).
#include "toolkit/gfx/pixel_paths.h"

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define BRIMTO_HAS_AVX2_LOOPS 1
#include <immintrin.h>

#include <algorithm>
#include <array>
#endif

namespace brimto {

#if defined(BRIMTO_HAS_AVX2_LOOPS)
namespace {

// Compiled for AVX2 function by function, so that the rest of the program runs on any x86-64 processor.
#define BRIMTO_AVX2 __attribute__((target("avx2")))

// Sixteen pixels widened at once, as the SSE2 loop does eight: the channels in 16-bit lanes, then interleaved
// into 32 bits. Unpacking works within each 128-bit half, so the pixels' quarters are first put in the order
// that leaves pixels 0-7 in `first` and 8-15 in `second`.
BRIMTO_AVX2 inline void Widen16(const std::uint16_t* at, __m256i& first, __m256i& second) {
  const __m256i top5 = _mm256_set1_epi16(0xF8), low3 = _mm256_set1_epi16(0x07);
  const __m256i top6 = _mm256_set1_epi16(0xFC), low2 = _mm256_set1_epi16(0x03);
  const __m256i p = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), 0xD8);
  const __m256i r = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 8), top5), _mm256_srli_epi16(p, 13));
  const __m256i g =
      _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 3), top6), _mm256_and_si256(_mm256_srli_epi16(p, 9), low2));
  const __m256i b =
      _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 3), top5), _mm256_and_si256(_mm256_srli_epi16(p, 2), low3));
  const __m256i gb = _mm256_or_si256(_mm256_slli_epi16(g, 8), b);
  first = _mm256_unpacklo_epi16(gb, r);
  second = _mm256_unpackhi_epi16(gb, r);
}

template <bool kStreamed>
BRIMTO_AVX2 inline void Put(std::uint32_t* at, __m256i v) {
  if constexpr (kStreamed)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(at), v);
  else
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
}

// Pixels of a and b mixed by the weights in w (each weight times 128, in the 16-bit lanes of the channels an
// unpack of `high` or low bytes gives): a + (b - a) * w / 256 rounded, which is a(256 - w) + bw + 128 over 256
// exactly. The multiply rounding at bit 15 makes ((b - a) * w * 128 + 2^14) >> 15, the rounded quotient, in
// one step; it holds for weights below 256 only (256 * 128 is no 16-bit lane).
BRIMTO_AVX2 inline __m256i MixLanes(__m256i a, __m256i b, __m256i w, bool high) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a16 = high ? _mm256_unpackhi_epi8(a, zero) : _mm256_unpacklo_epi8(a, zero);
  const __m256i b16 = high ? _mm256_unpackhi_epi8(b, zero) : _mm256_unpacklo_epi8(b, zero);
  return _mm256_add_epi16(a16, _mm256_mulhrs_epi16(_mm256_sub_epi16(b16, a16), w));
}

BRIMTO_AVX2 inline __m256i Mix8(__m256i a, __m256i b, __m256i wLow, __m256i wHigh) {
  return _mm256_packus_epi16(MixLanes(a, b, wLow, false), MixLanes(a, b, wHigh, true));
}

BRIMTO_AVX2 inline __m256i Load(const std::uint32_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

template <bool kStreamed>
BRIMTO_AVX2 void WidenRgb565Avx2(const std::uint16_t* in, std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
  if constexpr (kStreamed) {
    i = PixelsBeforeAligned(out, count, 32);
    WidenRgb565Plain(in, out, i);
  }
  for (; i + 16 <= count; i += 16) {
    __m256i first, second;
    Widen16(in + i, first, second);
    Put<kStreamed>(out + i, first);
    Put<kStreamed>(out + i + 8, second);
  }
  WidenRgb565Plain(in + i, out + i, count - i);
}

BRIMTO_AVX2 void CopyPixelsStreamedAvx2(const std::uint32_t* in, std::uint32_t* out, std::size_t count) {
  std::size_t i = PixelsBeforeAligned(out, count, 32);
  std::copy(in, in + i, out);
  for (; i + 32 <= count; i += 32) {
    const __m256i v0 = Load(in + i), v1 = Load(in + i + 8), v2 = Load(in + i + 16), v3 = Load(in + i + 24);
    Put<true>(out + i, v0);
    Put<true>(out + i + 8, v1);
    Put<true>(out + i + 16, v2);
    Put<true>(out + i + 24, v3);
  }
  std::copy(in + i, in + count, out + i);
}

// The ends of the weights are copies: 0 is a, and 256 (which the rounding multiply cannot take) is b.
BRIMTO_AVX2 void BlendRowsStreamedAvx2(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out,
                                       std::size_t count) {
  if (w <= 0 || w >= 256) {
    CopyPixelsStreamedAvx2(w <= 0 ? a : b, out, count);
    return;
  }
  std::size_t i = PixelsBeforeAligned(out, count, 32);
  BlendRowsPlain(a, b, w, out, i);
  const __m256i weight = _mm256_set1_epi16(static_cast<short>(w * 128));
  for (; i + 8 <= count; i += 8) Put<true>(out + i, Mix8(Load(a + i), Load(b + i), weight, weight));
  BlendRowsPlain(a + i, b + i, w, out + i, count - i);
}

// A row enlarged by a whole factor n both ways, straight from the registers into its n rows: eight widened
// pixels make n vectors of the enlarged row, vector k taking pixel (8k + j) / n into lane j. Rows that do
// not all start on a 32-byte boundary, and factors past eight, take the SSE2 way.
constexpr int kMostDirectFactor = 8;

BRIMTO_AVX2 void WidenRgb565EnlargedStreamedAvx2(const std::uint16_t* in, std::uint32_t* const* rows, int factor,
                                                 std::size_t count) {
  if (factor <= 1) {
    WidenRgb565Avx2<true>(in, rows[0], count);
    return;
  }
  const auto alignedAt32 = [rows, factor] {
    for (int k = 0; k < factor; ++k)
      if (reinterpret_cast<std::uintptr_t>(rows[k]) % 32 != 0) return false;
    return true;
  };
  if (factor > kMostDirectFactor || !alignedAt32()) {
    Sse2PixelLoops()->widenEnlargedStreamed(in, rows, factor, count);
    return;
  }
  const auto n = static_cast<std::size_t>(factor);
  __m256i spread[kMostDirectFactor];
  for (std::size_t k = 0; k < n; ++k) {
    alignas(32) std::array<std::int32_t, 8> lanes;
    for (std::size_t j = 0; j < 8; ++j) lanes[j] = static_cast<std::int32_t>((8 * k + j) / n);
    spread[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.data()));
  }
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m256i widened[2];
    Widen16(in + i, widened[0], widened[1]);
    for (std::size_t half = 0; half < 2; ++half) {
      const std::size_t at = (i + 8 * half) * n;
      for (std::size_t k = 0; k < n; ++k) {
        const __m256i v = _mm256_permutevar8x32_epi32(widened[half], spread[k]);
        for (std::size_t row = 0; row < n; ++row) Put<true>(rows[row] + at + 8 * k, v);
      }
    }
  }
  for (std::size_t row = 0; row < n; ++row) WidenRgb565EnlargedPlain(in + i, rows[row] + i * n, count - i, factor);
}

// Eight output pixels at a time: the eight widened pixels from the group's start hold all the group reads, so
// one load and two lane permutations give its left and right pixels, mixed with the weights laid out
// beforehand. A row reduced rather than enlarged (a group reading further) takes the SSE2 way.
BRIMTO_AVX2 void ScaleAcrossAvx2(const std::uint32_t* widened, const ColumnTaps& taps, std::uint32_t* out) {
  if (!taps.groupsFit) {
    Sse2PixelLoops()->scaleAcross(widened, taps, out);
    return;
  }
  const std::size_t width = taps.from.size(), groups = width / 8;
  const auto* weights = reinterpret_cast<const __m256i*>(taps.groupWeights.data());
  for (std::size_t g = 0; g < groups; ++g) {
    const __m256i source = Load(widened + taps.groupStart[g]);
    const auto* picks = reinterpret_cast<const __m256i*>(taps.groupPicks.data() + 16 * g);
    const __m256i left = _mm256_permutevar8x32_epi32(source, _mm256_loadu_si256(picks));
    const __m256i right = _mm256_permutevar8x32_epi32(source, _mm256_loadu_si256(picks + 1));
    Put<false>(out + 8 * g,
               Mix8(left, right, _mm256_loadu_si256(weights + 2 * g), _mm256_loadu_si256(weights + 2 * g + 1)));
  }
  for (std::size_t x = groups * 8; x < width; ++x)
    BlendRowsPlain(widened + taps.from[x], widened + taps.to[x], taps.weights[x], out + x, 1);
}

// Used only for a frame enlarged by a whole factor across but not down: the SSE2 loop does as well.
void WidenRgb565EnlargedBySse2(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor) {
  Sse2PixelLoops()->widenEnlarged(in, out, count, factor);
}

constexpr PixelLoops kAvx2Loops{"avx2",
                                WidenRgb565Avx2<false>,
                                WidenRgb565EnlargedBySse2,
                                BlendRowsStreamedAvx2,
                                CopyPixelsStreamedAvx2,
                                WidenRgb565EnlargedStreamedAvx2,
                                ScaleAcrossAvx2};

}  // namespace

const PixelLoops* Avx2PixelLoops() {
  __builtin_cpu_init();  // harmless when done already; needed if asked before the constructors have run
  return __builtin_cpu_supports("avx2") ? &kAvx2Loops : nullptr;
}
#else
const PixelLoops* Avx2PixelLoops() { return nullptr; }
#endif

}  // namespace brimto
