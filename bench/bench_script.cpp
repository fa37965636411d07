// ScriptY beside Lua 5.4: the same small programs compiled from text in
// process and run through the evaluator, and run by an embedded Lua state.
// The programs: a recursive Fibonacci of 25, a loop summing 1 .. 10^6, a
// text built of 10^4 pieces, 10^5 method calls on an object and a foreach
// over 10^5 integers. Compiling is done once, outside the timing; each
// iteration runs the program's "run" once. After the runs one line per
// program prints the engine's CPU time divided by Lua's. Run with
// --benchmark_repetitions=5 for steadier figures: the ratios then use
// medians.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <lua.hpp>
#include <memory>
#include <string>

#include "bench/bench_ratio.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/type_io.h"
#include "tests/support/script_host.h"

namespace {

struct Program {
  const char* work;
  const char* script;  // a body with a method "run" answering an Int
  const char* lua;     // a chunk answering an integer
};

const Program kPrograms[] = {
    {"Fibonacci25",
     "func fib(n: Int): Int { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }"
     " func run(): Int { return fib(25); }",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib(25)"},
    {"LoopSum", "func run(): Int { s: Int = 0; i: Int = 0; for (i = 1; i <= 1000000; i++) s += i; return s; }",
     "local s = 0 for i = 1, 1000000 do s = s + i end return s"},
    {"StringPieces",
     "func run(): Int { s: String = \"\"; i: Int = 0; for (i = 0; i < 10000; i++) s = s + \"ab\"; return 1; }",
     "local s = '' for i = 1, 10000 do s = s .. 'ab' end return 1"},
    {"MethodCalls",
     "object counter : Object { n: Int = 0; func add(k: Int) { n = n + k; } }"
     " func run(): Int { i: Int = 0; counter.n = 0; for (i = 0; i < 100000; i++) counter.add(1); return counter.n; }",
     "local counter = { n = 0 } function counter:add(k) self.n = self.n + k end"
     " for i = 1, 100000 do counter:add(1) end return counter.n"},
    {"ForeachInts", "v: Int[100000]; func run(): Int { s: Int = 0; foreach (x in v) s += x + 1; return s; }",
     "local t = {} for i = 1, 100000 do t[i] = 0 end"
     " return function() local s = 0 for _, x in ipairs(t) do s = s + x + 1 end return s end"},
};

// One program compiled into the body of a host's root object.
class ScriptProgram {
 public:
  explicit ScriptProgram(const char* body) : text_(std::string(body) + "\n}") {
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

  // The Int that "run" answers; false when it failed.
  bool Run(int64_t& answer) {
    if (!io_) return false;
    TaggedValue result;
    NamedObject* root = host_.Root();
    const bool ran = (method_->Call(nullptr, root, nullptr, io_, result, root, root) & 1) == 0;
    answer = result.Kind() == kValueInt ? result.value.i : 0;
    result.Clearance();
    return ran && result.tag == nullptr;
  }

 private:
  testing_support::ScriptHost host_;
  std::string text_;
  ObjMeltedClass* method_ = nullptr;
  TypeIO* io_ = nullptr;
};

// One program in a Lua state: a chunk that answers either the result or a
// function to call for it (so that data built once stays outside the timing).
class LuaProgram {
 public:
  explicit LuaProgram(const char* chunk) : state_(luaL_newstate(), lua_close) {
    luaL_openlibs(state_.get());
    if (luaL_loadstring(state_.get(), chunk) != LUA_OK) return;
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

void RunScript(benchmark::State& state, const Program* program) {
  ScriptProgram script(program->script);
  LuaProgram lua(program->lua);
  int64_t expected = 0, answer = 0;
  if (!lua.Run(expected) || !script.Run(answer) || !SameAnswer(answer, expected)) {
    state.SkipWithError("the ScriptY program failed or answered otherwise than Lua");
    return;
  }
  for (auto _ : state) {
    script.Run(answer);
    benchmark::DoNotOptimize(answer);
  }
}

void RunLua(benchmark::State& state, const Program* program) {
  LuaProgram lua(program->lua);
  int64_t answer = 0;
  if (!lua.Run(answer)) {
    state.SkipWithError("the Lua program failed");
    return;
  }
  for (auto _ : state) {
    lua.Run(answer);
    benchmark::DoNotOptimize(answer);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const Program& program : kPrograms) {
    const std::string work = program.work;
    benchmark::RegisterBenchmark((work + "/engine").c_str(), RunScript, &program)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((work + "/lua").c_str(), RunLua, &program)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::vector<bench::Comparison> comparisons;
  for (const Program& program : kPrograms)
    comparisons.push_back({program.work, std::string(program.work) + "/engine", std::string(program.work) + "/lua"});
  bench::ComparisonReporter reporter(std::move(comparisons), "Lua 5.4");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
