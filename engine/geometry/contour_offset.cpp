#include "engine/geometry/contour_offset.h"

#include "engine/geometry/path_measure.h"
#include "engine/geometry/pen_outline.h"
#include "engine/geometry/vector_geometry.h"

namespace {

// From this angle between the directions before and after a point the
// path turns back on itself there: their mean has no reliable direction.
constexpr float kTurnBackAngle = 3.141f;

XYZ Normalized(XYZ v) {
  if (v.x != 0 || v.y != 0 || v.z != 0) Normalization(v);
  return v;
}

// The direction across which the point at `index` moves: the mean of the
// directions before and after it, or where the path turns back, the
// direction after it (else before it).
XYZ ContourMeanDirection(const GeoStream* points, int dimension, int index, int count) {
  const bool end = index == 0 || index == count - 1;
  const XYZ before = Normalized(PathDirection(points, dimension, end ? count - 1 : index - 1));
  const XYZ after = Normalized(PathDirection(points, dimension, end ? 0 : index));
  const XYZ mean{(before.x + after.x) / 2, (before.y + after.y) / 2, (before.z + after.z) / 2};
  const bool turnsBack = VectorAngle(before, after) > kTurnBackAngle;
  if (!turnsBack && (mean.x != 0 || mean.y != 0 || mean.z != 0)) return Normalized(mean);
  return (after.x != 0 || after.y != 0 || after.z != 0) ? after : before;
}

}  // namespace

std::vector<XYZ> ContourOffsetPoints(const GeoStream* points, int dimension, float distance, bool cutLoops) {
  const int n = PointCount(points, dimension);
  std::vector<XYZ> out;
  if (n == 0) return out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const XYZ m = ContourMeanDirection(points, dimension, i, n);
    // m turned a quarter clockwise about z.
    const XYZ normal{m.y, -m.x, m.z};
    const XYZ p = PathPoint(points, dimension, i);
    out.push_back(XYZ{p.x + normal.x * distance, p.y + normal.y * distance,
                      dimension == 3 ? p.z + normal.z * distance : 0.0f});
  }
  if (cutLoops) {
    std::vector<XY> flat(out.size());
    for (size_t i = 0; i < out.size(); ++i) flat[i] = XY{out[i].x, out[i].y};
    RemoveLoops(flat);
    for (size_t i = 0; i < out.size(); ++i) out[i] = XYZ{flat[i].x, flat[i].y, 0.0f};
  }
  return out;
}
