// What the libFuzzer targets with every class of the engine share: the one
// application context they start with the engine's modules registered, and
// a private work folder made once per run for the files an input becomes.
#pragma once

#include <stdlib.h>

#include <string>

#include "engine/modules/engine_modules.h"
#include "fuzz/compile_fuzz_entry.h"

namespace fuzz_target {

// Made at the first call; LLVMFuzzerInitialize makes it before any input.
inline compile_fuzz::CompileHost& Host() {
  static compile_fuzz::CompileHost& host = [] () -> compile_fuzz::CompileHost& {
    RegisterEngineModules();
    static compile_fuzz::CompileHost made;
    return made;
  }();
  return host;
}

// A fresh folder below $TMPDIR (else /tmp) named after the target; a folder
// that cannot be made leaves a path no input can write to.
inline std::string WorkFolder(const char* target) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/wym_fuzz_" + target + "_XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string("/nonexistent");
}

}  // namespace fuzz_target
