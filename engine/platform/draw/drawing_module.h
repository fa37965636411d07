// The drawing layer's part in the module registry: its colour types
// ("Color", "RGBA", "RGB") are kernel types, which the types made of
// colours follow.
#pragma once

#include "engine/script/module_registry.h"

void RegisterDrawingModule(ModuleRegistrar& registrar);

inline constexpr EngineModule kDrawingModule{"drawing", RegisterDrawingModule};
