// The pointer, focus and grab records of a composite: presses, releases and
// moves reach the child under the pointer (or the focus child), the focus
// and keyboard grab of children, and the holder window's focus and grab,
// which a child window takes over while it is open.
#include <vector>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/tick.h"
#include "engine/os/window.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"

namespace {

// How long after a drag's release (milliseconds) another window of the
// application that the pointer enters may still take the drop.
constexpr uint32_t kDragArrivalMs = 1;

// Null gives false here, so a caller still needs its own null check. The pointer code asks again
// after running a handler, because the handler may have marked the object in the meantime.
bool IsDestroying(NamedObject* object) { return object && (object->flags & kObjMarkedDestroy); }

// The nearest ancestor with "CursorSensitive" (the object itself does not
// count); the walk ends at the first ancestor that is not a drawable.
NamedDrawingObject* CursorSensitiveAncestor(NamedDrawingObject* object) {
  if (!object) return nullptr;
  for (NamedDrawingObject* up = DrawableOf(object->parent); up; up = DrawableOf(up->parent))
    if (up->draw_style & kDrawStyleCursorSensitive) return up;
  return nullptr;
}

}  // namespace

// The flags that steer a pick, not the hit code PickChild stores in pickState; without a context
// they are 0.
unsigned long GetPickState() { return g_platformContext ? g_platformContext->pickFlags : 0; }

// Picks with the context's pick flags and keeps the hit code as its pick
// state.
NamedDrawingObject* DrawingComposite::PickChild(const XY& point) {
  unsigned long code = 0;
  NamedDrawingObject* picked = CatchChild(point.x, point.y, code, GetPickState(), nullptr);
  // A miss stores 0, so the hit code of an earlier pick does not linger.
  if (g_platformContext) g_platformContext->pickState = picked ? code : 0;
  return picked;
}

// ---- Pointer -----------------------------------------------------------------------------

void DrawingComposite::ChangePointerChild(NamedDrawingObject* picked, WinObject* win, WinEventStruct* event) {
  if (picked == pointerChild) return;
  NamedDrawingObject* left = pointerChild;
  // The record changes before either handler runs, so a handler that reads pointerChild, or causes
  // another pick of the same child, already finds the new value.
  pointerChild = picked;
  if (left) left->WhenEvent(win, kEventCursorLeave, event);
  if (picked) picked->WhenEvent(win, kEventCursorEnter, event);
}

// True only when neither object contains the other: a button next to the focused text field
// counts, a panel around that field does not. A set focusType turns the test off, so the press
// stays with the focus child.
bool DrawingComposite::PressedBesideFocus(NamedDrawingObject* picked) {
  if (!picked || !focusChild || focusType || picked == focusChild) return false;
  return !focusChild->IsAncestorOf(picked, nullptr) && !picked->IsAncestorOf(focusChild, nullptr);
}

// A maximized window is not moved by its sash, so all three drag steps (start, move, end) ask here
// first.
bool DrawingComposite::MovesWindow(const NamedDrawingObject* object) const {
  return object && (object->draw_style & kDrawStyleWinMoveSash) && !(status & kCompositeMaximized);
}

void DrawingComposite::WhenButtonPress(WinObject* win, WinEventStruct* event) {
  PlatformContext* context = g_platformContext;
  // While a pop-up menu is open, a press in a composite outside it only closes the menu and drops
  // the child focus; no child hears that press. The menu itself, composites inside it and instance
  // menus skip this.
  if (!(win_style & kCompositeStyleInstanceMenu) && context && context->popupMenu && context->popupMenu != this &&
      !context->popupMenu->IsAncestorOf(this, nullptr)) {
    context->DeletePopMenu();
    status &= ~kCompositeSelfPressed;
    ChildReleaseFocus();
    return;
  }
  if (!event) return;
  const XY position = event->Position();
  const XY start = ChildStartXY();
  // The pick works in the children's coordinates: with a start of (10, 20), a press at (5, 5)
  // picks at (15, 25).
  NamedDrawingObject* picked = PickChild(XY{start.x + position.x, start.y + position.y});
  NamedDrawingObject* pressed = picked;
  if (focusChild) {
    // Three outcomes: a press on a descendant of the focus child, or on an unrelated control,
    // releases the focus and goes to the picked object. Otherwise the focus child gets it, even
    // when the pick hit nothing or hit a container around the focus child.
    if (picked && picked != focusChild && focusChild->IsAncestorOf(picked, nullptr)) {
      ChildReleaseFocus();
    } else if (PressedBesideFocus(picked)) {
      // A press on another control (a button beside a text field that
      // holds the focus) ends the focus and presses that control.
      ChildReleaseFocus();
    } else {
      pressed = focusChild;
    }
  }
  if (!pressed) {
    ChangePointerChild(nullptr, win, event);
    return;
  }
  // When the press is diverted to the focus child, pointerChild is left alone, since the pointer
  // is not necessarily over that child.
  if (pressed == picked) ChangePointerChild(picked, win, event);
  if (context) context->currentEventTarget = pressed;
  // A double click returns before pressedChild is set, so the release after it has no new pressed
  // object to report to. Objects without the double-click style take it as an ordinary press.
  if (event->EventCode() == kEventDoubleClick && (pressed->draw_style & kDrawStyleDoubleClick)) {
    pressed->WhenEvent(win, kEventDoubleClick, event);
    return;
  }
  status |= kCompositeSelfPressed;
  // Recorded before the handler runs, so that ForgetObject can clear the record if the handler
  // gets rid of the object.
  pressedChild = pressed;
  pressed->WhenEvent(win, kEventButtonPress, event);
  if (event->Button() == 1 && MovesWindow(pressed)) pressed->StartDragWindow(event);
  // DragPress takes the position as the event gives it, without the ChildStartXY shift used for
  // picking.
  if (CanStartDrag(pressed)) DragPress(win, pressed, position.x, position.y, event->Button());
}

// The order is: instance menu for button 2, then the end of an armed drag that began in this
// composite, then the release events. The focus child, if there is one, takes the release alone.
void DrawingComposite::WhenButtonRelease(WinObject* win, WinEventStruct* event) {
  NamedDrawingObject* pressed = pressedChild;
  // Cleared ahead of the early returns, so no stale pressed object survives into the next release.
  pressedChild = nullptr;
  if (!window || !event) return;
  if (event->Button() == 2) CheckInstanceMenu(win, event);
  const bool dragging = g_platformContext && g_platformContext->drag.armed && g_platformContext->dragSource == this;
  if (dragging) {
    const XY at = event->Position();
    DragRelease(win, at.x, at.y, event->Button(), os::TickMs());
  }
  // Read after DragRelease, so a focus change made by the drop is already seen here.
  if (NamedDrawingObject* focused = focusChild) {
    focused->WhenEvent(win, kEventButtonRelease, event);
    if (MovesWindow(focused) && !IsDestroying(focused)) focused->EndDragWindow(event);
    return;
  }
  const XY position = event->Position();
  const XY start = ChildStartXY();
  NamedDrawingObject* picked = PickChild(XY{start.x + position.x, start.y + position.y});
  // Brings the pointer record up to date, since presses and drags that went to a focus child did
  // not change it.
  ChangePointerChild(picked, win, event);
  // The pressed object hears its release even when the pointer left it.
  if (pressed && pressed != picked && !IsDestroying(pressed)) pressed->WhenEvent(win, kEventButtonRelease, event);
  if (picked) {
    picked->WhenEvent(win, kEventButtonRelease, event);
    if (MovesWindow(picked) && !IsDestroying(picked)) picked->EndDragWindow(event);
  }
}

void DrawingComposite::WhenDrag(WinObject* win, WinEventStruct* event) {
  if (!event) return;
  // An armed drag is fed first and does not use up the event; the focus child or the picked child
  // still hears it below.
  if (g_platformContext && g_platformContext->drag.armed && g_platformContext->dragSource == this) {
    const XY position = event->Position();
    DragMotion(win, position.x, position.y);
  }
  // Only the focus child moves the window: a window drag gives the
  // dragging object the focus when it starts.
  if (NamedDrawingObject* focused = focusChild) {
    focused->WhenEvent(win, kEventDrag, event);
    if (MovesWindow(focused) && !IsDestroying(focused)) focused->DragWindow(event);
    return;
  }
  const XY position = event->Position();
  const XY start = ChildStartXY();
  NamedDrawingObject* picked = PickChild(XY{start.x + position.x, start.y + position.y});
  ChangePointerChild(picked, win, event);
  if (picked) picked->WhenEvent(win, kEventDrag, event);
}

void DrawingComposite::WhenEnterWindow(WinObject* win, WinEventStruct*) {
  PlatformContext* context = g_platformContext;
  if (!context || !win) return;
  // With no object being dragged, entering the window only takes the mouse capture, and that only
  // when hosted, with a cursor object and an open window.
  if (!context->draggedObject || DragReason() == 0) {
    os::Window* shown = win->WindowID();
    if (context->IsHosted() && context->cursorObject && shown) shown->SetCapture();
    return;
  }
  // A drag that ended in another window of the application arrives here
  // with the pointer, at once or not at all.
  DragRecord& drag = context->drag;
  // With the limit at 1, a gap of 0 or 1 ms since the drag's last time passes and a gap of 2 ms is
  // refused.
  if (os::TickMs() - drag.lastTime > kDragArrivalMs) return;
  XY pointer{0, 0};
  win->GetPointerPosition(&pointer.x, &pointer.y);
  drag.outlinePos = pointer;
  const XY client = win->ClientStartXY();
  // TakeDropped wants a position inside the window: pointer (300, 200) with a client start of
  // (100, 50) gives (200, 150). If the drop is refused, the drag record stays as it is; only a
  // taken drop clears it.
  if (!TakeDropped(pointer.x - client.x, pointer.y - client.y, 0)) return;
  context->draggedObject = nullptr;
  drag.pickFlags = drag.savedPickFlags = 0;
}

// The first match takes the event: an open modal dialogue blocks it, then come the instance menu's
// target, the focus window, the grab window (wheel only), the focus child and last the child under
// the pointer.
void DrawingComposite::RoutePointer(WinObject* win, int code, WinEventStruct* event) {
  if ((modalDialog && modalDialog->window) || !event) return;
  if (instanceMenuTarget) {
    instanceMenuTarget->WhenEvent(win, code, event);
    return;
  }
  const XY position = event->Position();
  if (code == kEventPointerMove) {
    // A move to the same position is dropped. The instance menu's target is served above this
    // test, so it hears repeated moves too, and those do not update lastPointer.
    if (position.x == lastPointer.x && position.y == lastPointer.y) return;
    lastPointer = position;
  }
  if (focusWindow) {
    focusWindow->WhenEvent(win, code, event);
    return;
  }
  if (code == kEventWheel && grabWindow) {
    grabWindow->WhenEvent(win, code, event);
    return;
  }
  if (focusChild) {
    focusChild->WhenEvent(win, code, event);
    return;
  }
  const XY start = ChildStartXY();
  NamedDrawingObject* picked = PickChild(XY{start.x + position.x, start.y + position.y});
  if (!picked) {
    ChangePointerChild(nullptr, win, event);
    return;
  }
  if (picked != pointerChild) {
    NamedDrawingObject* left = pointerChild;
    // Both ancestors are looked up before the enter and leave handlers run, as these could change
    // the tree. An object is not its own ancestor, so moving from a sensitive panel onto its child
    // calls the panel's OnCursorEnter.
    NamedDrawingObject* leftSensitive = CursorSensitiveAncestor(left);
    NamedDrawingObject* enteredSensitive = CursorSensitiveAncestor(picked);
    ChangePointerChild(picked, win, event);
    // Moving between two children of one sensitive container leaves the
    // container's own handlers alone.
    if (leftSensitive != enteredSensitive) {
      if (leftSensitive) leftSensitive->CallCursorHandler("OnCursorLeave", event);
      if (enteredSensitive) enteredSensitive->CallCursorHandler("OnCursorEnter", event);
    }
  }
  picked->WhenEvent(win, code, event);
}

// ---- Instance menus -----------------------------------------------------------------------

namespace {

// Connects every menu item inside the menu to the menu, which passes the
// choices on to the object it belongs to.
void ConnectMenuItems(DrawingComposite* menu) {
  std::vector<TreeNode*> pending{menu};
  // The list grows during the walk, so it goes by index; push_back would invalidate the iterators
  // of a range loop. The menu itself is entry 0 and is never tested as an item.
  for (size_t i = 0; i < pending.size(); ++i) {
    for (TreeNode* child : ChildrenOf(pending[i])) {
      pending.push_back(child);
      NamedObject* item = NamedObjectOf(child);
      if (item && item->IsObjectOf("MenuItem")) item->AddConnect(menu, 1);
    }
  }
}

}  // namespace

void DrawingComposite::CheckInstanceMenu(WinObject*, WinEventStruct* event) {
  PlatformContext* context = g_platformContext;
  if (!context || !event || (win_style & kCompositeStyleInstanceMenu)) return;
  context->DeletePopMenu();
  const XY position = event->Position();
  int px = 0;
  int py = 0;
  event->ScreenPixelPosition(px, py);
  const float pixel = GetScreenMetrics().pixelSize;
  // Pixels become screen units: at a pixelSize of 0.25, pixel 400 lies at 100.
  const XY onScreen{float(px) * pixel, float(py) * pixel};
  context->drag.outlinePos = onScreen;
  const XY start = ChildStartXY();
  NamedDrawingObject* picked = PickChild(XY{start.x + position.x, start.y + position.y});
  // A click beside the children asks the composite itself for a menu. popupMenu is read only after
  // this call, so a menu the call sets up is the one found.
  NamedDrawingObject* target = (picked ? picked : this)->GetInstanceMenu(this);
  DrawingComposite* menu = context->popupMenu;
  if (!target || !menu) return;
  // The mark keeps presses inside the menu from closing it in WhenButtonPress and from opening a
  // further instance menu here.
  menu->win_style |= kCompositeStyleInstanceMenu;
  context->popupMenuTarget = target;
  instanceMenuTarget = target;
  // A menu that its owner opened itself stays where the owner put it.
  if (menu->Window()) return;
  ConnectMenuItems(menu);
  menu->win_x = onScreen.x;
  menu->win_y = onScreen.y;
  menu->OpenWindow(nullptr, 1);
}

// ---- Focus and grab of children ----------------------------------------------------------

void DrawingComposite::ChildRequestFocus(NamedDrawingObject* child, unsigned char, unsigned char takeWindowFocus) {
  if (!child || child == focusChild) return;
  if (focusChild) focusChild->LoseFocus();
  focusCarrier = nullptr;
  focusChild = child;
  child->GetFocus();
  if (takeWindowFocus) status |= kCompositeFocusTaken;
}

void DrawingComposite::ChildReleaseFocus() {
  NamedDrawingObject* old = focusChild;
  // Cleared before LoseFocus, so a release called again from inside that handler finds no child
  // and does not notify it twice.
  focusChild = nullptr;
  focusCarrier = nullptr;
  if (old) old->LoseFocus();
  // With a focusType set, this call drops only the type and keeps kCompositeFocusTaken; a further
  // release clears the flag.
  if (focusType) {
    focusType = nullptr;
    return;
  }
  status &= ~kCompositeFocusTaken;
}

void DrawingComposite::ChildRequestGrab(NamedDrawingObject* child, unsigned char) {
  if (!child || child == grabChild || IsDestroying(child)) return;
  NamedDrawingObject* old = grabChild;
  // The new holder is on record before the old one hears of its loss. Objects marked for
  // destruction are refused above, so they cannot gain the keyboard.
  grabChild = child;
  if (old) old->LoseKeyboard();
  child->GrabKeyboard();
}

void DrawingComposite::ChildReleaseGrab() {
  NamedDrawingObject* old = grabChild;
  grabChild = nullptr;
  if (old) old->LoseKeyboard();
}

void DrawingComposite::AddActiveSensor(NamedDrawingObject* object) {
  // Each sensor is listed at most once, so a single Remove is enough however often it was added.
  if (object && !activeSensors.Contains(object)) activeSensors.Append(object);
}

void DrawingComposite::RemoveActiveSensor(NamedDrawingObject* object) { activeSensors.Remove(object); }

// ---- Forgetting an object ----------------------------------------------------------------

void DrawingComposite::ForgetObject(NamedObject* object) {
  if (!object) return;
  if (focusChild == object) {
    // Unlike the grab below, the focus goes without a LoseFocus call.
    focusChild = nullptr;
    status &= ~kCompositeFocusTaken;
  }
  if (focusCarrier == object) focusCarrier = nullptr;
  if (instanceMenuTarget == object) instanceMenuTarget = nullptr;
  if (grabChild == object) ChildReleaseGrab();  // it loses the keyboard first
  if (pointerChild == object) pointerChild = nullptr;
  if (pressedChild == object) pressedChild = nullptr;
  if (openDropItem == object) openDropItem = nullptr;
  activeSensors.Remove(static_cast<NamedDrawingObject*>(DrawableOf(object)));
  if (g_platformContext && g_platformContext->currentEventTarget == object)
    g_platformContext->currentEventTarget = nullptr;
  // A composite may be on record through its window rather than itself, so both forms are
  // compared, here and below.
  if (auto* composite = dynamic_cast<DrawingComposite*>(object)) {
    if (composite->window && focusWindow == composite->window) focusWindow = nullptr;
    if (composite->window && grabWindow == composite->window) grabWindow = nullptr;
  }
  if (focusWindow == object) focusWindow = nullptr;
  if (grabWindow == object) grabWindow = nullptr;
}

void DrawingComposite::ClearFocusRecord(NamedObject* object) {
  ForgetObject(object);
  if (!object) return;
  // Depth first, children in ring order.
  std::vector<TreeNode*> pending{object};
  while (!pending.empty()) {
    TreeNode* node = pending.back();
    pending.pop_back();
    // The root was already forgotten at the top, so only its descendants are handled here.
    if (node != object) ForgetObject(NamedObjectOf(node));
    std::vector<TreeNode*> children;
    for (TreeNode* child : ChildrenOf(node)) children.push_back(child);
    // Pushed in reverse because the list is taken from its end: children A, B go in as B, A, so A
    // and its whole subtree come before B.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

// ---- The holder's focus while a child window is open -------------------------------------

void DrawingComposite::SaveParentFocusRecord() {
  DrawingComposite* holder = ParentHolder();
  if (!holder) return;
  const bool keepParent = win_style & (kCompositeStyleKeepParentFocus | kCompositeStyleFloating);
  if (holder->focusChild && !(status & kCompositeKeepParentFocus)) {
    HoldSaved(savedFocus, holder->focusChild);
    HoldSaved(savedFocusCarrier, holder->savedFocusCarrier);
    savedFocusType = holder->focusType;
  } else {
    ReleaseSaved(savedFocus);
    ReleaseSaved(savedFocusCarrier);
    savedFocusType = nullptr;
  }
  if (holder->grabChild && !(status & kCompositeKeepParentFocus)) {
    HoldSaved(savedGrab, holder->grabChild);
    // The grab is saved first, because ChildReleaseGrab empties the holder's grabChild. A window
    // that leaves its parent's focus alone saves the grab without taking it away.
    if (!keepParent) holder->ChildReleaseGrab();
  } else {
    ReleaseSaved(savedGrab);
  }
}

void DrawingComposite::ResumeParentFocusRecord() {
  DrawingComposite* holder = ParentHolder();
  if (!holder) return;
  const bool keepParent = win_style & (kCompositeStyleKeepParentFocus | kCompositeStyleFloating);
  if (savedFocus && !IsDestroying(savedFocus)) {
    if (!keepParent) holder->ChildRequestFocus(savedFocus, 0, 0);
    // Set after ChildRequestFocus, which clears the carrier when it changes the focus.
    holder->focusCarrier = savedFocusCarrier;
  }
  ReleaseSaved(savedFocus);
  ReleaseSaved(savedFocusCarrier);
  savedFocusType = nullptr;
  if (savedGrab && !IsDestroying(savedGrab) && !keepParent) holder->ChildRequestGrab(savedGrab, 0);
  // Released only after the request, so the object is still held while it regains the keyboard.
  // The saved records are let go even when nothing was given back, for instance for an object
  // marked for destruction.
  ReleaseSaved(savedGrab);
}
