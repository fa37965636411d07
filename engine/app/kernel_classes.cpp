#include "engine/app/kernel_classes.h"

#include "engine/platform/draw/color_types.h"
#include "engine/script/types/kernel_types.h"

void InitializeWYMKernelClasses() {
  SetColorTypeRegistration(InitializeColorTypes);
  RegisterKernelValueTypes();
}
