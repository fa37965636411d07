// libFuzzer target: the ScriptY compiler on arbitrary text (compiled, not
// run) with every class of the engine.
#include "fuzz/compile_fuzz_entry.h"
#include "fuzz/fuzz_target_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_target::Host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return compile_fuzz::RunCompileFuzzInput(fuzz_target::Host(), data, size);
}
