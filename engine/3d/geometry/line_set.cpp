/*
 * Keeps the points and index of a line set, fills them from a surface, an outline or a face set,
 * and makes modified copies. The sources are first turned into plain lists, which ReplacePoints
 * and ReplaceIndex then store and write back to the script fields. The tube for the cross section
 * is a cached child: a change of the cross section drops it, and the next drawing builds it again.
 */
#include "engine/3d/geometry/line_set.h"

#include <cstring>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/core/memory.h"
#include "engine/platform/outline.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The strokes of an outline as polylines: each single stroke's draw points
// get running numbers, which the index lists followed by -1; a group
// contributes its members in child order.
void CollectOutlinePolylines(Outline& outline, std::vector<XYZ>& points, std::vector<int32_t>& index) {
  const GeoStream* drawn = outline.GetDrawPoints();
  if (!outline.IsSingleStroke()) {
    std::vector<Outline*> members = OutlineChildren(&outline);
    // The lace is left out, so it adds no polyline of its own.
    std::erase(members, dynamic_cast<Outline*>(outline.lace));
    for (Outline* member : members) CollectOutlinePolylines(*member, points, index);
    return;
  }
  const int step = outline.Dimension();
  const int32_t count = PointCount(drawn, step);
  if (count == 0) return;
  for (int32_t k = 0; k < count; ++k) {
    const float* p = drawn->Elements() + int64_t(k) * step;
    // The number is taken before the point is added, so it is the point's position in the shared
    // list. Two strokes of 3 and 2 points give the index 0 1 2 -1 3 4 -1.
    index.push_back(int32_t(points.size()));
    points.push_back(XYZ{p[0], p[1], step == 3 ? p[2] : 0.0f});
  }
  index.push_back(-1);
}

}  // namespace

LineSet::LineSet(unsigned long classId, const char* name, NamedObject* parent)
    : PointGeometry(classId, name, parent, 1.0f) {}

void LineSet::ReadScriptArrays() {
  PointGeometry::ReadScriptArrays();
  if (indexField) ReadIntegersField(indexField, index);
}

void LineSet::WriteScriptArrays() {
  PointGeometry::WriteScriptArrays();
  WriteIntegersField(index, indexField);
}

void LineSet::Clearance() {
  MemFree(index);
  index = nullptr;
  MemFree(indexField);
  indexField = nullptr;
  PointGeometry::Clearance();
}

void LineSet::WhenAttributeChanged(void* member) {
  if (member == &indexField) ReadIntegersField(indexField, index);
  // Before the line set is realized nothing has been drawn or measured from the cross section, so
  // there is nothing to drop.
  if (member == &cross_section && Realized()) {
    ClearDrawList();
    DropTube();
    ResetBoxes();
  }
  PointGeometry::WhenAttributeChanged(member);
}

void LineSet::BeforeChildClearance() {
  if (cross_section) cross_section->SubRefObject(this);
  cross_section = nullptr;
  if (tube_) tube_->SubRefObject(this);
  tube_ = nullptr;
  PointGeometry::BeforeChildClearance();
}

void* LineSet::RefObjectDeleted(NamedObject* gone) {
  // The tube was built from this outline and goes with it.
  if (gone && gone == cross_section) {
    cross_section = nullptr;
    DropTube();
    return &cross_section;
  }
  if (gone && gone == tube_) {
    tube_ = nullptr;
    return nullptr;
  }
  return PointGeometry::RefObjectDeleted(gone);
}

void LineSet::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && cross_section == old) {
    cross_section = now;
    DropTube();
  }
  PointGeometry::RefObjectChanged(old, now);
}

void LineSet::DropTube() {
  if (!tube_) return;
  Surface* tube = tube_;
  // The field is cleared first, so that a notice about the deleted tube no longer matches it in
  // RefObjectDeleted.
  tube_ = nullptr;
  tube->SubRefObject(this);
  tube->RemoveForDelete();
  TreeNode::Free(tube);
}

void LineSet::ReplaceIndex(const std::vector<int32_t>& list) {
  IntegerStream* made = list.empty() ? nullptr : NewIntegerStream(int(list.size()));
  // The list is copied before the old stream is freed. An empty list leaves a null index, which
  // joins all points in order.
  if (made) std::memcpy(made->Elements(), list.data(), list.size() * sizeof(int32_t));
  MemFree(index);
  index = made;
  WriteScriptArrays();
}

void LineSet::SetLineFromSurface(Surface* surface) {
  SurfaceRangePoints range;
  if (!surface || !CollectSurfaceRangePoints(*surface, range)) return;
  const int32_t n = range.rows, m = range.columns;
  std::vector<int32_t> wires;
  // Room for n rows of m numbers and m columns of n numbers, each with its closing -1: a range of
  // 2 by 3 takes 2 * 4 + 3 * 3 = 17 entries.
  wires.reserve(size_t(n) * size_t(m + 1) + size_t(m) * size_t(n + 1));
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < m; ++j) wires.push_back(range.numbers[size_t(i) * size_t(m) + size_t(j)]);
    wires.push_back(-1);
  }
  for (int32_t j = 0; j < m; ++j) {
    for (int32_t i = 0; i < n; ++i) wires.push_back(range.numbers[size_t(i) * size_t(m) + size_t(j)]);
    wires.push_back(-1);
  }
  // Points and index are replaced together, because the new numbers count in the new point list.
  ReplacePoints(range.points);
  ReplaceIndex(wires);
}

void LineSet::SetLineFromOutline(Outline* outline) {
  if (!outline) return;
  std::vector<XYZ> collected;
  std::vector<int32_t> wires;
  CollectOutlinePolylines(*outline, collected, wires);
  if (collected.empty()) wires.clear();
  ReplacePoints(collected);
  ReplaceIndex(wires);
}

bool LineSet::TakeLinesFromSource(NamedObject* from) {
  // A line set cannot take lines from itself or from an object below it.
  if (!IsForeignSource(from)) return false;
  Object3D* object = AsObject3D(from);
  if (!object) return false;
  if (Shape3D* shape = AsShape3D(object)) {
    if (!shape->surface) return false;
    SetLineFromSurface(shape->surface);
    return true;
  }
  if (object->ObjTag3D() & kTag3DPathObject) {
    Outline* outline = object->PathOutline();
    if (!outline) return false;
    SetLineFromOutline(outline);
    return true;
  }
  FaceSet* faces = AsFaceSet(object);
  if (!faces) return false;
  const XYZStream* taken = faces->GetPoints();
  const IntegerStream* corners = faces->GetIndex();
  const int32_t n = ElementCount(taken), k = ElementCount(corners);
  // The corner list is taken as it is, with no edge from a face's last corner back to its first.
  // Without corners the index becomes null and the points form one polyline.
  ReplacePoints(n ? std::vector<XYZ>(taken->Elements(), taken->Elements() + n) : std::vector<XYZ>{});
  ReplaceIndex(k ? std::vector<int32_t>(corners->Elements(), corners->Elements() + k) : std::vector<int32_t>{});
  return true;
}

RGBA LineSet::LineColor(int32_t k) {
  // Opaque white is the starting value for the colour lookup.
  RGBA colour{255, 255, 255, 255};
  ::GetColor(DrawColors(), color_index, k, colour);
  return colour;
}

Object3D* LineSet::CreateModified(Modifier* modifier, Object3D* owner) {
  if (!modifier || ElementCount(points) == 0) return nullptr;
  auto* copy = new LineSet(ClassID(), nullptr, owner);
  CopyPointsInto(*copy);
  copy->index = ElementCount(index) ? NewIntegerStream(index) : nullptr;
  if (cross_section) {
    // The copy gets a cross section of its own, so it does not depend on the life of the
    // original's outline.
    auto* profile = dynamic_cast<NamedObject*>(cross_section->Copy(copy, nullptr, 0, 1));
    if (profile) {
      profile->AddRefObject(copy);
      profile->flags |= kObjSharedReference;
      copy->cross_section = profile;
      copy->AddControlNode(profile);
    }
  }
  copy->flags |= kObjInternal;
  // Initialize reads the arrays back from the script fields, so the copied points and index have
  // to be written there first. The second write, after Modify, brings the bent points into the
  // fields.
  copy->WriteScriptArrays();
  copy->Initialize();
  if (copy->points) modifier->Modify(copy->points);
  copy->WriteScriptArrays();
  return copy;
}
