#include "engine/3d/three_d_module.h"

#include "engine/3d/scene/texture_classes.h"

namespace {

void InitializeTextureAndBrushClasses() {
  InitializeTextureClasses();
  InitializeTextureBrushClass();
}

}  // namespace

void Register3DModule(ModuleRegistrar& registrar) {
  // The 3D world's units of the 2D classes and its hooks register here as
  // they come.
  registrar.Classes(ClassLevel::kComposites, InitializeTextureAndBrushClasses);
}
