// The interface module: frames and their layouts (the script class "Frame"
// and its value sets).
#pragma once

#include "engine/script/module_registry.h"

void RegisterUiModule(ModuleRegistrar& registrar);

inline constexpr EngineModule kUiModule{"ui", RegisterUiModule};
