#pragma once
// The console report of a benchmark program that keeps each benchmark's CPU
// time, so that it can end with lines "<work>: engine / <anchor> ratio = <x>".

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // `aggregate` names the repetition statistic that stands for a benchmark
  // ("median", "min"); with `functionNameOnly` a benchmark is named without
  // the settings that follow its name, such as the warm-up.
  RatioReporter(const char* aggregate, bool functionNameOnly)
      : aggregate_(aggregate), functionNameOnly_(functionNameOnly) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = functionNameOnly_ ? run.run_name.function_name : run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == aggregate_) {
        times_[name] = run.GetAdjustedCPUTime();
        aggregated_.insert(name);
      } else if (run.run_type == Run::RT_Iteration && !aggregated_.count(name)) {
        times_[name] = run.GetAdjustedCPUTime();
      }
    }
  }

 protected:
  const std::map<std::string, double>& Times() const { return times_; }

  static void PrintRatio(const char* work, const char* anchor, double engineTime, double anchorTime,
                         int decimals) {
    std::printf("%s: engine / %s ratio = %.*f\n", work, anchor, decimals, engineTime / anchorTime);
  }

 private:
  std::string aggregate_;
  bool functionNameOnly_;
  std::map<std::string, double> times_;
  std::set<std::string> aggregated_;
};

// One line of the final report: the benchmark named `engine` against the
// one named `anchor`, called `anchorName` in the line (the reporter's anchor
// name when empty).
struct Comparison {
  std::string work;
  std::string engine;
  std::string anchor;
  std::string anchorName = {};
};

// Ends the report with a ratio line for every comparison whose two
// benchmarks both ran; the median of the repetitions stands for each.
class ComparisonReporter : public RatioReporter {
 public:
  ComparisonReporter(std::vector<Comparison> comparisons, const char* anchorName = "")
      : RatioReporter("median", false), comparisons_(std::move(comparisons)), anchorName_(anchorName) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const Comparison& c : comparisons_) {
      const auto engine = Times().find(c.engine);
      const auto anchor = Times().find(c.anchor);
      if (engine == Times().end() || anchor == Times().end() || anchor->second <= 0) continue;
      const char* name = c.anchorName.empty() ? anchorName_ : c.anchorName.c_str();
      PrintRatio(c.work.c_str(), name, engine->second, anchor->second, 2);
    }
  }

 private:
  std::vector<Comparison> comparisons_;
  const char* anchorName_;
};

// Runs the registered benchmarks with the command line's settings into
// `reporter`; the program's exit status (1 for an unknown argument).
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
