/*
 * Stores the points of a solid and derives a polygon's bounds, test point and normal from them.
 * Polygons refer to points by index, so the index list has to be complete before bounds or normal
 * are asked for: a normal once found is returned unchanged afterwards.
 */
#include "engine/geometry/bool_polygon.h"

#include <algorithm>
#include <cmath>

namespace bool_polygon_parts {

constexpr double kNear = 1e-7;

bool Near(const Double3& a, const Double3& b) {
  return std::fabs(a.x - b.x) < kNear && std::fabs(a.y - b.y) < kNear && std::fabs(a.z - b.z) < kNear;
}

Double3 Minus(const Double3& a, const Double3& b) { return Double3{a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace bool_polygon_parts

int32_t DoublePointList::Append(Double3 p) {
  points_.push_back(p);
  return int32_t(points_.size() - 1);
}

void BoolPolygon::ComputeBounds(const DoublePointList& points) {
  if (indices.empty()) return;
  // Starting from a point of the polygon keeps the origin out of the bounds.
  min = max = points[indices.front()];
  for (int32_t index : indices) {
    const Double3& p = points[index];
    min = Double3{std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = Double3{std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
}

// For the indices a, b, c, a of the triangle (0,0), (4,0), (0,4) this averages (2,0) with c and
// gives (1,2).
Double3 PolygonTestPoint(const BoolPolygon& polygon, const DoublePointList& points) {
  const Double3& p0 = PolygonPoint(polygon, points, 0);
  const Double3& p1 = PolygonPoint(polygon, points, polygon.Count() > 1 ? 1 : 0);
  const Double3& pm = PolygonPoint(polygon, points, polygon.Count() / 2);
  return Double3{((p0.x + p1.x) / 2 + pm.x) / 2, ((p0.y + p1.y) / 2 + pm.y) / 2, ((p0.z + p1.z) / 2 + pm.z) / 2};
}

Double3 BoolPolygon::GetNormal(const DoublePointList& points) {
  using namespace bool_polygon_parts;
  if (normal.x != kDoubleUnset) return normal;
  normal = Double3{kDoubleUnset, kDoubleUnset, kDoubleUnset};
  const int32_t count = Count();
  // Even a triangle has four entries, as the first index is repeated at the end.
  if (count < 4) return normal;
  const Double3 centre = PolygonTestPoint(*this, points);
  int32_t k = 0;
  while (k < count && Near(PolygonPoint(*this, points, k), centre)) ++k;
  if (k == count) return normal;
  const Double3 d1 = Minus(PolygonPoint(*this, points, k), centre);
  for (int32_t j = k + 1; j < count; ++j) {
    const Double3 d2 = Minus(PolygonPoint(*this, points, j), centre);
    const double angle = DoubleVectorAngle(d1, d2);
    // A point in line with the centre and the first one (angle near 0 or pi) spans no plane, so
    // the next is tried.
    if (angle >= kNear && !(angle > 3.141 && angle < 3.142)) {
      DoubleCrossProduct(d1, d2, normal);
      return normal;
    }
  }
  return normal;
}

bool BoolPolygon::HasTested(uint32_t other) const {
  return std::find(tested.begin(), tested.end(), other) != tested.end();
}

BoolPolygon& BoolSolid::NewPolygon(BoolRing& to) {
  BoolPolygon& made = to.emplace_back(nextSerial++);
  // List iterators outlast later insertions, so the recorded place stays valid.
  made.self = std::prev(to.end());
  return made;
}
