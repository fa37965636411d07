// Copying objects to the clipboard: their object text, after a line with
// the folder their relative file names resolve against, in the engine's
// format "ScriptY".
#include <stdio.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/system/object_clipboard.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The special folder "Application Data".
constexpr int kApplicationDataFolder = 12;
// Writer options of copied objects: the header, and the " at" clause.
constexpr unsigned long kClipboardWriteOptions = kWriteHeader | kWriteAlwaysAt;

std::string ClipboardFolder() {
  char* appData = GetSpecialFolder(kApplicationDataFolder);
  if (!appData) return {};
  std::string folder = std::string(appData) + "/corlund/clipboard";
  MemFree(appData);
  return folder;
}

// The folder the copied objects' relative file names resolve against: that
// of the file of their work sheet, else the application's working path.
std::string BaseFolder(NamedObject* object) {
  std::string folder;
  ObjType* sheet = g_scriptContext ? g_scriptContext->GetObjectClass("WorkSheet") : nullptr;
  const bool known = sheet && sheet != KernelType(kKernelVoid);
  NamedObject* holder = known ? object->ParentInType(sheet->ClassID(), 0) : nullptr;
  if (const char* source = holder ? object->GetInfoFileSource() : nullptr) {
    std::string name;
    GetFilePathAndName(source, folder, name, true);
  }
  if (folder.empty() && g_scriptContext) {
    const char* working = g_scriptContext->WorkingPath(object);
    folder = working ? working : "";
  }
  for (char& c : folder)
    if (c == '\\') c = '/';
  // A folder that would end the quotes early or break the line is left out.
  if (folder.find_first_of("\"\n\r") != std::string::npos) folder.clear();
  return folder;
}

// The object text of the objects, or nothing when it cannot be written.
std::optional<std::string> ObjectText(List<NamedObject*>& objects) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* text = open_memstream(&buffer, &size);
  if (!text) return std::nullopt;
  const std::string folder = BaseFolder(objects.First());
  std::fprintf(text, "\"%s\"\n", folder.c_str());
  const std::string sourceName = g_scriptContext ? g_scriptContext->workingPath + "/work/cliptemp.yobj" : "";
  for (NamedObject* object = objects.First(); object; object = objects.Next()) {
    int lines = 0;
    object->WriteToFile(sourceName.c_str(), object, text, lines, 0, kClipboardWriteOptions);
  }
  const bool written = std::fflush(text) == 0;
  std::fclose(text);
  std::optional<std::string> out;
  if (written && buffer) out = std::string(buffer, size);
  std::free(buffer);
  return out;
}

}  // namespace

std::string ObjectClipboard::ClipboardFolderFile(const std::string& name) {
  const std::string folder = ClipboardFolder();
  if (folder.empty() || !IsSafeComponent(name)) return {};
  clipboardFolderFiles_.push_back(name);
  return folder + "/" + name;
}

void ObjectClipboard::ClearClipboardFolder() {
  const std::string folder = ClipboardFolder();
  // An unresolved folder is never guessed at: nothing is deleted then.
  if (folder.empty()) return;
  if (!FilePathAvailable(folder.c_str(), false)) CreateFolder(folder.c_str(), true, nullptr);
  for (const std::string& name : clipboardFolderFiles_) FileDelete((folder + "/" + name).c_str(), false);
  clipboardFolderFiles_.clear();
}

bool ObjectClipboard::PutObjectToClipboard(List<NamedObject*>& objects, bool emptyFirst) {
  List<NamedObject*> outermost;
  OutermostInList(objects, outermost);
  if (outermost.Empty()) return false;
  ClearClipboardFolder();
  const std::optional<std::string> text = ObjectText(outermost);
  return text && PutTextToClipboard(text->c_str(), emptyFirst, objectFormat_);
}
