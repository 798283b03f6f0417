// The frame floor F every frame benchmark is reported against, the memory floor of a frame of a given size,
// and the loops that time work beside them.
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

// The least a frame of w x h 32-bit pixels written to memory can cost, the yardstick of the scaled frames, which
// no cache holds: a ready frame of that size copied with stores that stream past the cache, as the program's
// scaler writes its output. Written here on its own, with SSE2, so it stays put whatever the program's loops do.
struct MemoryFloor {
  // One allocation for both: the source on a page boundary, the target half a page past one. Copies whose source
  // and target lie at nearly the same place within their pages run at half speed or less (each load waits on the
  // store before it), so where the allocator happened to put two buffers would decide the figure.
  static constexpr std::size_t kPage = 4096 / sizeof(std::uint32_t);
  std::size_t count;
  std::vector<std::uint32_t> storage;
  std::uint32_t* source;
  std::uint32_t* target;
  MemoryFloor(int w, int h)
      : count(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)),
        storage(2 * ((count + kPage - 1) / kPage + 1) * kPage + 2 * kPage, 0x00123456u) {
    const auto at = reinterpret_cast<std::uintptr_t>(storage.data());
    source = storage.data() + ((4096 - at % 4096) % 4096) / sizeof(std::uint32_t);
    target = source + ((count + kPage - 1) / kPage + 1) * kPage + kPage / 2;
  }

  void Run() {
    const std::uint32_t* in = source;
    std::uint32_t* out = target;
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
    _mm_sfence();
#endif
    for (; i < count; ++i) out[i] = in[i];
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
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

// The same with the memory floor of a w x h frame run beside F in each iteration: besides F_us and ratio_to_F,
// floor_us and ratio_to_floor, the work's total time over the memory floor's.
inline void TimeAgainstFloors(benchmark::State& state, int w, int h, const std::function<void()>& work) {
  using Steady = std::chrono::steady_clock;
  Baseline baseline;
  MemoryFloor floor(w, h);
  double workSeconds = 0, baselineSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    // The work's streamed stores may still be on their way to memory when it ends, and whatever comes next waits
    // for them: an untimed copy takes that wait, so each floor costs what it costs after a copy.
    floor.Run();
    const auto t0 = Steady::now();
    baseline.Run();
    const auto t1 = Steady::now();
    floor.Run();
    const auto t2 = Steady::now();
    work();
    benchmark::ClobberMemory();
    const auto t3 = Steady::now();
    const double w3 = std::chrono::duration<double>(t3 - t2).count();
    baselineSeconds += std::chrono::duration<double>(t1 - t0).count();
    floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    workSeconds += w3;
    state.SetIterationTime(w3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["F_us"] = n > 0 ? baselineSeconds * 1e6 / n : 0;
  state.counters["ratio_to_F"] = baselineSeconds > 0 ? workSeconds / baselineSeconds : 0;
  state.counters["floor_us"] = n > 0 ? floorSeconds * 1e6 / n : 0;
  state.counters["ratio_to_floor"] = floorSeconds > 0 ? workSeconds / floorSeconds : 0;
}

}  // namespace brimto
