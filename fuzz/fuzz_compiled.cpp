// libFuzzer target: the compiled-file reader on arbitrary files.
#include "fuzz/compiled_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return compiled_fuzz::RunCompiledFuzzInput(data, size);
}
