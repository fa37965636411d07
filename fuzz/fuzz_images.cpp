// libFuzzer target: the image file readers on arbitrary bytes, and the same
// bytes as layered image files and files of a picture format plug-in with
// every class of the engine.
#include "fuzz/fuzz_target_host.h"
#include "fuzz/image_file_fuzz_entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_target::Host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string work = fuzz_target::WorkFolder("images");
  return image_file_fuzz::RunImageFileFuzzInput(fuzz_target::Host(), work, data, size);
}
