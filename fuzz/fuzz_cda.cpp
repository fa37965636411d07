// libFuzzer target: CD audio track files (".cda") on arbitrary bytes.
#include "fuzz/wave_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wave_fuzz::RunCdaFuzzInput(data, size);
}
