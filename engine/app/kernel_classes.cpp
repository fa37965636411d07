#include "engine/app/kernel_classes.h"

#include "engine/platform/draw/color_types.h"
#include "engine/platform/draw/font_types.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/types/kernel_types.h"

void InitializeWYMKernelClasses() {
  SetColorTypeRegistration(InitializeColorTypes);
  RegisterKernelValueTypes();
  InitializeFontClasses();
  // Languages use the font types.
  InitializeLanguageClasses();
}
