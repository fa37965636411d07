/*
 * Joins point lists into one closed 2D path and sums the segments of a polyline. CombinePath
 * gathers the points in a vector first, because the size of the new stream is known only after
 * shared joints are dropped and the closing point is added. Both length forms run the same loop,
 * which sums in double and rounds to float at the return.
 */
#include "engine/geometry/path_joining.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

XY JoinPointAt(const GeoStream* s, int k) { return XY{(*s)[2 * k], (*s)[2 * k + 1]}; }

double SegmentLength(const float* a, const float* b, int step) {
  double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
  double dz = step == 3 ? double(b[2]) - a[2] : 0.0;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

GeoStream* CombinePath(std::span<const GeoStream* const> pointLists) {
  std::vector<XY> path;
  XY end = unsetPoint;
  for (const GeoStream* list : pointLists) {
    const int n = PointCount(list, 2);
    if (n == 0) continue;
    const int from = JoinPointAt(list, 0) == end ? 1 : 0;
    for (int k = from; k < n; ++k) path.push_back(JoinPointAt(list, k));
    end = JoinPointAt(list, n - 1);
  }
  if (path.empty()) return nullptr;
  // A path of one point already ends where it began, so it stays one point.
  if (!(end == path.front())) path.push_back(path.front());
  GeoStream* combined = NewGeoStream(int(path.size() * 2));
  if (!combined) return nullptr;
  for (size_t k = 0; k < path.size(); ++k) {
    (*combined)[int(2 * k)] = path[k].x;
    (*combined)[int(2 * k + 1)] = path[k].y;
  }
  return combined;
}

float GeoStreamLineLength(int step, const GeoStream* points) { return GeoStreamLineLength(step, points, nullptr); }

float GeoStreamLineLength(int step, const GeoStream* points, GeoStream* lengths) {
  if (step < 2) return 0;
  const int n = PointCount(points, step);
  if (n < 2) return 0;
  const float* f = points->Elements();
  const int room = ElementCount(lengths);
  double total = 0;
  for (int i = 1; i < n; ++i) {
    double length = SegmentLength(f + std::ptrdiff_t{i - 1} * step, f + std::ptrdiff_t{i} * step, step);
    // Segments beyond the room in lengths still count: four points with room for two write two
    // lengths and sum three.
    if (i - 1 < room) (*lengths)[i - 1] = float(length);
    total += length;
  }
  return float(total);
}
