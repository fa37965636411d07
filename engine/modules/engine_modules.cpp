#include "engine/modules/engine_modules.h"

#include "engine/animation/animation_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"

namespace {

constexpr EngineModule kEngineModules[] = {
    kDrawingModule,
    kUiModule,
    kTextModule,
    kVectorModule,
    kAnimationModule,
};

}  // namespace

std::span<const EngineModule> EngineModules() { return kEngineModules; }

void RegisterEngineModules() { RegisterModules(kEngineModules); }
