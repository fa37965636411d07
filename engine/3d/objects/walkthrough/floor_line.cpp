/*
 * Flattens outlines onto the floor plane, caches the result, and finds where a segment crosses an
 * outline. FloorLine::For rebuilds its line when the source or its stamp differs or after Forget,
 * and frees the old one, so callers must not keep a line across calls. Groups are followed down to
 * their single strokes.
 */
#include "engine/3d/objects/walkthrough/floor_line.h"

#include <vector>

#include "engine/geometry/geo_stream.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"

namespace {

constexpr int kLeastFloorLinePoints = 3;

// A straight-segment line under `parent` through the (x, z) of the points
// of a 3D stroke; null for fewer than 3 points.
Outline* LineOfStroke(Outline& stroke, NamedObject* parent) {
  const GeoStream* points = stroke.GetDrawPoints();
  const int d = stroke.Dimension();
  const int n = PointCount(points, d);
  if (n < kLeastFloorLinePoints) return nullptr;
  std::vector<XYZ> flat;
  flat.reserve(size_t(n));
  for (int k = 0; k < n; ++k) {
    const XYZ p = PathPoint(points, d, k);
    // A stroke that is not 3D is taken as lying on the floor already, so its y stands in for z.
    flat.push_back(XYZ{p.x, d == 3 ? p.z : p.y, 0});
  }
  auto* line = new OutlineCurveLine(nullptr, parent);
  line->flags |= kObjInternal;
  line->SetControlPoints(flat);
  line->Initialize();
  return line;
}

void AddMemberLines(Outline& shape, OutlineGroup& group) {
  (void)shape.GetDrawPoints();
  // Strokes of nested groups all land directly in the one target group. The answer of LineOfStroke
  // can be dropped, since the line has the group as its parent and a stroke that is too short adds
  // none.
  for (Outline* member : OutlineChildren(&shape)) {
    if (!member->IsSingleStroke())
      AddMemberLines(*member, group);
    else
      LineOfStroke(*member, &group);
  }
}

}  // namespace

uint64_t ShapeStamp(Outline* shape) {
  if (!shape) return 0;
  // Generations are summed: 3 for the shape with 2 and 5 for its members gives 10, and a member
  // moving on to 6 gives 11.
  uint64_t stamp = shape->ShapeGeneration();
  if (!shape->IsSingleStroke())
    for (Outline* member : OutlineChildren(shape)) stamp += ShapeStamp(member);
  return stamp;
}

bool FirstCrossing(Outline* shape, XY from, XY to, XY& hit, XY& edge) {
  if (!shape) return false;
  if (!shape->IsSingleStroke()) {
    (void)shape->GetDrawPoints();
    // The first member that is crossed wins, which need not be the crossing nearest to `from`.
    for (Outline* member : OutlineChildren(shape))
      if (FirstCrossing(member, from, to, hit, edge)) return true;
    return false;
  }
  std::vector<XY> crossing;
  if (shape->IntersectionWithLine(from, to, crossing, false) != 1 || crossing.size() < 2) return false;
  hit = crossing[0];
  edge = crossing[1];
  return true;
}

Outline* FloorLine::For(Outline* shape, NamedObject* owner, bool perMember) {
  if (!shape) return nullptr;
  const uint64_t stamp = ShapeStamp(shape);
  // A null result is not kept as an answer, so a shape with too few points is tried again on each
  // call.
  if (line_ && !stale_ && source_ == shape && stamp_ == stamp) return line_;
  FreeLine();
  if (!perMember || shape->IsSingleStroke()) {
    line_ = LineOfStroke(*shape, owner);
  } else {
    auto* group = new OutlineGroup(nullptr, owner);
    group->flags |= kObjInternal;
    AddMemberLines(*shape, *group);
    group->Initialize();
    line_ = group;
  }
  source_ = shape;
  stamp_ = stamp;
  return line_;
}

void FloorLine::FreeLine() {
  stale_ = false;
  source_ = nullptr;
  if (!line_) return;
  Outline* line = line_;
  // The field is emptied before the line is freed, so nothing reached during the deletion finds
  // the old pointer.
  line_ = nullptr;
  line->RemoveForDelete();
  TreeNode::Free(line);
}
