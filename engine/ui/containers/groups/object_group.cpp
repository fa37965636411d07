/*
 * Implements a group that has no size or position of its own: it borrows both from the nearest
 * ancestor that isn't a group, and works out its bounds and clip region from its drawable
 * children. Moves and outline drawing are passed on to those children. The ancestor and the child
 * list are looked up anew on each call, so changes to the tree take effect without any update
 * step.
 */
#include "engine/ui/containers/groups/object_group.h"

#include <algorithm>
#include <vector>

#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/win_object.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// What a hit test of a group answers: a hit that passes on to the children.
constexpr unsigned long kGroupHitCode = kHitCodeNoFallback | kHitCodeChildren | kHitCodeHit;

}  // namespace

ObjectGroup::ObjectGroup(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {
  x = 0;
  y = 0;
}

// Climbs past nested groups: for a group inside a group inside a frame, the answer is the frame.
// It is null when the chain of drawable parents ends first, and callers must handle that.
NamedDrawingObject* ObjectGroup::SizingAncestor() {
  NamedDrawingObject* a = DrawableOf(parent);
  while (a && (a->SizeHint() & kSizeHintGroup)) a = DrawableOf(a->parent);
  return a;
}

// Hidden children are included; callers that care must test for them. The list holds plain
// pointers, valid only while the children live.
std::vector<NamedDrawingObject*> ObjectGroup::DrawingChildren() {
  std::vector<NamedDrawingObject*> children;
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* child = DrawableOf(node)) children.push_back(child);
  return children;
}

WH ObjectGroup::MySize() {
  NamedDrawingObject* a = SizingAncestor();
  if (!a) return zeroSize;
  if (a->HasOSWindow())
    if (WinObject* window = a->GetOSWindow()) return window->ClientSize();
  return a->ClientSize();
}

XY ObjectGroup::DrawPositionBeforeTransform(const XY* base) {
  NamedDrawingObject* a = SizingAncestor();
  if (!a) return zeroPoint;
  if (a->HasOSWindow())
    if (WinObject* window = a->GetOSWindow()) return window->ClientStartXY();
  const XY start = a->ChildStartXY();
  // A given base replaces the ancestor's own origin: with a child start of (5, 5) and a base of
  // (100, 40) the result is (105, 45). An ancestor with an OS window has returned above, ignoring
  // base.
  const XY origin = base ? *base : a->DrawPositionBeforeTransform(nullptr);
  return XY{start.x + origin.x, start.y + origin.y};
}

// Here dx and dy are a displacement, while the children are handed a full position: a child at
// (30, 10) moved by (5, -2) gets (35, 8).
bool ObjectGroup::PositionConfigure(float dx, float dy, unsigned char flag) {
  for (NamedDrawingObject* child : DrawingChildren()) {
    const XY at = child->PositionBeforeTransform();
    child->PositionConfigure(at.x + dx, at.y + dy, flag);
  }
  return false;
}

bool ObjectGroup::GetThisClipRegion(bool margin, os::Region& out) {
  bool any = false;
  out.Clear();
  for (NamedDrawingObject* child : DrawingChildren()) {
    os::Region part;
    if (!child->GetThisClipRegion(margin, part)) continue;
    out.Combine(out, part, os::RegionOp::Or);
    any = true;
  }
  return any;
}

void ObjectGroup::DrawOutline(unsigned long flags, unsigned long colour) {
  for (NamedDrawingObject* child : DrawingChildren()) child->DrawOutline(flags, colour);
}

// The point is never tested: the answer is the same everywhere, and the code sends the search on
// to the children.
float ObjectGroup::CheckHitState(float, float, unsigned long& code, NamedDrawingObject*& child, XY*, unsigned char) {
  code = kGroupHitCode;
  child = nullptr;
  return 0.0f;
}

void ObjectGroup::SelfBoundRect(XYWH& rect) {
  const std::vector<NamedDrawingObject*> children = DrawingChildren();
  rect = zeroRect;
  if (children.empty()) return;
  children.front()->SelfBoundRect(rect);
  for (size_t i = 1; i < children.size(); ++i) {
    if (children[i]->draw_style & kDrawStyleHidden) continue;
    XYWH part;
    children[i]->SelfBoundRect(part);
    // An unset coordinate is a marker, not a place, and would distort the union.
    if (part.x == kUnsetValue || part.y == kUnsetValue) continue;
    const XYWH sofar = rect;
    UnionRect(rect, sofar, part);
  }
}

void ObjectGroup::ChildBoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) {
  if (DrawingChildren().empty()) {
    position = DrawPositionBeforeTransform(nullptr);
    size = zeroSize;
    return;
  }
  XYWH rect;
  SelfBoundRect(rect);
  const XY origin = base ? *base : DrawPositionBeforeTransform(nullptr);
  rect.x += origin.x;
  rect.y += origin.y;
  Matrix3 m;
  bool transformed = false;
  // The caller's matrix counts only together with a base; otherwise the graphic encloser's matrix
  // is used, if it has one.
  if (base && matrix) {
    std::copy(&(*matrix)[0][0], &(*matrix)[0][0] + 9, &m[0][0]);
    transformed = true;
  } else if (auto* encloser = dynamic_cast<NamedDrawingObject*>(GetGraphicEncloser())) {
    transformed = encloser->GetTransformMatrix(m);
  }
  // The origin has to be added before this, since the matrix applies to the placed rectangle.
  if (transformed) TransformRect(m, rect);
  position = XY{rect.x, rect.y};
  size = WH{rect.w, rect.h};
}

bool ObjectGroup::ConfigureChildren(void* unused) {
  NamedDrawingObject::ConfigureChildren(unused);
  ClearTransformMatrix();
  flags |= kObjConfigured;
  return true;
}
