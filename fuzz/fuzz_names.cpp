// libFuzzer target: names and paths of any length and content through the
// name table and the named nodes.
#include "engine/core/core_context.h"
#include "fuzz/names_fuzz_entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static CoreContext context;  // the shared text buffer and the global lock
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return names_fuzz::RunNamesFuzzInput(data, size);
}
