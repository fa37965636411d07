// libFuzzer target: a folder's "_dir.yspc" and "_view.yspc" when the
// application does not own the folder: read as data.
#include "fuzz/folder_spec_fuzz_entry.h"
#include "fuzz/fuzz_target_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_target::Host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string work = fuzz_target::WorkFolder("folder_spec");
  return folder_spec_fuzz::RunFolderSpecFuzzInput(fuzz_target::Host(), work, data, size);
}
