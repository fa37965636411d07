#include "engine/files/files_module.h"

#include "engine/files/built_in_file_filters.h"
#include "engine/files/class_icon.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_dialogue.h"
#include "engine/files/file_dialogue_settings.h"
#include "engine/files/file_dialogue_starter.h"
#include "engine/files/file_editor_launch.h"
#include "engine/files/file_browser.h"
#include "engine/files/file_filter_registry.h"
#include "engine/files/file_filter_spec.h"
#include "engine/files/file_input.h"
#include "engine/files/file_icon.h"
#include "engine/files/file_loader_classes.h"
#include "engine/files/file_view.h"
#include "engine/files/dropped_item_window.h"
#include "engine/files/object_file_dialogue.h"
#include "engine/files/file_times.h"
#include "engine/files/font_icon.h"
#include "engine/files/icon.h"
#include "engine/files/icon_view.h"
#include "engine/files/image_thumb.h"
#include "engine/files/object_icon.h"
#include "engine/files/string_icon.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_index_pool.h"
#include "engine/files/thumb_maker.h"
#include "engine/files/thumb_spec.h"
#include "engine/files/thumb_viewer.h"
#include "engine/files/view_spec.h"

namespace {

// "Icon", the icons built on it and the view that holds them; "StringIcon",
// whose entries the lists of the later units make, last.
void InitializeIconModuleClasses() {
  InitializeIconClasses();
  InitializeObjectIconClass();
  InitializeClassIconClass();
  InitializeIconViewClass();
  InitializeStringIconClass();
}

// A drop's end writes the indexes of the virtual folders it went to.
void SaveThumbIndexesOfDrop() { ClearThumbSpecPool(true); }

}  // namespace

void RegisterFilesModule(ModuleRegistrar& registrar) {
  // The file-filter map's entries are kernel value types; the built-in
  // filter classes come last, when the classes they read exist.
  registrar.Classes(ClassLevel::kKernelTypes, InitializeFileFilterSpecClass);
  registrar.Classes(ClassLevel::kFileFilters, InitializeBuiltInFileFilterClasses);
  registrar.FileFilters({ChooseFileFilterClass, ImportFileByFilter, ExportFileByFilter});
  // With the bitmap classes, after "BitmapSpec", and before the standard
  // library, whose "ImageSpec" answers records.
  registrar.Classes(ClassLevel::kBitmaps, InitializeThumbSpecClass);
  // Icons and icon views, a unit of the 2D classes.
  registrar.ClassUnit("InitializeIconClasses", InitializeIconModuleClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeFontIcons);
  // DirSpec and ViewSpec: after the map classes and "Frame".
  registrar.Classes(ClassLevel::kLibrary, InitializeDirSpecClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeViewSpecClass);
  // File icons: after "Icon".
  registrar.Classes(ClassLevel::kLibrary, InitializeFileIconClasses);
  // The file browser: after "IconView", whose "BrowserStyle" it takes.
  registrar.Classes(ClassLevel::kLibrary, InitializeFileBrowserClass);
  // Thumbnail cells and frames: after "FileIcon" and "Frame".
  registrar.Classes(ClassLevel::kLibrary, InitializeImageThumbClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeThumbFrameClass);
  registrar.Classes(ClassLevel::kLibrary, InitializeThumbViewerClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeFileLoaderClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeFileDialogueSettingsClass);
  // The file view and the folder controls: after "FileDlgSettings".
  registrar.Classes(ClassLevel::kLibrary, InitializeFileViewClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeFileDialogueClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeFolderControlClasses);
  FileFactHooks hooks = ThumbSpecFactHooks();
  hooks.modifiedTime = GetFileModifiedTime;
  registrar.FileFacts(hooks);
  registrar.FileDialogue(StartFileDialogue);
  registrar.DataFileDialogue(StartDataFileDialogue);
  registrar.DesktopDrop(ShowDroppedItemWindow);
  registrar.ObjectFileDialogue(StartObjectFileDialogue);
  registrar.Thumbnails(DeliverThumbnailMessage);
  registrar.DropTaken(SaveThumbIndexesOfDrop);
  RegisterFileEditorBuiltIns(registrar);
}
