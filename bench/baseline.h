// The raw-memory baseline frame benchmarks are reported against, and a loop that times work beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// What a frame costs at the least in plain memory: clear one 640 x 481 16-bit surface and copy one onto it.
struct Baseline {
  static constexpr int kWidth = 640, kHeight = 481;
  std::vector<std::uint16_t> target = std::vector<std::uint16_t>(kWidth * kHeight);
  std::vector<std::uint16_t> source = std::vector<std::uint16_t>(kWidth * kHeight, 0x1234);
  void Run() {
    std::memset(target.data(), 0, target.size() * sizeof(std::uint16_t));
    std::memcpy(target.data(), source.data(), source.size() * sizeof(std::uint16_t));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
};

// Times `work` once per iteration with the baseline run just before it, so the ratio comes from one run.
// The iteration time is the work's alone (register the benchmark with UseManualTime()).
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
  state.counters["ratio_to_baseline"] = baselineSeconds > 0 ? workSeconds / baselineSeconds : 0;
}
