// libFuzzer target: the compiled-file loader on arbitrary files, with every
// class of the engine.
#include "fuzz/compiled_fuzz_entry.h"
#include "fuzz/fuzz_target_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_target::Host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string work = fuzz_target::WorkFolder("compiled");
  return compiled_fuzz::RunCompiledFuzzInput(fuzz_target::Host(), work, data, size);
}
