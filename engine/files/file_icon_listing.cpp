// Listing a folder's content as child icons, DirSpecs, the
// folder's own item images, and finding the icon of a path in the tree.
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/content_locations.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_icon.h"
#include "engine/files/view_spec.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The icon view's style bit that keeps application folders closed.
constexpr unsigned long kIconViewActionFolderOnly = 1ul << 4;
// Item images of small presentations.
constexpr float kSmallItemImagePixels = 16;

// An attribute of a frame as a number (0 without it).
unsigned long NumberAttribute(NamedObject* object, const char* name) {
  TaggedValue value;
  if (!object || !object->GetAttributeValue(name, value)) return 0;
  // Kinds other than int and set count as 0, the same answer as a missing attribute, so a caller
  // testing a bit simply finds it clear. The number is read before value.Clearance().
  const bool whole = value.Kind() == kValueInt || value.Kind() == kValueSet;
  const unsigned long number = whole ? static_cast<unsigned long>(value.value.u) : 0;
  value.Clearance();
  return number;
}

// A text attribute of a frame; empty without it.
std::string TextAttribute(NamedObject* object, const char* name) {
  TaggedValue value;
  if (!object || !object->GetAttributeValue(name, value)) return {};
  // Copies the text into the result before the tagged value is cleared. A value that is not a
  // string, or holds a null one, reads as empty.
  std::string text = value.Kind() == kValueString && value.value.s ? value.value.s : "";
  value.Clearance();
  return text;
}

bool IsIconView(NamedObject* object) { return object && object->IsObjectOf("IconView"); }

// A file name without its extension; a name that begins with its only dot
// is kept whole.
std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  // Cuts at the last dot only: "photo.tar.gz" gives "photo.tar", while ".profile" and "readme"
  // come back unchanged.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Moves ownership instead of copying: the old text in `slot` is freed and `from` is left null, so
// the string has one owner and is not freed twice.
void TakeString(char*& slot, char*& from) {
  MemFree(slot);
  slot = from;
  from = nullptr;
}

// Makes `loaded` the icon's image (or open image), its own child, sized as
// the folder asks in the large presentation and 16 px square otherwise.
bool PlaceItemImage(FileIcon* item, NamedObject* loaded, NamedObject* Icon::*slot, DirSpec* folderSpec) {
  // An object that loaded but cannot be drawn is of no use as an image, so it is removed and freed
  // here and the slot stays as it was.
  NamedDrawingObject* picture = DrawableOf(loaded);
  if (!picture) {
    if (loaded) {
      loaded->RemoveForDelete();
      TreeNode::Free(loaded);
    }
    return false;
  }
  // The open image starts hidden, so it does not show together with the closed one.
  if (slot == &Icon::image_open) picture->draw_style |= kDrawStyleHidden;
  picture->draw_style |= kDrawStyleNonClient;
  // The reference is taken for the item, which keeps the picture in its slot from the next line
  // on.
  loaded->AddRefObject(item);
  item->*slot = loaded;
  WH size{Pixels(kSmallItemImagePixels), Pixels(kSmallItemImagePixels)};
  if (item->GetViewStyle() & kShowLargeIcon) {
    const WH own = picture->MySize();
    // Each side is decided alone: a folder that asks for width 48 and no height, with a picture of
    // 32 by 32, gives 48 by 32. The result is also stored in largeImageSize.
    const float w = folderSpec ? DirSpecImageLength(folderSpec->icon_width) : 0;
    const float h = folderSpec ? DirSpecImageLength(folderSpec->icon_height) : 0;
    item->largeImageSize = WH{w > 0 ? w : own.w, h > 0 ? h : own.h};
    size = item->largeImageSize;
  }
  picture->SizeConfigure(size.w, size.h, 1);
  return true;
}

}  // namespace

// ---- DirSpecs --------------------------------------------------------------------

bool FileIcon::LoadDirSpec() {
  // Replaces the old DirSpec only after the new one has loaded, so a failed load leaves the icon
  // as it was. `path` must be set first, or nothing is loaded.
  if (!path) return false;
  DirSpec* loaded = LoadFolderDirSpec(path, this);
  if (!loaded) return false;
  // Detached because the icon holds the spec through the dirSpec pointer and frees it by hand at
  // the next successful load.
  loaded->Detach();
  if (dirSpec) TreeNode::Free(dirSpec);
  dirSpec = loaded;
  // The info text moves to the icon, and dirSpec->info is null afterwards. An empty text leaves
  // the icon's present info alone.
  if (dirSpec->info && *dirSpec->info) TakeString(info, dirSpec->info);
  const float w = DirSpecImageLength(dirSpec->icon_width);
  const float h = DirSpecImageLength(dirSpec->icon_height);
  // The sizes go in before ApplyDirSpecImages, which uses a picture's own size just for a side
  // that is still not positive.
  if (w > 0) largeImageSize.w = w;
  if (h > 0) largeImageSize.h = h;
  ApplyDirSpecImages();
  return true;
}

// Hands the spec's pictures over to the icon. The large presentation prefers icon and icon_open,
// the small one bullet and bullet_open. dirSpec must not be null here.
void FileIcon::ApplyDirSpecImages() {
  const bool large = GetViewStyle() & kShowLargeIcon;
  NamedObject** first = large ? &dirSpec->icon : &dirSpec->bullet;
  NamedObject** second = large ? &dirSpec->icon_open : &dirSpec->bullet_open;
  // The closed picture decides for the pair: without it both pointers switch to the other pair, so
  // a closed bullet is not combined with an open icon.
  if (!*first) {
    first = large ? &dirSpec->bullet : &dirSpec->icon;
    second = large ? &dirSpec->bullet_open : &dirSpec->icon_open;
  }
  if (!*first) return;
  for (auto [from, slot] : {std::pair{first, &Icon::image}, std::pair{second, &Icon::image_open}}) {
    NamedObject* picture = *from;
    if (!picture) continue;
    // The picture becomes this icon's child and gets this icon's reference before the spec's
    // reference is dropped, so it is not left without a holder in between. The spec's pointer is
    // then cleared, which ends its claim on the picture.
    picture->Reparent(this);
    if (this->*slot) (this->*slot)->SubRefObject(this);
    picture->AddRefObject(this);
    this->*slot = picture;
    picture->SubRefObject(dirSpec);
    *from = nullptr;
    NamedDrawingObject* shown = DrawableOf(picture);
    if (!shown) continue;
    shown->draw_style |= kDrawStyleNonClient;
    if (slot == &Icon::image_open) shown->draw_style |= kDrawStyleHidden;
    const WH own = shown->MySize();
    // The closed picture comes first in the loop. When the spec gave no size and that picture is
    // drawable, its own size fills largeImageSize, and the open picture is then sized to match.
    if (largeImageSize.w <= 0) largeImageSize.w = own.w;
    if (largeImageSize.h <= 0) largeImageSize.h = own.h;
    shown->SizeConfigure(largeImageSize.w, largeImageSize.h, 1);
  }
}

// Makes the children from the DirSpec's file list without listing the directory, which is how
// ExpandChildren serves internet folders. The result is true when at least one child was made.
bool FileIcon::ExpandByFileList(NamedObject* target) {
  if (!dirSpec || !path || !dirSpec->file_list || !target) return false;
  bool made = false;
  for (const std::string& entry : DirSpecEntries(dirSpec)) {
    // A leading slash marks a folder: "/docs" becomes the folder "docs" under this path, while
    // "readme" becomes the object file "readme.yobj".
    const bool folder = entry[0] == '/';
    const std::string name = folder ? entry.substr(1) : entry;
    // An entry names a plain name in this folder, nothing above or beside it.
    if (!IsSafeComponent(name)) continue;
    FileIcon* child = MakeChildIcon(name.c_str(), target);
    child->flags |= kObjInternal;
    const std::string childPath = std::string(path) + "/" + name + (folder ? "" : ".yobj");
    child->path = NewString(childPath.c_str());
    child->displayName = NewString((folder ? name : name + ".yobj").c_str());
    if (folder) {
      child->attributes |= kAttrFolder;
      // Needs child->path, set above, and must come before HasFolderEntries, which reads the
      // DirSpec loaded here.
      child->LoadDirSpec();
      child->hasSubFolders = HasFolderEntries(child->dirSpec);
    }
    // Looked up by the whole entry, with its leading slash if it has one, not by the shortened
    // name.
    if (const char* text = DirSpecEntryInfo(dirSpec, entry.c_str())) child->SetInfo(text);
    child->Initialize();
    made = true;
  }
  return made;
}

// ---- Children ---------------------------------------------------------------------------------

FileIcon* FileIcon::MakeChildIcon(const char* name, NamedObject* parent) {
  auto* child = new FileIcon(name, parent);
  child->color = color;
  // Just these three style bits pass from parent to child. The sort bits are left out, and
  // ListSubFolders adds them itself for sorted trees.
  child->style |= style & (kIconEnterToAct | kIconAlwaysTranslate | kIconHideExtension);
  return child;
}

// Looks in this folder for pictures named after the item: for "logo" these are "_logo.yspc" and,
// for the open state, "_logo_open.yspc". A slot that already has an image is left alone.
void FileIcon::LoadItemIconFiles(FileIcon* item) {
  if (!path || !item || item->IsAnonymous()) return;
  ObjType* drawable = KernelType(kKernelDrawable);
  if (!drawable) return;
  const std::string name = item->Name();
  // The name becomes part of a file name, so one that is not a plain path component is refused.
  if (!IsSafeComponent(name)) return;
  const std::string closed = "_" + name + ".yspc";
  const std::string open = "_" + name + "_open.yspc";
  if (!item->image)
    PlaceItemImage(item, LoadFolderPresentationFile(path, closed.c_str(), drawable, item), &Icon::image, dirSpec);
  if (!item->image_open)
    PlaceItemImage(item, LoadFolderPresentationFile(path, open.c_str(), drawable, item), &Icon::image_open, dirSpec);
}

// A DirSpec that forbids expanding wins over everything else. When files are shown, a folder can
// be opened even without sub folders, as it may hold files; otherwise sub folders alone make it
// expandable.
bool FileIcon::IsLeaf() {
  if (dirSpec && (dirSpec->style & kDirNoExpand)) return true;
  if (GetViewStyle() & kShowLeaf) return !IsFolder();
  return !hasSubFolders;
}

bool FileIcon::ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) {
  if (!(viewStyle & kShowTreeView) || !path) return false;
  if (!hasSubFolders && !(viewStyle & kShowLeaf)) return false;
  // Sorted trees take their own route, which does not look at the DirSpec's hide flags, filter or
  // file list.
  if (style & (kIconSort | kIconDescend)) return ExpandSorted(viewStyle, target);
  bool listFolders = !(dirSpec && (dirSpec->style & kDirHideSubDir));
  NamedObject* receiver = target ? ListingReceiver(path, target) : this;
  if (!receiver) receiver = this;
  const char* folder = nullptr;
  const char* internet = nullptr;
  const char* web = nullptr;
  if (g_appContext) g_appContext->GetObjFileIndexContent(this, folder, internet, web);
  // Folders with an internet path or an internet location in the index are filled from the
  // DirSpec's file list, so the directory listing below is not reached.
  if (IsInternetPath(path) || (internet && *internet)) return ExpandByFileList(receiver);
  NamedObject* deciding = target ? receiver : GetView();
  // In an icon view with this style bit, a folder that has a start file counts as an application
  // and its sub folders are not listed. Its files still can be.
  if (IsIconView(deciding) && (NumberAttribute(deciding, "style") & kIconViewActionFolderOnly) && FindStartFile(path))
    listFolders = false;
  // A failed folder listing ends the expansion before any file is listed. The result of ListFiles
  // further down is not checked.
  if (hasSubFolders && listFolders && !ListSubFolders(viewStyle, receiver, kSortNone, false)) return false;
  if ((viewStyle & kShowLeaf) && !(dirSpec && (dirSpec->style & kDirHideFile))) {
    std::string filter = dirSpec && dirSpec->filter ? dirSpec->filter : "";
    // The folder's own filter comes first; the view's filter attribute is read just when the
    // folder has none.
    if (filter.empty() && IsIconView(deciding)) filter = TextAttribute(deciding, "filter");
    ListFiles(viewStyle, receiver, filter.c_str(), kSortNone, false);
  }
  NamedDrawingObject* holder = DrawableOf(receiver);
  const unsigned long iconClass = ClassIdByName("FileIcon");
  // ListFiles leaves its icons hidden. With a file list and a drawable receiver, ArrangeIcons
  // takes over from here; otherwise the loop below clears the hidden bit on every file icon of the
  // receiver.
  if (dirSpec && dirSpec->file_list && holder) {
    DirSpec::ArrangeIcons(dirSpec, holder, iconClass);
  } else {
    for (TreeNode* n : ChildrenOf(receiver))
      if (FileIcon* child = FileIconOf(n)) child->draw_style &= ~kDrawStyleHidden;
  }
  return true;
}

bool FileIcon::ExpandSorted(unsigned long viewStyle, NamedDrawingObject* target) {
  // Descending wins when both sort bits are set.
  const int sort = (style & kIconDescend) ? kSortNameDown : kSortNameUp;
  NamedObject* receiver = target ? ListingReceiver(path, target) : this;
  if (!receiver) receiver = this;
  if (hasSubFolders && !ListSubFolders(viewStyle, receiver, sort, true)) return false;
  if (viewStyle & kShowLeaf) {
    NamedObject* deciding = target ? receiver : GetView();
    std::string filter = IsIconView(deciding) ? TextAttribute(deciding, "filter") : "";
    // With a separate target the receiver may carry no filter, so the filter of this icon's own
    // view is the second choice.
    if (filter.empty() && IsIconView(GetView())) filter = TextAttribute(GetView(), "filter");
    ListFiles(viewStyle, receiver, filter.c_str(), sort, true);
  }
  return true;
}

bool FileIcon::ListSubFolders(unsigned long viewStyle, NamedObject* receiver, int sort, bool sorted) {
  OwnedFileDescriptions listing;
  if (!ListAllSubDir(path, listing.entries, false, sort)) return false;
  const bool showSystem = viewStyle & kShowHideSystemFile;
  for (FileDescription* entry = listing.entries.First(); entry; entry = listing.entries.Next()) {
    if (!entry->name || (!showSystem && IsSystemDirectory(entry->name))) continue;
    FileIcon* child = MakeChildIcon(entry->name, receiver);
    // Takes the path out of the listing entry, so entry->path is null from here on. It is set
    // before LoadDirSpec, which does nothing without a path.
    TakeString(child->path, entry->path);
    child->displayName = NewString(entry->name);
    child->flags |= kObjInternal;
    if (!showSystem) child->LoadDirSpec();
    // Passes the direction down, so expanding the child later goes through ExpandSorted as well.
    if (sorted) child->style |= (style & kIconDescend) ? kIconDescend : kIconSort;
    child->Initialize();
    // After the path's own facts, which know nothing of the made-up places.
    if (sorted) child->attributes |= kAttrFolder;
    child->hasSubFolders = HasSubDir(child->path, sorted || showSystem);
    if (!sorted) child->SetDescription(*entry);
  }
  return true;
}

bool FileIcon::ListFiles(unsigned long viewStyle, NamedObject* receiver, const char* filter, int sort, bool sorted) {
  OwnedFileDescriptions listing;
  if (!ListAllFile(path, listing.entries, filter && *filter ? filter : nullptr, false, sort)) return false;
  const bool showSystem = viewStyle & kShowHideSystemFile;
  // Sorted trees keep the extension when the view style asks for full names; the others keep it
  // unless this icon's style hides it.
  const bool keepExtension = sorted ? (viewStyle & kShowFullName) : !(style & kIconHideExtension);
  for (FileDescription* entry = listing.entries.First(); entry; entry = listing.entries.Next()) {
    if (!entry->name || (!showSystem && IsSystemDirectory(entry->name))) continue;
    const std::string name = keepExtension ? entry->name : WithoutExtension(entry->name);
    FileIcon* child = MakeChildIcon(name.c_str(), receiver);
    // The path keeps the extension even when the name lost it: "chart.yobj" may be named "chart"
    // and still lead to the right file.
    TakeString(child->path, entry->path);
    child->flags |= kObjInternal;
    if (!sorted) {
      child->displayName = NewString(name.c_str());
      LoadItemIconFiles(child);
    }
    child->Initialize();
    if (!sorted) {
      child->SetDescription(*entry);
      // Hidden until ExpandChildren has placed or revealed the icons. Sorted listings skip this
      // because ExpandSorted has no such last step.
      child->draw_style |= kDrawStyleHidden;
    }
  }
  return true;
}

// ---- Link icons -------------------------------------------------------------------------------

FileLinkIcon::FileLinkIcon(const char* name, NamedObject* parent)
    : FileIcon(ClassIdByName("FileLinkIcon"), name, parent) {}

FileLinkIcon::FileLinkIcon(unsigned long classId, const char* name, NamedObject* parent)
    : FileIcon(classId, name, parent) {}

// A link icon with a memo can be expanded as long as the memo has items; without one the folder
// rules apply.
bool FileLinkIcon::IsLeaf() { return memo ? memo->Empty() : FileIcon::IsLeaf(); }

// Lists the memo's items as children of this icon, whatever `target` is. Without a memo the call
// goes to Icon's version and skips FileIcon's folder listing.
bool FileLinkIcon::ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) {
  if (!memo) return Icon::ExpandChildren(viewStyle, target);
  const bool showSystem = viewStyle & kShowHideSystemFile;
  for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) {
    FileDescription entry;
    // A remembered path that can no longer be described is passed over, and the remaining items
    // are still listed.
    if (!GetFileSpec(item, entry, false)) continue;
    const std::string name = GetPureFileName(item, true);
    auto* child = new FileIcon(name.c_str(), this);
    child->path = NewString(item);
    child->displayName = NewString(name.c_str());
    child->flags |= kObjInternal;
    child->hasSubFolders = HasSubDir(item, true);
    if (!showSystem) child->LoadDirSpec();
    child->Initialize();
    child->SetDescription(entry);
    child->attributes |= kAttrLinkEntry;
  }
  return true;
}

// ---- Finding a path ---------------------------------------------------------------------------

Icon* FindIconForPath(FileIcon* root, const char* path) {
  // Walks down from the root, expanding as it goes, and returns the exact icon or else the deepest
  // one whose folder contains the path. A null path gives the root.
  if (!root || !path) return root;
  if (std::strcmp(path, "Desktop") == 0 || GetPathType(path) == kPathDesktop) return root;
  FileIcon* current = root;
  while (current->IsExpanded() || current->Expand()) {
    FileIcon* holder = nullptr;
    for (TreeNode* n : ChildrenOf(current)) {
      FileIcon* child = FileIconOf(n);
      if (!child || !child->path) continue;
      // 0 means the same path and 1 a path inside the child. For "/a/b/c", child "/a" gives 1 and
      // becomes the next level; if "/a/b" then has no fitting child, "/a/b" is the answer.
      const int within = IsSubDirPath(child->path, path);
      if (within == 0) return child;
      if (within == 1) {
        holder = child;
        break;
      }
    }
    if (!holder) break;
    current = holder;
  }
  return current;
}

FileIcon* MakeRootFileIcon(NamedObject* parent) {
  FileDescription root;
  GetRootDirDesc(root);
  auto* icon = new FileIcon(root.name ? root.name : "Desktop", parent);
  // The icon gets its own copies of the strings, because `root` is a local that ends with this
  // function.
  icon->displayName = NewString(root.name);
  icon->path = NewString(root.path);
  icon->style |= kIconReleaseSelect;
  icon->Initialize();
  icon->SetDescription(root);
  return icon;
}

FileIcon* MakeRootIconAndFind(const char* path, NamedObject* parent, Icon*& found) {
  FileIcon* root = MakeRootFileIcon(parent);
  // The sort bit must be set before the search: FindIconForPath expands the root, and that bit
  // sends the expansion through ExpandSorted.
  root->style = (root->style & ~kIconReleaseSelect) | kIconSort;
  found = FindIconForPath(root, path);
  return root;
}
