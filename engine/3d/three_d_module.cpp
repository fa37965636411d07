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
  // Textures come with the composites, ahead of the scene's classes that
  // name them; the scene's classes are a unit of the 2D classes.
  registrar.Classes(ClassLevel::kComposites, InitializeTextureAndBrushClasses);
  registrar.ClassUnit("Initialize3DClasses", Initialize3DClasses);
}
