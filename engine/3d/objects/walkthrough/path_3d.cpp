/*
 * Moves a walker along a 3D outline, one segment at a time, starting from the nearer end. The
 * current segment's ends, directions and walked length are kept between calls; a special value in
 * segmentStart.x means that no walk is under way, and EndWalk restores it so that the next step
 * starts anew. Walking from the far end uses a reversed copy of the points, which lets the
 * stepping code count the same way in both cases.
 */
#include "engine/3d/objects/walkthrough/path_3d.h"

#include <algorithm>

#include "engine/geometry/geo_stream.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"
#include "engine/script/types/obj_type.h"

namespace {

// Point i of a stream of 3D points and the direction there, an index past
// the end giving the last point.
void PathPointAndDirectionAt(const GeoStream* points, int i, XYZ& point, XYZ& direction) {
  const int floats = ElementCount(points);
  int at = i * 3;
  // With 4 points, 12 floats, index 5 gives 15 and falls back to 9, the last point. An empty
  // stream ends below zero, and the outputs are left as they were.
  if (at + 3 > floats) at = floats - 3;
  if (at < 0) return;
  const float* p = points->Elements() + at;
  point = XYZ{p[0], p[1], p[2]};
  direction = Get3DDirection(at / 3, points);
}

OwnedGeoStream ReversedPointsOf(const GeoStream* points) {
  const int n = PointCount(points, 3);
  OwnedGeoStream reversed(NewGeoStream(n * 3));
  if (!reversed) return nullptr;
  const float* from = points->Elements();
  float* to = reversed->Elements();
  // Whole points are swapped, not single floats: of 3 points, the last one's x, y, z come first,
  // still in that order.
  for (int k = 0; k < n; ++k) std::copy_n(from + 3 * (n - 1 - k), 3, to + 3 * k);
  return reversed;
}

XYZ Blend(const XYZ& a, const XYZ& b, float u) {
  return XYZ{(1 - u) * a.x + u * b.x, (1 - u) * a.y + u * b.y, (1 - u) * a.z + u * b.z};
}

}  // namespace

Path3D::Path3D(unsigned long classId, const char* name, NamedObject* parent) : Outline3D(classId, name, parent) {}

Path3D* AsPath3D(TreeNode* node) { return dynamic_cast<Path3D*>(node); }

void Path3D::Clearance() {
  reversedPoints.reset();
  Outline3D::Clearance();
}

void Path3D::BeforeChildClearance() {
  for (NamedObject** held : {&way_in, &way_out}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  Outline3D::BeforeChildClearance();
}

void* Path3D::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&way_in, &way_out})
    if (gone && *held == gone) {
      *held = nullptr;
      return held;
    }
  return Outline3D::RefObjectDeleted(gone);
}

void Path3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&way_in, &way_out})
    if (old && *held == old) *held = now;
  Outline3D::RefObjectChanged(old, now);
}

// ---- The walk

bool Path3D::WalkPoint(int i, XYZ& point, XYZ& direction) {
  Outline* shape = GetOutline();
  if (!shape || shape->Dimension() != 3) return false;
  const GeoStream* points = reversedPoints ? reversedPoints.get() : shape->GetDrawPoints();
  if (PointCount(points, 3) < 1) return false;
  // The direction is taken from the points in walking order, so a reversed copy turns it round as
  // well.
  PathPointAndDirectionAt(points, i, point, direction);
  Matrix4 placement;
  if (GetGeometryMatrix(placement)) TransformVector(placement, point, direction);
  return true;
}

void Path3D::ChooseDirection(XYZ position) {
  Outline* shape = GetOutline();
  const GeoStream* points = shape ? shape->GetDrawPoints() : nullptr;
  const int n = PointCount(points, 3);
  if (!shape || shape->Dimension() != 3 || n < 1) return;
  // The ends are brought into world space below, because the walker's position is given there.
  XYZ first = PathPoint(points, 3, 0), last = PathPoint(points, 3, n - 1);
  Matrix4 placement;
  if (GetGeometryMatrix(placement)) {
    Transform(placement, first);
    Transform(placement, last);
  }
  // At equal distances the stored order is kept.
  if (Distance(last, position) < Distance(first, position)) {
    if (!reversedPoints) reversedPoints = ReversedPointsOf(points);
  } else {
    reversedPoints.reset();
  }
}

// Answers true only on the step that ends the walk; a path that cannot be walked answers false and
// leaves position and direction alone.
bool Path3D::StepAlongPath(XYZ& position, XYZ& direction, float step) {
  Outline* shape = GetOutline();
  if (!shape || shape->Dimension() != 3 || PointCount(shape->GetDrawPoints(), 3) < 1) return false;
  if (segmentStart.x == kPathNotStarted) {
    // The direction must be chosen before point 1 is read, as it decides which point that is. The
    // first segment runs from the walker's own position straight to point 1, so the walker does
    // not jump to point 0.
    ChooseDirection(position);
    WalkPoint(1, segmentEnd, endDirection);
    segmentStart = position;
    startDirection = direction;
    walked = 0;
    segmentIndex = 1;
    segmentLength = Distance(segmentEnd, segmentStart);
    Normalization(startDirection);
    Normalization(endDirection);
  }
  const int n = PointCount(reversedPoints ? reversedPoints.get() : shape->GetDrawPoints(), 3);
  const float s = walked + step;
  // What is left of the step is dropped at a corner: with length 5, walked 4 and step 3 the walker
  // stops on the corner, not 2 beyond it. One call therefore passes at most one point.
  if (s >= segmentLength) {
    segmentIndex += 1;
    if (segmentIndex >= n) return EndWalk(n - 1, position, direction);
    segmentStart = segmentEnd;
    startDirection = endDirection;
    WalkPoint(segmentIndex, segmentEnd, endDirection);
    Normalization(endDirection);
    walked = 0;
    segmentLength = Distance(segmentEnd, segmentStart);
  } else if (s < 0) {
    // Segment k ends at point k, so going back from segment 1 ends the walk at point 0.
    segmentIndex -= 1;
    if (segmentIndex <= 0) return EndWalk(0, position, direction);
    segmentEnd = segmentStart;
    endDirection = startDirection;
    WalkPoint(segmentIndex - 1, segmentStart, startDirection);
    Normalization(startDirection);
    segmentLength = Distance(segmentEnd, segmentStart);
    // Backwards the remainder is carried over: s = -2 in a segment of length 5 gives 3. A step
    // longer than the whole segment stops at its start.
    walked = std::max(segmentLength + s, 0.0f);
  } else {
    walked = s;
  }
  // Coinciding points would make the division below meaningless, so a segment this short counts as
  // already walked.
  if (segmentLength > 0.001f) {
    const float u = walked / segmentLength;
    position = Blend(segmentStart, segmentEnd, u);
    direction = Blend(startDirection, endDirection, u);
  } else {
    position = segmentEnd;
    direction = endDirection;
  }
  // A blend of two unit directions is shorter than 1: halfway round a right angle it is about
  // 0.71.
  Normalization(direction);
  return false;
}

bool Path3D::EndWalk(int last, XYZ& position, XYZ& direction) {
  // Only x carries the mark, and StepAlongPath fills in the rest when it starts again.
  segmentStart.x = kPathNotStarted;
  walked = 0;
  WalkPoint(last, position, direction);
  return true;
}
