/*
 * Turns directory listings into folder entries in two ways. A tree entry starts out assumed to
 * have sub-folders and lists them on its first expansion; each entry made there waits in turn for
 * its own first expansion. The icon loader works at once instead: it empties a frame, adds an icon
 * for each sub-folder that passes the name lists, and then lets the folder's own arrangement
 * reorder or drop them.
 */
#include "engine/files/folder_entry.h"

#include <string>

#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_icon.h"
#include "engine/files/icon_view.h"
#include "engine/script/types/obj_type.h"

namespace {

// The icon view's style bit that icons of loaded folders take over.
constexpr unsigned long kIconViewBit13 = 1ul << 13;

struct Names {
  // The destructor clears the names on each way out of a function, so loops may skip names and
  // return early. A name is usable only within that scope, which is why icons take copies.
  List<char*> list;
  ~Names() { list.DeepClearance(); }
};

// Adds a slash only where one is needed: "/media" with "a" gives "/media/a", "/" gives "/a", and
// an empty folder gives "a", which stays relative.
std::string SubFolderPath(const std::string& folder, const char* name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

FolderTreeItem::FolderTreeItem(const char* shown, const char* folder, NamedObject* parent)
    : StringIcon(ClassIdByName("StringIcon"), nullptr, parent), path(folder ? folder : "") {
  flags |= kObjInternal;
  SetIconText(shown);
  SetDirMediaType(path.c_str(), mediaType);
}

FolderTreeItem* FolderTreeItemOf(TreeNode* node) { return dynamic_cast<FolderTreeItem*>(node); }

void AddSubFolderEntries(FolderTreeItem* parent, const std::string& folder) {
  Names names;
  ListAllSubDirName(folder.c_str(), names.list, nullptr, kSortNameUp);
  bool any = false;
  for (char* name = names.list.First(); name; name = names.list.Next()) {
    if (IsSystemDirectory(name)) continue;
    (new FolderTreeItem(name, SubFolderPath(folder, name).c_str(), parent))->Initialize();
    any = true;
  }
  // Skipped system directories do not count, so a folder holding nothing else becomes a leaf too.
  if (!any) parent->hasSubFolders = false;
}

bool FolderTreeItem::ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) {
  if (!hasSubFolders) return false;
  // An existing child means the folder was listed before, so reopening adds no second set. The
  // listing may clear hasSubFolders, hence the second test below.
  if (!FirstClientChildInType(0)) AddSubFolderEntries(this, path);
  return hasSubFolders && StringIcon::ExpandChildren(viewStyle, target);
}

FileIcon* LoadDirIcons(const char* folder, NamedDrawingObject* frame, const char* include, const char* exclude) {
  if (!folder || !frame) return nullptr;
  frame->DeleteAllChildren(0, 1, 1);
  Names names;
  ListAllSubDirName(folder, names.list, nullptr, kSortNameUp);
  const bool takesBit13 = IconViewOf(frame) && (IconViewOf(frame)->style & kIconViewBit13);
  FileIcon* first = nullptr;
  for (char* name = names.list.First(); name; name = names.list.Next()) {
    if (include && !InString(name, include)) continue;
    if (exclude && InString(name, exclude)) continue;
    const std::string path = SubFolderPath(folder, name);
    auto* icon = new FileIcon(name, frame);
    icon->flags |= kObjInternal;
    icon->path = NewString(path.c_str());
    icon->displayName = NewString(name);
    icon->attributes = kAttrFolder;
    SetDirMediaType(icon->path, icon->attributes);
    icon->style |= kIconEnterToAct | (takesBit13 ? kIconAlwaysTranslate : 0);
    icon->draw_style |= kDrawStylePopHint;
    icon->Initialize();
    icon->hasSubFolders = HasSubDir(icon->path, false);
    if (!first) first = icon;
  }
  DirSpec* order = LoadFolderDirSpec(folder, frame);
  if (!order) return first;
  if (order->file_list) {
    // The list names the entries shown and their order; the others go.
    for (TreeNode* n : ChildrenOf(frame))
      if (FileIcon* icon = FileIconOf(n)) icon->draw_style |= kDrawStyleHidden;
    DirSpec::ArrangeIcons(order, frame, ClassIdByName("FileIcon"));
    // Arranging can mark icons for destruction and change their order, so the pointer from the
    // loop is dropped and the first surviving icon is looked up afresh.
    first = nullptr;
    for (TreeNode* n : ChildrenOf(frame))
      if (FileIcon* icon = FileIconOf(n); icon && !(icon->flags & kObjMarkedDestroy) && !first) first = icon;
  }
  order->RemoveForDelete();
  TreeNode::Free(order);
  return first;
}
