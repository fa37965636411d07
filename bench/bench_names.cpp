// The name table beside std::unordered_map<std::string, void*>: 10^5 names
// entered, looked up and removed, once as random names and once as the
// sequential "item0" … "item99999". The engine enters and finds each name
// the way a child's name is kept, qualified by its parent's identifier.
// After the runs one line per piece of work prints the engine's CPU time
// divided by the map's (below 1: the engine is faster); CPU time, because
// waiting for a busy machine's cores says nothing about either. Run with
// --benchmark_repetitions=5 for steadier figures: the ratios then use medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/name_table.h"
#include "engine/core/named_node.h"
#include "bench/bench_ratio.h"

namespace {

constexpr int kNameCount = 100000;
// Entering and searching must qualify names with the same parent identifier, or the lookups would
// ask for keys that were not entered.
constexpr long kParentId = 4711;

// Draws names until the set holds kNameCount different ones; a repeated draw is simply swallowed
// by the set. The fixed seed makes the names the same from run to run with the same standard
// library.
std::vector<std::string> RandomNames() {
  std::mt19937 random(2026);
  // Both ends are included: names have 4 to 16 letters, and 0 to 51 covers the 52 letters below.
  std::uniform_int_distribution<int> length(4, 16), letter(0, 51);
  const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::set<std::string> unique;
  while (unique.size() < size_t(kNameCount)) {
    std::string name(size_t(length(random)), ' ');
    for (char& c : name) c = letters[letter(random)];
    unique.insert(name);
  }
  std::vector<std::string> names(unique.begin(), unique.end());
  // The set hands its names out in sorted order; shuffling removes that order so that the random
  // case does not enter neighbours one after another.
  std::shuffle(names.begin(), names.end(), random);
  return names;
}

std::vector<std::string> SequentialNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kNameCount; ++i) names.push_back("item" + std::to_string(i));
  return names;
}

// Set 0 gives the random names, any other value the sequential ones. Both lists are built at the
// first call, which the benchmarks make before their timed loops.
const std::vector<std::string>& Names(int set) {
  static const std::vector<std::string> random = RandomNames(), sequential = SequentialNames();
  return set == 0 ? random : sequential;
}

// Only the table's own entries refer to it: never dereferenced.
NamedNode* Ref() {
  // One static byte gives the same non-null address on each call, so the table and the map are
  // handed equal values.
  static char dummy;
  return reinterpret_cast<NamedNode*>(&dummy);
}

// --- the engine ---

std::vector<long> EnterAll(VNameTable& table, const std::vector<std::string>& names) {
  std::vector<long> ids;
  ids.reserve(names.size());
  // A single buffer takes the qualified keys in turn, each overwriting the one before.
  char key[kQualifiedKeySize];
  for (const std::string& name : names) ids.push_back(table.EnterNode(QualifyName(key, name.c_str(), kParentId), Ref()));
  return ids;
}

// Removes by the identifiers that EnterAll collected, not by name, so no key is built here.
// RemoveMap, in contrast, erases by name.
void RemoveAll(VNameTable& table, const std::vector<long>& ids) {
  for (long id : ids) table.IDRemove(id);
}

// Each pass starts with a new, empty table. Building it, removing the entries and destroying it
// happen while the clock is paused, which leaves EnterAll, including its vector of identifiers, as
// the timed work.
void InsertEngine(benchmark::State& state, int set) {
  const auto& names = Names(set);
  std::optional<VNameTable> table;
  for (auto _ : state) {
    state.PauseTiming();
    table.emplace(17387);
    state.ResumeTiming();
    const std::vector<long> ids = EnterAll(*table, names);
    state.PauseTiming();
    RemoveAll(*table, ids);
    table.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

// Enters the names once before the loop, so a pass searches for kNameCount names that have all
// been entered under the same parent.
void LookupEngine(benchmark::State& state, int set) {
  const auto& names = Names(set);
  VNameTable table(17387);
  const std::vector<long> ids = EnterAll(table, names);
  for (auto _ : state)
    for (const std::string& name : names) benchmark::DoNotOptimize(table.QualifySearch(name.c_str(), kParentId, false));
  RemoveAll(table, ids);
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

// Keeps one table for all passes. The timed removal empties it again, so the paused entry of the
// next pass does not meet the same names a second time.
void RemoveEngine(benchmark::State& state, int set) {
  const auto& names = Names(set);
  VNameTable table(17387);
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<long> ids = EnterAll(table, names);
    state.ResumeTiming();
    RemoveAll(table, ids);
  }
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

// --- the anchor ---

using Map = std::unordered_map<std::string, void*>;

// The map grows from empty in each pass, so rehashing is part of the timed work. Its nodes are
// freed by clear while the clock is paused; what remains for the destructor is an empty map.
void InsertMap(benchmark::State& state, int set) {
  const auto& names = Names(set);
  for (auto _ : state) {
    Map map;
    for (const std::string& name : names) map.emplace(name, Ref());
    benchmark::DoNotOptimize(map);
    state.PauseTiming();
    map.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

void LookupMap(benchmark::State& state, int set) {
  const auto& names = Names(set);
  Map map;
  for (const std::string& name : names) map.emplace(name, Ref());
  for (auto _ : state)
    for (const std::string& name : names) benchmark::DoNotOptimize(map.find(name));
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

// Erasing leaves the bucket array in place, so refills after the first one need no rehashing; the
// refill is outside the timing in any case.
void RemoveMap(benchmark::State& state, int set) {
  const auto& names = Names(set);
  Map map;
  for (auto _ : state) {
    state.PauseTiming();
    for (const std::string& name : names) map.emplace(name, Ref());
    state.ResumeTiming();
    for (const std::string& name : names) map.erase(name);
  }
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

class RatioReporter : public bench::RatioReporter {
 public:
  // With repetitions the median stands for the benchmark.
  RatioReporter() : bench::RatioReporter("median", false) {}

  // Prints the usual report, then walks the collected times and starts a ratio from each map
  // entry, so a pair gives one line. "RandomNamesInsert/unordered_map" is cut to
  // "RandomNamesInsert", and its partner is looked up as "RandomNamesInsert/engine".
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const auto& [name, time] : Times()) {
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos || name.compare(slash + 1, std::string::npos, "unordered_map") != 0) continue;
      const std::string work = name.substr(0, slash);
      auto engine = Times().find(work + "/engine");
      // The engine's half can be absent, for instance when a benchmark filter left it out, and the
      // map's time is the divisor, so zero is passed over.
      if (engine == Times().end() || time <= 0) continue;
      PrintRatio(work.c_str(), "unordered_map", engine->second, time, 3);
    }
  }
};

}  // namespace

// Registers six benchmarks for each of the two name sets. The set number is bound as the extra
// argument of the benchmark function and ends up in Names.
int main(int argc, char** argv) {
  const char* sets[] = {"RandomNames", "SequentialNames"};
  for (int set = 0; set < 2; ++set) {
    const std::string prefix = sets[set];
    auto add = [&](const char* work, const char* who, void (*f)(benchmark::State&, int)) {
      benchmark::RegisterBenchmark((prefix + work + "/" + who).c_str(), f, set)->Unit(benchmark::kMillisecond);
    };
    add("Insert", "engine", InsertEngine);
    add("Insert", "unordered_map", InsertMap);
    add("Lookup", "engine", LookupEngine);
    add("Lookup", "unordered_map", LookupMap);
    add("Remove", "engine", RemoveEngine);
    add("Remove", "unordered_map", RemoveMap);
  }
  // Initialize takes the library's own flags out of argv; whatever is left is reported as unknown
  // and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
