// The modules the animation tests run with: the drawing module and the
// animation module, registered as the engine registers them.
#pragma once

#include "engine/animation/animation_module.h"
#include "engine/platform/draw/drawing_module.h"

inline constexpr EngineModule kAnimationTestModules[] = {kDrawingModule, kAnimationModule};
