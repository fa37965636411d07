// The modules the animator tests run with: the drawing module, the vector
// module (whose outline classes the modified outline builds on) and the
// animation module, registered as the engine registers them.
#pragma once

#include "engine/animation/animation_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/vector/vector_module.h"

inline constexpr EngineModule kAnimatorTestModules[] = {kDrawingModule, kVectorModule, kAnimationModule};
