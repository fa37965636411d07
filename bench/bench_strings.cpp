// The string built-ins' text work on 1 MB texts beside the same work done
// with plain std::string: the first and last index of a pattern, replacing
// every match, and cutting a text in two. The engine side also makes the
// engine string that a built-in hands back, as the built-ins do. After the
// runs one line per piece of work prints the engine's CPU time divided by
// std::string's (below 1: the engine is faster). Run with
// --benchmark_repetitions=5 for steadier figures: the ratios then use medians.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bench/bench_ratio.h"
#include "engine/core/char_set_text.h"
#include "engine/core/memory.h"

namespace {

constexpr size_t kTextSize = size_t(1) << 20;

// Words of prose with "needle" only at the very end; "ab" now and then.
const std::string& Text() {
  static const std::string text = [] {
    std::string t;
    const char* words[] = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ", "lazy ", "dogs ", "ab "};
    for (size_t i = 0; t.size() < kTextSize - 16; ++i) t += words[(i * 7) % 9];
    t.resize(kTextSize - 6);
    return t + "needle";
  }();
  return text;
}

// Hands a result back as an engine string, as a built-in does.
void Deliver(std::string_view text) {
  char* copy = NewString(text.size(), text.data());
  benchmark::DoNotOptimize(copy);
  MemFree(copy);
}

void IndexEngine(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(FirstIndex(Text(), "needle", CharMode::kSingleByte, true));
    benchmark::DoNotOptimize(LastIndex(Text(), "the ", CharMode::kSingleByte, true));
  }
}

void IndexStd(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Text().find("needle"));
    benchmark::DoNotOptimize(Text().rfind("the "));
  }
}

void ReplaceEngine(benchmark::State& state) {
  for (auto _ : state) {
    std::optional<std::string> replaced = ReplaceText(Text(), "ab", "xyz", CharMode::kSingleByte, true);
    Deliver(*replaced);
  }
}

void ReplaceStd(benchmark::State& state) {
  for (auto _ : state) {
    const std::string& text = Text();
    std::string out;
    size_t from = 0;
    for (size_t hit; (hit = text.find("ab", from)) != std::string::npos; from = hit + 2)
      out.append(text, from, hit - from).append("xyz");
    out.append(text, from);
    benchmark::DoNotOptimize(out.data());
  }
}

void SplitEngine(benchmark::State& state) {
  for (auto _ : state) {
    const std::string_view text = Text();
    const size_t cut = *SplitPosition(text, int(kTextSize / 2), CharMode::kSingleByte);
    Deliver(text.substr(0, cut));
    Deliver(text.substr(cut));
  }
}

void SplitStd(benchmark::State& state) {
  for (auto _ : state) {
    std::string first = Text().substr(0, kTextSize / 2);
    std::string second = Text().substr(kTextSize / 2);
    benchmark::DoNotOptimize(first.data());
    benchmark::DoNotOptimize(second.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<bench::Comparison> comparisons = {
      {"Index", "Index/engine", "Index/std::string"},
      {"Replace", "Replace/engine", "Replace/std::string"},
      {"Split", "Split/engine", "Split/std::string"},
  };
  benchmark::RegisterBenchmark("Index/engine", IndexEngine)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Index/std::string", IndexStd)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Replace/engine", ReplaceEngine)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Replace/std::string", ReplaceStd)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Split/engine", SplitEngine)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Split/std::string", SplitStd)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::ComparisonReporter reporter(comparisons, "std::string");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
