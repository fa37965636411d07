// libFuzzer target: object texts and files through the loader with every
// class of the engine, and back through the object writer.
#include "fuzz/object_text_fuzz_entry.h"
#include "fuzz/fuzz_target_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_target::Host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string work = fuzz_target::WorkFolder("object_text");
  return object_text_fuzz::RunObjectTextFuzzInput(fuzz_target::Host(), work, data, size);
}
