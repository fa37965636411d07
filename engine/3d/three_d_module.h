// The 3D module: the 3D world's views, scene nodes, materials, lights,
// surfaces and worlds.
#pragma once

#include "engine/script/module_registry.h"

void Register3DModule(ModuleRegistrar& registrar);

inline constexpr EngineModule k3DModule{"3d", Register3DModule};
