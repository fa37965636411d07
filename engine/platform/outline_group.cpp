#include "engine/platform/outline_group.h"

#include <algorithm>

#include "engine/geometry/cubic_curve.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/script/objects/dictionary.h"

OutlineGroup::OutlineGroup(const char* name, NamedObject* parent)
    : Outline(ClassIdByName("OutlineGroup"), name, parent) {}

OutlineGroup::OutlineGroup(unsigned long classId, const char* name, NamedObject* parent)
    : Outline(classId, name, parent) {}

std::vector<Outline*> OutlineGroup::Members() {
  std::vector<Outline*> members = OutlineChildren(this);
  std::erase(members, static_cast<Outline*>(dynamic_cast<Outline*>(lace)));
  return members;
}

OwnedGeoStream OutlineGroup::ChildPoints() {
  const std::vector<Outline*> members = Members();
  if (members.empty()) return nullptr;
  std::vector<XYZ> points;
  int64_t total = 0;
  for (Outline* child : members) total += child->InternalPointNumber();
  if (total + 1 > kMaxCurveSamples) return nullptr;
  points.reserve(size_t(total) + 1);
  for (Outline* child : members) {
    const GeoStream* own = child->GetInterPoints();
    const int cd = child->Dimension();
    for (int i = 0; i < PointCount(own, cd); ++i) points.push_back(PathPoint(own, cd, i));
  }
  if ((style & kOutlineClosePath) && points.size() > 1) {
    const XYZ first = points.front();
    const XYZ last = points.back();
    if (first.x != last.x || first.y != last.y) points.push_back(members.back()->Is3D() ? first : XYZ{first.x, first.y, 0});
  }
  return PointStream(points);
}

OwnedGeoStream OutlineGroup::BuildInterPoints() {
  for (const uint32_t bit : {uint32_t(kOutlineVFlip), uint32_t(kOutlineHFlip)}) {
    if (!(style & bit)) continue;
    style &= ~bit;
    if (bit == kOutlineVFlip)
      VFlip(kUnsetCoordinate);
    else
      HFlip(kUnsetCoordinate);
  }
  return ChildPoints();
}

float OutlineGroup::CurveLength() {
  if (IsSingleStroke()) return Outline::CurveLength();
  float total = 0.0f;
  for (Outline* child : Members()) total += child->CurveLength();
  return total;
}

XYWH OutlineGroup::BoundRect(int mode) {
  if (IsSingleStroke()) return WithLeastOutlineExtent(Outline::BoundRect(mode));
  const std::vector<Outline*> members = Members();
  if (members.empty()) return Outline::BoundRect(mode);
  XYWH box = members.front()->BoundRect(mode);
  for (size_t i = 1; i < members.size(); ++i) box = UniteBounds(box, members[i]->BoundRect(mode));
  return WithLeastOutlineExtent(box);
}

void OutlineGroup::HitTest(float x, float y, unsigned long& status, unsigned long mode) {
  if (IsSingleStroke()) {
    Outline::HitTest(x, y, status, mode);
    return;
  }
  for (Outline* child : Members()) {
    unsigned long hit = 0;
    child->HitTest(x, y, hit, mode);
    if (hit) {
      status = hit;
      return;
    }
  }
}

float OutlineGroup::HitTest(float x, float y, unsigned long& status, Outline*& hit) {
  for (Outline* child : Members()) {
    status = 0;
    if (child->HitTest(x, y, status, hit) == 0.0f && status) return 0.0f;
  }
  hit = nullptr;
  return kUnsetCoordinate;
}

bool OutlineGroup::EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) {
  if (IsSingleStroke()) return Outline::EdgeHitStatus(x, y, tolerance, length, hit, direction);
  for (Outline* child : Members())
    if (child->EdgeHitStatus(x, y, tolerance, length, hit, direction)) return true;
  return false;
}

void OutlineGroup::ClearInternalPoints() {
  Outline::ClearInternalPoints();
  for (Outline* child : OutlineChildren(this)) child->ClearInternalPoints();
}

void OutlineGroup::Transform(const Matrix3& m) {
  for (Outline* child : OutlineChildren(this)) child->Transform(m);
  DropDrawPoints();
  ClearSidePoints();
}

void OutlineGroup::TransformDrawPoints(const Matrix3& m) {
  Outline::TransformDrawPoints(m);
  for (Outline* child : OutlineChildren(this)) child->TransformDrawPoints(m);
}

void OutlineGroup::TransformDrawPoints(const Matrix4& m) {
  Outline::TransformDrawPoints(m);
  for (Outline* child : OutlineChildren(this)) child->TransformDrawPoints(m);
}

void OutlineGroup::Translate(float dx, float dy) {
  for (Outline* child : OutlineChildren(this)) child->Translate(dx, dy);
  DropDrawPoints();
}

void OutlineGroup::ScaleAtOrigin(float sx, float sy, float sz) {
  for (Outline* child : OutlineChildren(this)) child->ScaleAtOrigin(sx, sy, sz);
  DropDrawPoints();
}

void OutlineGroup::HFlip(float axis) {
  if (axis == kUnsetCoordinate) {
    const XYWH box = BoundRect(0);
    axis = box.x + box.w / 2;
  }
  for (Outline* child : OutlineChildren(this)) child->HFlip(axis);
  ClearInternalPoints();
}

void OutlineGroup::VFlip(float axis) {
  if (axis == kUnsetCoordinate) {
    const XYWH box = BoundRect(0);
    axis = box.y + box.h / 2;
  }
  for (Outline* child : OutlineChildren(this)) child->VFlip(axis);
  ClearInternalPoints();
}

void OutlineGroup::DirectionReverse() {
  std::vector<Outline*> children = OutlineChildren(this);
  for (Outline* child : children) child->DirectionReverse();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    (*it)->Detach();
    (*it)->Attach(this);
  }
  ClearInternalPoints();
}

bool OutlineGroup::TakeOverShape(Outline& from) {
  auto* group = dynamic_cast<OutlineGroup*>(&from);
  if (!group || group == this || group->MyClass() != MyClass()) return false;
  for (Outline* member : Members()) DeleteChild(member, 0, 1);
  for (Outline* member : group->Members()) {
    member->Detach();
    member->Attach(this);
  }
  style = group->style;
  group->ClearInternalPoints();
  ClearInternalPoints();
  return true;
}

void PropagateOutlineStep(NamedObject* outline, int step) {
  if (auto* own = dynamic_cast<Outline*>(outline)) own->step = step;
  for (Outline* child : OutlineChildren(outline)) PropagateOutlineStep(child, step);
}

void ClearOutlineBuiltins(NamedObject* outline) {
  RemoveBuiltinChildren(outline);
  if (auto* own = dynamic_cast<Outline*>(outline)) own->ClearInternalPoints();
}
