/*
 * Fills a drop list from a folder on disk. Initialize first settles the folder's path and then
 * builds the list, and OpenSheet fills it again before the base class shows it. FillList does the
 * work for both: it discards the old entries, lists the folder and makes one "StringIcon" entry
 * for each name.
 */
#include "engine/ui/controls/inputs/file_drop_list.h"

#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"

namespace {

// Copies the names before DeepClearance frees the listed strings, so the result does not depend on
// the list.
std::vector<std::string> TakeNames(List<char*>& names) {
  std::vector<std::string> taken;
  for (char* name = names.First(); name; name = names.Next()) taken.emplace_back(name);
  names.DeepClearance();
  return taken;
}

}  // namespace

void FileDropList::Initialize() {
  const char* working = g_scriptContext ? g_scriptContext->WorkingPath(this) : nullptr;
  // A relative path is joined to the script's working path before the first FillList uses it;
  // "fonts" under "/work" becomes "/work/fonts".
  if (path && path[0] != '/' && working && *working) {
    const std::string below = std::string(working) + "/" + path;
    MemFree(path);
    path = NewString(below.c_str());
  }
  DropList::Initialize();
  FillList();
}

void FileDropList::Clearance() {
  MemFree(path);
  path = nullptr;
  MemFree(filter);
  filter = nullptr;
  DropList::Clearance();
}

void FileDropList::OpenSheet(unsigned char setFocus) {
  FillList();
  DropList::OpenSheet(setFocus);
}

void FileDropList::FillList() {
  Frame* frame = ListFrame();
  if (!path || !frame) return;
  frame->DeleteAllChildren(1, 1, 1);
  List<char*> listed;
  const bool files = filter != nullptr;
  if (files)
    ListAllFileName(path, listed, filter, kSortNameUp);
  else
    ListAllSubDirName(path, listed, nullptr, kSortNameUp);
  ObjType* entryType = RegisteredType("StringIcon");
  for (std::string name : TakeNames(listed)) {
    if (files) name = name.substr(0, name.find('.'));
    NamedObject* entry = entryType ? CreateObject(entryType, nullptr, frame) : nullptr;
    if (!entry) break;
    entry->SetText(name.c_str(), 0);
    entry->Initialize();
  }
  frame->width = -1;
  frame->height = -1;
  ConfigureChildren(nullptr);
}

void InitializeFileDropListClass() {
  ObjType* base = RegisteredType("DropList");
  if (!g_scriptContext || !base || RegisteredType("FileDropList")) return;
  auto* cls = new MakingClass<FileDropList>("FileDropList", base);
  // A sample object, needed only to locate the two fields and freed once they are registered.
  auto* s = new FileDropList(cls->ClassID(), nullptr, nullptr);
  cls->AddField("path", KernelType(kKernelString), FieldAt(s, &s->path), ZeroValue(), 1);
  cls->AddField("filter", KernelType(kKernelString), FieldAt(s, &s->filter), ZeroValue(), 1);
  TreeNode::Free(s);
}
