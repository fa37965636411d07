#include "engine/ui/controls/controls_class.h"

#include "engine/ui/controls/buttons/bitmap_class.h"
#include "engine/ui/controls/text/text_value.h"

void InitializeControlClasses(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kTextType, InitializeTextType);
  registrar.Classes(ClassLevel::kBitmaps, InitializeBitmapClasses);
}
