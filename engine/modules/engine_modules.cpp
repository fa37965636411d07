#include "engine/modules/engine_modules.h"

#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/files/files_module.h"
#include "engine/media/media_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"

namespace {

// A level's classes register in this order. The outlines are 2D classes
// that the interface's classes name (a frame's client clip is an outline),
// so the vector module comes before the interface's.
constexpr EngineModule kEngineModules[] = {
    kDrawingModule,
    kVectorModule,
    kUiModule,
    kTextModule,
    kAnimationModule,
    kFilesModule,
    kMediaModule,
    k3DModule,
};

}  // namespace

std::span<const EngineModule> EngineModules() { return kEngineModules; }

void RegisterEngineModules() { RegisterModules(kEngineModules); }
