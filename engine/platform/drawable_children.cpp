// Children of drawables: the stacking order with its "TopLevel" rule,
// lifting, the client children of a class and their offspring, sorting,
// groups, and finding children and control nodes by name.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/region.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"
#include "engine/script/objects/sort_named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_expr.h"
#include "engine/script/types/obj_type.h"

namespace {

// Nodes that are no drawables fail both this test and IsOrdinaryDrawable, so the two are not
// opposites: a plain named object among the children is neither "TopLevel" nor ordinary.
bool IsTopLevelDrawable(TreeNode* node) {
  NamedDrawingObject* drawable = DrawableOf(node);
  return drawable && (drawable->draw_style & kDrawStyleTopLevel);
}

bool IsOrdinaryDrawable(TreeNode* node) {
  NamedDrawingObject* drawable = DrawableOf(node);
  return drawable && !(drawable->draw_style & kDrawStyleTopLevel);
}

// Puts a node that has left `parent` back immediately before `ref` in child
// order; before the first child it becomes the first.
void InsertBefore(TreeNode* parent, TreeNode* node, TreeNode* ref) {
  // The first place needs its own call, since InsertChildren also makes the node the new
  // firstChild. Otherwise AppendChildrenAfter is given the sibling that is to follow the node;
  // InsertAfter uses it the same way, passing the sibling after `ref`.
  if (ref == parent->firstChild)
    parent->InsertChildren(node);
  else
    parent->AppendChildrenAfter(node, ref);
}

// Puts a node back immediately after `ref`; after the last it becomes the last.
void InsertAfter(TreeNode* parent, TreeNode* node, TreeNode* ref) {
  // In a ring the last child's Next() is the first child again. Reaching firstChild here therefore
  // means `ref` was the last, and the node must be appended rather than put before the first.
  TreeNode* following = ref->Next();
  if (following == parent->firstChild)
    parent->AppendChildren(node);
  else
    parent->AppendChildrenAfter(node, following);
}

// The nearest sibling behind `ref` that is not a "TopLevel" drawable.
TreeNode* OrdinaryBehind(TreeNode* parent, TreeNode* ref) {
  // `ref` itself is not tested, and the walk ends once firstChild has been looked at. With
  // children A, T1, T2, where both T are "TopLevel", the search from T2 passes T1 and gives A;
  // from A it gives null.
  for (TreeNode* s = ref; s != parent->firstChild;) {
    s = s->Prev();
    if (!IsTopLevelDrawable(s)) return s;
  }
  return nullptr;
}

// The nearest "TopLevel" drawable in front of `ref`.
TreeNode* TopLevelInFront(TreeNode* parent, TreeNode* ref) {
  // Starts behind the tested `ref` and stops on wrapping to firstChild, so a `ref` that is the
  // last child gives null at once.
  for (TreeNode* s = ref->Next(); s != parent->firstChild; s = s->Next())
    if (IsTopLevelDrawable(s)) return s;
  return nullptr;
}

// Type 0 stands for any class; a null object never matches.
bool InType(NamedObject* object, unsigned long type) { return object && (type == 0 || object->IsObjectOf(type)); }

bool IsClientChild(TreeNode* node, unsigned long type) {
  NamedDrawingObject* drawable = DrawableOf(node);
  return drawable && !(drawable->draw_style & kDrawStyleNonClient) && InType(drawable, type);
}

// Rebuilds the child ring: the children that do not take part keep their
// order at the back, the sorted ones follow in front of them.
void RebuildChildRing(TreeNode* parent, const std::vector<TreeNode*>& staying, const std::vector<TreeNode*>& sorted) {
  // `staying` and `sorted` together must hold every child exactly once and must not both be empty:
  // a child in neither would drop out of the ring, and order.front() needs an entry.
  std::vector<TreeNode*> order(staying);
  order.insert(order.end(), sorted.begin(), sorted.end());
  // Each node is first made a ring of its own, so no link of the old order survives into the
  // Append calls below.
  for (TreeNode* n : order) n->next = n->prev = n;
  parent->firstChild = order.front();
  for (size_t i = 1; i < order.size(); ++i) parent->firstChild->RingNode::Append(order[i]);
  // The links were written past the usual insert and remove calls, so the parent is told once,
  // after the ring is whole again.
  parent->WhenChildRingChanged();
}

// Selection sort by keys; a later entry is swapped in when its key orders
// strictly before (ascending) or after (descending) the current one.
// Entries without a key go to the end.
void SortByKeys(std::vector<TreeNode*>& nodes, std::vector<std::optional<std::string>>& keys, bool ascending) {
  // Writing the bound as i + 1 < size keeps an empty list from wrapping the unsigned size below
  // zero.
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    for (size_t j = i + 1; j < nodes.size(); ++j) {
      bool swap = false;
      // A missing key loses to any present one, in both directions. Ascending, the keys b, none, a
      // become a, none, b in the first round and a, b, none in the second.
      if (!keys[i])
        swap = keys[j].has_value();
      else if (keys[j])
        swap = ascending ? *keys[j] < *keys[i] : *keys[i] < *keys[j];
      // Equal keys are not swapped, yet the sort does not keep their order: b1, b2, a becomes a,
      // b2, b1, because the exchange throws b1 behind b2. Nodes and keys move together so that
      // index i means the same child in both lists.
      if (swap) {
        std::swap(nodes[i], nodes[j]);
        std::swap(keys[i], keys[j]);
      }
    }
  }
}

}  // namespace

// ---- Stacking ----------------------------------------------------------------------------

namespace {

// Either the object is updated now, or it is marked as changed and the update is left to whoever
// handles that mark.
void ShowStackingChange(NamedDrawingObject* object, unsigned char update) {
  if (update)
    object->UpdateSelf(0);
  else
    object->state |= kDrawStateChanged;
}

}  // namespace

// Moves a "TopLevel" object forward over the ordinary drawables directly in front of it. With T,
// A, B, U, where T and U are "TopLevel", the scan stops at U and the result is A, B, T, U. A
// sibling that is no drawable stops the scan as well.
void NamedDrawingObject::GoTopLevel() {
  if (!(draw_style & kDrawStyleTopLevel) || !parent) return;
  TreeNode* p = parent;
  TreeNode* stop = Next();
  bool skipped = false;
  for (; stop != p->firstChild && IsOrdinaryDrawable(stop); stop = stop->Next()) skipped = true;
  // The last child lands here too: its Next() is firstChild, so the loop does not run.
  if (!skipped) return;
  // Every sibling in front was ordinary: the object becomes the last child.
  const bool toEnd = stop == p->firstChild;
  // `toEnd` is worked out before the removal because taking out the first child changes
  // firstChild. When the object itself is first and all others are ordinary, `stop` is the object,
  // which could not serve as a reference afterwards.
  Remove();
  if (toEnd)
    p->AppendChildren(this);
  else
    InsertBefore(p, this, stop);
}

// The base call moves the object to the start of the child order; a "TopLevel" one then goes
// forward again to the back of the "TopLevel" run, so ordinary siblings stay behind it.
bool NamedDrawingObject::FrontToBack(unsigned char update) {
  if (!TreeNode::FrontToBack(update)) return false;
  if (draw_style & kDrawStyleTopLevel) GoTopLevel();
  ShowStackingChange(this, update);
  return true;
}

// Mirror of FrontToBack: here the ordinary object has to be corrected, as the last place may
// belong to a "TopLevel" sibling.
bool NamedDrawingObject::BackToFront(unsigned char update) {
  if (!TreeNode::BackToFront(update)) return false;
  if (!(draw_style & kDrawStyleTopLevel)) GoBehindTopLevel();
  ShowStackingChange(this, update);
  return true;
}

// One step back may not mix the two groups. With A, B, T the "TopLevel" T cannot be lowered
// because B is ordinary, while B may go behind A.
bool NamedDrawingObject::LowerOne(unsigned char update) {
  if (!parent) return false;
  if (draw_style & kDrawStyleTopLevel) {
    if (!IsTopLevelDrawable(Prev())) return false;
  } else if (parent->firstChild == this) {
    return false;
  }
  if (!TreeNode::LowerOne(update)) return false;
  ShowStackingChange(this, update);
  return true;
}

// The same border seen from behind: with A, B, T the ordinary B cannot rise past T, but A can rise
// past B. A neighbour that is no drawable blocks an ordinary object as well.
bool NamedDrawingObject::RaiseOne(unsigned char update) {
  if (!parent) return false;
  if (draw_style & kDrawStyleTopLevel) {
    if (parent->LastChild() == this) return false;
  } else if (!IsOrdinaryDrawable(Next())) {
    return false;
  }
  if (!TreeNode::RaiseOne(update)) return false;
  ShowStackingChange(this, update);
  return true;
}

// "In front" here means earlier in child order, directly before `ref`. Since later children are
// stacked and caught first, the object ends up under `ref`; PlaceInBackOf puts it directly after,
// and so above it.
bool NamedDrawingObject::PlaceInFrontOf(TreeNode* ref, unsigned char update) { return PlaceNextTo(ref, update, true); }

bool NamedDrawingObject::PlaceInBackOf(TreeNode* ref, unsigned char update) { return PlaceNextTo(ref, update, false); }

// Puts the object directly before or after a sibling, but keeps ordinary objects behind the
// "TopLevel" run. It returns false when there is nothing to move.
bool NamedDrawingObject::PlaceNextTo(TreeNode* ref, unsigned char update, bool before) {
  TreeNode* p = parent;
  if (!p || p->ChildNumber() < 2) return false;
  // Without a usable sibling the object goes to the matching end of the child order: the start for
  // `before`, the end otherwise.
  if (!ref || ref->parent != p) return before ? FrontToBack(update) : BackToFront(update);
  if (ref == this) return false;
  TreeNode* first = p->firstChild;
  TreeNode* last = p->LastChild();
  // Already in place, unless the neighbourhood is just the ring closing. With children A, B, the
  // call to put B before A finds B's Next() to be A, but B is last and A first, so B still has to
  // move.
  if (before && Next() == ref && !(this == last && ref == first)) return false;
  if (!before && Prev() == ref && !(this == first && ref == last)) return false;
  const bool topLevel = draw_style & kDrawStyleTopLevel;
  const bool refTopLevel = IsTopLevelDrawable(ref);
  // Taken out before the neighbours are searched; otherwise OrdinaryBehind or TopLevelInFront
  // could find the object itself and use it as the reference for its own insertion.
  Remove();
  // With A, T1, T2, placing an ordinary X next to T2 gives A, X, T1, T2. With A, B, T1, placing a
  // "TopLevel" U next to A gives A, B, U, T1. In these mixed cases `before` no longer matters.
  if (topLevel == refTopLevel) {
    if (before)
      InsertBefore(p, this, ref);
    else
      InsertAfter(p, this, ref);
  } else if (!topLevel) {
    // An ordinary object next to a "TopLevel" one goes just behind the run.
    if (TreeNode* ordinary = OrdinaryBehind(p, ref))
      InsertAfter(p, this, ordinary);
    else
      p->InsertChildren(this);
  } else {
    // A "TopLevel" object next to an ordinary one goes to the back of the run.
    if (TreeNode* topLevelSibling = TopLevelInFront(p, ref))
      InsertBefore(p, this, topLevelSibling);
    else
      p->AppendChildren(this);
  }
  ShowStackingChange(this, update);
  return true;
}

namespace {

// A lifted child with an operating-system window of its own is drawn at once.
void DrawThroughOwnWindow(NamedDrawingObject* child) {
  // Both a null child and a child without a window of its own are passed over, so callers need not
  // check.
  WinObject* window = child ? child->GetOSWindow() : nullptr;
  if (!window) return;
  window->StartDraw();
  child->Draw();
  window->EndDraw();
}

}  // namespace

void NamedDrawingObject::BringChildToFront(NamedDrawingObject* child) {
  // The base version is called by name to skip the override, which would update the object or mark
  // it changed; LiftChild decides about drawing itself.
  child->TreeNode::BackToFront(0);
  if (!(child->draw_style & kDrawStyleTopLevel)) child->GoBehindTopLevel();
}

// Brings a child to the front and, where this object has no window, climbs on so that each holder
// is brought forward among its siblings too. For C in B in the window object W, B moves C and then
// W moves B. The result tells whether any level changed.
bool NamedDrawingObject::LiftChild(NamedDrawingObject* child) {
  if (!child || child->parent != this || !firstChild) return false;
  const bool wasLast = LastChild() == child;
  // Climbing ends at the first object with a window: its own stacking is not touched from here.
  if (Window()) {
    if (wasLast) return false;
    BringChildToFront(child);
    DrawThroughOwnWindow(child);
    return true;
  }
  // Without a parent there is nothing to climb to, and a top-level window that is not being edited
  // is not treated as part of its parent's stacking. In both cases this child is left where it is.
  if (!parent || ((ObjTag() & kTagTopLevelWindow) && !IsEditing())) return false;
  if (!wasLast) BringChildToFront(child);
  // The answer of the upper level counts first: if it changed something, the drawing has been seen
  // to there.
  if (NamedDrawingObject* up = DrawableOf(parent); up && up->LiftChild(this)) return true;
  if (wasLast) return false;
  // Just this level changed. The last child is drawn, which may be a "TopLevel" sibling rather
  // than the lifted child.
  DrawThroughOwnWindow(DrawableOf(LastChild()));
  return true;
}

void NamedDrawingObject::Lift(NamedDrawingObject* child) {
  // The child's own parent does the lifting and need not be this object, which merely supplies the
  // selection to erase beforehand.
  if (!child || !child->parent) return;
  if (NamedDrawingObject* selection = CurSelection()) selection->Erase(nullptr, true, nullptr, nullptr);
  if (NamedDrawingObject* holder = DrawableOf(child->parent)) holder->LiftChild(child);
}

// ---- Catching and placing ----------------------------------------------------------------

namespace {

// Whether a child takes part in catching: not part of a drawable cursor, not
// being destroyed, a drawable but no 3D object, and no top-level window
// unless that is being edited.
bool TakesPartInCatch(NamedDrawingObject* child) {
  if (!child || (child->state & kDrawStateInCursor) || (child->flags & kObjMarkedDestroy)) return false;
  if (child->ObjTag() & kTag3DObject) return false;
  return !(child->ObjTag() & kTagTopLevelWindow) || child->IsEditing();
}

// Callers test TakesPartInCatch first, which rules out the null child this would dereference.
bool IsNonClient(NamedDrawingObject* child) { return child->draw_style & kDrawStyleNonClient; }

}  // namespace

// Finds the child hit by a point in two passes, from the last child, which lies in front, to the
// first. Non-client children come first and are tested even when the point misses this object's
// own box; client children follow.
NamedDrawingObject* NamedDrawingObject::CatchChild(float px, float py, unsigned long& code, unsigned long hitFlags,
                                                   XY* clientPoint) {
  if ((flags & kObjMarkedDestroy) || !firstChild) return nullptr;
  for (TreeNode* n = LastChild();; n = n->Prev()) {
    NamedDrawingObject* child = DrawableOf(n);
    if (TakesPartInCatch(child) && IsNonClient(child))
      if (NamedDrawingObject* hit = child->HitTest(px, py, code, hitFlags)) return hit;
    if (n == firstChild) break;
  }
  // With this flag the search ends after the non-client children.
  if (hitFlags & kHitFlagClient) return nullptr;
  XY p{px, py};
  // `p` becomes the point in this object's own coordinates: given by the caller, equal to px, py
  // for a top-level window, or worked out by HitBox, whose failure ends the search.
  if (clientPoint)
    p = *clientPoint;
  else if (!(ObjTag() & kTagTopLevelWindow) && !HitBox(px, py, &p, 0))
    return nullptr;
  const XY start = ChildStartXY();
  p.x -= start.x;
  p.y -= start.y;
  // The ordered search compares with `p`, while HitTest is given the original px, py in both
  // searches.
  if (state & (kDrawStateOrderedByX | kDrawStateOrderedByY)) return CatchOrderedChild(px, py, p, code, hitFlags);
  // The 3D world view catches its hidden children too.
  const bool worldView = ObjTag2() == kKindWorldView;
  for (TreeNode* n = LastChild();; n = n->Prev()) {
    NamedDrawingObject* child = DrawableOf(n);
    if (TakesPartInCatch(child) && !IsNonClient(child)) {
      // The hidden bit is remembered, cleared for the test and put back before a hit can return,
      // so a hidden child stays hidden and a visible one does not become hidden.
      const unsigned long hidden = child->draw_style & kDrawStyleHidden;
      if (worldView) child->draw_style &= ~kDrawStyleHidden;
      NamedDrawingObject* hit = child->HitTest(px, py, code, hitFlags);
      if (worldView) child->draw_style |= hidden;
      if (hit) return hit;
    }
    if (n == firstChild) break;
  }
  return nullptr;
}

NamedDrawingObject* NamedDrawingObject::CatchOrderedChild(float px, float py, const XY& p, unsigned long& code,
                                                          unsigned long hitFlags) {
  // Children before the first visible item are not tested, since the loop ends on returning to
  // firstChild. An item that is no direct child cannot start the walk, as its siblings belong to
  // another ring.
  TreeNode* n = FirstVisibleItem();
  if (!n || n->parent != this) n = firstChild;
  do {
    NamedDrawingObject* child = DrawableOf(n);
    if (TakesPartInCatch(child) && !IsNonClient(child)) {
      const XY at = child->PositionBeforeTransform();
      const WH size = child->SizeBeforeTransform();
      // The far edges are excluded: a child at x 5 with width 10 takes 5 up to just under 15, so a
      // neighbour starting at 15 does not share the point.
      if (p.x >= at.x && p.y >= at.y && p.x < at.x + size.w && p.y < at.y + size.h)
        if (NamedDrawingObject* hit = child->HitTest(px, py, code, hitFlags)) return hit;
      // The children lie in order: one beyond the point ends the search.
      if ((state & kDrawStateOrderedByX) && p.x < at.x) return nullptr;
      // Ordered by y, a point at 12 and a child starting at 20 end the search, because the
      // children after it start no higher.
      if ((state & kDrawStateOrderedByY) && p.y < at.y) return nullptr;
    }
    n = n->Next();
  } while (n != firstChild);
  return nullptr;
}

// Turns the point into the coordinates of this object's client area, places the child there and
// reports it as added. The result is true only if the holder was reconfigured for a child with a
// window of its own; false does not mean the child was not placed.
bool NamedDrawingObject::PlaceChildAt(NamedDrawingObject* child, float px, float py, NamedDrawingObject*) {
  if (!child) return false;
  if (WinObject* window = child->GetOSWindow()) {
    const XY start = window->StartXY();
    px += start.x;
    py += start.y;
  }
  // A top-level window that is not being edited keeps the point as it is. Otherwise this object's
  // place and client start come off: px 120 with a draw position of 80 and a client start of 4
  // gives 36.
  if (!(ObjTag() & kTagTopLevelWindow) || IsEditing()) {
    const XY at = DrawPosition();
    const XY client = ClientStartXY();
    px -= at.x + client.x;
    py -= at.y + client.y;
  }
  if (!(child->draw_style & kDrawStyleTopLevel)) child->GoBehindTopLevel();
  child->PositionConfigure(px, py, 0);
  // WhenChildAdded runs for a child without a window too; such a child then needs no
  // reconfiguring.
  if (!WhenChildAdded(child, 1) || !child->GetOSWindow()) return false;
  NamedDrawingObject* holder = DrawableOf(child->parent);
  if (!holder) return false;
  const XY at = child->DrawPosition();
  const WH size = child->Size();
  XYWH rect{at.x, at.y, size.w, size.h};
  // Place and size are read after WhenChildAdded, so the rectangle shows where the child actually
  // ended up.
  return holder->Reconfigure(child, child, &rect);
}

bool NamedDrawingObject::PlaceChild(NamedDrawingObject* child) {
  if (!child) return false;
  // The old place is cleared before the new one is worked out; PlaceChildAt sets the final values.
  child->x = kGeoUnset;
  child->y = kGeoUnset;
  // The gap, four pixels in layout units, used at the edges and between children. Without other
  // drawables the child goes to (u, u).
  const float u = 4 * GetScreenMetrics().pixelUnit[0];
  float nextX = u;
  float rowY = u;
  float below = u;
  std::vector<NamedDrawingObject*> others;
  for (TreeNode* n : ChildrenOf(this))
    if (NamedDrawingObject* other = DrawableOf(n); other && other != child) others.push_back(other);
  // With u 4 and others at (4, 4) sized 50 by 20 and (60, 4) sized 40 by 30, the row is y 4, the
  // next x 104 and the next row 38. A child 80 wide in a client area of 150 would reach 184, so it
  // goes to (4, 38).
  if (!others.empty()) {
    // The last row is the one of the greatest y; the new child goes right of
    // it. Places are read resolved, whatever unit they were written in.
    rowY = others.front()->PositionBeforeTransform().y;
    float bottom = rowY + others.front()->Size().h;
    for (NamedDrawingObject* other : others) {
      const float top = other->PositionBeforeTransform().y;
      rowY = std::max(rowY, top);
      bottom = std::max(bottom, top + other->Size().h);
    }
    nextX = -kGeoUnset;
    for (NamedDrawingObject* other : others) {
      const XY at = other->PositionBeforeTransform();
      // The exact comparison works because rowY is itself one of these y values. Children standing
      // even slightly higher do not count as part of the last row.
      if (at.y == rowY) nextX = std::max(nextX, at.x + other->Size().w);
    }
    nextX += u;
    below = bottom + u;
  }
  WinObject* window = Window();
  if (!window) window = GetOSWindow();
  // Without a window there is no width to compare with, and the row goes on without a limit.
  if (window && nextX + child->Size().w > window->ClientSize().w) {
    nextX = u;
    rowY = below;
  }
  return PlaceChildAt(child, nextX, rowY, nullptr);
}

// ---- Removing children -------------------------------------------------------------------

NamedDrawingObject* NamedDrawingObject::DetachChild(NamedDrawingObject* child) {
  if (!child) return nullptr;
  // Erased while it still has its parent. The child is not freed: it goes back to the caller, who
  // now holds it.
  child->Erase(nullptr, false, nullptr, nullptr);
  child->Detach();
  InvalidateAllDrawableGeometry();
  return child;
}

// Lifts the child and then deletes it at once through its parent, if the parent agrees. After a
// refusal the child stays, but lifted.
void NamedDrawingObject::KillChild(NamedDrawingObject* child) {
  if (!child) return;
  Lift(child);
  NamedObject* holder = child->ParentObject();
  if (holder && holder->AskChildDelete(child)) holder->DeleteChild(child, 1, 1);
}

// Order matters here: the clip region is taken and the listeners are told while the child still
// exists, then the base class removes it, and what follows the removal comes last.
bool NamedDrawingObject::DeleteChild(NamedObject* child, unsigned char update, unsigned char now) {
  if (!child) return false;
  NamedDrawingObject* drawable = DrawableOf(child);
  os::Region area;
  const bool hasArea = drawable && drawable->GetClipRegion(area);
  if (!drawable || (drawable->draw_style & kDrawStyleHidden) ||
      ((drawable->ObjTag() & kTagTopLevelWindow) && !drawable->IsEditing()))
    update = 0;
  // The parent hears of the deletion only when no connection took the notice. Both are told before
  // the base class can still refuse, so a notice alone does not prove that the child went.
  if (!NotifyConnection(this, kActionChildDeleted, child))
    if (NamedObject* holder = child->ParentObject()) holder->ActionNotify(this, kActionChildDeleted, child);
  if (!NamedObject::DeleteChild(child, update, now)) return false;
  // Left out for an immediate delete, since the call hands on the child pointer. The region kept
  // from above replaces what the removed child can no longer tell.
  if (!now) WhenChildRemoved(child, update, hasArea ? &area : nullptr);
  return true;
}

namespace {

// The window whose records a deleted child leaves: the view holder, or the
// object itself when it is a "Composite".
NamedDrawingObject* DeletionWindow(NamedDrawingObject* object) {
  if (!object) return nullptr;
  // The view holder comes first; a "Composite" stands in for itself only when it has none.
  if (NamedDrawingObject* window = object->GetViewHolder()) return window;
  return object->IsObjectOf("Composite") ? object : nullptr;
}

void FreeOrQueue(NamedObject* child, unsigned char now) {
  if (now)
    TreeNode::Free(child);
  else if (g_scriptContext)
    g_scriptContext->DeleteObject(child);
}

}  // namespace

// `children` is a list ended by a null pointer, and an empty one gives false. All are marked
// before the first is removed, so none of them still looks alive while the others go.
bool NamedDrawingObject::DeleteChildren(NamedDrawingObject** children, unsigned char, unsigned char now) {
  if (!children || !children[0]) return false;
  for (NamedDrawingObject** c = children; *c; ++c) (*c)->MarkDestroy();
  NamedDrawingObject* window = DeletionWindow(this);
  if (!window) return false;
  if (!(window->ObjTag() & kTagOSWindow)) window->EraseChildren(children);
  for (NamedDrawingObject** c = children; *c; ++c) {
    // The focus record is cleared and the child taken from the tree before it is freed or queued,
    // so that neither keeps a pointer to it.
    window->ClearFocusRecord(*c);
    (*c)->RemoveForDelete();
    FreeOrQueue(*c, now);
  }
  return true;
}

bool NamedDrawingObject::DeleteAllChildren(unsigned char, unsigned char now, unsigned char keepNonClient) {
  if (!firstChild) return false;
  // The window is asked of the first child, not of this object. If that child is no drawable or
  // has none, a "Composite" uses its own records; otherwise no focus record is cleared.
  NamedDrawingObject* window = DeletionWindow(DrawableOf(firstChild));
  if (!window && IsObjectOf("Composite")) window = this;
  // Collected first, because removing children while walking the ring would break the walk.
  std::vector<NamedObject*> going;
  for (TreeNode* n : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(n);
    if (!child) continue;
    NamedDrawingObject* drawable = DrawableOf(child);
    // Children that are no drawables go even when non-client ones are kept.
    if (keepNonClient && drawable && (drawable->draw_style & kDrawStyleNonClient)) continue;
    going.push_back(child);
    if (window) window->ClearFocusRecord(child);
  }
  for (NamedObject* child : going) {
    child->RemoveForDelete();
    FreeOrQueue(child, now);
  }
  return true;
}

// ---- Client children ---------------------------------------------------------------------

NamedDrawingObject* NamedDrawingObject::FirstClientChildInType(unsigned long type) {
  return NextClientChildInType(nullptr, type);
}

// Continues after `after`, or starts at the first child when it is null, and does not wrap. An
// object that is no child of this one gives null.
NamedDrawingObject* NamedDrawingObject::NextClientChildInType(NamedDrawingObject* after, unsigned long type) {
  if (!firstChild) return nullptr;
  TreeNode* n = firstChild;
  if (after) {
    if (after->parent != this) return nullptr;
    n = after->Next();
    if (n == firstChild) return nullptr;
  }
  for (;;) {
    if (IsClientChild(n, type)) return DrawableOf(n);
    n = n->Next();
    if (n == firstChild) return nullptr;
  }
}

NamedDrawingObject* NamedDrawingObject::LastClientChildInType(unsigned long type) {
  return PrevClientChildInType(nullptr, type);
}

NamedDrawingObject* NamedDrawingObject::PrevClientChildInType(NamedDrawingObject* before, unsigned long type) {
  if (!firstChild) return nullptr;
  TreeNode* n = LastChild();
  if (before) {
    // The first child has nothing before it; its Prev() would wrap to the last.
    if (before->parent != this || before == firstChild) return nullptr;
    n = before->Prev();
  }
  for (;;) {
    if (IsClientChild(n, type)) return DrawableOf(n);
    if (n == firstChild) return nullptr;
    n = n->Prev();
  }
}

unsigned long NamedDrawingObject::ClientChildNumberInType(unsigned long type) {
  unsigned long count = 0;
  // Each step goes on from the last find, so the children are walked once in all.
  for (NamedDrawingObject* c = FirstClientChildInType(type); c; c = NextClientChildInType(c, type)) ++count;
  return count;
}

// Searches depth first, testing a child before its own children. For A with A1 and A2, then B with
// B1, the order is A, A1, A2, B, B1. With `together`, a child that fails ChildTogether is skipped
// along with everything below it.
NamedDrawingObject* NamedDrawingObject::FirstClientOffspringInType(unsigned long type, unsigned char together) {
  for (NamedDrawingObject* c = FirstClientChildInType(0); c; c = NextClientChildInType(c, 0)) {
    if (together && !c->ChildTogether()) continue;
    if (InType(c, type)) return c;
    if (NamedDrawingObject* found = c->FirstClientOffspringInType(type, together)) return found;
  }
  return nullptr;
}

// Gives the last object in that same order, so offspring come before the child itself: in the
// example it is B1, not B.
NamedDrawingObject* NamedDrawingObject::LastClientOffspringInType(unsigned long type, unsigned char together) {
  for (NamedDrawingObject* c = LastClientChildInType(0); c; c = PrevClientChildInType(c, 0)) {
    if (together && !c->ChildTogether()) continue;
    if (NamedDrawingObject* found = c->LastClientOffspringInType(type, together)) return found;
    if (InType(c, type)) return c;
  }
  return nullptr;
}

// Goes one step further in the order of FirstClientOffspringInType: first below `current`, then
// through its later siblings, then through those of each holder up to `root`. From A2 in the
// example it climbs to A and finds B.
NamedDrawingObject* NamedDrawingObject::NextClientOffspringInType(NamedDrawingObject* root, NamedDrawingObject* current,
                                                                  unsigned long type, unsigned char together,
                                                                  unsigned char wrap) {
  if (!current) return FirstClientOffspringInType(type, together);
  if (NamedDrawingObject* found = current->FirstClientOffspringInType(type, together)) return found;
  for (NamedDrawingObject* level = current; level && level != root; level = DrawableOf(level->parent)) {
    NamedDrawingObject* holder = DrawableOf(level->parent);
    if (!holder) break;
    for (NamedDrawingObject* s = holder->NextClientChildInType(level, 0); s; s = holder->NextClientChildInType(s, 0)) {
      if (InType(s, type)) return s;
      if (NamedDrawingObject* found = s->FirstClientOffspringInType(type, together)) return found;
    }
  }
  // Starting over can give `current` again when it is the one match.
  if (!wrap) return nullptr;
  return (root ? root : this)->FirstClientOffspringInType(type, together);
}

// The reverse walk: an earlier sibling's last offspring, then that sibling, then the holder, since
// a parent stands before its children. From B it gives A2, from A1 it gives A.
NamedDrawingObject* NamedDrawingObject::PrevClientOffspringInType(NamedDrawingObject* root, NamedDrawingObject* current,
                                                                  unsigned long type, unsigned char together,
                                                                  unsigned char wrap) {
  if (!current) return FirstClientOffspringInType(type, together);
  for (NamedDrawingObject* level = current; level && level != root; level = DrawableOf(level->parent)) {
    NamedDrawingObject* holder = DrawableOf(level->parent);
    if (!holder) break;
    for (NamedDrawingObject* s = holder->PrevClientChildInType(level, 0); s; s = holder->PrevClientChildInType(s, 0)) {
      if (NamedDrawingObject* found = s->LastClientOffspringInType(type, together)) return found;
      if (InType(s, type)) return s;
    }
    // `root` bounds the search and is not itself a result of the climb.
    if (holder != root && InType(holder, type)) return holder;
  }
  if (!wrap) return nullptr;
  return (root ? root : this)->LastClientOffspringInType(type, together);
}

// ---- Sorting -----------------------------------------------------------------------------

void NamedDrawingObject::SortChildrenBy(const std::vector<TreeNode*>& taking, bool byName, bool ascending) {
  // The children in `taking` must be named objects, as their names or texts are read unchecked;
  // the callers pass drawables.
  std::vector<TreeNode*> sorted(taking);
  std::vector<std::optional<std::string>> keys;
  for (TreeNode* n : sorted) {
    NamedObject* object = NamedObjectOf(n);
    // An anonymous object has no key when sorting by name, which puts it after the named ones.
    const char* text = byName ? (object->IsAnonymous() ? nullptr : object->Name()) : object->GetText();
    keys.push_back(text ? std::optional<std::string>(MakeTextSortKey(text)) : std::nullopt);
  }
  SortByKeys(sorted, keys, ascending);
  std::vector<TreeNode*> staying;
  for (TreeNode* n : ChildrenOf(this))
    if (std::find(taking.begin(), taking.end(), n) == taking.end()) staying.push_back(n);
  // The sorted children end up as one block at the end of the order, in front of those staying,
  // even if the two were mixed before.
  RebuildChildRing(this, staying, sorted);
}

void NamedDrawingObject::SortChildOnText(unsigned char ascending, unsigned long type) {
  if (ChildNumber() < 2) return;
  std::vector<TreeNode*> taking;
  for (TreeNode* n : ChildrenOf(this))
    if (IsClientChild(n, type)) taking.push_back(n);
  // Below two there is nothing to sort, and the ring is left untouched.
  if (taking.size() < 2) return;
  SortChildrenBy(taking, false, ascending);
}

// Same sort with the arguments the other way round; both are integer types, so a mix-up at a call
// would compile unnoticed.
void NamedDrawingObject::SortClientChildOnText(unsigned long type, unsigned char ascending) {
  SortChildOnText(ascending, type);
}

// Sorts by object name, where SortChildOnText sorts by text.
void NamedDrawingObject::SortClientChild(unsigned long type, unsigned char ascending) {
  std::vector<TreeNode*> taking;
  for (NamedDrawingObject* c = FirstClientChildInType(type); c; c = NextClientChildInType(c, type)) taking.push_back(c);
  if (taking.size() < 2) return;
  SortChildrenBy(taking, true, ascending);
}

// ---- Groups ------------------------------------------------------------------------------

namespace {

void MarkGroupMembers(NamedDrawingObject* object) {
  for (TreeNode* n : ChildrenOf(object)) {
    NamedDrawingObject* child = DrawableOf(n);
    if (!child) continue;
    // A group inside the new group loses its own mark and all levels below become members, so the
    // outermost object alone carries the group style.
    child->draw_style &= ~kDrawStyleGroup;
    child->state |= kDrawStateGroupMember;
    MarkGroupMembers(child);
  }
}

}  // namespace

void NamedDrawingObject::Group() {
  draw_style |= kDrawStyleGroup;
  MarkGroupMembers(this);
}

void NamedDrawingObject::Ungroup() {
  draw_style &= ~kDrawStyleGroup;
  for (TreeNode* n : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(n);
    if (!child) continue;
    child->state &= ~kDrawStateGroupMember;
    // The direct children stop being members; below each of them the member mark is set again, so
    // the deeper levels stay as they were.
    MarkGroupMembers(child);
  }
}

// ---- Names and components ----------------------------------------------------------------

NamedNode* NamedDrawingObject::MyChild(const char* name) {
  // A child wins over a control node of the same name.
  if (NamedNode* child = NamedNode::MyChild(name)) return child;
  return controlNodes ? controlNodes->MyChild(name) : nullptr;
}

void NamedDrawingObject::MyChild(const char* name, SearchResult& result) {
  SearchDown(name, result);
  // Unlike the search above, this one goes on to the control nodes even if the children gave
  // matches, adding to the same result.
  if (controlNodes) controlNodes->SearchDown(name, result);
}

void NamedDrawingObject::ListComponents(List<NamedObject*>& out, ObjType* type, unsigned long options) {
  // Matching control nodes are listed ahead of what the base class appends.
  if (controlNodes) {
    for (TreeNode* n : ChildrenOf(controlNodes)) {
      NamedObject* node = NamedObjectOf(n);
      if (!node) continue;
      // With option bit 1 an expression is listed only if it is a variable name, whatever `type`
      // asks for and without the tests below. Without the bit it passes through those tests like
      // any other node.
      if ((options & 1) && node->IsExpr()) {
        if (static_cast<ObjExpr*>(node)->ExprCategory() == kCategoryVariableName) out.Append(node);
        continue;
      }
      if (!(node->flags & kObjSingleton)) continue;
      // Option bit 2 lets internal nodes in. A null `type` below takes every class.
      if ((node->flags & kObjInternal) && !(options & 2)) continue;
      if (type && !node->IsObjectOf(type->ClassID())) continue;
      out.Append(node);
    }
  }
  NamedObject::ListComponents(out, type, options);
}
