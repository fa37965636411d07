// The shared library wymengine is the engine archive linked whole. Loading
// it registers the engine's modules, before any program can make the
// application context.
#include "engine/modules/engine_modules.h"

namespace {

[[maybe_unused]] const bool g_modulesRegistered = [] {
  RegisterEngineModules();
  return true;
}();

}  // namespace
