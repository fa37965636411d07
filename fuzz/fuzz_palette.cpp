// libFuzzer target: the palette file reader on arbitrary bytes.
#include "fuzz/palette_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return palette_fuzz::RunPaletteFuzzInput(data, size);
}
