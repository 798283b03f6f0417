// The frame floor F every frame benchmark is reported against, and the loop that times work beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brimto {

// The least a shown 32-bit frame can cost: clear the 640 x 481 16-bit back surface, copy a frame onto it,
// and widen its 640 x 480 shown rows once to 32 bits. The widening is written here on its own, with SSE2,
// so F stays put whatever the program's own loops do.
struct Baseline {
  static constexpr int kWidth = 640, kHeight = 481, kShownRows = 480;
  std::vector<std::uint16_t> target = std::vector<std::uint16_t>(kWidth * kHeight);
  std::vector<std::uint16_t> source = std::vector<std::uint16_t>(kWidth * kHeight, 0x1234);
  std::vector<std::uint32_t> shown = std::vector<std::uint32_t>(kWidth * kShownRows);

  void Run() {
    std::memset(target.data(), 0, target.size() * sizeof(std::uint16_t));
    std::memcpy(target.data(), source.data(), source.size() * sizeof(std::uint16_t));
    Widen(target.data(), shown.data(), kWidth * kShownRows);
    benchmark::DoNotOptimize(shown.data());
    benchmark::ClobberMemory();
  }

  // RGB565 to XRGB8888, each channel widened by repeating its top bits.
  static void Widen(const std::uint16_t* in, std::uint32_t* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i lowRed = _mm_set1_epi16(0x07), redHigh = _mm_set1_epi16(0xF8);
    const __m128i greenHigh = _mm_set1_epi16(0xFC), greenLow = _mm_set1_epi16(0x03);
    for (; i + 8 <= count; i += 8) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), redHigh), _mm_srli_epi16(p, 13));
      const __m128i g =
          _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), greenHigh), _mm_and_si128(_mm_srli_epi16(p, 9), greenLow));
      const __m128i b =
          _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), redHigh), _mm_and_si128(_mm_srli_epi16(p, 2), lowRed));
      const __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(gb, r));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(gb, r));
    }
#endif
    for (; i < count; ++i) {
      const std::uint32_t p = in[i];
      const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
      out[i] = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
  }
};

// Times `work` once per iteration with the floor run just before it, so the ratio comes from one run.
// The iteration time is the work's alone (register the benchmark with UseManualTime()); the counter
// ratio_to_F is the work's total time over the floor's.
inline void TimeAgainstBaseline(benchmark::State& state, const std::function<void()>& work) {
  using Steady = std::chrono::steady_clock;
  Baseline baseline;
  double workSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Steady::now();
    baseline.Run();
    const auto t1 = Steady::now();
    work();
    benchmark::ClobberMemory();
    const auto t2 = Steady::now();
    const double w = std::chrono::duration<double>(t2 - t1).count();
    baselineSeconds += std::chrono::duration<double>(t1 - t0).count();
    workSeconds += w;
    state.SetIterationTime(w);
  }
  state.counters["F_us"] = state.iterations() ? baselineSeconds * 1e6 / static_cast<double>(state.iterations()) : 0;
  state.counters["ratio_to_F"] = baselineSeconds > 0 ? workSeconds / baselineSeconds : 0;
}

}  // namespace brimto
