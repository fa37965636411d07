// libFuzzer target: the image file readers on arbitrary bytes.
#include "fuzz/image_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return image_fuzz::RunImageFuzzInput(data, size);
}
