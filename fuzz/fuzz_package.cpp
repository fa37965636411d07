// libFuzzer target: the package extraction on arbitrary archives.
#include <stdlib.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "fuzz/package_fuzz_entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterEngineModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static AppContext context;
  static const std::string work = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/wym_fuzz_package_XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string("/nonexistent");
  }();
  return package_fuzz::RunPackageFuzzInput(data, size, work);
}
