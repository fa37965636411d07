#include "engine/files/files_module.h"

#include "engine/files/built_in_file_filters.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_dialogue_settings.h"
#include "engine/files/file_dialogue_starter.h"
#include "engine/files/file_filter_registry.h"
#include "engine/files/file_filter_spec.h"
#include "engine/files/file_loader_classes.h"
#include "engine/files/file_times.h"
#include "engine/files/font_icon.h"
#include "engine/files/icon.h"
#include "engine/files/thumb_maker.h"
#include "engine/files/thumb_spec.h"
#include "engine/files/view_spec.h"

void RegisterFilesModule(ModuleRegistrar& registrar) {
  // The file-filter map's entries are kernel value types; the built-in
  // filter classes come last, when the classes they read exist.
  registrar.Classes(ClassLevel::kKernelTypes, InitializeFileFilterSpecClass);
  registrar.Classes(ClassLevel::kFileFilters, InitializeBuiltInFileFilterClasses);
  registrar.FileFilters({ChooseFileFilterClass, ImportFileByFilter, ExportFileByFilter});
  // With the bitmap classes, after "BitmapSpec", and before the standard
  // library, whose "ImageSpec" answers records.
  registrar.Classes(ClassLevel::kBitmaps, InitializeThumbSpecClass);
  // List entries, a unit of the 2D classes.
  registrar.ClassUnit("InitializeIconClasses", InitializeIconClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeFontIcons);
  // DirSpec and ViewSpec: after the map classes and "Frame".
  registrar.Classes(ClassLevel::kLibrary, InitializeDirSpecClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeViewSpecClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeFileLoaderClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeFileDialogueSettingsClass);
  FileFactHooks hooks = ThumbSpecFactHooks();
  hooks.modifiedTime = GetFileModifiedTime;
  registrar.FileFacts(hooks);
  registrar.FileDialogue(StartFileDialogue);
  registrar.Thumbnails(DeliverThumbnailMessage);
}
