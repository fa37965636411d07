// The animation module: the schedule, state machine and signal classes, the
// key-point animation classes, the transitions, the animators and modifiers,
// and the writer that turns a compiled schedule's clauses into its source.
#pragma once

#include "engine/script/module_registry.h"

void RegisterAnimationModule(ModuleRegistrar& registrar);

inline constexpr EngineModule kAnimationModule{"animation", RegisterAnimationModule};
