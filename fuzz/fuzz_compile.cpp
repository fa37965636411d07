// libFuzzer target: the ScriptY compiler on arbitrary text (compiled, not
// run) with every class of the engine.
#include "engine/modules/engine_modules.h"
#include "fuzz/compile_fuzz_entry.h"

namespace {
compile_fuzz::CompileHost* g_host = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterEngineModules();
  static compile_fuzz::CompileHost host;
  g_host = &host;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return compile_fuzz::RunCompileFuzzInput(*g_host, data, size);
}
