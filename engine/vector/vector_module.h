// The vector graphics module: the outline classes ("Outline", the groups
// and the curve kinds) and their natives.
#pragma once

#include "engine/script/module_registry.h"

void RegisterVectorModule(ModuleRegistrar& registrar);

inline constexpr EngineModule kVectorModule{"vector", RegisterVectorModule};
