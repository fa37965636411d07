// The script types and classes of the controls, each at its level of the
// engine's class table: the tuple type "Text" with the text type, the
// bitmap types and classes with the bitmaps, and the stock glyphs of the
// icon library. The interface module's
// registration calls InitializeControlClasses with its registrar.
#pragma once

#include "engine/script/module_registry.h"

void InitializeControlClasses(ModuleRegistrar& registrar);
