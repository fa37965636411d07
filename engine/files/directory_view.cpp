/*
 * Lets the user choose a folder by typing a path, walking a tree or picking a mount point, with
 * the field dir as the state behind all three. Initialize puts dir into shape first, because
 * BuildControls and BuildTree both read it. Later choices arrive in ActionNotify, which leads to
 * SetDir: it stores the folder, rebuilds the tree and lays the frame out. The control pointers are
 * not owned; they turn null when a child is removed, so code that uses them has to allow for that.
 */
#include "engine/files/directory_view.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/content_locations.h"
#include "engine/files/folder_entry.h"
#include "engine/files/icon.h"
#include "engine/files/path_checks.h"
#include "engine/files/string_icon.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/menus/drop_list.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

constexpr int kPathLineBuffer = 256;
// Action codes of the controls: a committed line, Enter, a double click.
constexpr unsigned short kLineCommitted = 3;
constexpr unsigned short kLineEnter = 400;
constexpr unsigned short kItemDoubleClicked = 16;

Label* MakeHeading(NamedObject* parent, const char* key, char shortcut) {
  auto* label = new Label(ClassIdByName("Label"), nullptr, parent);
  label->flags |= kObjInternal;
  label->text.SetText(key);
  label->text.font_size = 16;
  label->text.font_weight = 700;
  label->shortcut = shortcut;
  label->Initialize();
  return label;
}

// The names along `path` below `root`.
std::vector<std::string> PartsBelow(const std::string& path, const std::string& root) {
  std::vector<std::string> parts;
  // For "//srv/a//b/" below "//srv" this gives a and b: a run of slashes counts as one, and the
  // empty part after a closing slash is dropped.
  size_t at = root.size();
  while (at < path.size()) {
    while (at < path.size() && path[at] == '/') ++at;
    const size_t end = path.find('/', at);
    const std::string part = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    at = end;
  }
  return parts;
}

std::string Separated(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

}  // namespace

DirectoryView* DirectoryViewOf(TreeNode* node) { return dynamic_cast<DirectoryView*>(node); }

DirectoryView::DirectoryView(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {}

// "//srv/a/b" gives "//srv", "/home/a" gives "/", and "a/b" or "C:/a" gives an empty string, for
// which BuildTree shows nothing.
std::string DirectoryView::TreeRoot(const std::string& path) {
  if (path.size() > 2 && path[0] == '/' && path[1] == '/') {
    const size_t end = path.find('/', 2);
    return end == std::string::npos ? path : path.substr(0, end);
  }
  return !path.empty() && path[0] == '/' ? "/" : std::string();
}

std::string DirectoryView::MountOf(const std::string& path) {
  if (path.empty() || path[0] != '/') return {};
  // The longest matching mount wins: with "/mnt" and "/mnt/usb" mounted, "/mnt/usb/a" belongs to
  // the second. The slash added in the test keeps "/mnt" from claiming "/mnt2/a". A server path
  // such as "//srv/a" also starts with a slash and falls back to "/" unless a mount matches.
  std::string best = "/";
  if (FolderSource* source = GetFolderSource())
    for (const std::string& mount : source->MountPoints())
      if (mount.size() > best.size() && (path == mount || path.starts_with(mount + "/"))) best = mount;
  return best;
}

void DirectoryView::Initialize() {
  if (dir && *dir) {
    const std::string folder = Separated(dir);
    MemFree(dir);
    dir = NewString(folder.c_str());
  } else {
    MemFree(dir);
    dir = GetRootDir();
  }
  BuildControls();
  Frame::Initialize();
  BuildTree();
  ConfigureChildren(nullptr);
}

void DirectoryView::Clearance() {
  MemFree(dir);
  dir = nullptr;
  dirLabel = driveLabel = nullptr;
  pathLine = nullptr;
  tree = nullptr;
  drives = nullptr;
  Frame::Clearance();
}

bool DirectoryView::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  if (child == dirLabel) dirLabel = nullptr;
  if (child == driveLabel) driveLabel = nullptr;
  if (child == pathLine) pathLine = nullptr;
  if (child == tree) tree = nullptr;
  if (child == drives) drives = nullptr;
  return Frame::WhenChildRemoved(child, update, region);
}

void DirectoryView::BuildControls() {
  dirLabel = MakeHeading(this, "@SelectDir", 'D');
  pathLine = new TextLine(ClassIdByName("TextInput"), nullptr, this);
  pathLine->flags |= kObjInternal;
  pathLine->buff_size = kPathLineBuffer;
  pathLine->Initialize();
  pathLine->SetText(dir, 0);
  pathLine->AddConnect(this, 1);
  tree = new Frame(ClassIdByName("Frame"), nullptr, this);
  tree->flags |= kObjInternal;
  tree->layout = kLayVertical;
  tree->show_style = kShowHScroll | kShowVScroll | kShowScrollDefaultColor | kShowTreeView | kShowCruise |
                     kShowTreeBranch;
  tree->vmargin = tree->hmargin = Pixels(4);
  tree->Initialize();
  tree->AddConnect(this, 1);
  driveLabel = MakeHeading(this, "@SelectDrive", 'r');
  drives = new DropList(ClassIdByName("DropList"), nullptr, this);
  drives->flags |= kObjInternal;
  drives->Initialize();
  if (Frame* list = drives->ListFrame()) {
    list->layout = kLayVertical;
    list->show_style |= kShowVScroll | kShowScrollDefaultColor;
    list->width = Pixels(215);
    list->height = Pixels(100);
    // Without a folder source the list holds "/" alone, the same answer MountOf then gives for a
    // path from the root.
    std::vector<std::string> mounts = {"/"};
    if (FolderSource* source = GetFolderSource()) mounts = source->MountPoints();
    for (const std::string& mount : mounts) {
      auto* entry = new StringIcon(mount.c_str(), list);
      entry->flags |= kObjInternal;
      entry->SetIconText(mount.c_str());
      entry->Initialize();
    }
  }
  drives->AddConnect(this, 1);
  ShowDrive(MountOf(dir ? dir : ""));
  // Alt+D goes to the path line, Alt+R to the drive list.
  if (auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder())) {
    window->AddAcceleratorObject('D', kAccelAlt, pathLine);
    window->AddAcceleratorObject('R', kAccelAlt, drives);
  }
}

void DirectoryView::MarkDestroy() {
  // The window keeps accelerators that name these two controls, so they are taken out while the
  // controls still exist.
  if (auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder())) {
    window->DeleteAccelerator(pathLine);
    window->DeleteAccelerator(drives);
  }
  Frame::MarkDestroy();
}

char* DirectoryView::GetRegiterString() {
  const std::optional<std::string> portable = ToSlashPath(dir);
  return portable ? NewString(portable->c_str()) : nullptr;
}

// An empty value leaves the present folder alone. The value is stored as it comes; its separators
// are converted later, by Initialize or on BuildTree's own copy.
void DirectoryView::SetRegiterString(const char* value, unsigned char redraw) {
  if (!value || !*value) return;
  MemFree(dir);
  dir = NewString(value);
  if (redraw) WhenAttributeChanged(&dir);
}

void DirectoryView::ShowDrive(const std::string& mount) {
  if (!drives) return;
  if (Frame* list = drives->ListFrame())
    for (TreeNode* n : ChildrenOf(list))
      if (auto* entry = dynamic_cast<StringIcon*>(n); entry && entry->text && mount == entry->text)
        list->Select(entry, kSelectAloneQuiet, 0, 0);
  // Set even when no entry matched, as happens for a server such as "//srv" that is not in the
  // list.
  drives->SetHeadText(mount.c_str(), false, false);
}

// Builds one branch from the root down to dir and then the sub-folders of the last item. For
// "/home/docs" that is "/", below it home with the path "/home", below that docs with
// "/home/docs". The old items are deleted first, so pointers to them are dead after this call, and
// a dir without a root leaves the tree empty.
void DirectoryView::BuildTree() {
  if (!tree || !dir) return;
  tree->DeselectAll(false);
  tree->DeleteAllChildren(0, 0, 1);
  const std::string path = Separated(dir);
  const std::string root = TreeRoot(path);
  if (root.empty()) return;
  auto* item = new FolderTreeItem(root.c_str(), root.c_str(), tree);
  item->Initialize();
  std::string along = root;
  std::vector<FolderTreeItem*> chain = {item};
  for (const std::string& part : PartsBelow(path, root)) {
    along = along.back() == '/' ? along + part : along + "/" + part;
    item = new FolderTreeItem(part.c_str(), along.c_str(), item);
    item->Initialize();
    chain.push_back(item);
  }
  AddSubFolderEntries(item, path);
  for (FolderTreeItem* entry : chain) entry->iconFlags |= kIconExpanded;
  tree->ConfigureChildren(nullptr);
}

void DirectoryView::SetDir(const char* folder, bool shown) {
  // The pointers are compared, not the texts: WhenAttributeChanged passes dir itself, and freeing
  // it first would leave nothing to copy. A null folder is stored as an empty string, which gives
  // an empty tree.
  if (folder != dir) {
    MemFree(dir);
    dir = NewString(folder ? Separated(folder).c_str() : "");
  }
  BuildTree();
  if (shown) {
    if (pathLine) pathLine->SetText(dir, 1);
    ShowDrive(MountOf(dir));
  }
  ConfigureChildren(nullptr);
}

void DirectoryView::WhenAttributeChanged(void* member) {
  Frame::WhenAttributeChanged(member);
  // Before Initialize there are no controls to update, and Initialize reads dir itself.
  if (member == &dir && (flags & kObjInitialized)) SetDir(dir, true);
}

void PlaceFrameControl(NamedDrawingObject* frame, NamedDrawingObject* child, float x, float y, float w, float h) {
  if (!child) return;
  if (w > 0 && h > 0) child->SizeConfigure(w, h, 1);
  const XY at = frame->ChildStartXY();
  child->PositionConfigure(at.x + x, at.y + y, 1);
}

bool DirectoryView::ConfigureChildren(void* arg) {
  const WH client = ClientSize();
  auto place = [this](NamedDrawingObject* child, float x, float y, float w, float h) {
    PlaceFrameControl(this, child, x, y, w, h);
  };
  place(dirLabel, Pixels(2), 0, 0, 0);
  place(pathLine, 0, Pixels(18), client.w, Pixels(25));
  // The tree takes what the fixed rows leave. Counting Pixels(n) as n, a client height of 300
  // gives a tree from 45 to 253, the drive label at 255 and the list from 275 to 300. A height
  // below 92 gives 0 here, and PlaceFrameControl then moves the tree without resizing it.
  place(tree, 0, Pixels(45), client.w, std::max(client.h - Pixels(92), 0.0f));
  place(driveLabel, Pixels(2), client.h - Pixels(45), 0, 0);
  place(drives, 0, client.h - Pixels(25), client.w, Pixels(25));
  if (tree) tree->ConfigureChildren(nullptr);
  (void)arg;
  return true;
}

// Typing moves the tree only to another mount or a server. With dir "/home/a", typing "/mnt/usb/b"
// while "/mnt/usb" is a mount sets dir to "/mnt/usb"; typing "/home/c" on the same mount changes
// nothing. The path line keeps what was typed, as SetDir is called with shown false.
void DirectoryView::CommitPathLine() {
  if (!pathLine || !pathLine->GetText()) return;
  const std::string typed = Separated(pathLine->GetText());
  // A typed path is checked as every typed path is; only its mount point
  // (or its server) is taken.
  const std::optional<std::string> valid = ValidFilePath(typed.c_str());
  if (!valid) return;
  const std::string root = TreeRoot(*valid);
  if (root.empty()) return;
  const std::string chosen = root == "/" ? MountOf(*valid) : root;
  // The comparison counts only for paths under "/". A valid server path goes on to SetDir even if
  // that server is already shown.
  if (chosen == MountOf(dir ? dir : "") && root == "/") return;
  SetDir(chosen.c_str(), false);
  ShowDrive(chosen == root ? chosen : MountOf(chosen));
}

int DirectoryView::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (pathLine && sender == pathLine) {
    if (code == kLineCommitted || code == kLineEnter) CommitPathLine();
    return 0;
  }
  if (drives && sender == drives) {
    if (code == kActionSelectChanged || code == kActionChildClicked) {
      NamedDrawingObject* entry = drives->GetCurrentSelection();
      auto* chosen = dynamic_cast<StringIcon*>(entry);
      if (chosen && chosen->text && (!dir || std::string(chosen->text) != dir)) {
        if (pathLine) pathLine->SetText(chosen->text, 1);
        SetDir(chosen->text, false);
      }
    }
    return 0;
  }
  if (tree && sender == tree) {
    FolderTreeItem* item = FolderTreeItemOf(static_cast<NamedObject*>(data));
    if (item && code == kActionSelectChanged && pathLine) pathLine->SetText(item->path.c_str(), 1);
    if (item && (code == kItemDoubleClicked || code == kActionEnterOnChild)) {
      // SetDir deletes this item when it rebuilds the tree, so the path is copied out and item is
      // not used afterwards.
      const std::string chosen = item->path;
      SetDir(chosen.c_str(), false);
    }
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}
