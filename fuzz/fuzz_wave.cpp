// libFuzzer target: the RIFF walk of wave files on arbitrary bytes.
#include "fuzz/wave_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wave_fuzz::RunWaveFuzzInput(data, size);
}
