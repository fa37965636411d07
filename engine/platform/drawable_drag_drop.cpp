// Dragging objects with the left button: the press arms a drag, the moves
// draw its feedback (or move the object live) and track the object that
// would take the drop, and the release ends the drag or performs the drop:
// moved or copied to another parent, created from a template, removed by
// dragging it out, dropped onto an object that reacts, or connected. The
// operations run on the top-level window in which the drag started; its
// record lives in the platform context.
#include <cmath>

#include "engine/core/listing.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

namespace {

XY Minus(XY a, XY b) { return XY{a.x - b.x, a.y - b.y}; }
XY Plus(XY a, XY b) { return XY{a.x + b.x, a.y + b.y}; }

// An object argument typed by the object's class.
void AddTypedObject(Dictionary* args, const char* name, NamedObject* object) {
  // The script sees the object under its own class; an object without a class is passed as the
  // kernel's general object type.
  TaggedValue value;
  ObjType* type = object->MyClass();
  value.tag = type ? static_cast<TypeTag*>(type) : KernelTag(kKernelObject);
  value.value.p = object;
  AddObjectArgument(args, name, value);
}

// Runs "OnChildRemoving" of the parent; false when a handler ran and
// refused.
bool ParentAgreesToRemove(NamedDrawingObject* parent, NamedDrawingObject* child) {
  DictionaryPtr args = NewHandlerArguments(parent);
  AddTypedObject(args.get(), "child", child);
  TaggedValue result;
  const bool ran = parent->CallScriptHandler("OnChildRemoving", std::move(args), result);
  // Only a handler that ran and returned a value whose low 16 bits are zero refuses. No handler,
  // or one without a result, lets the removal go on. The value must be read before Clearance
  // releases it.
  const bool refused = ran && result.tag && (result.value.u & 0xFFFF) == 0;
  result.Clearance();
  return !refused;
}

// The parent deletes a dragged-out object unless its handler refuses;
// true when it went.
bool RemoveDragged(NamedDrawingObject* object, unsigned char now) {
  NamedDrawingObject* parent = DrawableOf(object->parent);
  if (!parent || !ParentAgreesToRemove(parent, object)) return false;
  parent->DeleteChild(object, 1, now);
  return true;
}

void NotifyItemDropped(NamedDrawingObject* target, NamedDrawingObject* object, XY point) {
  // The target's native notification comes before the script handler, whose result is dropped. The
  // handler gets the point relative to the target: a drop at (50, 40) on a target drawn at (30,
  // 10) arrives as (20, 30).
  target->ActionNotify(object, kActionDropped, nullptr);
  DictionaryPtr args = NewHandlerArguments(target);
  const XY at = target->ActualDrawPosition();
  AddPairArgument(args.get(), "pos", "XY", point.x - at.x, point.y - at.y);
  AddTypedObject(args.get(), "item", object);
  TaggedValue result;
  target->CallScriptHandler("OnItemDropped", std::move(args), result);
  result.Clearance();
}

// The left and top edges belong to the rectangle and the right and bottom ones do not, so a point
// on the border between two adjoining windows is inside just one of them.
bool Inside(const XYWH& rect, XY point) {
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.w && point.y < rect.y + rect.h;
}

// An item dropped on no window stays on the desktop when the application
// allows it and the files module shows it there; removals and connections
// never do.
bool LeftOnDesktop(const DragRecord& drag) {
  // The test for the hook has to stay here: CheckDropped calls the hook without testing it again
  // once this returned true.
  return drag.desktopDrops && !drag.multi && drag.reason != kDragRemove && drag.reason != kDragConnect &&
         RegisteredDesktopDropHook() != nullptr;
}

bool HasChildNamed(NamedDrawingObject* parent, NamedDrawingObject* object) {
  // Objects without a name cannot clash, and finding the object itself under its name is no clash
  // either.
  if (object->IsAnonymous() || !object->Name()) return false;
  NamedNode* found = parent->MyChild(object->Name());
  return found && found != object;
}

}  // namespace

// The object's own style counts unless it is the default, in which case the parent decides. A
// default style without a parent gives 0, so no drag can start.
unsigned long EffectiveDragStyle(NamedDrawingObject* object) {
  if (!object) return 0;
  const unsigned long style = object->DragStyle();
  if (style != kDragStyleDefault) return style;
  NamedDrawingObject* parent = DrawableOf(object->parent);
  return parent ? parent->ChildRequestDragStyle(object) : 0;
}

bool CanStartDrag(NamedDrawingObject* object) {
  return object && (EffectiveDragStyle(object) & kDragStartBits) && !(object->draw_style & kDrawStyleNonClient);
}

// ---- Press, moves and release -------------------------------------------------------------

void NamedDrawingObject::DragPress(WinObject* win, NamedDrawingObject* object, float x, float y, int button) {
  PlatformContext* context = g_platformContext;
  if (!context || !object) return;
  DragRecord& drag = context->drag;
  // Whatever the last drag left in the record is cleared before the new press is filled in. This
  // happens for every button, while arming below is kept to button 1.
  drag.selectionHolder = nullptr;
  drag.dropTarget = nullptr;
  context->dragSource = this;
  drag.window = win;
  drag.pressed = object;
  drag.freshPress = true;
  drag.outlineState = 0;
  drag.button = button;
  const XY start = ChildStartXY();
  const XY press{x, y};
  XY offset{0, 0};
  // The hot offset is the distance from the object's corner to the pointer, which keeps the object
  // from jumping under it. With the children starting at 5, a press at 30 and the object drawn at
  // 20, it is 5 + 30 - 20 = 15.
  if (!object->GetDragOffset(offset)) offset = Minus(Plus(start, press), object->ActualDrawPosition());
  drag.hotOffset = offset;
  if (button != 1) return;
  const unsigned long style = EffectiveDragStyle(object);
  drag.styleBits = uint16_t(style);
  drag.reason = object->DragReason();
  const bool connect = drag.reason == kDragConnect;
  // A connection follows the pointer itself; other drags follow the object's corner, which is the
  // pointer less the hot offset.
  drag.objectPos = connect ? press : Minus(press, offset);
  drag.armed = true;
  context->draggedObject = object;
  drag.multi = false;
  drag.overTarget = false;
  drag.selection.Clearance();
  drag.size = object->SizeWhenDrag(drag.reason);
  if (style & kDragInDesktop) {
    drag.selectionHolder = object->GetSelectionHolder();
    List<NamedDrawingObject*>* selected = drag.selectionHolder ? drag.selectionHolder->GetSelectedList() : nullptr;
    // A selection of two or more objects is dragged as one package, with the pointer at its
    // middle. The size, hot offset and position set for the single object are therefore replaced.
    if (selected && selected->Size() > 1) {
      drag.multi = true;
      drag.selection.Combine(*selected);
      drag.size = WH{kDragPackageSize, kDragPackageSize};
      drag.hotOffset = XY{kDragPackageSize / 2, kDragPackageSize / 2};
      drag.objectPos = Minus(press, drag.hotOffset);
    }
  }
  drag.pos = drag.objectPos;
  // In the two window modes the origin stays relative to the children's start. In a plain drag the
  // start is added, because DragStart draws there directly. Plain outline drags also set
  // windowMode, so their moves look for a target.
  if (style & (kDragInDesktop | kDragInWindow)) {
    drag.windowMode = true;
    drag.origin = drag.outlinePos = drag.objectPos;
  } else {
    drag.windowMode = (style & kDragOutlineDrag) != 0;
    drag.origin = connect ? Plus(press, start) : Plus(Minus(press, drag.hotOffset), start);
    drag.outlinePos = drag.origin;
  }
}

void NamedDrawingObject::DragMotion(WinObject* win, float x, float y) {
  PlatformContext* context = g_platformContext;
  if (!context || !context->drag.armed) return;
  DragRecord& drag = context->drag;
  const bool connect = drag.reason == kDragConnect;
  const XY point{x, y};
  const XY position = connect ? point : Minus(point, drag.hotOffset);
  // A move that does not change the position needs no drawing and no new search. The first move
  // after the press goes on even from the same place, as it has to start the feedback.
  if (!drag.freshPress && position.x == drag.pos.x && position.y == drag.pos.y) {
    context->lastPointerPosition = point;
    return;
  }
  drag.pos = position;
  drag.savedPickFlags = drag.pickFlags;
  if (drag.windowMode && !drag.noTracking) {
    // CheckDropped works out the pointer from drag.pos, so the new position must be stored before
    // this query. The object being left is told before the new one takes its place in the record.
    NamedDrawingObject* target = CheckDropped(1);
    if (drag.overObject && drag.overObject != target) drag.overObject->ActionNotify(this, kActionDragLeave, nullptr);
    drag.overObject = target;
    drag.overTarget = target != nullptr;
  }
  NamedDrawingObject* dragged = context->draggedObject;
  const bool first = drag.freshPress;
  drag.freshPress = false;
  const unsigned long style = drag.styleBits;
  const XY objectAt = connect ? position : Plus(ChildStartXY(), position);
  if (style & kDragInDesktop) {
    // The first move starts the floating drag and later ones continue it. When the call returns
    // false, the feedback drawn here is used instead.
    if (first ? !FloatingDragStart(win, dragged) : !FloatingDrag(win, objectAt.x, objectAt.y)) {
      if (first)
        StartDragFeedback();
      else
        MoveDragFeedback(objectAt);
    }
  } else if (style & kDragInWindow) {
    if (first ? !InAppWinDragStart(win, dragged) : !InAppWinDrag(win, objectAt.x, objectAt.y)) {
      if (first)
        StartDragFeedback();
      else
        MoveDragFeedback(objectAt);
    }
  } else if (first) {
    DragStart(dragged);
  } else {
    Drag(objectAt.x, objectAt.y);
  }
  // DragRelease ends or drops only after this was set, so a press and release without a move is no
  // drop.
  drag.moved = true;
  if (drag.overObject) drag.overObject->ActionNotify(this, kActionDragOver, nullptr);
}

void NamedDrawingObject::DragRelease(WinObject* win, float x, float y, int button, uint32_t time) {
  PlatformContext* context = g_platformContext;
  if (!context || !context->drag.armed) return;
  DragRecord& drag = context->drag;
  if (drag.windowMode && drag.overObject) drag.overObject->ActionNotify(this, kActionDragLeave, nullptr);
  drag.overObject = nullptr;
  const bool connect = drag.reason == kDragConnect;
  const XY point{x, y};
  drag.pos = connect ? point : Minus(point, drag.hotOffset);
  drag.lastTime = time;
  // The drag is disarmed before any drop runs, so a move handled during the drop returns at once
  // from DragMotion.
  drag.armed = false;
  const XY start = ChildStartXY();
  const unsigned long style = drag.styleBits;
  if (drag.moved) {
    const XY at = Minus(Plus(start, point), drag.hotOffset);
    if (style & kDragInDesktop) {
      // A floating drag that reports its end as handled gets no drop from here. Otherwise the
      // feedback is ended first and CheckDropped(0) then carries the drop out.
      if (button == 1 && !FloatingDragEnd(win, at.x, at.y)) {
        EndDragFeedback();
        CheckDropped(0);
      }
    } else if (connect) {
      // A connection ends at the pointer, without the hot offset. Button 1 completes it and button
      // 3 interrupts it.
      const XY raw = Plus(start, point);
      if (button == 1)
        DragEnd(raw.x, raw.y);
      else if (button == 3)
        DragInterrupt(win, raw.x, raw.y);
    } else if (button == 1) {
      if (!(style & kDragInWindow)) {
        DragEnd(at.x, at.y);
      } else if (!InAppWinDragEnd(win, at.x, at.y)) {
        EndDragFeedback();
        CheckDropped(0);
      }
    }
  }
  // Reason and style are reset last, because DragEnd, CheckDropped and TakeDropped above still
  // read them.
  drag.reason = 0;
  drag.windowMode = false;
  drag.styleBits = 0;
  drag.moved = false;
  drag.freshPress = false;
}

// ---- The plain drag inside the parent -----------------------------------------------------

unsigned char NamedDrawingObject::DragStart(NamedDrawingObject* object) {
  PlatformContext* context = g_platformContext;
  if (!object || !context) return 1;
  DragRecord& drag = context->drag;
  // Without an outline the object itself moves with the pointer.
  if (!(drag.styleBits & kDragOutlineDrag) && !object->XorDrawWhenDrag()) return 1;
  // An object that asks for outline drawing by itself gets the style bit here, since Drag and
  // DragEnd choose between the outline and the live move by this bit alone.
  drag.styleBits |= kDragOutlineDrag;
  WinObject* win = GetViewPort();
  if (win) win->StartDraw();
  XY at = drag.origin;
  object->DrawWhenStartDrag(at, drag.styleBits);
  if (win) win->EndDraw();
  return 1;
}

unsigned char NamedDrawingObject::Drag(float x, float y) {
  PlatformContext* context = g_platformContext;
  if (!context || !context->drag.armed) return 0;
  DragRecord& drag = context->drag;
  NamedDrawingObject* dragged = context->draggedObject;
  XY at{x, y};
  // With an outline the object keeps its place until DragEnd; without one it is moved at every
  // step.
  if (dragged && (drag.styleBits & kDragOutlineDrag)) {
    WinObject* win = GetViewPort();
    if (win) win->StartDraw();
    dragged->DrawWhenDrag(at, drag.styleBits | kDragOutlineDrag);
    if (win) win->EndDraw();
  } else if (dragged) {
    Move(dragged, x, y, true);
  }
  drag.outlinePos = at;
  return 1;
}

unsigned char NamedDrawingObject::DragEnd(float x, float y) {
  PlatformContext* context = g_platformContext;
  NamedDrawingObject* dragged = context ? context->draggedObject : nullptr;
  if (!dragged) return 0;
  DragRecord& drag = context->drag;
  const bool outline = drag.styleBits & kDragOutlineDrag;
  if (outline) {
    WinObject* win = GetViewPort();
    if (win) win->StartDraw();
    // The outline is ended at the place where it was last drawn, so this must come before
    // outlinePos takes the release point.
    XY last = drag.outlinePos;
    dragged->DrawWhenEndDrag(last, drag.styleBits | kDragOutlineDrag);
    if (win) win->EndDraw();
  }
  drag.outlinePos = XY{x, y};
  switch (drag.reason) {
    case kDragMove:
    case kDragNotify:
      // A live drag has already moved the object in Drag; only the outline drag still has to do
      // it.
      if (outline) Move(dragged, x, y, true);
      break;
    case kDragCopy: {
      unsigned long code = 0;
      NamedDrawingObject* under = CatchChild(x, y, code, drag.pickFlags, nullptr);
      // The copy goes into the child under the point, or into this object when there is none.
      NamedObject* where = under ? static_cast<NamedObject*>(under) : this;
      auto* copy = DrawableOf(dynamic_cast<NamedObject*>(where->CopyObject(dragged, where)));
      // The copy is placed by the parent it really got, which is read back from the copy. Its
      // position is first set to "none", so the one taken over from the original does not count.
      if (NamedDrawingObject* holder = copy ? DrawableOf(copy->parent) : nullptr) {
        copy->x = copy->y = kDragNoPosition;
        holder->PlaceChildAt(copy, x, y, nullptr);
      }
      break;
    }
    default:
      break;
  }
  context->draggedObject = nullptr;
  return 1;
}

// ---- Drops --------------------------------------------------------------------------------

NamedDrawingObject* NamedDrawingObject::CheckDropped(unsigned char query) {
  PlatformContext* context = g_platformContext;
  WinObject* ownWindow = Window();
  if (!context || !ownWindow) return nullptr;
  DragRecord& drag = context->drag;
  // The record holds the object's corner, so adding the hot offset gives the pointer again. The
  // point then goes to screen coordinates, in which windows with different parents can be
  // compared.
  const XY point = Plus(drag.pos, drag.hotOffset);
  XYWH ownRect{0, 0, 0, 0};
  ownWindow->Rect(&ownRect);
  const XY screen{point.x + ownRect.x, point.y + ownRect.y};
  bool onWindow = false;
  // Asks one window at the pointer; the window answering itself counts as
  // taken without a target object.
  auto ask = [&](NamedDrawingObject* holder, bool& taken) -> NamedDrawingObject* {
    WinObject* win = holder->Window();
    if (!win) return nullptr;
    XYWH rect{0, 0, 0, 0};
    win->Rect(&rect);
    // Noted for each window asked, even if it does not take the drop: a drop that no window takes
    // may go to the desktop only when the pointer was over none of those asked.
    onWindow = onWindow || Inside(rect, screen);
    const XY client = win->ClientStartXY();
    // From the screen to the holder's client area: with the pointer at 300, the window at 200 and
    // the client start at 8, x is 92.
    NamedDrawingObject* answer = holder->TakeDropped(screen.x - rect.x - client.x, screen.y - rect.y - client.y, query);
    taken = answer != nullptr;
    return answer == holder ? nullptr : answer;
  };
  bool taken = false;
  NamedDrawingObject* found = nullptr;
  if (drag.dropTarget) found = ask(this, taken);
  // Asks this holder and then the view holders above it, until one takes the drop. At each level
  // the floating windows come before the holder they belong to.
  for (NamedDrawingObject* holder = this; holder && !taken;) {
    if (auto* composite = dynamic_cast<DrawingComposite*>(holder)) {
      for (auto* link = composite->floatingWindows.Head(); link && !taken;) {
        // The list is run through backwards as a ring: stepping before reading makes the head the
        // last one visited. For A, B, C from the head the order is C, B, A, and a single window is
        // visited once.
        link = link->Prev();
        DrawingComposite* floating = link->item;
        XYWH rect{0, 0, 0, 0};
        if (floating && floating->window) floating->window->Rect(&rect);
        const bool inside = floating && floating->window && Inside(rect, screen);
        if (inside) found = ask(floating, taken);
        if (link == composite->floatingWindows.Head()) break;
      }
    }
    if (!taken) found = ask(holder, taken);
    NamedDrawingObject* up = DrawableOf(holder->parent);
    holder = up ? up->GetViewHolder() : nullptr;
  }
  // A query from DragMotion ends here, so the steps below, which clear the record and change
  // objects, belong to the real drop.
  if (query) return found;
  // The drop has ended: what it changed on the way is written now.
  if (const DropTakenHook dropTaken = RegisteredDropTakenHook()) dropTaken();
  if (taken) {
    context->draggedObject = nullptr;
    drag.pickFlags = drag.savedPickFlags = 0;
    return found;
  }
  drag.lastTime = 0;
  NamedDrawingObject* dragged = context->draggedObject;
  if (dragged && !onWindow && LeftOnDesktop(drag))
    RegisteredDesktopDropHook()(dragged, screen.x - drag.hotOffset.x, screen.y - drag.hotOffset.y);
  // Nobody took the drop. A removal now deletes the object if its parent agrees, a connection
  // needs nothing, and for the other reasons the parent clears up the drag.
  if (dragged) {
    if (drag.reason == kDragRemove) {
      RemoveDragged(dragged, 1);
    } else if (drag.reason != kDragConnect) {
      if (NamedDrawingObject* parent = DrawableOf(dragged->parent)) parent->DragClear(dragged);
    }
  }
  context->draggedObject = nullptr;
  return nullptr;
}

// Null means that the drop was not taken and the search goes on, this object means taken without a
// target, and any other object is the target. CheckDropped relies on this distinction.
NamedDrawingObject* NamedDrawingObject::TakeDropped(float x, float y, unsigned char query) {
  PlatformContext* context = g_platformContext;
  NamedDrawingObject* object = context ? context->draggedObject : nullptr;
  if (!object) return nullptr;
  DragRecord& drag = context->drag;
  const XY start = ChildStartXY();
  const XY at{start.x + x, start.y + y};
  NamedDrawingObject* target = drag.dropTarget;
  if (!target) {
    unsigned long code = 0;
    target = CatchChild(at.x, at.y, code, drag.pickFlags, nullptr);
  }
  unsigned short reason = drag.reason;
  if (target && reason != kDragRemove) {
    List<NamedDrawingObject*> outermost;
    // Of several selected objects only the outermost are handed over, as the others come along
    // inside them.
    if (drag.multi) OutermostInList(drag.selection, outermost);
    const int answer = target->TakeDroppedItem(object, drag.multi ? &outermost : nullptr, x, y, query);
    // The target's own answer comes first: below zero ends the drop without a target, above zero
    // means the target has done the work, and zero leaves it to the general handling below. A
    // query stops before that handling.
    if (answer < 0) return this;
    if (answer > 0) return target;
    if (query) return this;
  } else if (query) {
    return target;
  }
  if (!target) {
    // Dragged out of everything: only a removal has something to do here.
    if ((reason == kDragRemove || reason == kDragMoveOrRemove) && object->parent && RemoveDragged(object, 0))
      context->draggedObject = nullptr;
    return nullptr;
  }
  // An object cannot be dropped into itself or its own descendant, which would close the parent
  // chain into a ring. Its present parent is taken instead.
  if (target == object || object->IsAncestorOf(target, nullptr)) {
    target = DrawableOf(object->parent);
    if (!target) return this;
  }
  if (!drag.dropTarget) {
    // Climbs from the object hit to the first ancestor where both sides accept each other.
    // Reaching this object, or one that blocks the drop, leaves no target. A target fixed in the
    // record skips this search.
    while (target) {
      if (target == this || (target->ChildRequestDragStyle(object) & kDragBlockDropped)) {
        target = nullptr;
        break;
      }
      if (target->AcceptAtNormal(object) && object->AcceptParent(target)) break;
      target = DrawableOf(target->parent);
    }
  }
  NamedDrawingObject* oldParent = DrawableOf(object->parent);
  // The combined and the changed reasons are settled here, before the switch: a removal released
  // over the object's own parent is a plain move, and "move or remove" depends on whether a target
  // was found.
  if (reason == kDragRemove && target && target == oldParent) reason = kDragMove;
  if (reason == kDragMoveOrRemove) reason = target ? kDragMove : kDragRemove;
  if (!target && reason != kDragRemove) return this;
  NamedDrawingObject* placed = object;
  switch (reason) {
    case kDragMove:
      // A name already used in the new parent stops the move, yet the target is returned, so the
      // drop counts as taken and the object stays where it was.
      if (target != oldParent && HasChildNamed(target, object)) return target;
      if (oldParent && target != oldParent && !drag.dropTarget) {
        // The old parent is told after the object has its new parent, and `oldParent` was read
        // earlier because object->parent no longer leads there.
        object->Reparent(target);
        oldParent->WhenChildReparented(object, target);
      }
      break;
    case kDragCopy:
      placed = DrawableOf(dynamic_cast<NamedObject*>(object->Copy(target, object->Name(), 0, 1)));
      if (!placed) return this;
      break;
    case kDragCreate: {
      // The dragged object serves as a template: a new one of its class is made in the target. One
      // that is not drawable is added as a control node, still initialized, and then not placed.
      ObjType* cls = object->MyClass();
      NamedObject* made = cls ? cls->NewObject(nullptr, target) : nullptr;
      if (!made) return this;
      placed = DrawableOf(made);
      if (!placed) target->AddControlNode(made);
      made->Initialize();
      break;
    }
    case kDragRemove:
      if (object->parent) RemoveDragged(object, 0);
      // The reference is dropped even if the parent refused the removal, so the drag is over in
      // both cases.
      context->draggedObject = nullptr;
      return target;
    case kDragDrop:
      NotifyItemDropped(target, object, at);
      return target;
    case kDragNotify:
      // Between two parents the object is not moved here; both are notified and the rest is left
      // to them. Within the same parent it is placed like a move.
      if (oldParent && oldParent != target) {
        target->ActionNotify(object, kActionDropped, nullptr);
        oldParent->ActionNotify(target, kActionChildTaken, object);
        return target;
      }
      break;
    default:
      return this;
  }
  if (!placed) return this;
  // The target gets the object's corner, not the pointer, and the old parent along with it: a
  // release at 92 with a hot offset of 15 places the object at 77.
  target->PlaceChildAt(placed, at.x - drag.hotOffset.x, at.y - drag.hotOffset.y, oldParent);
  return target;
}
