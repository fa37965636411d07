#include "engine/files/file_filter_registry.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/app/os_registry.h"
#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/core/text_utils.h"
#include "engine/files/file_filter_spec.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/system/plugins.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr char kFilterFolder[] = "filefilter";
constexpr char kMapFolder[] = "plugin/filefilter";
constexpr char kMapName[] = "_filters";
constexpr char kMapExtension[] = "yspc";
constexpr char kAllFiles[] = "All Files(.*)";

// One extension of the table: the classes that name it, in the order met,
// and its description.
struct FileFilterList {
  std::string extension;
  std::vector<std::string> classes;
  std::string description;
};

class FileFilterState : public ContextModuleState {
 public:
  ~FileFilterState() override { FreeMap(); }

  void FreeMap() {
    if (!map) return;
    map->Remove();
    TreeNode::Free(map);
    map = nullptr;
  }

  // The plug-ins were loaded and the table and the map made.
  bool loaded = false;
  std::vector<FileFilterList> table;
  // The classes whose extensions the table holds.
  std::set<std::string> tabled;
  NamedObject* map = nullptr;  // owned
};

FileFilterState* State() {
  if (!g_scriptContext) return nullptr;
  if (!g_scriptContext->fileFilterState) g_scriptContext->fileFilterState = std::make_unique<FileFilterState>();
  return static_cast<FileFilterState*>(g_scriptContext->fileFilterState.get());
}

FileFilterList* TableEntry(FileFilterState& state, std::string_view extension) {
  for (FileFilterList& entry : state.table)
    if (entry.extension == extension) return &entry;
  return nullptr;
}

// The map entry of the extension, its name compared without case.
FileFilterSpec* MapEntry(FileFilterState& state, const char* extension) {
  if (!state.map) return nullptr;
  for (TreeNode* child : ChildrenOf(state.map)) {
    auto* entry = dynamic_cast<FileFilterSpec*>(child);
    if (entry && entry->Name() && strcasecmp(entry->Name(), extension) == 0) return entry;
  }
  return nullptr;
}

bool UserAllowsApplicationPlugins() {
  const std::optional<std::string> allowed = GetOSRegistryString(kApplicationPluginsKey);
  return allowed && *allowed == "1";
}

// The system folder's filter plug-ins; an application's own only when the
// user allowed them and the application has such a folder.
void LoadFilterPlugins() {
  if (UserAllowsApplicationPlugins()) {
    const char* working = g_scriptContext->WorkingPath(nullptr);
    const std::string root = working ? JoinPath(working, "plugin") : std::string();
    std::error_code error;
    if (!root.empty() && std::filesystem::is_directory(JoinPath(root, kFilterFolder), error)) {
      LoadPluginsFrom(root, kFilterFolder);
      return;
    }
  }
  LoadPlugins(kFilterFolder);
}

// The description a listed "extension,description" gives, blanks after
// the comma skipped.
std::string ListedDescription(const std::string& listed, size_t comma) {
  const size_t start = listed.find_first_not_of(' ', comma + 1);
  return start == std::string::npos ? std::string() : listed.substr(start);
}

std::string KnownDescription(const std::string& extension) {
  char* known = GetFileTypeDescription(extension.c_str());
  std::string description = known ? known : "";
  MemFree(known);
  return description;
}

void AddToTable(FileFilterState& state, FileFilterClass* cls) {
  for (const std::string& listed : cls->SupportedFileTypes()) {
    const size_t comma = listed.find(',');
    const std::string extension = listed.substr(0, comma);
    if (extension.empty()) continue;
    FileFilterList* entry = TableEntry(state, extension);
    if (!entry) {
      const bool described = comma != std::string::npos;
      state.table.push_back(
          {extension, {}, described ? ListedDescription(listed, comma) : KnownDescription(extension)});
      entry = &state.table.back();
    }
    entry->classes.push_back(cls->Name() ? cls->Name() : "");
  }
}

NamedObject* ReadMap() {
  const char* system = g_scriptContext->SystemPath();
  if (!system) return nullptr;
  const std::string path = JoinPath(JoinPath(system, kMapFolder), "_filters.yspc");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  // A settings file: nothing of it runs.
  return LoadObjAsData(path.c_str(), nullptr, nullptr, 0);
}

bool IsRegisteredName(const std::vector<FileFilterClass*>& classes, const char* name) {
  return name && *name && std::any_of(classes.begin(), classes.end(), [&](FileFilterClass* cls) {
           return cls->Name() && std::strcmp(cls->Name(), name) == 0;
         });
}

// Entries that name no registered class go.
void DropUnregisteredEntries(NamedObject* map, const std::vector<FileFilterClass*>& classes) {
  for (TreeNode* child : ChildrenOf(map)) {
    auto* entry = dynamic_cast<FileFilterSpec*>(child);
    if (entry && IsRegisteredName(classes, entry->dll_name)) continue;
    child->Remove();
    TreeNode::Free(child);
  }
}

// Extensions the map has no choice for fall to their first class.
void AddFirstChoices(FileFilterState& state, const std::vector<FileFilterClass*>& classes) {
  if (!RegisteredType("FileFilterSpec")) return;
  for (const FileFilterList& entry : state.table) {
    if (entry.classes.empty() || MapEntry(state, entry.extension.c_str())) continue;
    auto* spec = new FileFilterSpec(entry.extension.c_str(), state.map);
    spec->dll_name = NewString(entry.classes.front().c_str());
    const auto first = std::find_if(classes.begin(), classes.end(), [&](FileFilterClass* cls) {
      return cls->Name() && entry.classes.front() == cls->Name();
    });
    spec->resident = first != classes.end() && (*first)->resident != 0;
  }
}

void DropRegisteredClasses() {
  for (FileFilterClass* cls : RegisteredFileFilters()) {
    cls->Remove();
    TreeNode::Free(cls);
  }
}

// Classes registered since the table was made (by a plug-in loaded for a
// class of its own) join it; their new extensions fall to them.
void TableLateClasses(FileFilterState& state) {
  const std::vector<FileFilterClass*> classes = RegisteredFileFilters();
  bool added = false;
  for (FileFilterClass* cls : classes) {
    if (!cls->Name() || !state.tabled.insert(cls->Name()).second) continue;
    AddToTable(state, cls);
    added = true;
  }
  if (added) AddFirstChoices(state, classes);
}

// The state with its map, loaded first when `load`; null without a map.
FileFilterState* MappedState(bool load) {
  if (load) LoadFileFilters(false);
  FileFilterState* state = State();
  if (!state || !state->map) return nullptr;
  if (load) TableLateClasses(*state);
  return state;
}

ObjType* ChosenClassSide(const char* extension, bool forWriting) {
  FileFilterClass* cls = ChooseFileFilterClass(extension);
  if (!cls) return nullptr;
  return forWriting ? cls->exportClass : cls->importClass;
}

}  // namespace

void LoadFileFilters(bool reload) {
  GlobalLock lock;
  FileFilterState* state = State();
  if (!state) return;
  if (reload) {
    DropRegisteredClasses();
    state->table.clear();
    state->tabled.clear();
    SaveFileFilterMap();
    state->FreeMap();
    state->loaded = false;
  }
  if (state->loaded) return;
  state->loaded = true;
  LoadFilterPlugins();
  const std::vector<FileFilterClass*> classes = RegisteredFileFilters();
  for (FileFilterClass* cls : classes)
    if (cls->Name() && state->tabled.insert(cls->Name()).second) AddToTable(*state, cls);
  state->map = ReadMap();
  if (!state->map) state->map = new Dictionary("FileFilters", nullptr);
  DropUnregisteredEntries(state->map, classes);
  AddFirstChoices(*state, classes);
}

void SaveFileFilterMap() {
  GlobalLock lock;
  FileFilterState* state = State();
  if (!state || !state->map) return;
  const char* root = g_scriptContext->SystemPath();
  if (!root) root = g_scriptContext->WorkingPath(nullptr);
  if (!root) return;
  SaveObject(state->map, kMapName, JoinPath(root, kMapFolder).c_str(), kMapExtension, 1);
}

FileFilterClass* ChooseFileFilterClass(const char* extension) {
  if (!extension || !*extension) return nullptr;
  GlobalLock lock;
  FileFilterState* state = MappedState(true);
  FileFilterSpec* entry = state ? MapEntry(*state, extension) : nullptr;
  if (!entry || !entry->dll_name || !*entry->dll_name) return nullptr;
  return dynamic_cast<FileFilterClass*>(g_scriptContext->GetObjectClass(entry->dll_name));
}

void FileFilterDeleter::operator()(FileFilter* filter) const {
  GlobalLock lock;
  filter->RemoveForDelete();
  TreeNode::Free(filter);
}

FileFilterHandle CreateFileFilter(const char* extension) {
  GlobalLock lock;
  FileFilterClass* cls = ChooseFileFilterClass(extension);
  NamedObject* made = cls ? cls->NewObject(nullptr, nullptr) : nullptr;
  auto* filter = dynamic_cast<FileFilter*>(made);
  if (made && !filter) {
    made->RemoveForDelete();
    TreeNode::Free(made);
  }
  return FileFilterHandle(filter);
}

int ImportFileByFilter(const char* path, const char* extension, TaggedValue& result, NamedObject* owner) {
  FileFilterHandle filter = CreateFileFilter(extension);
  return filter ? filter->Import(path, extension, result, owner) : -1;
}

int ExportFileByFilter(const char* path, const char* extension, TaggedValue& value, NamedObject* owner) {
  FileFilterHandle filter = CreateFileFilter(extension);
  return filter ? filter->Export(path, extension, value, owner) : -1;
}

int GetFileFiltersByFilterType(std::vector<FileFilterSpec*>& entries, const char* className) {
  GlobalLock lock;
  FileFilterState* state = MappedState(false);
  ObjType* wanted = className ? RegisteredType(className) : nullptr;
  if (!state || !wanted) return 0;
  const std::vector<FileFilterClass*> classes = RegisteredFileFilters();
  int found = 0;
  for (TreeNode* child : ChildrenOf(state->map)) {
    auto* entry = dynamic_cast<FileFilterSpec*>(child);
    if (!entry || !IsRegisteredName(classes, entry->dll_name)) continue;
    ObjType* cls = g_scriptContext->GetObjectClass(entry->dll_name);
    if (!cls || !cls->IsSubtypeOf(wanted)) continue;
    entries.push_back(entry);
    ++found;
  }
  return found;
}

std::optional<std::vector<std::string>> ListSupportedFileTypes(ObjType* type, bool forWriting) {
  GlobalLock lock;
  FileFilterState* state = MappedState(false);
  if (!state || !type) return std::nullopt;
  const std::string word = type == KernelType(kKernelImageStruct) ? "Image" : (type->Name() ? type->Name() : "");
  std::vector<std::string> texts;
  for (TreeNode* child : ChildrenOf(state->map)) {
    NamedObject* entry = NamedObjectOf(child);
    const char* extension = entry ? entry->Name() : nullptr;
    if (!extension || (forWriting && std::strcmp(extension, "pcd") == 0)) continue;
    ObjType* side = ChosenClassSide(extension, forWriting);
    if (!side || !type->IsSubtypeOf(side)) continue;
    const FileFilterList* listed = TableEntry(*state, extension);
    if (listed && !listed->description.empty())
      texts.push_back(listed->description + "(." + extension + ")");
    else
      texts.push_back(std::string(extension) + " " + word + " file(." + extension + ")");
  }
  texts.emplace_back(kAllFiles);
  return texts;
}

std::string ListSupportedImageFile() {
  GlobalLock lock;
  FileFilterState* state = MappedState(false);
  if (!state) return "gif,jpg,jpeg,bmp,png,jiff";
  ObjType* image = KernelType(kKernelImageStruct);
  std::string text;
  std::vector<std::string> noted;
  for (TreeNode* child : ChildrenOf(state->map)) {
    NamedObject* entry = NamedObjectOf(child);
    const char* extension = entry ? entry->Name() : nullptr;
    ObjType* side = extension ? ChosenClassSide(extension, false) : nullptr;
    if (!side || !image || !image->IsSubtypeOf(side)) continue;
    if (!text.empty()) text += ',';
    text += extension;
    noted.emplace_back(extension);
  }
  for (const char* builtIn : {"png", "jpg", "jpeg", "jiff", "gif", "bmp"}) {
    if (std::find(noted.begin(), noted.end(), builtIn) != noted.end()) continue;
    if (!text.empty()) text += ',';
    text += builtIn;
  }
  return text;
}
