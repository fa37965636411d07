#include "engine/3d/three_d_module.h"

#include "engine/3d/scene/scene_classes.h"
#include "engine/3d/scene/texture_classes.h"

namespace {

void InitializeTextureAndBrushClasses() {
  InitializeTextureClasses();
  InitializeTextureBrushClass();
}

}  // namespace

void Register3DModule(ModuleRegistrar& registrar) {
  // The scene's classes, a unit of the 2D classes.
  registrar.ClassUnit("Initialize3DClasses", Initialize3DClasses);
  registrar.Classes(ClassLevel::kComposites, InitializeTextureAndBrushClasses);
}
