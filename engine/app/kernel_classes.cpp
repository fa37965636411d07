#include "engine/app/kernel_classes.h"

#include "engine/script/objects/language_spec.h"
#include "engine/script/types/kernel_types.h"

void InitializeWYMKernelClasses() {
  RegisterKernelValueTypes();
  InitializeLanguageClasses();
}
