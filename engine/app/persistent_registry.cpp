#include "engine/app/persistent_registry.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/app/app_context.h"
#include "engine/app/key_value_dictionary.h"
#include "engine/app/library/global_values.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/os/system_places.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr const char* kGlobalPersistentPath = "PersistentPath";
constexpr const char* kPersistentFolder = "persistent";
constexpr const char* kPersistentExtension = ".yspc";
// The separator of group and name in a persistent object's name.
constexpr char kGroupSeparator = '\\';
// Application mode of an application run inside the authoring studio's
// player window, and the application state bit that keeps its files in place.
constexpr short kStudioPlayerMode = 3;
constexpr unsigned long kStateOwnPersistentFolder = 0x1000000ul;
constexpr int kSpecialFolderAppData = 12;

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

// A folder name of the context's (a product or vendor folder, possibly of
// several levels) without empty, "." and ".." levels, '/' separated.
std::string CleanFolderName(const std::string& name) {
  std::string clean;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (IsSafeComponent(part) && part.find(':') == std::string::npos) clean = clean.empty() ? part : Join(clean, part);
    start = end + 1;
  }
  return clean;
}

// The relative name as folders: "group\name" becomes "group/name".
std::string AsFolders(std::string name) {
  std::replace(name.begin(), name.end(), kGroupSeparator, '/');
  return name;
}

// A name under the registry root is one name or "group\name", each of them
// safe: the only names the registry makes.
bool IsRegistryName(const std::string& name) {
  const size_t split = name.find(kGroupSeparator);
  if (split == std::string::npos) return PersistentComponent(name.c_str()) == name;
  const std::string group = name.substr(0, split);
  const std::string item = name.substr(split + 1);
  return PersistentComponent(group.c_str()) == group && PersistentComponent(item.c_str()) == item;
}

// Whether files can be made below `root`: its nearest existing folder lies
// on a file system mounted for writing and its permission bits let this
// user write (a folder without write bits counts as read-only even for the
// superuser, who could write it all the same).
bool CanWriteBelow(const std::string& root) {
  std::filesystem::path folder(root);
  std::error_code error;
  while (!folder.empty() && !std::filesystem::exists(folder, error)) {
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  struct stat status {};
  struct statvfs fileSystem {};
  if (folder.empty() || stat(folder.c_str(), &status) != 0 || statvfs(folder.c_str(), &fileSystem) != 0) return false;
  if (fileSystem.f_flag & ST_RDONLY) return false;
  if (!(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) return false;
  return access(folder.c_str(), W_OK) == 0;
}

// The copy of a root that cannot be written: below the user's state folder,
// the vendor and product folders, then the root's own path.
std::string RedirectedRoot(const std::string& root) {
  const std::string state = os::StateHome();
  if (state.empty()) return {};
  std::string redirected = Join(state, "wym/volumes");
  if (g_appContext) {
    for (const std::string* name : {&g_appContext->vendorFolder, &g_appContext->productFolder}) {
      const std::string clean = CleanFolderName(*name);
      if (!clean.empty()) redirected = Join(redirected, clean);
    }
  }
  const std::string own = CleanFolderName(root);
  return own.empty() ? redirected : Join(redirected, own);
}

std::string PlainFile(const std::string& root, const char* name) {
  if (!name || !*name) return root;
  return Join(Join(root, kPersistentFolder), AsFolders(name) + kPersistentExtension);
}

// Whether `plain` exists and was written strictly later than `copy`; false
// when either time cannot be read.
bool StrictlyNewer(const std::string& plain, const std::string& copy) {
  std::error_code plainError, copyError;
  const auto plainTime = std::filesystem::last_write_time(plain, plainError);
  const auto copyTime = std::filesystem::last_write_time(copy, copyError);
  return !plainError && !copyError && plainTime > copyTime;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

MapDictionary* AsMap(NamedObject* object) { return dynamic_cast<MapDictionary*>(object); }

ObjType* MapDictionaryClass() { return RegisteredType("MapDictionary"); }

// The persistent object read from `path`: its object text, else a
// key-value file when the wanted class takes a map.
NamedObject* ReadPersistentFile(const std::string& path, Dictionary* registry, ObjType* type, const std::string& name) {
  if (!FileExists(path)) return nullptr;
  if (NamedObject* object = LoadObjFromSpec(path.c_str(), registry, -1, type, kLoadInitialize, name.c_str()))
    return object;
  MapDictionary* map = LoadKeyValueDictionary(path.c_str(), nullptr);
  if (!map) return nullptr;
  if (!map->IsObjectOf(type->ClassID())) {
    TreeNode::Free(map);
    return nullptr;
  }
  map->Reparent(registry);
  map->Rename(name.c_str());
  return map;
}

// The persistent root where an object is written: in the studio's player
// mode, unless the application keeps its own folder, two levels up.
std::string WritingRoot() {
  std::string root = GetPersistentRoot();
  if (root.empty() || !g_appContext || g_appContext->appMode != kStudioPlayerMode) return root;
  auto* application = dynamic_cast<NamedDrawingObject*>(g_appContext->appModel);
  if (application && (application->state & kStateOwnPersistentFolder)) return root;
  return GetFilePath(GetFilePath(root.c_str()).c_str());
}

}  // namespace

std::optional<std::string> PersistentComponent(const char* name) {
  if (!name || !*name || name[0] == '/' || name[0] == '\\') return std::nullopt;
  std::string component = name;
  if (component.find("..") != std::string::npos || component.find(':') != std::string::npos) return std::nullopt;
  std::replace(component.begin(), component.end(), '\\', '_');
  std::replace(component.begin(), component.end(), '/', '_');
  if (!IsSafeComponent(component)) return std::nullopt;
  return component;
}

std::optional<std::string> PersistentName(const char* group, const char* name) {
  const std::optional<std::string> item = PersistentComponent(name);
  if (!item) return std::nullopt;
  if (!group || !*group) return item;
  const std::optional<std::string> folder = PersistentComponent(group);
  if (!folder) return std::nullopt;
  return *folder + kGroupSeparator + *item;
}

std::string GetMemoRoot() {
  if (!g_appContext) return {};
  const std::string product = CleanFolderName(g_appContext->productFolder);
  if (!product.empty())
    if (char* data = GetSpecialFolder(kSpecialFolderAppData)) {
      std::string root = Join(data, product);
      MemFree(data);
      return root;
    }
  const char* working = g_appContext->WorkingPath(nullptr);
  return working ? working : "";
}

std::string GetPersistentRoot() {
  if (const char* global = GetGlobalString(kGlobalPersistentPath); global && *global) return global;
  return GetMemoRoot();
}

bool RedirectPersistentPath(std::string& result, const std::string& root, const char* name, bool forWriting) {
  result = PlainFile(root, name);
  if (CanWriteBelow(Join(root, kPersistentFolder))) return false;
  const std::string redirectedRoot = RedirectedRoot(root);
  if (redirectedRoot.empty()) return false;
  const std::string redirected = PlainFile(redirectedRoot, name);
  if (!forWriting && (!FileExists(redirected) || StrictlyNewer(result, redirected))) return false;
  result = redirected;
  return true;
}

NamedObject* LoadRegistry(const char* group, const char* name, ObjType* type, bool create) {
  const std::optional<std::string> relative = PersistentName(group, name);
  if (!relative || !type || !g_appContext) return nullptr;
  Dictionary* registry = g_appContext->RegistryRoot();
  if (NamedObject* found = NamedObjectOf(registry->MyChild(relative->c_str())))
    return found->IsObjectOf(type->ClassID()) ? found : nullptr;
  const std::string root = GetPersistentRoot();
  if (!root.empty()) {
    std::string path;
    RedirectPersistentPath(path, root, relative->c_str(), false);
    if (NamedObject* loaded = ReadPersistentFile(path, registry, type, *relative)) {
      loaded->flags |= kObjReadFromFile;
      return loaded;
    }
  }
  if (!create) return nullptr;
  NamedObject* made = type->NewObject(relative->c_str(), registry);
  if (!made) return nullptr;
  if (made->parent != registry) made->Reparent(registry);
  made->flags &= ~kObjReadFromFile;
  made->Initialize();
  return made;
}

bool SavePersistentObject(NamedObject* object) {
  if (!object || object->IsAnonymous() || !IsRegistryName(object->Name())) return false;
  const std::string root = WritingRoot();
  if (root.empty()) return false;
  std::string path;
  RedirectPersistentPath(path, root, object->Name(), true);
  // No object name in the file: the name is the file's.
  return SaveObject(object, " ", path.c_str(), nullptr, 1);
}

void SaveRegistry() {
  if (!g_appContext || !g_appContext->registryDictionary) return;
  for (TreeNode* node : ChildrenOf(g_appContext->registryDictionary))
    if (NamedObject* object = NamedObjectOf(node)) SavePersistentObject(object);
}

void SetRegistryValue(const char* group, const char* name, const char* key, const char* value, bool save) {
  MapDictionary* map = AsMap(LoadRegistry(group, name, MapDictionaryClass(), true));
  if (!map) return;
  if (key && *key) {
    auto* entry = dynamic_cast<MapNode*>(map->MyChild(key));
    if (!entry) entry = new MapNode(key, map);
    MemFree(entry->value);
    entry->value = value ? NewString(value) : nullptr;
  } else if (map->Empty()) {
    return;
  }
  if (save) SavePersistentObject(map);
}

const char* GetRegistryValue(const char* group, const char* name, const char* key, const char* fallback) {
  MapDictionary* map = AsMap(LoadRegistry(group, name, MapDictionaryClass(), true));
  if (!map) return nullptr;
  auto* entry = key ? dynamic_cast<MapNode*>(map->MyChild(key)) : nullptr;
  return entry && entry->value ? entry->value : fallback;
}

std::string GetPersistFileName(const char* group, const char* file) {
  const std::optional<std::string> name = PersistentComponent(file);
  if (!name) return {};
  if (!group || !*group) {
    const char* working = g_appContext ? g_appContext->WorkingPath(nullptr) : nullptr;
    return working ? Join(Join(working, kPersistentFolder), *name) : std::string();
  }
  const std::optional<std::string> folder = PersistentComponent(group);
  const std::string root = GetMemoRoot();
  if (!folder || root.empty()) return {};
  return Join(Join(Join(root, kPersistentFolder), *folder), *name);
}

// ---- The context's registry -------------------------------------------------------------------

Dictionary* AppContext::RegistryRoot() {
  if (!registryDictionary) {
    registryDictionary = new Dictionary("$Registry", nullptr);
    registryDictionary->Initialize();
  }
  return registryDictionary;
}

const char* AppContext::GetRegistryValue(const char* group, const char* name, const char* key, const char* fallback) {
  return ::GetRegistryValue(group, name, key, fallback);
}

void AppContext::SetRegistryValue(const char* group, const char* name, const char* key, const char* value, bool save) {
  ::SetRegistryValue(group, name, key, value, save);
}
