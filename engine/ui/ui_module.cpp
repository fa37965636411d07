#include "engine/ui/ui_module.h"

#include "engine/ui/containers/docking/docking_class.h"
#include "engine/ui/containers/forms/form.h"
#include "engine/ui/containers/frame/frame_class.h"
#include "engine/ui/containers/groups/group_class.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/buttons/button_class.h"
#include "engine/ui/controls/colour/color_dialog.h"
#include "engine/ui/controls/colour/color_drop_list.h"
#include "engine/ui/controls/colour/color_evolve_drop_list.h"
#include "engine/ui/controls/colour/color_list_drop_list.h"
#include "engine/ui/controls/colour/color_widget_class.h"
#include "engine/ui/controls/controls_class.h"
#include "engine/ui/controls/inputs/file_drop_list.h"
#include "engine/ui/controls/inputs/font_drop_list.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/controls/inputs/obj_value_drop_list.h"
#include "engine/ui/controls/inputs/value_input_class.h"
#include "engine/ui/controls/label/label_class.h"
#include "engine/ui/controls/menus/drop_list.h"
#include "engine/ui/controls/menus/image_input.h"
#include "engine/ui/controls/menus/menu_class.h"
#include "engine/ui/controls/menus/wrapper_class.h"
#include "engine/ui/controls/sashes/sash.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/tables/table.h"
#include "engine/ui/controls/text/log_on_dialogue.h"
#include "engine/ui/controls/text/message_button.h"
#include "engine/ui/controls/text/package_path_dialogue.h"
#include "engine/ui/controls/text/text_line.h"

void RegisterUiModule(ModuleRegistrar& registrar) {
  // The text values and the bitmap types and classes, at their own levels.
  InitializeControlClasses(registrar);
  // With the 2D classes, after the drawables whose class they extend.
  registrar.Classes(ClassLevel::kLibrary, InitializeLabelClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeFrameClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeGroupClasses);
  // The table forms extend frames; their headers come from anywhere.
  registrar.Classes(ClassLevel::kLibrary, InitializeFormClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeScaleClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeSashClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeHeaderClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeTableClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeTextInputClasses);
  // The window wrapper needs "Composite"; buttons come with the 2D classes.
  registrar.Classes(ClassLevel::kComposites, InitializeWrapperClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeButtonClasses);
  // The value inputs are frames of toggle buttons.
  registrar.Classes(ClassLevel::kLibrary, InitializeValueInputClasses);
  // The image input registers with the value inputs.
  registrar.Classes(ClassLevel::kLibrary, InitializeImageInputClass);
  // The colour field and widgets: colour bars on "Scale", colour-stop
  // sliders on "MultiThumbSlider".
  registrar.Classes(ClassLevel::kLibrary, InitializeColorDialogueClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeColorDialogClass);
  // Menus extend frames and composites.
  registrar.Classes(ClassLevel::kLibrary, InitializeMenuClasses);
  // Number inputs are drop items made of a text input and two buttons.
  registrar.Classes(ClassLevel::kLibrary, InitializeUpDownInputClasses);
  // The colour pad edits with number inputs.
  registrar.Classes(ClassLevel::kLibrary, InitializeColorPadClass);
  // The docks and toolbars extend frames and composites.
  registrar.Classes(ClassLevel::kLibrary, InitializeDockingClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeDropListClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeFileDropListClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeFontDropListClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeObjValueDropListClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeColorDropListClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeColorListDropListClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeColorEvolveDropListClass);
  // The built-in dialogues, for the compiled-file reader, the packages and
  // the message boxes of the layers below.
  registrar.Dialogues(DialogueHooks{RunMessageDialogue, RunLogOnDialogue, StartPackagePathDialogue});
}
