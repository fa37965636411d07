/*
 * Hands the registrar the initialisers of the interface's script classes in three ways: by class
 * level, through a direct call that takes the registrar, and as named units. The joystick and
 * window wrapper classes go in at levels of their own, while the 2D widget classes go in as units.
 * The same function then fills two sets of hooks with function pointers, one passed to the
 * registrar and one stored in a global, so that code elsewhere can run dialogues and build their
 * title bars without naming the functions behind them.
 */
#include "engine/ui/ui_module.h"

#include "engine/platform/app_dialogue.h"
#include "engine/ui/containers/books/book_class.h"
#include "engine/ui/containers/dialogue/dialogue_title_bar.h"
#include "engine/ui/containers/docking/docking_class.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace_config.h"
#include "engine/ui/containers/forms/form.h"
#include "engine/ui/containers/frame/frame_class.h"
#include "engine/ui/containers/groups/group_class.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/containers/tabs/tabbed_frame_class.h"
#include "engine/ui/controls/buttons/button_class.h"
#include "engine/ui/controls/colour/color_widget_class.h"
#include "engine/ui/controls/controls_class.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/controls/inputs/picker_class.h"
#include "engine/ui/controls/inputs/value_input_class.h"
#include "engine/ui/controls/joystick/joy_controller.h"
#include "engine/ui/controls/label/label_class.h"
#include "engine/ui/controls/menus/drop_list.h"
#include "engine/ui/controls/menus/menu_class.h"
#include "engine/ui/controls/menus/wrapper_class.h"
#include "engine/ui/controls/sashes/sash.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/tables/table.h"
#include "engine/ui/controls/text/log_on_dialogue.h"
#include "engine/ui/controls/text/message_button.h"
#include "engine/ui/controls/text/package_path_dialogue.h"
#include "engine/ui/controls/text/text_line.h"

// The module record in the header stores this function's address, so its signature has to stay as
// that record expects. A new family of widgets needs its header included above and a ClassUnit
// call of its own here, because an initialiser is reached only by being named in this function.
void RegisterUiModule(ModuleRegistrar& registrar) {
  // The text values and the bitmap types and classes, at their own levels.
  InitializeControlClasses(registrar);
  // The joystick controller comes before the drawing classes.
  registrar.Classes(ClassLevel::kJoysticks, InitializeJoyControllerClasses);
  // Gets the registrar itself instead of being passed to it, so what it registers is decided
  // inside that call.
  RegisterJoystickCalls(registrar);
  // The window wrapper needs "Composite".
  registrar.Classes(ClassLevel::kComposites, InitializeWrapperClasses);
  // The units of the 2D classes; the group fixes their order.
  registrar.ClassUnit("InitializeLabelClasses", InitializeLabelClasses);
  // The string repeats the function's name but the compiler does not compare the two, so rename
  // both together. The initialiser is passed as a function and not called here; when it runs is up
  // to the registrar.
  registrar.ClassUnit("InitializeButtonClasses", InitializeButtonClasses);
  registrar.ClassUnit("InitializeFrameClasses", InitializeFrameClasses);
  registrar.ClassUnit("InitializeScaleClasses", InitializeScaleClasses);
  registrar.ClassUnit("InitializeTextInputClasses", InitializeTextInputClasses);
  registrar.ClassUnit("InitializeSashClasses", InitializeSashClasses);
  registrar.ClassUnit("InitializeGroupClasses", InitializeGroupClasses);
  registrar.ClassUnit("InitializeHeaderClasses", InitializeHeaderClasses);
  registrar.ClassUnit("InitializeTableClasses", InitializeTableClasses);
  registrar.ClassUnit("InitializeCaptionClasses", InitializeCaptionClasses);
  registrar.ClassUnit("InitializeWorkspaceConfigTypes", InitializeWorkspaceConfigTypes);
  registrar.ClassUnit("InitializeDockingClasses", InitializeDockingClasses);
  registrar.ClassUnit("InitializeMenuClasses", InitializeMenuClasses);
  registrar.ClassUnit("InitializeDropListClass", InitializeDropListClass);
  registrar.ClassUnit("InitializeFormClasses", InitializeFormClasses);
  registrar.ClassUnit("InitializeTabbedFrameClasses", InitializeTabbedFrameClasses);
  registrar.ClassUnit("InitializeUpDownInputClasses", InitializeUpDownInputClasses);
  registrar.ClassUnit("InitializeValueInputClasses", InitializeValueInputClasses);
  registrar.ClassUnit("InitializeColorDialogueClasses", InitializeColorDialogueClasses);
  registrar.ClassUnit("InitializePickerClasses", InitializePickerClasses);
  registrar.ClassUnit("InitializeBookClasses", InitializeBookClasses);
  // The built-in dialogues, for the compiled-file reader, the packages and
  // the message boxes of the layers below.
  registrar.Dialogues(DialogueHooks{RunMessageDialogue, RunLogOnDialogue, StartPackagePathDialogue});
  // Every dialogue's own title bar.
  g_dialogueTitleBar = DialogueTitleBarHooks{MakeDialogueTitleBar, ArrangeDialogueTitleBar, BorderDialogueContent};
}
