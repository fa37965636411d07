// Hit testing and picking of drawables: whether a window point lies on an
// object, which object of a subtree is under it, whether two objects
// overlap, and the collection of the objects in a region into a pick tree.
// The hit walk allocates nothing.
#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/object_tree_list.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/obj_expr.h"

namespace {

bool IsDestroyed(NamedObject* o) { return o->flags & kObjMarkedDestroy; }
bool HasHiddenStyle(NamedDrawingObject* o) { return o->draw_style & kDrawStyleHidden; }
bool IsClosedTopLevel(NamedDrawingObject* o) { return (o->ObjTag() & kTagTopLevelWindow) && !o->IsEditing(); }

// A hidden object counts for the hit boxes only inside a window that shows
// hidden objects.
bool ShownWhileHidden(NamedDrawingObject* o) {
  NamedDrawingObject* window = o->GetViewHolder();
  return window && (window->draw_style & kDrawStyleShowHidden);
}

// A resolved size; sides that no rule resolved have no extent.
WH ExtentOf(WH s) { return WH{s.w >= kGeoUnset ? 0.0f : s.w, s.h >= kGeoUnset ? 0.0f : s.h}; }

WH ResolvedSize(NamedDrawingObject* o) { return ExtentOf(o->SizeBeforeTransform()); }

// Whether a distance from an edge lies within an extent, bounds included.
// Positions, sizes and points arrive in inches from lengths in pixels, and
// their float differences miss the far edge by a rounding step (70 − 60
// pixels comes out above 10 pixels); a thousandth of a pixel absorbs it.
constexpr float kEdgeSlack = 1e-5f;
bool WithinExtent(float offset, float extent) { return offset >= -kEdgeSlack && offset <= extent + kEdgeSlack; }

XYWH OwnRect(NamedDrawingObject* o) {
  const XY p = o->DrawPosition();
  const WH s = o->Size();
  return XYWH{p.x, p.y, s.w, s.h};
}

}  // namespace

// ---- Point tests --------------------------------------------------------------------------

bool NamedDrawingObject::HitBox(float px, float py, XY* local, unsigned char boxOnly) {
  if (IsDestroyed(this) || (draw_style & kDrawStylePickDisable)) return false;
  if (HasHiddenStyle(this) && !(state & kDrawStateInAncestorTexture) && !ShownWhileHidden(this)) return false;
  const ResolvedGeometry* g = Geometry();
  const WH size = ExtentOf(g ? g->size : SizeBeforeTransform());
  if (size.w == 0 || size.h == 0) {
    if (local) *local = unsetPoint;
    return false;
  }
  const XY position = g ? g->drawOrigin : DrawPositionBeforeTransform(nullptr);
  XY point{px, py};
  Matrix3 m;
  if (GetTransformMatrix(m)) {
    // A matrix without inverse has flattened the object: nothing to hit.
    if (!GetInverseMatrix(m)) {
      if (local) *local = unsetPoint;
      return false;
    }
    Transform(m, point);
  }
  const XY inside{point.x - position.x, point.y - position.y};
  if (local) *local = inside;
  if (boxOnly) return WithinExtent(inside.x, size.w) && WithinExtent(inside.y, size.h);
  os::Region clip;
  if (!GetClipRegion(clip)) return false;
  const DrawGC& gc = CurrentDrawGC();
  return clip.Contains(int(gc.PixelX(px)), int(gc.PixelY(py)));
}

float NamedDrawingObject::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                        unsigned char boxOnly) {
  if (IsDestroyed(this)) return kHitMissDistance;
  code = 0;
  child = nullptr;
  if (!HitBox(px, py, local, boxOnly)) return kHitMissDistance;
  code = kHitCodeBox;
  return 0.0f;
}

NamedDrawingObject* NamedDrawingObject::HitTest(float px, float py, unsigned long& code, unsigned long hitFlags) {
  code = 0;
  if (IsDestroyed(this) || HasHiddenStyle(this)) return nullptr;
  NamedDrawingObject* child = nullptr;
  XY local{kGeoUnset, 0};
  CheckHitState(px, py, code, child, &local, 1);
  if (code == 0) return nullptr;

  // A group stands for its members when the caller asks for groups.
  const bool groupAnswers =
      (draw_style & kDrawStyleGroup) && (hitFlags & kHitFlagGroup) && !(hitFlags & kHitFlagInsideGroup);
  // An icon is hit only on one of its parts.
  auto selfOrIcon = [&]() -> NamedDrawingObject* {
    return InClassNamed(this, "Icon") && !(code & kHitCodeIconParts) ? nullptr : this;
  };

  NamedDrawingObject* result = nullptr;
  if (draw_style & kDrawStyleGrabMouse) {
    result = this;
  } else if ((code & kHitCodeChildren) && !IsClosedTopLevel(this) && !(draw_style & kDrawStyleNoChildren) &&
             !InClassNamed(this, "VObjectModified")) {
    const unsigned long childFlags = (code & kHitCodeClient) ? hitFlags | kHitFlagClient : hitFlags & ~kHitFlagClient;
    NamedDrawingObject* catcher = this;
    if (ObjTag() & kTagWindowObject)
      if (NamedDrawingObject* owner = static_cast<WinObject*>(this)->owner) catcher = owner;
    unsigned long childCode = code;
    if (NamedDrawingObject* caught = catcher->CatchChild(px, py, childCode, childFlags, &local)) {
      if (groupAnswers) {
        result = this;
      } else {
        result = caught;
        code = childCode;
      }
    } else {
      if (code & kHitCodeNoFallback) return nullptr;
      result = selfOrIcon();
    }
  } else if (child) {
    result = groupAnswers ? this : child;
  } else {
    result = selfOrIcon();
  }
  if (result == this && (draw_style & kDrawStyleSelfPickDisable)) return nullptr;
  return result;
}

NamedDrawingObject* NamedDrawingObject::LHitTest(float px, float py, unsigned long& code, unsigned long) {
  if (px < 0 || py < 0 || (draw_style & kDrawStylePickDisable)) return nullptr;
  if (HasHiddenStyle(this) && !ShownWhileHidden(this)) return nullptr;
  const WH size = ResolvedSize(this);
  if (size.w <= 0 || size.h <= 0 || px > size.w || py > size.h) return nullptr;
  code = kHitCodeHit;
  return this;
}

// ---- Overlaps -----------------------------------------------------------------------------

bool NamedDrawingObject::CheckHitInRect(const XYWH& rect) {
  if (IsDestroyed(this)) return false;
  return RectIntersect(OwnRect(this), rect);
}

bool NamedDrawingObject::CheckHit(NamedDrawingObject* other) {
  if (IsDestroyed(this) || !other || GetViewHolder() != other->GetViewHolder()) return false;
  return other->CheckHitInRect(OwnRect(this));
}

NamedDrawingObject* NamedDrawingObject::GetHitIn(NamedDrawingObject* container) {
  if (IsDestroyed(this) || !container || !container->firstChild || GetViewHolder() != container->GetViewHolder())
    return nullptr;
  const XYWH own = OwnRect(this);
  auto overlapped = [&](TreeNode* n) -> NamedDrawingObject* {
    NamedDrawingObject* sibling = DrawableOf(n);
    return sibling && sibling->CheckHitInRect(own) ? sibling : nullptr;
  };
  // The branch of the container that holds the object is never answered.
  TreeNode* branch = this;
  while (branch && branch->parent != container) branch = branch->parent;
  if (!branch) {
    branch = container->firstChild;
    if (NamedDrawingObject* hit = overlapped(branch)) return hit;
  }
  // Nearest first: one step back, one step forward, until the two meet.
  TreeNode* back = branch;
  TreeNode* forward = branch;
  for (;;) {
    back = back->Prev();
    if (back == forward) return nullptr;
    if (NamedDrawingObject* hit = overlapped(back)) return hit;
    forward = forward->Next();
    if (forward == back) return nullptr;
    if (NamedDrawingObject* hit = overlapped(forward)) return hit;
  }
}

// ---- Script names -------------------------------------------------------------------------

NamedObject* NamedDrawingObject::SearchScope(const char* name, NamedObject* requester, SearchResult& result,
                                             unsigned char outward) {
  if (NamedObject* scope = NamedObject::SearchScope(name, requester, result, 0)) return scope;
  if (controlNodes) {
    controlNodes->SearchDown(name, result);
    if (result.Found()) return this;
  }
  if (!outward) return nullptr;
  if (name && !IsAnonymous() && std::strcmp(Name(), name) == 0) {
    result.AddName(this, nullptr);
    return this;
  }
  NamedObject* encloser = Encloser();
  // The creation expression that made the object is not a scope of its own.
  if (ObjExpr* expr = ExprOf(encloser); expr && expr->ExprCategory() == kCategoryExprCreate)
    encloser = encloser->Encloser();
  if (!encloser) return nullptr;
  return encloser->SearchScope(name, encloser, result, outward);
}

// ---- Picking ------------------------------------------------------------------------------

void NamedDrawingObject::PickHit(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt,
                                 const XY* offset, const Matrix3* matrix) {
  if (IsClosedTopLevel(this) || IsDestroyed(this) || HasHiddenStyle(this)) return;
  ObjectTreeList* node = nullptr;
  if (HitRegion(region, offset, matrix)) {
    node = list.Insert(this);
  } else {
    if (RestrainChild()) return;
    // Outside the region itself, but its children may reach into it.
    node = list.Insert(this);
    if (node) node->passage = 1;
  }
  if (node) PickChildren(*node, region, stopAt, offset, matrix);
}

void NamedDrawingObject::PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt,
                                      const XY* offset, const Matrix3* matrix) {
  TreeNode* first = firstChild;
  if (!first || IsClosedTopLevel(this) || (draw_style & kDrawStyleNoChildren)) return;
  const XY origin = DrawPositionBeforeTransform(offset);
  Matrix3 m;
  const Matrix3* childMatrix = GetTransformMatrix(m, matrix) ? &m : nullptr;
  os::Region clipped;
  const os::Region* clientRegion = &region;
  if (RestrainChild() && GetChildrenClipRegion(&origin, clipped)) {
    clipped.Combine(clipped, region, os::RegionOp::And);
    clientRegion = &clipped;
  }
  TreeNode* n = first;
  do {
    TreeNode* following = n->Next();
    NamedDrawingObject* child = DrawableOf(n);
    if (child && stopAt && (child->ObjTag() & kTagPassThrough) && child->IsAncestorOf(stopAt, nullptr)) {
      // Straight to the highest object on the way up from stopAt that the
      // pass-through classes do not cover.
      NamedDrawingObject* target = stopAt;
      for (NamedDrawingObject* a = stopAt; a && a != child; a = DrawableOf(a->parent))
        if (!(a->ObjTag() & kTagPassThrough)) target = a;
      target->PickHit(list, region, stopAt, nullptr, nullptr);
    } else if (child) {
      const bool nonClient = child->draw_style & kDrawStyleNonClient;
      child->PickHit(list, nonClient ? region : *clientRegion, stopAt, &origin, childMatrix);
    }
    n = following;
  } while (n != first);
}

void NamedDrawingObject::PickAll(ObjectTreeList& list) {
  if (IsDestroyed(this)) return;
  ObjectTreeList* node = list.Insert(this);
  TreeNode* first = firstChild;
  if (!node || !first || IsClosedTopLevel(this)) return;
  TreeNode* n = first;
  do {
    if (NamedDrawingObject* child = DrawableOf(n)) child->PickAll(*node);
    n = n->Next();
  } while (n != first);
}
