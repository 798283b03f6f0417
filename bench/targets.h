// The console report of a benchmark program, followed by each targeted figure beside its target.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace brimto {

// The window sizes a race tick is measured at (BM_RaceTickAtScale/index), each with its limit: the 640 x 480
// tick against F (2 F, the window's own); a scaled one against the memory floor of its frame's size (the fitted
// frame's pixels streamed to memory, which every scaled frame must write): whole factors 1.3 times it, sharp
// bilinear, whose linear step reads two rows for each, 1.6 times.
struct ScaleMode {
  const char* name;
  int width, height;
  const char* counter;  // ratio_to_F or ratio_to_floor
  double limit;
};
inline constexpr ScaleMode kScaleModes[] = {
    {"scale 1", 640, 480, "ratio_to_F", 2.0},
    {"scale 2", 1280, 960, "ratio_to_floor", 1.3},
    {"scale 3", 1920, 1440, "ratio_to_floor", 1.3},
    {"2.25 sharp", 1920, 1080, "ratio_to_floor", 1.6},
    {"1.6 sharp", 1024, 768, "ratio_to_floor", 1.6},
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
      const char* unit = t.counter == "ratio_to_floor" ? "x floor" : "x F    ";
      std::printf("  %-44s %8.3f %s target <= %-8g %s\n", t.what.c_str(), it->second, unit, t.limit,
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
