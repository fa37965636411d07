#include "engine/ui/ui_module.h"

#include "engine/ui/containers/frame/frame_class.h"

void RegisterUiModule(ModuleRegistrar& registrar) {
  // With the 2D classes, after the drawables whose class they extend.
  registrar.Classes(ClassLevel::kLibrary, InitializeFrameClasses);
}
