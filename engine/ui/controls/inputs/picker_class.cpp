#include "engine/ui/controls/inputs/picker_class.h"

#include "engine/ui/controls/colour/color_drop_list.h"
#include "engine/ui/controls/colour/color_evolve_drop_list.h"
#include "engine/ui/controls/colour/color_list_drop_list.h"
#include "engine/ui/controls/inputs/file_drop_list.h"
#include "engine/ui/controls/inputs/font_drop_list.h"
#include "engine/ui/controls/inputs/obj_value_drop_list.h"

// The colour lists and the evolving colours extend the colour drop list.
void InitializePickerClasses() {
  InitializeObjValueDropListClass();
  InitializeColorDropListClass();
  InitializeColorListDropListClass();
  InitializeColorEvolveDropListClass();
  InitializeFileDropListClass();
  InitializeFontDropListClass();
}
