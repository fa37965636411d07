// ScriptY beside Lua 5.4: the same small programs compiled from text in
// process and run through the evaluator, and run by an embedded Lua state
// (the programs are the files of bench/programs).
// The programs: a recursive Fibonacci of 25, a loop summing 1 .. 10^6, a
// text built of 10^4 pieces, 10^5 method calls on an object, a foreach over
// 10^5 integers, 10^6 increments of a member of a named object, 10^6 calls
// of the built-in StrLength, 10^4 objects of a script class with three
// members made and deleted, a quicksort of 10^5 integers and a string-keyed map of 10^5
// entries (a MapDictionary beside a Lua table, entered by the first run and
// given new texts by the later ones). Compiling is done once,
// outside the timing; each iteration runs the program's "run" once, and
// then frees what it deleted, as a pass of the main loop does. A last pair
// loads a generated application file of 80,000 object declarations beside
// Lua loading the same data as one table constructor.
//
// After the runs one line per program prints the engine's CPU time divided
// by Lua's, and for the programs that hold much data a second line the
// ratio of their peak heap use. The first run of each program, before the
// timing, is measured: its peak heap use and the engine's work counts (the
// name-table entries made, the global-lock entries, nested ones included,
// and the takings of the lock that were no nested entry, and the heap
// allocations of one call) are printed at the end, and the engine's counts
// of its second call, which finds its frames and look-ups made. Run with
// --benchmark_repetitions=5 for steadier figures: the ratios then use
// medians.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <lua.hpp>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/heap_tally.h"
#include "engine/app/app_context.h"
#include "engine/app/kernel_classes.h"
#include "engine/core/work_counts.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/type_io.h"

namespace {

// A program is two files of bench/programs: "<work>.ybody", the body of an
// object with a method "run" answering an Int, and "<work>.lua", a chunk
// answering an integer or a function that answers it (so that data built
// once stays outside the timing). bench/player_vs_lua.sh runs the same files
// through the player and the Lua interpreter.
struct Program {
  const char* work;
  bool heavy;  // holds much data: its peak heap use is compared too
};

const Program kPrograms[] = {
    {"Fibonacci25", false},  {"LoopSum", false},         {"StringPieces", false}, {"MethodCalls", false},
    {"ForeachInts", false},  {"MemberAccess", false},    {"NativeCalls", false},  {"ObjectLifecycle", true},
    {"Quicksort", false},    {"StringMap", true},
};

std::string ProgramFile(const Program& program, const char* extension) {
  return std::string(WYM_BENCH_PROGRAMS) + "/" + program.work + extension;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The generated application file: this many objects, each with two members.
constexpr int kLoadedObjects = 80000;

// A fresh application context with the kernel classes and the library, and
// a root object under which programs are compiled and files loaded.
class ScriptHost {
 public:
  // The application folder is bench/programs, where the classes of the
  // programs lie.
  explicit ScriptHost(const std::string& systemFolder) {
    context_.systemPath = systemFolder;
    context_.workingPath = WYM_BENCH_PROGRAMS;
    InitializeWYMKernelClasses();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  ~ScriptHost() {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
  }
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  AppContext& Context() { return context_; }
  NamedObject* Root() { return root_; }

 private:
  AppContext context_;
  NamedObject* root_ = nullptr;
};

std::string g_folder;  // the benchmark's private system folder

// One program compiled into the body of a host's root object.
class ScriptProgram {
 public:
  explicit ScriptProgram(const std::string& body) : host_(g_folder), text_(body + "\n}") {
    SYCompiler compiler;
    compiler.PushLexica(text_.c_str(), 1, nullptr);
    compiler.PushOwner(host_.Root());
    compiler.Lexer().GetSym();
    compiler.ClassBody(false, false);
    compiler.PopOwner();
    compiler.PopLexica();
    ObjType* type = host_.Root()->MyClass();
    ObjName* found = type ? type->SearchMember("run") : nullptr;
    method_ = AsMeltedClass(found && found->IsType() ? static_cast<ObjType*>(found) : nullptr);
    io_ = method_ ? static_cast<TypeIO*>(method_->FirstIO()) : nullptr;
  }

  // The Int that "run" answers; false when it failed. What the run deleted
  // is freed before it returns.
  bool Run(int64_t& answer) {
    if (!io_) return false;
    TaggedValue result;
    NamedObject* root = host_.Root();
    const bool ran = (method_->Call(nullptr, root, nullptr, io_, result, root, root) & 1) == 0;
    host_.Context().DeleteObjectInQueue();
    answer = result.Kind() == kValueInt ? result.value.i : 0;
    result.Clearance();
    return ran && result.tag == nullptr;
  }

 private:
  ScriptHost host_;
  std::string text_;
  ObjMeltedClass* method_ = nullptr;
  TypeIO* io_ = nullptr;
};

// One program in a Lua state: a chunk that answers either the result or a
// function to call for it.
class LuaProgram {
 public:
  explicit LuaProgram(const std::string& file) : state_(luaL_newstate(), lua_close) {
    luaL_openlibs(state_.get());
    if (luaL_loadfile(state_.get(), file.c_str()) != LUA_OK) return;
    lua_pushvalue(state_.get(), -1);
    if (lua_pcall(state_.get(), 0, 1, 0) != LUA_OK) return;
    // A chunk answering a function keeps it as the program; else the
    // chunk itself is run each time.
    if (lua_isfunction(state_.get(), -1))
      lua_remove(state_.get(), -2);
    else
      lua_pop(state_.get(), 1);
    ready_ = true;
  }

  bool Run(int64_t& answer) {
    if (!ready_) return false;
    lua_State* L = state_.get();
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) return false;
    answer = int64_t(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return true;
  }

 private:
  std::unique_ptr<lua_State, void (*)(lua_State*)> state_;
  bool ready_ = false;
};

// Lua's integers have 64 bits, ScriptY's Int 32: answers are compared in 32.
bool SameAnswer(int64_t script, int64_t lua) { return int32_t(uint32_t(script)) == int32_t(uint32_t(lua)); }

// What one call of a program cost besides time.
struct CallCost {
  uint64_t nameEntries = 0;
  uint64_t lockEntries = 0;
  uint64_t lockTakings = 0;
  bench::HeapUse heap;
};

std::map<std::string, CallCost> g_costs;  // by benchmark name
// The same counts of the engine's second call, whose frames, value holders
// and remembered look-ups the first call made: what every later call costs.
std::map<std::string, CallCost> g_laterCosts;

// Runs `call` once with its heap use and the engine's counts measured.
template <typename Call>
CallCost Measure(Call&& call) {
  CallCost cost;
  const uint64_t names = NameEntriesMade();
  const uint64_t locks = GlobalLockEntries();
  const uint64_t takings = GlobalLockAcquisitions();
  {
    bench::HeapTally tally;
    call();
    cost.heap = tally.Use();
  }
  cost.nameEntries = NameEntriesMade() - names;
  cost.lockEntries = GlobalLockEntries() - locks;
  cost.lockTakings = GlobalLockAcquisitions() - takings;
  return cost;
}

void Publish(benchmark::State& state, const std::string& name, const CallCost& cost) {
  g_costs[name] = cost;
  state.counters["allocs"] = double(cost.heap.allocations);
  state.counters["peak_kB"] = double(cost.heap.peakBytes) / 1024;
}

void RunScript(benchmark::State& state, const Program* program) {
  ScriptProgram script(FileText(ProgramFile(*program, ".ybody")));
  LuaProgram lua(ProgramFile(*program, ".lua"));
  int64_t expected = 0, answer = 0;
  bool ran = false;
  const CallCost cost = Measure([&] { ran = script.Run(answer); });
  if (!lua.Run(expected) || !ran || !SameAnswer(answer, expected)) {
    state.SkipWithError("the ScriptY program failed or answered otherwise than Lua");
    return;
  }
  Publish(state, std::string(program->work) + "/engine", cost);
  g_laterCosts[std::string(program->work) + "/engine"] = Measure([&] { script.Run(answer); });
  for (auto _ : state) {
    script.Run(answer);
    benchmark::DoNotOptimize(answer);
  }
}

void RunLua(benchmark::State& state, const Program* program) {
  LuaProgram lua(ProgramFile(*program, ".lua"));
  int64_t answer = 0;
  bool ran = false;
  const CallCost cost = Measure([&] { ran = lua.Run(answer); });
  if (!ran) {
    state.SkipWithError("the Lua program failed");
    return;
  }
  Publish(state, std::string(program->work) + "/lua", cost);
  for (auto _ : state) {
    lua.Run(answer);
    benchmark::DoNotOptimize(answer);
  }
}

// ---- Loading ------------------------------------------------------------------------------

std::string ScriptDataPath() { return g_folder + "/data.yobj"; }
std::string LuaDataPath() { return g_folder + "/data.lua"; }

// The same objects twice: as ScriptY object declarations in one
// application object, and as one Lua table constructor.
void WriteLoadData() {
  std::ofstream script(ScriptDataPath());
  std::ofstream lua(LuaDataPath());
  script << "//by ULM3.00\nobject Data : Object\n{\n";
  lua << "return {\n";
  for (int i = 0; i < kLoadedObjects; ++i) {
    script << "  object o" << i << " : Object { x : Int = " << i << "; label : String = \"n" << i << "\"; };\n";
    lua << "  o" << i << " = { x = " << i << ", label = \"n" << i << "\" },\n";
  }
  script << "};\n";
  lua << "}\n";
}

// Loads the application file under the host's root and frees it again;
// false unless every object arrived.
bool LoadScriptData(ScriptHost& host) {
  unsigned char failed = 0;
  NamedObject* loaded = LoadEnvironment(ScriptDataPath().c_str(), host.Root(), failed);
  const bool complete = loaded && !failed && loaded->ChildNumber() == kLoadedObjects;
  if (loaded) host.Root()->DeleteChild(loaded, 0, 1);
  return complete;
}

// Loads the table in a fresh state and closes the state again.
bool LoadLuaData() {
  lua_State* L = luaL_newstate();
  const bool loaded = luaL_dofile(L, LuaDataPath().c_str()) == LUA_OK && lua_istable(L, -1);
  lua_close(L);
  return loaded;
}

void LoadScript(benchmark::State& state) {
  ScriptHost host(g_folder);
  if (!LoadScriptData(host)) {
    state.SkipWithError("the application file did not load whole");
    return;
  }
  Publish(state, "Load/engine", Measure([&] { LoadScriptData(host); }));
  for (auto _ : state) benchmark::DoNotOptimize(LoadScriptData(host));
}

void LoadLua(benchmark::State& state) {
  if (!LoadLuaData()) {
    state.SkipWithError("the Lua table did not load");
    return;
  }
  Publish(state, "Load/lua", Measure([] { LoadLuaData(); }));
  for (auto _ : state) benchmark::DoNotOptimize(LoadLuaData());
}

// ---- Report -------------------------------------------------------------------------------

struct MemoryComparison {
  std::string work;
  std::string engine;
  std::string lua;
};

// The time ratios, then the heap ratios and the counts of one call.
class ScriptReporter : public bench::ComparisonReporter {
 public:
  ScriptReporter(std::vector<bench::Comparison> comparisons, std::vector<MemoryComparison> memory)
      : ComparisonReporter(std::move(comparisons), "Lua 5.4"), memory_(std::move(memory)) {}

  void Finalize() override {
    ComparisonReporter::Finalize();
    for (const MemoryComparison& m : memory_) {
      const auto engine = g_costs.find(m.engine);
      const auto lua = g_costs.find(m.lua);
      if (engine == g_costs.end() || lua == g_costs.end() || lua->second.heap.peakBytes <= 0) continue;
      PrintRatio((m.work + " memory").c_str(), "Lua 5.4", double(engine->second.heap.peakBytes),
                 double(lua->second.heap.peakBytes), 2);
    }
    std::printf("\nOne call:\n");
    for (const auto& [name, cost] : g_costs)
      std::printf("%-24s name-table inserts %8llu  global-lock entries %9llu (taken %9llu)  heap allocations %8llu  "
                  "peak heap %8lld kB\n",
                  name.c_str(), static_cast<unsigned long long>(cost.nameEntries),
                  static_cast<unsigned long long>(cost.lockEntries), static_cast<unsigned long long>(cost.lockTakings),
                  static_cast<unsigned long long>(cost.heap.allocations),
                  static_cast<long long>(cost.heap.peakBytes / 1024));
    std::printf("\nA later call of the engine:\n");
    for (const auto& [name, cost] : g_laterCosts)
      std::printf("%-24s name-table inserts %8llu  global-lock entries %9llu (taken %9llu)  heap allocations %8llu\n",
                  name.c_str(), static_cast<unsigned long long>(cost.nameEntries),
                  static_cast<unsigned long long>(cost.lockEntries), static_cast<unsigned long long>(cost.lockTakings),
                  static_cast<unsigned long long>(cost.heap.allocations));
  }

 private:
  std::vector<MemoryComparison> memory_;
};

// The benchmark's system folder (error log, generated files), removed at
// the end.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code error;
    path_ = std::filesystem::temp_directory_path(error) / ("wym-bench-script-" + std::to_string(getpid()));
    std::filesystem::create_directories(path_ / "work", error);
  }
  ~PrivateFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("WYM_HEADLESS", "1", 1);
  RegisterEngineModules();
  PrivateFolder folder;
  g_folder = folder.Path();
  WriteLoadData();
  std::vector<bench::Comparison> comparisons;
  std::vector<MemoryComparison> memory;
  for (const Program& program : kPrograms) {
    const std::string work = program.work;
    benchmark::RegisterBenchmark((work + "/engine").c_str(), RunScript, &program)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((work + "/lua").c_str(), RunLua, &program)->Unit(benchmark::kMillisecond);
    comparisons.push_back({work, work + "/engine", work + "/lua"});
    if (program.heavy) memory.push_back({work, work + "/engine", work + "/lua"});
  }
  benchmark::RegisterBenchmark("Load/engine", LoadScript)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Load/lua", LoadLua)->Unit(benchmark::kMillisecond);
  comparisons.push_back({"load", "Load/engine", "Load/lua"});
  memory.push_back({"load", "Load/engine", "Load/lua"});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScriptReporter reporter(std::move(comparisons), std::move(memory));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
