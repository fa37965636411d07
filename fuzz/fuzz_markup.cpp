// libFuzzer target: the hypertext markup reader and writer on arbitrary
// markup.
#include "fuzz/markup_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return markup_fuzz::RunMarkupFuzzInput(data, size);
}
