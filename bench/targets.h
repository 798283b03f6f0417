// The console report of a benchmark program, followed by each targeted figure beside its target.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A figure of one benchmark (its name up to the first '/') that must stay at or below a limit.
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
      const std::string name = run.benchmark_name().substr(0, run.benchmark_name().find('/'));
      for (const auto& [counter, value] : run.counters) figures_[name + ":" + counter] = value.value;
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
