// libFuzzer target: a folder's thumbnail index and grid picture read,
// checked, completed, written and read back.
#include "fuzz/fuzz_target_host.h"
#include "fuzz/thumb_cache_fuzz_entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_target::Host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string work = fuzz_target::WorkFolder("thumb_cache");
  return thumb_cache_fuzz::RunThumbCacheFuzzInput(fuzz_target::Host(), work, data, size);
}
