// Renaming a file icon's file in place, dragging file icons, and moving or
// copying the files dropped on a folder icon.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/file_icon.h"
#include "engine/files/file_transfer.h"
#include "engine/files/image_thumb.h"
#include "engine/files/thumb_index_pool.h"
#include "engine/os/file_moves.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// Path kinds whose files can be renamed in place: file-system paths.
bool IsRenamablePlace(int type) { return type == kPathFileSystem || type == kPathNetItem || type == kPathShareFolder; }
// Attribute bits that forbid renaming: read-only, CD-ROM, virtual.
constexpr uint32_t kNoRenameBits = kAttrReadOnly | kAttrCDROMDrive | kAttrVirtual;
// The parts of an item a drag starts on: the image and the text.
constexpr unsigned long kDragPickBits = kIconHitImage | kIconHitText;
// The parts a drop lands on: the image, the text and the node column.
constexpr unsigned long kDropPickBits = 0x54;

bool Carried(int code) { return code == kReplace || code == kReplaceAll || code == kProceed || code == kCopyFreeName; }
bool EndsTheDrop(int code) { return code == kSkipFile || code == kSkipAll || code == kCancelAll; }

// Places that take no drops: the category root and the desktop, the
// computer and the network places.
bool RefusesDrops(const char* path) {
  if (!path) return true;
  if (SameFileName(path, "|Category")) return true;
  const int type = GetPathType(path);
  return type == kPathDesktop || type == kPathComputer || (type >= kPathNetwork && type <= kPathServer);
}

unsigned long PickState() { return g_platformContext ? g_platformContext->pickState : 0; }

// The view's "OnDropTest" handler's decision: -1 refuses, 1 accepts, 0
// when there is no handler or its answer is no Bool or Word.
int DropTestDecision(Frame* view, FileIcon* receiver, NamedObject* dropped) {
  DictionaryPtr args(new Dictionary("$input", view));
  args->Detach();
  for (auto [name, item] : {std::pair<const char*, NamedObject*>{"receiver", receiver}, {"dropped", dropped}}) {
    TaggedValue value(item->MyClass() ? item->MyClass() : KernelType(kKernelObject), ZeroValue());
    value.value.p = item;
    AddObjectArgument(args.get(), name, value);
  }
  TaggedValue result;
  const bool ran = view->CallScript("OnDropTest", args.release(), result);
  int decision = 0;
  if (ran && (result.Kind() == kValueEnum || result.Kind() == kValueWord)) decision = result.value.w ? 1 : -1;
  result.Clearance();
  return decision;
}

// Takes a moved item out of its view and queues it for deletion.
void RemoveMovedItem(NamedDrawingObject* item) {
  Frame* view = IconOf(item) ? IconOf(item)->GetView() : nullptr;
  if (view) view->Select(item, kSelectRemove, 0, 0);
  if (NamedObject* parent = item->ParentObject())
    parent->DeleteChild(item, 0, 0);
  else if (g_scriptContext)
    g_scriptContext->DeleteObject(item);
}

// Lists again each expanded icon that no other one holds.
void RefreshFolders(const std::vector<FileIcon*>& remembered, FileIcon* target) {
  bool any = false;
  for (FileIcon* icon : remembered) {
    bool inner = false;
    for (FileIcon* other : remembered) inner = inner || (other != icon && other->IsAncestorOf(icon, nullptr));
    if (inner || !icon->IsExpanded()) continue;
    icon->Collapse();
    icon->Expand();
    any = true;
  }
  if (!any) return;
  Frame* view = target->GetView();
  if (view) view->ConfigureChildren(nullptr);
  Frame* first = remembered.empty() ? nullptr : remembered.front()->GetView();
  if (first && first != view) first->ConfigureChildren(nullptr);
}

}  // namespace

// ---- Renaming ---------------------------------------------------------------------------------

void FileIcon::Editable(NamedDrawingObject* host) {
  if (!path || !IsRenamablePlace(GetPathType(path)) || (attributes & kNoRenameBits) || volume) return;
  Icon::Editable(host);
}

bool FileIcon::RenameItem(const char* newName) {
  // The new name is a plain name in the same folder: no separators, no
  // "..", no leading blank.
  if (!newName || !*newName || newName[0] == ' ' || !path || !IsSafeComponent(newName)) return false;
  const std::string from = ResolveFilePath(path);
  const std::string folder = GetFilePath(from.c_str());
  if (from.empty() || folder.empty()) return false;
  const std::string to = folder + "/" + newName;
  if (FilePathAvailable(to.c_str(), false)) return false;
  if (!MayChangeFile(from.c_str()) || !MayChangeFile(to.c_str())) return false;
  int error = 0;
  if (!os::RenameWithoutReplacing(from, to, error)) {
    ShowFileError(this, error);
    return false;
  }
  MemFree(path);
  path = NewString(to.c_str());
  MemFree(displayName);
  displayName = NewString(newName);
  itemSize = WH{0, 0};
  DefaSizeSettings();
  return true;
}

// ---- Dragging ---------------------------------------------------------------------------------

unsigned long FileIcon::DragStyle() {
  PlatformContext* context = g_platformContext;
  if (iconFlags & kIconEditing) {
    if (context) context->dragStyleFlag = 1;
    return 0;
  }
  if (context) context->dragStyleFlag = 0;
  Frame* view = GetView();
  if (!view || !(PickState() & kDragPickBits)) return 0;
  return view->ChildRequestDragStyle(this);
}

bool FileIcon::AcceptAtNormal(NamedObject* object) {
  Frame* view = GetView();
  return IsFolder() && object && object->IsObjectOf("FileIcon") && view &&
         (view->ChildRequestDragStyle(this) & kFrameDragAcceptDroppedIcon);
}

// ---- Drops ------------------------------------------------------------------------------------

int FileIcon::DropIcon(NamedDrawingObject* droppedObject, bool testOnly, int previous, bool single,
                       DropReport& report) {
  Frame* view = GetView();
  if (!droppedObject || droppedObject->ParentObject() == this || !view) return kReplaceRefused;
  const unsigned long dragStyle = view->ChildRequestDragStyle(this);
  if (!(dragStyle & (kFrameDragAcceptDroppedIcon | kFrameDragAcceptDropped))) return kReplaceRefused;
  FileIcon* dropped = FileIconOf(droppedObject);
  if (!IsFolder() || !dropped) return kReplace;
  if (dropped == this || dropped->IsAncestorOf(this, nullptr) || !dropped->path || !path) return kReplaceRefused;
  if (FileInFolder(dropped->path, path)) return kReplaceRefused;
  // Nor into itself or anything below it.
  if (IsSubDirPath(dropped->path, path) >= 0) return kReplaceRefused;
  const int decision = DropTestDecision(view, this, dropped);
  if (decision < 0) return kReplaceRefused;
  if (decision == 0) {
    if (dropped->IsTopLevel() && IsTopLevel() && dropped->GetView() == view)
      return (dragStyle & kFrameDragAcceptDroppedIcon) ? kReplaceRefused : kReplace;
    // A volume is no file to move or copy.
    if (IsRootFolder(dropped->path) || dropped->volume) return kReplaceRefused;
  }
  if (testOnly) return kReplaceAll;
  Frame* from = dropped->GetView();
  bool copy = (from && from->ChildRequestDragReason(dropped) == kDragCopy) || !IsSameVolume(dropped->path, path);
  if (path[0] == '|') {
    // A virtual folder takes an index entry only: a thumbnail cell's own
    // record, with the category or collection added to its values.
    ImageThumb* cell = ImageThumbOf(dropped);
    AddSpecToFolderIndex(path, dropped->path, cell ? cell->Record() : nullptr, cell ? cell->Frame() : nullptr, cell);
    report.copied = report.transferred = true;
    return kReplace;
  }
  const int code = MoveOrCopyFileToFolder(this, dropped->path, path, report.name, previous, single, copy, false);
  report.copied = copy;
  report.transferred = Carried(code);
  if (report.transferred && dropped->IsFolder()) hasSubFolders = true;
  return code;
}

int FileIcon::TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float x, float y,
                              unsigned char query) {
  if (!IsFolder()) {
    if (query) return -1;
    Frame* view = GetView();
    return view ? view->TakeDroppedItem(object, list, x, y, query) : -1;
  }
  if (query && RefusesDrops(path)) return -1;
  if (!(PickState() & kDropPickBits)) return -1;
  std::vector<FileIcon*> remembered;
  auto remember = [&](FileIcon* icon) {
    if (icon && std::find(remembered.begin(), remembered.end(), icon) == remembered.end()) remembered.push_back(icon);
  };
  int result = 0;
  bool carried = false;
  Frame* lastView = nullptr;
  if (list) {
    int previous = kReplace;
    for (NamedDrawingObject* item = list->First(); item; item = list->Next()) {
      DropReport report;
      const int code = DropIcon(item, query, previous, false, report);
      if (query) return 1;
      // A "to all" answer holds for every later conflict, whatever the
      // files between them answered.
      if (previous != kReplaceAll && previous != kSkipAll && previous != kCopyFreeName) previous = code;
      if (EndsTheDrop(code)) break;
      if (!report.transferred) continue;
      carried = true;
      result = 1;
      lastView = IconOf(item) ? IconOf(item)->GetView() : nullptr;
      if (FileIcon* parent = FileIconOf(item->ParentObject()))
        remember(parent);
      else if (!report.copied)
        RemoveMovedItem(item);
    }
    if (lastView) {
      lastView->ConfigureChildren(nullptr);
      lastView->UpdateSelf(0);
    }
  } else {
    DropReport report;
    result = DropIcon(object, query, kReplace, true, report);
    carried = report.transferred;
    if (carried) {
      if (FileIcon* parent = FileIconOf(object->ParentObject())) {
        remember(parent);
      } else if (!query && !report.copied) {
        Frame* view = IconOf(object) ? IconOf(object)->GetView() : nullptr;
        if (view && view != DrawableOf(ParentObject())) {
          RemoveMovedItem(object);
          view->ConfigureChildren(nullptr);
          view->UpdateSelf(0);
        }
      }
    }
  }
  FileIcon* dropped = FileIconOf(object);
  if (!query && carried && ((GetViewStyle() & kShowLeaf) || (dropped && dropped->IsFolder()))) {
    remember(this);
    RefreshFolders(remembered, this);
  }
  // The indexes of the virtual folders the drop went to are written once
  // it has ended.
  if (!query) ClearThumbSpecPool(true);
  // A drop carried out here is taken: the drag moves no icon of its own.
  return carried ? 1 : result;
}
