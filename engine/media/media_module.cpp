#include "engine/media/media_module.h"

void RegisterMediaModule(ModuleRegistrar& /*registrar*/) {
  // The network clients and network play register their classes and hooks
  // here as they come.
}
