/*
 * Turns a dragged-out item into a floating window that can be moved, dropped on another window or
 * closed. ShowDroppedItemWindow fills the window through TakeItem before opening it; from then on
 * WhenEvent tells clicks from drags with pressed_ and moved_, and the end of a drag goes to
 * DropOnWindowAt. An item window enters the application object's floatingWindows when shown and
 * leaves it in Clearance, since DropOnWindowAt searches that list for targets and must not meet a
 * window that is gone.
 */
#include "engine/files/dropped_item_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/files/thumb_frame.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr unsigned long kSnapshotBackground = 0x02D2D2D2;  // grey (210, 210, 210)
constexpr int kCloseButtonPixels = 16;

DrawingComposite* ItemWindowOwner() {
  return g_scriptContext ? dynamic_cast<DrawingComposite*>(g_scriptContext->appModel) : nullptr;
}

bool ContainsScreenPoint(const XYWH& rect, XY point) {
  // Left and top edges belong to the rectangle, right and bottom ones do not: with x 100 and w 50,
  // 149.5 is inside and 150 is not, so windows side by side share no point.
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.w && point.y < rect.y + rect.h;
}

XY ScreenPoint(WinObject* win, XY local) {
  XYWH rect{0, 0, 0, 0};
  if (win) win->Rect(&rect);
  return XY{rect.x + local.x, rect.y + local.y};
}

}  // namespace

DroppedItemWindow* DroppedItemWindowOf(TreeNode* node) { return dynamic_cast<DroppedItemWindow*>(node); }

DroppedItemWindow::DroppedItemWindow(unsigned long classId, const char* name, NamedObject* parent)
    : DrawingComposite(classId, name, parent) {}

void DroppedItemWindow::Clearance() {
  if (item_) item_->SubRefObject(this);
  item_ = nullptr;
  snapshot_.reset();
  if (DrawingComposite* main = ItemWindowOwner()) main->floatingWindows.Remove(this);
  DrawingComposite::Clearance();
}

// The item is going away by itself, so the pointer is cleared without SubRefObject, which also
// keeps Clearance from touching it. Path and snapshot are held by the window, so a window with a
// path stays open.
void* DroppedItemWindow::RefObjectDeleted(NamedObject* gone) {
  if (!gone || gone != item_) return DrawingComposite::RefObjectDeleted(gone);
  item_ = nullptr;
  if (path_.empty()) Close();
  return &item_;
}

// Meant to be called once per window: a reference to an earlier item is not given back here.
// Clearance returns the reference taken now.
void DroppedItemWindow::TakeItem(NamedDrawingObject* item) {
  if (!item) return;
  path_ = ThumbPathOf(item);
  item_ = item;
  item->AddRefObject(this);
  XY at{0, 0};
  WH size = item->MySize();
  snapshot_.reset(item->GetObjectThumbImage(at, size, kSnapshotBackground, false));
}

void DroppedItemWindow::DrawSelf(XY& position, WH& size) {
  DrawingComposite::DrawSelf(position, size);
  if (snapshot_) DrawImage(snapshot_.get(), position.x, position.y);
  const float side = PixelLength(kCloseButtonPixels);
  XY at{position.x + size.w - side, position.y};
  WH button{side, side};
  DrawIconBitmap(this, "CloseWin", at, button, false);
}

bool DroppedItemWindow::OnCloseButton(XY local) {
  const float side = PixelLength(kCloseButtonPixels);
  // The same square at the top right that DrawSelf paints: with a width of 200 and a side of 16, x
  // from 184 and y below 16. Change both together.
  return local.x >= win_width - side && local.y < side;
}

void DroppedItemWindow::RaiseFileActivate() {
  DrawingComposite* main = ItemWindowOwner();
  if (!main) return;
  DictionaryPtr args = NewHandlerArguments(main);
  AddTextArgument(args.get(), "file", path_.c_str());
  AddTextArgument(args.get(), "hint", "String");
  TaggedValue result;
  main->CallScriptHandler("OnFileActivate", std::move(args), result);
  result.Clearance();
}

namespace {

// The composites other than `skipped` with windows of their own in the
// tree below `holder` that are not yet in `windows`.
void CollectOwnWindows(NamedObject* holder, const DrawingComposite* skipped,
                       std::vector<DrawingComposite*>& windows) {
  for (TreeNode* node : ChildrenOf(holder)) {
    NamedObject* child = NamedObjectOf(node);
    if (!child) continue;
    auto* composite = dynamic_cast<DrawingComposite*>(child);
    // The search goes on below a composite whether or not it was taken, and the lookup keeps out
    // floating windows the caller has already gathered.
    if (composite && composite != skipped && composite->window &&
        std::find(windows.begin(), windows.end(), composite) == windows.end())
      windows.push_back(composite);
    CollectOwnWindows(child, skipped, windows);
  }
}

}  // namespace

bool DroppedItemWindow::DropOnWindowAt(XY screen) {
  PlatformContext* context = g_platformContext;
  DrawingComposite* main = ItemWindowOwner();
  if (!context || !main) return false;
  // The floating windows first, then the application's own windows: the
  // application object's, and those its objects opened (a player's
  // application holder has no window of its own).
  std::vector<DrawingComposite*> windows;
  for (DrawingComposite* floating = main->floatingWindows.First(); floating; floating = main->floatingWindows.Next())
    if (floating != this) windows.push_back(floating);
  windows.push_back(main);
  CollectOwnWindows(main, this, windows);
  // The first window that contains the point decides. If it refuses the drop, windows further down
  // the list are not tried.
  for (DrawingComposite* target : windows) {
    WinObject* win = target->Window();
    XYWH rect{0, 0, 0, 0};
    if (!win) continue;
    win->Rect(&rect);
    if (!ContainsScreenPoint(rect, screen)) continue;
    const XY client = win->ClientStartXY();
    // The shared drag state names this window as the dragged object just for the TakeDropped call,
    // and is put back whatever the answer, so a drag under way keeps its own values.
    NamedDrawingObject* saved = std::exchange(context->draggedObject, this);
    DragRecord& drag = context->drag;
    const auto savedReason = std::exchange(drag.reason, uint16_t(kDragDrop));
    const XY savedOffset = std::exchange(drag.hotOffset, XY{0, 0});
    // Window origin and client start are taken off: screen (500, 300) with a window at (400, 200)
    // and a client start of (4, 24) becomes (96, 76).
    NamedDrawingObject* taken = target->TakeDropped(screen.x - rect.x - client.x, screen.y - rect.y - client.y, 0);
    context->draggedObject = saved;
    drag.reason = savedReason;
    drag.hotOffset = savedOffset;
    // An answer naming the target window itself counts as not taken, so the item window stays
    // open.
    return taken != nullptr && taken != target;
  }
  return false;
}

void DroppedItemWindow::Close() {
  CloseWindow();
  if (g_platformContext) g_platformContext->DeleteObject(this);
}

int DroppedItemWindow::WhenEvent(WinObject* win, int code, WinEventStruct* event) {
  if (!event || event->Button() != 1) return DrawingComposite::WhenEvent(win, code, event);
  const XY local = event->Position();
  switch (code) {
    case kEventButtonPress:
      pressed_ = true;
      moved_ = false;
      pressAt_ = local;
      return 0;
    case kEventDrag:
      if (!pressed_) break;
      moved_ = true;
      // The window follows the pointer, so the next local position is measured from its new place
      // and pressAt_ stays as it was. Pressed at (10, 10) and dragged to (15, 12), it moves by (5,
      // 2), which puts the pointer back at (10, 10) inside it.
      if (window) window->MoveRelative(local.x - pressAt_.x, local.y - pressAt_.y);
      return 0;
    case kEventButtonRelease: {
      const bool click = pressed_ && !moved_;
      const bool dragged = pressed_ && moved_;
      pressed_ = moved_ = false;
      if (click && OnCloseButton(local)) {
        Close();
      } else if (dragged && DropOnWindowAt(ScreenPoint(window, local))) {
        Close();
      }
      return 0;
    }
    case kEventDoubleClick:
      RaiseFileActivate();
      return 0;
    default:
      break;
  }
  return DrawingComposite::WhenEvent(win, code, event);
}

void ShowDroppedItemWindow(NamedObject* item, float x, float y) {
  NamedDrawingObject* drawable = DrawableOf(item);
  DrawingComposite* main = ItemWindowOwner();
  if (!drawable || !main) return;
  auto* window = new DroppedItemWindow(ClassIdByName("Composite"), nullptr, main);
  window->flags |= kObjInternal;
  const WH size = drawable->MySize();
  window->win_x = x;
  window->win_y = y;
  window->win_width = size.w;
  window->win_height = size.h;
  window->win_style |= kCompositeStyleFloating;
  window->TakeItem(drawable);
  window->Initialize();
  main->floatingWindows.Append(window);
  window->OpenWindow(drawable->Name(), 1);
}
