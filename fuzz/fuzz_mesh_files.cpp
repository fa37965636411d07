// libFuzzer target: mesh text and DXF drawings read into a face set.
#include "fuzz/fuzz_target_host.h"
#include "fuzz/mesh_files_fuzz_entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_target::Host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  compile_fuzz::CompileHost& host = fuzz_target::Host();
  const int status = mesh_files_fuzz::RunMeshFilesFuzzInput(host.Root(), data, size);
  host.Clear();
  return status;
}
