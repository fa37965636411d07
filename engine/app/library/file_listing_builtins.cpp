/*
 * Lists files, folders and drives for scripts and finds files, answering with Strings or text
 * values. Names from the engine's lists are first taken into string vectors, which SetStrings and
 * SetPathText then turn into results, with null for a search that found nothing. ListFile joins
 * the listing from the disk with the order that ListDirSpecNames reads from a folder's
 * specification; for internet content the recorded names are the whole answer. Several steps
 * consult the shared g_appContext and go on without it when it is null.
 */
#include "engine/app/library/file_listing_builtins.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/library/file_builtins.h"
#include "engine/app/library/library_values.h"
#include "engine/app/library/system_builtins.h"
#include "engine/core/list.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value_blocks.h"

namespace file_listing_builtins {

namespace {

using namespace object_natives::values;

// Looked for inside the listed folder itself; a folder without this file has no recorded order.
constexpr const char* kFolderSpecName = "_dir.yspc";

bool HasText(const char* text) { return text && *text; }

// Empties the list as well: the names are copied before DeepClearance, so callers keep only the
// strings and need no clean-up of their own.
std::vector<std::string> TakeNames(List<char*>& list) {
  std::vector<std::string> names;
  for (char* name = list.First(); name; name = list.Next()) names.emplace_back(name);
  list.DeepClearance();
  return names;
}

// A new Strings block of the names.
StringStream* NewStrings(const std::vector<std::string>& names) {
  StringStream* stream = NewStringStream(int(names.size()));
  stream->count = uint32_t(names.size());
  for (size_t i = 0; i < names.size(); ++i) stream->Texts()[i] = NewString(names[i].c_str());
  return stream;
}

// The names as a Strings value; null for none unless `keepEmpty`.
unsigned long SetStrings(TaggedValue& result, const std::vector<std::string>& names, bool keepEmpty) {
  library_values::SetBlock(result, kKernelStrings, names.empty() && !keepEmpty ? nullptr : NewStrings(names));
  return 0;
}

unsigned long SetNullStrings(TaggedValue& result) {
  library_values::SetBlock(result, kKernelStrings, nullptr);
  return 0;
}

// Answers 0 so that a built-in can end with it; a missing `text` becomes a null String value.
unsigned long SetPathText(TaggedValue& result, const std::optional<std::string>& text) {
  object_natives::SetText(result, text ? text->c_str() : nullptr, kKernelString);
  return 0;
}

// The names of the sub-folders, in the order of the file system; none when
// the folder cannot be read.
std::optional<std::vector<std::string>> SubFolders(const char* folder) {
  List<char*> list;
  // A folder that cannot be read gives no vector, while one without sub-folders gives an empty
  // vector; ListDir hands this difference on to the script.
  if (!ListAllSubDirName(folder, list, "*", kSortNone)) return std::nullopt;
  return TakeNames(list);
}

// The object whose source decides where a listing comes from.
NamedObject* CallingOwner(ObjEnvironment* env) {
  // The owner in the environment comes first, then the application's model; null when there is
  // neither.
  if (env && env->owner) return env->owner;
  return g_appContext ? g_appContext->appModel : nullptr;
}

// Whether the object's application runs from the internet.
bool RunsFromInternet(NamedObject* owner) {
  if (!g_appContext) return false;
  const char* folder = nullptr;
  const char* internetPath = nullptr;
  const char* webPath = nullptr;
  // The three pointers start as null, so a path that the call leaves unset reads as "not from the
  // internet".
  g_appContext->GetObjFileIndexContent(owner, folder, internetPath, webPath);
  return HasText(internetPath);
}

// A relative listing path lies in the application's folder, wherever the
// player was started from.
std::string ListedFolder(const char* path) {
  // With the working path "/opt/app", "sounds" becomes "/opt/app/sounds". An absolute path, or any
  // path without a context or working path, is used as given.
  if (!IsRelativeFilePath(path) || !g_appContext || g_appContext->workingPath.empty()) return path;
  return g_appContext->workingPath + "/" + path;
}

// Moves the names the folder specification records to the front, in its
// order; recorded names that were not listed are passed over.
std::vector<std::string> SpecOrderFirst(std::vector<std::string> listed, const std::vector<std::string>& recorded) {
  // With a, b, c listed and C, x, a recorded the answer is c, a, b: case is ignored in the match,
  // the listed spelling is kept, x is passed over and b follows at the end.
  std::vector<std::string> ordered;
  ordered.reserve(listed.size());
  for (const std::string& name : recorded) {
    auto found = std::find_if(listed.begin(), listed.end(),
                              [&](const std::string& item) { return strcasecmp(item.c_str(), name.c_str()) == 0; });
    if (found == listed.end()) continue;
    ordered.push_back(std::move(*found));
    // The moved-out entry has to go, or the last loop would add it again as a leftover. It also
    // means that a name recorded twice is placed once.
    listed.erase(found);
  }
  for (std::string& name : listed) ordered.push_back(std::move(name));
  return ordered;
}

// The object was loaded with a parent, so it is taken out of the tree before it is freed;
// otherwise the tree could still lead to freed memory.
void FreeLoaded(NamedObject* object) {
  object->Remove();
  TreeNode::Free(object);
}

// Splits a name list as a listing filter is split.
std::vector<std::string> SplitNames(const char* text) {
  List<char*> items;
  IsolateString(text, items);
  return TakeNames(items);
}

// Collects the entry names in the order of the map's children; anonymous entries and children that
// are not map nodes are left out.
std::vector<std::string> MapEntryNames(NamedObject* map) {
  std::vector<std::string> names;
  for (TreeNode* child : ChildrenOf(map)) {
    auto* node = dynamic_cast<MapNode*>(NamedObjectOf(static_cast<NamedNode*>(child)));
    if (node && !node->IsAnonymous()) names.emplace_back(node->Name());
  }
  return names;
}

// Answers the bare file name, not its path. For "games/chess/" it tries "_start.yexe",
// "_start.yobj", "chess.yexe", "chess.yobj" and then the "start" and "main" names; the first that
// exists wins, so the order of the table is the precedence.
std::optional<std::string> StartScriptOf(const char* path) {
  if (!HasText(path)) return std::nullopt;
  // Separators at the end are cut off below so that the folder's own name can be taken from the
  // path; a lone "/" is kept.
  std::string folder = path;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::string own = GetPureFileName(folder.c_str(), true);
  const std::string candidates[] = {"_start.yexe", "_start.yobj", own + ".yexe", own + ".yobj",
                                    "start.yexe",  "start.yobj",  "main.yexe",   "main.yobj"};
  // When the folder has no name of its own, the two candidates built from it would be just ".yexe"
  // and ".yobj"; the test on the first character passes over them.
  for (const std::string& name : candidates)
    if (!own.empty() || name[0] != '.')
      if (FilePathAvailable((folder + "/" + name).c_str(), false)) return name;
  return std::nullopt;
}

void StoreStrings(void* block, ObjType* type, const char* name, const std::vector<std::string>& names) {
  auto* element = dynamic_cast<ObjTupleEleName*>(type->SearchMember(name));
  // An empty list leaves the member as the block was made. NewStrings runs only once the member is
  // known, so no block is made that nothing would hold.
  if (element && !names.empty()) StorePointer(static_cast<char*>(block) + element->offset, NewStrings(names));
}

}  // namespace

// Searches only the folders exactly `level` steps below `folder`: with level 2 and "a" it looks in
// "a/x/y" but not in "a/x" or "a". Branches are followed depth first in the order of the file
// system, and the first hit ends the search.
std::optional<std::string> VFindFileInSubFolder(const char* folder, const char* pattern, int level, bool fullPath) {
  // No depth below the folder is reached by counting down from a level
  // below 1: such a search finds nothing, so the tree is not walked.
  if (level < 1 || !folder) return std::nullopt;
  const auto subFolders = SubFolders(folder);
  if (!subFolders) return std::nullopt;
  for (const std::string& name : *subFolders) {
    const std::string path = std::string(folder) + "/" + name;
    std::optional<std::string> found;
    if (level == 1) {
      found = system_builtins::VFindFile(path.c_str(), pattern);
      // The folder is put in front here, at the deepest step, where `path` already holds every
      // folder on the way down.
      if (found && fullPath) found = path + "/" + *found;
    } else {
      // The answer comes back complete and is handed up unchanged; adding `path` here too would
      // repeat the folders.
      found = VFindFileInSubFolder(path.c_str(), pattern, level - 1, fullPath);
    }
    if (found) return found;
  }
  return std::nullopt;
}

std::vector<std::string> ListDirSpecNames(const char* folder) {
  if (!folder) return {};
  const std::string path = std::string(folder) + "/" + kFolderSpecName;
  // Without a specification nothing is loaded, and the caller gets no names.
  if (!FilePathAvailable(path.c_str(), false)) return {};
  NamedObject* parent = g_appContext ? g_appContext->appModel : nullptr;
  // A folder outside the application's own gives its order as data only.
  NamedObject* order = IsApplicationContent(path.c_str()) ? LoadObjFromSpec(path.c_str(), parent, -1, nullptr, 0)
                                                          : LoadObjAsData(path.c_str(), parent, nullptr, 0);
  if (!order) return {};
  std::vector<std::string> names;
  TaggedValue value;
  // The kind and the pointer are both tested before the cast, since "map" may hold a value that is
  // no object, or a null one.
  if (order->GetAttributeValue("map", value) && IsObjectCode(value.Kind()) && value.value.p)
    names = MapEntryNames(static_cast<NamedObject*>(value.value.p));
  value.Clearance();
  TaggedValue list;
  // The plain list is read only when the map gave no names, so a map with named entries takes
  // precedence.
  if (names.empty() && order->GetAttributeValue("file_list", list) && list.Kind() == kValueString)
    names = SplitNames(list.value.s);
  list.Clearance();
  // Freed last: the names have been copied into strings and both values cleared by now, so nothing
  // here still refers to the loaded object.
  FreeLoaded(order);
  return names;
}

LIBRARY_BUILTIN(ListDir) {
  enum Parameter : size_t { kPath };
  const char* path = TextArg(args, kPath);
  const auto names = HasText(path) ? SubFolders(path) : std::nullopt;
  // An empty folder gives a Strings value without entries; a missing path or an unreadable folder
  // gives null.
  return names ? SetStrings(result, *names, true) : SetNullStrings(result);
}

unsigned long ListFile(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kPath, kFilter, kSpec, kSort };
  const char* path = TextArg(args, kPath);
  if (!HasText(path)) return SetNullStrings(result);
  // An empty filter lists every file, the index files too.
  const TaggedValue* filterValue = object_natives::ValueArg(args, kFilter);
  // A filter that was not given means "*", while one given as empty or null text ends up as "" in
  // the listing call below.
  const char* filter = filterValue && filterValue->tag ? TextArg(args, kFilter) : "*";
  const char* spec = TextArg(args, kSpec);
  const bool sort = BoolArg(args, kSort, true);
  // For such a path, or a caller that runs from the internet, the disk is not listed: the names
  // come from the specification alone, filter and sort are not applied, and no names give null.
  if (IsInternetPath(path) || RunsFromInternet(CallingOwner(env)))
    return SetStrings(result, ListDirSpecNames(path), false);
  const std::string folder = ListedFolder(path);
  List<char*> list;
  ListAllFileName(folder.c_str(), list, filter ? filter : "", sort ? kSortNameUp : kSortNone);
  std::vector<std::string> names = TakeNames(list);
  // Any text for the spec argument, even an empty one, turns this on. The recorded names come
  // first, and the others follow in the order in which they were listed.
  if (spec) names = SpecOrderFirst(std::move(names), ListDirSpecNames(folder.c_str()));
  // Unlike the internet case above, a listing without names is kept as an empty Strings value.
  return SetStrings(result, names, true);
}

LIBRARY_BUILTIN(FindFile) {
  enum Parameter : size_t { kPath, kFilename, kLevel, kFullpath };
  const char* path = TextArg(args, kPath);
  if (!path) return SetPathText(result, std::nullopt);
  const char* pattern = TextArg(args, kFilename);
  if (!pattern) pattern = "*";
  const int level = IntArg(args, kLevel, 0);
  const bool fullPath = BoolArg(args, kFullpath, false);
  const std::string folder = ResolveFilePath(path);
  if (folder.empty()) return SetPathText(result, std::nullopt);
  // Level 0 searches the folder itself, a level above 0 searches only the folders that many steps
  // below it, and a negative level finds nothing.
  if (level != 0) return SetPathText(result, VFindFileInSubFolder(folder.c_str(), pattern, level, fullPath));
  auto found = system_builtins::VFindFile(folder.c_str(), pattern);
  // The bare name from VFindFile gets the resolved folder in front, not the path as the script
  // wrote it.
  if (found && fullPath) found = folder + "/" + *found;
  return SetPathText(result, found);
}

LIBRARY_BUILTIN(ListCDROM) {
  // The call below needs its "::", because the plain name would mean this built-in. Without any
  // drive the script gets null, not an empty list.
  List<char*> list;
  ::ListCDROM(list);
  return SetStrings(result, TakeNames(list), false);
}

LIBRARY_BUILTIN(GetPathOnCD) {
  enum Parameter : size_t { kPath };
  const char* path = TextArg(args, kPath);
  std::optional<std::string> found;
  if (path) {
    List<char*> drives;
    ::ListCDROM(drives);
    // The drives are tried in the order listed and the first that holds the path wins:
    // "data/a.txt" on a drive at "/media/cd0" gives "/media/cd0/data/a.txt".
    for (const std::string& drive : TakeNames(drives)) {
      const std::string candidate = drive + "/" + path;
      if (FilePathAvailable(candidate.c_str(), false)) {
        found = candidate;
        break;
      }
    }
  }
  return SetPathText(result, found);
}

// Mount points stand for drives: the optical ones are the CD drives, every
// other real file system counts as a hard disk.
LIBRARY_BUILTIN(ListDrives) {
  ObjType* type = RegisteredType("DriveList");
  // Without the registered record type the result is not touched.
  if (!type) return 0;
  FolderSource* source = GetFolderSource();
  const std::vector<std::string> optical = source ? source->OpticalMountPoints() : std::vector<std::string>{};
  std::vector<std::string> fixed;
  // Without a folder source "/" counts as the one hard disk. Mounts already in `optical` are left
  // out, so a drive does not appear in both members.
  for (const std::string& mount : source ? source->MountPoints() : std::vector<std::string>{"/"})
    if (std::find(optical.begin(), optical.end(), mount) == optical.end()) fixed.push_back(mount);
  void* block = library_values::NewBlock(type->StaticSize());
  if (!block) return 0;
  StoreStrings(block, type, "harddisk", fixed);
  StoreStrings(block, type, "cd", optical);
  library_values::SetBlock(result, type, block);
  return 0;
}

LIBRARY_BUILTIN(GetIndexedFileName) {
  enum Parameter : size_t { kPath, kFilename, kExt };
  const char* ext = TextArg(args, kExt);
  return SetPathText(result, system_builtins::MakeIndexedFileName(TextArg(args, kPath), TextArg(args, kFilename), ext));
}

LIBRARY_BUILTIN(GetAvaibleFileName) {
  enum Parameter : size_t { kPath, kFn, kIsCopy };
  const char* path = TextArg(args, kPath);
  if (!HasText(path)) return SetPathText(result, std::nullopt);
  const char* name = TextArg(args, kFn);
  // A missing or empty name is replaced by "unnamed", so the folder "docs" gives "docs/unnamed"
  // while that name is free.
  return SetPathText(result, file_builtins::GetAvaibleFile(path, HasText(name) ? name : "unnamed"));
}

LIBRARY_BUILTIN(PathHasStartScript) {
  enum Parameter : size_t { kPath };
  // Null when the path is empty or none of the candidates exists, so the answer serves both as a
  // test and as the name to start.
  return SetPathText(result, StartScriptOf(TextArg(args, kPath)));
}

}  // namespace file_listing_builtins
