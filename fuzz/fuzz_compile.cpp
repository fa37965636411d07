// libFuzzer target: the ScriptY compiler on arbitrary text (compiled, not run).
#include "fuzz/compile_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return compile_fuzz::RunCompileFuzzInput(data, size);
}
