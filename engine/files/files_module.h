// The file-browsing module: the picture records of files and the file
// dialogue.
#pragma once

#include "engine/script/module_registry.h"

void RegisterFilesModule(ModuleRegistrar& registrar);

inline constexpr EngineModule kFilesModule{"files", RegisterFilesModule};
