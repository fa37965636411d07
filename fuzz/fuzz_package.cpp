// libFuzzer target: the package extraction on arbitrary archives.
#include <string>

#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "fuzz/fuzz_target_host.h"
#include "fuzz/package_fuzz_entry.h"

// Registers the engine's modules once, before any input; the first input then makes the
// application context and work folder that all later inputs share.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterEngineModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static AppContext context;
  static const std::string work = fuzz_target::WorkFolder("package");
  return package_fuzz::RunPackageFuzzInput(data, size, work);
}
