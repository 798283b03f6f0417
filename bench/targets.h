// The console report of a benchmark program, followed by each targeted figure beside its target.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace brimto {

// The window sizes a race tick is measured at (BM_RaceTickAtScale/index), each with its limit in F: the
// window's own 2 F, times what a race may cost beside the window's (1.6 for twice its size, 2.5 for the
// full screen's sharp bilinear; scale 3 and 1.6 sharp as the full screen).
struct ScaleMode {
  const char* name;
  int width, height;
  double limit;
};
inline constexpr ScaleMode kScaleModes[] = {
    {"scale 1", 640, 480, 2.0},      {"scale 2", 1280, 960, 3.2},   {"scale 3", 1920, 1440, 5.0},
    {"2.25 sharp", 1920, 1080, 5.0}, {"1.6 sharp", 1024, 768, 5.0},
};

// A figure of one benchmark that must stay at or below a limit: named by the benchmark's function alone
// (the last of its runs counts) or with its arguments ("BM_RaceTickAtScale/2").
struct BenchTarget {
  std::string benchmark;
  std::string counter;
  double limit;
  std::string what;
};

class TargetReporter : public benchmark::ConsoleReporter {
 public:
  explicit TargetReporter(std::vector<BenchTarget> targets)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None), targets_(std::move(targets)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      const std::string withArgs = run.run_name.args.empty() ? name : name + "/" + run.run_name.args;
      for (const auto& [counter, value] : run.counters) {
        figures_[name + ":" + counter] = value.value;
        figures_[withArgs + ":" + counter] = value.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const BenchTarget& t : targets_) {
      const auto it = figures_.find(t.benchmark + ":" + t.counter);
      if (it == figures_.end()) {
        std::printf("  %-44s %-14s target <= %-8g not run\n", t.what.c_str(), "-", t.limit);
        continue;
      }
      std::printf("  %-44s %8.3f x F     target <= %-8g %s\n", t.what.c_str(), it->second, t.limit,
                  it->second <= t.limit ? "holds" : "MISSED");
    }
    std::fflush(stdout);
  }

 private:
  std::vector<BenchTarget> targets_;
  std::map<std::string, double> figures_;
};

// A benchmark program's main with its targets reported at the end.
inline int RunBenchmarksWithTargets(int argc, char** argv, std::vector<BenchTarget> targets) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TargetReporter reporter(std::move(targets));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace brimto
