// Filling a view with the file icons of a folder's sub-folders and files.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/files/content_locations.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_browser.h"
#include "engine/files/file_icon.h"
#include "engine/files/icon_view.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr int kKindWithStartFile = 1;
constexpr int kKindEveryFolder = 2;

// A DirSpec loaded for the fill alone.
struct LoadedDirSpec {
  // Stays null when the caller passed its own DirSpec, so the destructor frees only what the fill
  // loaded itself.
  DirSpec* held = nullptr;
  ~LoadedDirSpec() {
    if (!held) return;
    // The DirSpec was loaded with the view as an argument, so it is taken out by RemoveForDelete
    // first and freed after that.
    held->RemoveForDelete();
    TreeNode::Free(held);
  }
};

std::vector<std::string> SplitNameList(const char* list) {
  std::vector<std::string> out;
  if (!list || !*list) return out;
  List<char*> items;
  IsolateString(list, items);
  for (char* item = items.First(); item; item = items.Next()) {
    if (*item) out.emplace_back(item);
    // The list holds bare pointers, so the text can be freed before Next() moves on. Empty items
    // are freed as well, though they are not copied to the result.
    MemFree(item);
  }
  return out;
}

// Each component of a name-list entry is a plain name.
bool IsPlainEntry(const std::string& entry) {
  size_t start = 0;
  // The <= matters for a trailing slash: "a/" gives the part "a", then start becomes 2, equal to
  // the size, and the empty last part is still put to IsSafeComponent.
  while (start <= entry.size()) {
    const size_t slash = entry.find('/', start);
    const std::string part = entry.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!IsSafeComponent(part)) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

bool SameFolderName(const std::string& a, const std::string& b) { return SameFileName(a.c_str(), b.c_str()) == 1; }

// The icons one fill made.
using MadeIcons = std::vector<FileIcon*>;

FileIcon* MakeListedIcon(NamedObject* view, const std::string& name, const std::string& path, bool folder,
                         unsigned long iconStyle, MadeIcons& made) {
  auto* icon = new FileIcon(name.c_str(), view);
  // `made` only refers to the icons, in the order they were made, so that Arrange can find them
  // later; nothing here deletes through it.
  made.push_back(icon);
  icon->flags |= kObjContent | kObjInternal;
  icon->path = NewString(path.c_str());
  if (folder) icon->attributes |= kAttrFolder;
  icon->style |= iconStyle;
  // Initialize comes last so that it runs with the path, the folder attribute and the style
  // already set.
  icon->Initialize();
  return icon;
}

std::string NameWithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  // Only the last extension goes, and a leading dot is not taken for one: "a.b.yobj" becomes
  // "a.b", while ".yobj" stays whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void IconsFromFileList(NamedObject* view, const std::string& folder, DirSpec* dirSpec, unsigned long iconStyle,
                       MadeIcons& made) {
  bool loadSpecs = true;
  for (const std::string& entry : DirSpecEntries(dirSpec)) {
    // A leading slash marks a folder: "/docs" gives a folder icon "docs", and "intro" a file icon
    // "intro.yobj". Reading entry[0] is defined for an empty entry too; it yields the null
    // character, so the entry counts as a file.
    const bool isFolder = entry[0] == '/';
    const std::string rest = isFolder ? entry.substr(1) : entry;
    // The check must precede JoinPath and CreateFolder, because the name comes from the DirSpec
    // and would otherwise decide which folder is created on disk.
    if (!IsSafeComponent(rest)) continue;
    if (isFolder) {
      const std::string sub = JoinPath(folder, rest.c_str());
      CreateFolder(sub.c_str(), true, nullptr);
      FileIcon* icon = MakeListedIcon(view, rest, sub, true, iconStyle, made);
      // The first LoadDirSpec that returns false ends the attempts for the rest of the list: if
      // the second of three folders fails, the third is not tried, yet still gets its icon.
      if (loadSpecs) loadSpecs = icon->LoadDirSpec();
      icon->hasSubFolders = HasFolderEntries(icon->dirSpec);
    } else {
      const std::string file = rest + ".yobj";
      MakeListedIcon(view, file, JoinPath(folder, file.c_str()), false, iconStyle, made);
    }
  }
}

// The sub-folders of `folder` that qualify for `kind`, or the entries of
// the name list that name them.
std::vector<std::string> FolderNames(const std::string& folder, const char* list, int kind) {
  std::vector<std::string> names;
  OwnedFileDescriptions listing;
  if (!ListAllSubDir(folder.c_str(), listing.entries, false, kSortNameUp)) return names;
  const std::vector<std::string> wanted = SplitNameList(list);
  for (FileDescription* entry = listing.entries.First(); entry; entry = listing.entries.Next()) {
    if (!entry->name) continue;
    const std::string name = entry->name;
    // A name list overrides `kind`. A null or empty list, or one with only empty items, leaves
    // `wanted` empty and lets `kind` decide.
    if (!wanted.empty()) {
      for (const std::string& item : wanted)
        if (SameFolderName(item.substr(0, item.find('/')), name) && IsPlainEntry(item)) names.push_back(item);
      continue;
    }
    const bool qualifies = kind == kKindWithStartFile   ? FindStartFile(entry->path).has_value()
                           : kind == kKindEveryFolder ? true
                                                      : !IsSystemDirectory(entry->name);
    if (qualifies) names.push_back(name);
  }
  return names;
}

void ListLeaves(NamedObject* view, const std::string& folder, DirSpec* dirSpec, unsigned long iconStyle,
                MadeIcons& made) {
  std::string filter = dirSpec && dirSpec->filter ? dirSpec->filter : "";
  // The DirSpec's filter wins; the icon view's own is used only when that one is missing or empty.
  // If both are, ListAllFile gets null.
  if (IconView* iconView = IconViewOf(view); filter.empty() && iconView && iconView->filter)
    filter = iconView->filter;
  OwnedFileDescriptions listing;
  if (!ListAllFile(folder.c_str(), listing.entries, filter.empty() ? nullptr : filter.c_str(), false, kSortNameUp))
    return;
  for (FileDescription* entry = listing.entries.First(); entry; entry = listing.entries.Next()) {
    if (!entry->name || !entry->path || IsSystemDirectory(entry->name)) continue;
    // Hiding the extension changes only the icon's name; the path passed below keeps it.
    const std::string name = (iconStyle & kIconHideExtension) ? NameWithoutExtension(entry->name) : entry->name;
    MakeListedIcon(view, name, entry->path, false, iconStyle, made);
  }
}

// A file list shows only what it names, in its order: the made icons wait
// hidden for the DirSpec to show them.
void Arrange(DirSpec* dirSpec, NamedDrawingObject* holder, const MadeIcons& made) {
  // Without a file list the icons stay visible in the order they have in the view.
  if (!dirSpec || !dirSpec->file_list) return;
  for (FileIcon* icon : made) icon->draw_style |= kDrawStyleHidden;
  DirSpec::ArrangeIcons(dirSpec, holder, ClassIdByName("FileIcon"));
}

}  // namespace

void FillFolderIcons(NamedObject* view, const std::string& folder, const char* list, DirSpec* dirSpec,
                     unsigned long iconStyle, int kind, bool collect) {
  NamedDrawingObject* holder = DrawableOf(view);
  if (!holder || folder.empty()) return;
  // Declared ahead of the work so that a DirSpec loaded here outlives Arrange and is freed on
  // whichever return is taken.
  LoadedDirSpec loaded;
  if (!dirSpec) dirSpec = loaded.held = LoadFolderDirSpec(folder.c_str(), view);
  const char* objectFolder = nullptr;
  const char* internet = nullptr;
  const char* web = nullptr;
  if (g_appContext) g_appContext->GetObjFileIndexContent(view, objectFolder, internet, web);
  MadeIcons made;
  // For internet content no directory is listed: the DirSpec alone supplies the names, and `list`,
  // `kind` and `collect` play no part. Without a DirSpec no icons are made, but the children are
  // still configured.
  if (IsInternetPath(folder.c_str()) || (internet && *internet)) {
    if (dirSpec) {
      IconsFromFileList(view, folder, dirSpec, iconStyle, made);
      Arrange(dirSpec, holder, made);
    }
    holder->ConfigureChildren(nullptr);
    return;
  }
  if (!isDirectory(folder.c_str())) return;
  std::vector<FileIcon*> collected;
  for (const std::string& name : FolderNames(folder, list, kind)) {
    const std::string sub = JoinPath(folder, name.c_str());
    if (!FilePathAvailable(sub.c_str(), false)) continue;
    FileIcon* icon = MakeListedIcon(view, name, sub, true, iconStyle, made);
    // Here the disk tells whether there are sub-folders, while the internet branch reads it from
    // the icon's DirSpec.
    icon->hasSubFolders = HasSubDir(sub.c_str(), false);
    if (icon->hasSubFolders && collect) collected.push_back(icon);
    icon->LoadDirSpec();
  }
  // Moving to the front reverses the order, so the loop runs backwards. With A B C D and B, D
  // collected, D moves first (D A B C), then B (B D A C), which leaves B before D as listed. File
  // icons are made afterwards and so are not part of this move.
  for (auto it = collected.rbegin(); it != collected.rend(); ++it) (*it)->FrontToBack(0);
  if (holder->GetShowStyle() & kShowLeaf) ListLeaves(view, folder, dirSpec, iconStyle, made);
  Arrange(dirSpec, holder, made);
  // Configured last, once the order and the hidden state of the icons are settled.
  holder->ConfigureChildren(nullptr);
}
