#include "engine/app/kernel_classes.h"

#include "engine/app/app_model.h"
#include "engine/app/content_control.h"
#include "engine/app/history_memo.h"
#include "engine/app/library/library_class.h"
#include "engine/app/resource_manager.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/composite_class.h"
#include "engine/platform/composite_records.h"
#include "engine/platform/draw/color_types.h"
#include "engine/platform/draw/font_types.h"
#include "engine/platform/draw/image_environment_hooks.h"
#include "engine/platform/drawable_class.h"
#include "engine/platform/window_classes.h"
#include "engine/platform/wym_cursor.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_date_time.h"

namespace {

void (*g_scheduleRegistration)() = nullptr;

void RegisterSchedules() {
  if (g_scheduleRegistration) g_scheduleRegistration();
}

// String histories are resources: their class comes after "VResource".
void RegisterResourcesAndHistories() {
  InitializeResourceClasses();
  InitializeHistoryClasses();
}

// The accelerators' classes hang under the drawables'; the window settings
// record follows them.
void RegisterDrawingClasses() {
  InitializeDrawableClasses();
  RegisterAcceleratorTypes();
  InitializeCompositeSettingsClass();
}

void InitializeCursors() {
  InitializeCursorBaseClass();
  InitializeCursorClasses();
}

void RegisterKernelTypesWithColors() {
  SetColorTypeRegistration(InitializeColorTypes);
  RegisterKernelValueTypes();
}

// Every script class of the engine, registered in this order. A row without
// a registration belongs to a subsystem that is not part of the engine yet
// and registers nothing.
struct ClassRegistration {
  const char* subsystem;
  void (*registration)();
};

constexpr ClassRegistration kClassRegistrations[] = {
    {"kernel value types, colours and kernel classes", RegisterKernelTypesWithColors},
    {"fonts", InitializeFontClasses},
    {"dates and times", InitializeDateTimeClasses},
    {"languages", InitializeLanguageClasses},
    {"schedules, state machines and signals", RegisterSchedules},
    {"text type", nullptr},
    {"resources and string histories", RegisterResourcesAndHistories},
    {"joysticks", nullptr},
    {"drawing classes", RegisterDrawingClasses},
    {"content and page controls", InitializeContentAndPageControlClasses},
    {"bitmaps", InitializeImageEnvironment},
    {"windows", InitializeWindowClasses},
    // The cursor classes stand here until the 2D classes register: the base
    // class "Cursor", then the stock and resource cursors.
    {"cursors", InitializeCursors},
    {"modifiers and animators", nullptr},
    // With the dialogue types, the class "Dialogue" and the recordings of
    // user actions in their places.
    {"composites", InitializeCompositeClasses},
    // The settings class comes with the persistent settings.
    {"settings and the application class", InitializeAppClasses},
    // The 2D classes and interface styles come with their subsystems.
    {"2D classes, interface styles and the standard library", InitializeLibraryClasses},
    {"built-in file filters", nullptr},
};

}  // namespace

void SetScheduleClassRegistration(void (*registration)()) { g_scheduleRegistration = registration; }

void InitializeWYMKernelClasses() {
  for (const ClassRegistration& row : kClassRegistrations)
    if (row.registration) row.registration();
}
