// The text module: the hypertext document, its styles, its markup and its
// script classes, the text flow, and the multi-line text editor.
#pragma once

#include "engine/script/module_registry.h"

void RegisterTextModule(ModuleRegistrar& registrar);

inline constexpr EngineModule kTextModule{"text", RegisterTextModule};
