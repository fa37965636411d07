// Choosing the image input's picture: the script's handlers, the start path
// and the file dialogue, and the input's pop-up menu.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/platform_context.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/menus/image_input.h"
#include "engine/ui/controls/menus/scale_menu.h"

namespace {

// The answer of "OnOpenBrowser" that cancels.
constexpr char kCancelled[] = " ";

// Copies the text out, so the caller can clear the value right after. A result without a tag, of
// another kind than string or with a null pointer counts as empty.
std::string ResultText(const TaggedValue& result) {
  if (!result.tag || result.Kind() != kValueString || !result.value.p) return {};
  return static_cast<const char*>(result.value.p);
}

bool FileExists(const std::string& file) { return !file.empty() && FilePathAvailable(file.c_str(), false); }

std::string WorkingFolder() {
  FolderSource* folders = GetFolderSource();
  return folders ? folders->WorkingFolder() : std::string();
}

// The folder to start the dialogue in for a start name: the file itself
// when it exists, else where the application's search finds it, else the
// name under the working folder.
std::string ResolveStartPath(const char* name, NamedObject* user) {
  if (!name || !*name) return {};
  if (FileExists(name)) return name;
  std::string found;
  // Only the place written to `found` is wanted, so the file the search opened is closed at once.
  // If it opened one without naming a place, the given name is returned.
  if (FILE* file = GetImageFileServices().SearchFile(name, found, user, "image", nullptr, nullptr)) {
    CloseFile(file);
    if (!found.empty()) return found;
    return name;
  }
  const std::string underWork = WorkingFolder() + "/" + name;
  return FileExists(underWork) ? underWork : std::string();
}

}  // namespace

std::string ImageInput::StartPath() {
  TaggedValue asked;
  const bool answered = CallHandler("OnAskOpenPath", nullptr, asked);
  std::string start = answered ? ResultText(asked) : std::string();
  asked.Clearance();
  // The script's answer is used as it stands, without the lookups of ResolveStartPath.
  if (!start.empty()) return start;
  const char* first = start_at_default ? original_path : path;
  const char* second = start_at_default ? path : original_path;
  // `second` counts only when `first` is null or empty, not when `first` cannot be resolved. With
  // start_at_default 1, original_path "a.png" and path "b.png", only "a.png" is looked for.
  return ResolveStartPath(first && *first ? first : second, this);
}

std::string ImageInput::ChooseFile(const std::string& title) {
  TaggedValue chosen;
  if (CallHandler("OnOpenBrowser", nullptr, chosen)) {
    std::string file = ResultText(chosen);
    chosen.Clearance();
    // Once the handler has run, the dialogue stays closed: an empty answer becomes the cancel
    // text.
    return file.empty() ? kCancelled : file;
  }
  chosen.Clearance();
  // The dialogue opens in the start file's folder with its name proposed.
  const std::filesystem::path start(StartPath());
  // "/pics/cat.png" gives folder "/pics" and name "cat.png"; an existing folder "/pics" is kept
  // whole, with no name proposed. An empty start passes null for both.
  const bool named = start.has_filename() && !std::filesystem::is_directory(start);
  const std::string folder = named ? start.parent_path().string() : start.string();
  const std::string name = named ? start.filename().string() : std::string();
  const char* kind = catagory && *catagory ? catagory : "image";
  auto* holder = dynamic_cast<DrawingComposite*>(GetViewHolder());
  StringStream* files =
      StartRegisteredFileDialogue(title.c_str(), folder.empty() ? nullptr : folder.c_str(), nullptr, kind,
                                  name.empty() ? nullptr : name.c_str(), nullptr, kFileDialogueLoad, holder);
  // Copied before the stream is deleted. No stream, a count of 0 or a null first text gives an
  // empty name, which OpenImageBrowser takes as nothing chosen.
  std::string file = files && files->count > 0 && files->Texts()[0] ? files->Texts()[0] : "";
  DeleteStringStream(files);
  return file;
}

void ImageInput::OpenImageBrowser() {
  std::string title;
  if (dialogue_title && *dialogue_title) {
    title = dialogue_title;
  } else if (catagory && *catagory) {
    title = std::string("Open ") + catagory;
  } else {
    title = "@OpenImage";
  }
  const std::string file = ChooseFile(title);
  if (file.empty() || file == kCancelled) return;
  DictionaryPtr args = NewHandlerArguments(this);
  AddTextArgument(args.get(), "file", file.c_str());
  TaggedValue answer;
  const bool asked = CallHandler("OnSelectAsk", std::move(args), answer);
  // Only a tagged answer of zero refuses; without a handler or a returned value the file is
  // accepted. `path` is still untouched here, so a refusal keeps the current picture.
  const bool refused = asked && answer.tag && answer.value.i == 0;
  answer.Clearance();
  if (refused) return;
  // LoadImageInputImage reads `path`, so the new name is stored first; the change is announced
  // last, when the picture has been loaded.
  MemFree(path);
  path = NewString(file.c_str());
  LoadImageInputImage();
  UpdateSelf(0);
  AnnounceChange();
}

// ---- Pop-up menu ----------------------------------------------------------------------------

NamedDrawingObject* ImageInput::GetInstanceMenu(DrawingComposite*) {
  PlatformContext* context = g_platformContext;
  if (!context) return nullptr;
  ObjType* type = MyClass();
  const char* menuName = sub_cat && *sub_cat ? sub_cat : (type ? type->Name() : nullptr);
  // A menu file named by sub_cat, else by the class, replaces the built-in entries below entirely,
  // "Remove Image" and its no_remove test included.
  if (DrawingComposite* menu = LoadInstanceMenuFile(this, menuName)) {
    context->popupMenu = menu;
    return this;
  }
  std::vector<PopupEntry> entries{{"MenuLoadImg", "Load Image..."}};
  if (!no_remove) entries.push_back({"MenuRemImg", "Remove Image"});
  return OpenPopupEntryMenu(this, entries) ? this : nullptr;
}
