/*
 * Registers the colour types' initializer at the kernel-types level.
 */
#include "engine/platform/draw/drawing_module.h"

#include "engine/platform/draw/color_types.h"

void RegisterDrawingModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kKernelTypes, InitializeColorTypes);
}
