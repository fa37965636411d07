// libFuzzer target: the stream and matrix data files that scripts name, and
// the same literals in script text.
#include <stdlib.h>

#include <string>

#include "engine/modules/engine_modules.h"
#include "fuzz/data_file_fuzz_entry.h"

namespace {
compile_fuzz::CompileHost* g_host = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterEngineModules();
  static compile_fuzz::CompileHost host;
  g_host = &host;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string work = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/wym_fuzz_data_file_XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string("/nonexistent");
  }();
  return data_file_fuzz::RunDataFileFuzzInput(*g_host, work, data, size);
}
