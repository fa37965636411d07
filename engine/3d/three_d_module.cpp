#include "engine/3d/three_d_module.h"

void Register3DModule(ModuleRegistrar& /*registrar*/) {
  // The 3D world's units of the 2D classes and its hooks register here as
  // they come.
}
