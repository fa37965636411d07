// Files dropped from other programs (the Linux layer receives them through
// XDND): objects register as targets, the window of a registered object
// takes drops, and a drop goes to the frontmost registered object under the
// pointer, whose "OnDropFiles" handler reads the files.
#include <algorithm>
#include <utility>

#include "engine/platform/drag_record.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_os_object.h"

namespace {

bool Contains(NamedDrawingObject* object, XY point) {
  const XY at = object->ActualDrawPosition();
  const WH size = object->Size();
  return point.x >= at.x && point.y >= at.y && point.x < at.x + size.w && point.y < at.y + size.h;
}

}  // namespace

WinObject* DropWindowOf(NamedDrawingObject* target) {
  if (WinObject* port = target->GetViewPort()) return port;
  NamedDrawingObject* holder = target->GetViewHolder();
  return holder && holder != target ? holder->Window() : nullptr;
}

bool HasFileDropTargetIn(WinObject* window) {
  if (!g_platformContext || !window) return false;
  const std::vector<NamedDrawingObject*>& targets = g_platformContext->drag.fileDropTargets;
  return std::any_of(targets.begin(), targets.end(),
                     [window](NamedDrawingObject* target) { return DropWindowOf(target) == window; });
}

void NamedDrawingObject::RegisterDragDrop(NamedDrawingObject* object) {
  if (!object || !g_platformContext) return;
  std::vector<NamedDrawingObject*>& targets = g_platformContext->drag.fileDropTargets;
  if (std::find(targets.begin(), targets.end(), object) == targets.end()) targets.push_back(object);
  // A window that is open already takes drops from now on; one that opens
  // later finds the target when it does.
  if (auto* window = dynamic_cast<WinOSObject*>(DropWindowOf(object))) window->AcceptDrops();
}

void NamedDrawingObject::UnRegisterDragDrop(NamedDrawingObject* object) {
  if (!g_platformContext) return;
  std::vector<NamedDrawingObject*>& targets = g_platformContext->drag.fileDropTargets;
  targets.erase(std::remove(targets.begin(), targets.end(), object), targets.end());
}

void WinOSObject::AcceptDrops() {
  if (window_) window_->AcceptDrops(true);
}

void WinOSObject::SetDroppedFiles(std::vector<std::string> files) {
  droppedFiles_ = std::move(files);
  droppedCursor_ = 0;
}

const char* WinOSObject::GetFirstDragDropFile() {
  droppedCursor_ = 0;
  return GetNextDragDropFile();
}

const char* WinOSObject::GetNextDragDropFile() {
  if (droppedCursor_ >= droppedFiles_.size()) return nullptr;
  return droppedFiles_[droppedCursor_++].c_str();
}

XY WinOSObject::DropPoint(WinEventStruct* event) {
  // The drop message carries the point in window pixels, as pointer
  // messages do.
  const auto words = uintptr_t(event->LParam());
  return XY{LogicalX(int16_t(words & 0xFFFF)), LogicalY(int16_t((words >> 16) & 0xFFFF))};
}

bool WinOSObject::OfferDroppedFiles(XY point) {
  if (!g_platformContext) return false;
  // A copy: a handler may register or unregister targets.
  const std::vector<NamedDrawingObject*> targets = g_platformContext->drag.fileDropTargets;
  bool taken = false;
  for (auto it = targets.rbegin(); it != targets.rend() && !taken; ++it) {
    NamedDrawingObject* target = *it;
    if (DropWindowOf(target) == this && Contains(target, point)) taken = target->OnDragDropFiles(point);
  }
  droppedFiles_.clear();
  return taken;
}
