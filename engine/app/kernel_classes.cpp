#include "engine/app/kernel_classes.h"

#include <iterator>

#include "engine/app/app_model.h"
#include "engine/app/content_control.h"
#include "engine/app/history_memo.h"
#include "engine/app/library/library_class.h"
#include "engine/app/resource_manager.h"
#include "engine/app/two_d_classes.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/composite_class.h"
#include "engine/platform/composite_records.h"
#include "engine/platform/draw/font_types.h"
#include "engine/platform/draw/image_environment_hooks.h"
#include "engine/platform/drawable_class.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_wrapper_class.h"
#include "engine/platform/window_classes.h"
#include "engine/platform/wym_cursor.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/types/class_origin.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_date_time.h"

namespace {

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

// The picture types and file filters, then the image objects.
void RegisterBitmapClasses() {
  InitializeImageEnvironment();
  InitializeImageObjectClasses();
  InitializeImageWrapperClasses();
}

// The standard library class and object, then the 2D classes.
void RegisterLibraryAnd2DClasses() {
  InitializeLibraryClasses();
  Initialize2DClasses();
}

// Every script class of the engine, registered in this order: each level's
// own classes, then those the modules register at that level. A level
// without classes of its own belongs to a module alone.
struct ClassTableRow {
  ClassLevel level;
  const char* subsystem;
  void (*registration)();
  // The engine's layer of the row's own classes, their class origin.
  const char* layer = nullptr;
};

constexpr ClassTableRow kClassTable[] = {
    // The kernel-types level of the modules (the colours) runs inside.
    {ClassLevel::kKernelTypes, "kernel value types, colours and kernel classes", RegisterKernelValueTypes, "script"},
    {ClassLevel::kFonts, "fonts", InitializeFontClasses, "platform"},
    {ClassLevel::kDatesAndTimes, "dates and times", InitializeDateTimeClasses, "script"},
    {ClassLevel::kLanguages, "languages", InitializeLanguageClasses, "script"},
    {ClassLevel::kSchedules, "schedules, state machines and signals", nullptr},
    {ClassLevel::kTextType, "text type", nullptr},
    {ClassLevel::kResources, "resources and string histories", RegisterResourcesAndHistories, "app"},
    {ClassLevel::kJoysticks, "joysticks", nullptr},
    {ClassLevel::kDrawables, "drawing classes", RegisterDrawingClasses, "platform"},
    {ClassLevel::kControls, "content and page controls", InitializeContentAndPageControlClasses, "app"},
    {ClassLevel::kBitmaps, "bitmaps", RegisterBitmapClasses, "platform"},
    {ClassLevel::kWindows, "windows", InitializeWindowClasses, "platform"},
    // The base class "Cursor"; the stock and resource cursors come with the
    // 2D classes.
    {ClassLevel::kCursors, "cursors", InitializeCursorBaseClass, "platform"},
    {ClassLevel::kModifiersAndAnimators, "modifiers and animators", nullptr},
    // With the dialogue types, the class "Dialogue" and the recordings of
    // user actions in their places.
    {ClassLevel::kComposites, "composites", InitializeCompositeClasses, "platform"},
    // The settings class comes with the persistent settings.
    {ClassLevel::kApplication, "settings and the application class", InitializeAppClasses, "app"},
    {ClassLevel::kLibrary, "2D classes, interface styles and the standard library", RegisterLibraryAnd2DClasses, "app"},
    {ClassLevel::kFileFilters, "built-in file filters", nullptr},
};

// One row per level, in the levels' order.
constexpr bool EveryLevelOnceInOrder() {
  if (std::size(kClassTable) != kClassLevelCount) return false;
  for (size_t i = 0; i < kClassLevelCount; ++i)
    if (kClassTable[i].level != ClassLevel(i)) return false;
  return true;
}
static_assert(EveryLevelOnceInOrder());

}  // namespace

void InitializeWYMKernelClasses() {
  for (const ClassTableRow& row : kClassTable) {
    if (row.registration) {
      const ClassOrigin origin(row.layer);
      row.registration();
    }
    // The kernel types run their modules' level themselves.
    if (row.level != ClassLevel::kKernelTypes) RegisterModuleClasses(row.level);
  }
}
