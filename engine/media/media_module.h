// The media module: network transfer (the HTTP and FTP clients, downloads)
// and network play; sound and movies join it.
#pragma once

#include "engine/script/module_registry.h"

void RegisterMediaModule(ModuleRegistrar& registrar);

inline constexpr EngineModule kMediaModule{"media", RegisterMediaModule};
