// libFuzzer target: the stream and matrix data files that scripts name, and
// the same literals in script text.
#include "fuzz/data_file_fuzz_entry.h"
#include "fuzz/fuzz_target_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_target::Host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string work = fuzz_target::WorkFolder("data_file");
  return data_file_fuzz::RunDataFileFuzzInput(fuzz_target::Host(), work, data, size);
}
