#pragma once
// A console reporter that also keeps the fastest repetition of every benchmark, the
// figure least disturbed by other work on the machine, for the closing comparison of
// a benchmark with its peer.
//
//   ComparingReporter reporter;
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   double ours = reporter.fastestNanoseconds["RenderAndDiffThreeThousandNodes"];

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quorvel {

class ComparingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double nanoseconds = run.GetAdjustedRealTime() * multiplier(run.time_unit);
      auto [entry, added] = fastestNanoseconds.try_emplace(run.run_name.function_name, nanoseconds);
      if (!added) entry->second = std::min(entry->second, nanoseconds);
    }
  }

  std::map<std::string, double> fastestNanoseconds;

private:
  static double multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }
};

// The main of a render benchmark: runs it, then prints the fastest repetition of `name`
// against the 2 ms goal of a render plus diff, under `title`.
inline int runRenderBenchmark(int argc, char** argv, const std::string& name, const std::string& title) {
  benchmark::Initialize(&argc, argv);
  ComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const auto ours = reporter.fastestNanoseconds.find(name); ours != reporter.fastestNanoseconds.end())
    std::printf("\n%s (fastest of 5): render and diff %.3f ms, goal under 2 ms\n", title.c_str(), ours->second / 1e6);
  benchmark::Shutdown();
  return 0;
}

}  // namespace quorvel
