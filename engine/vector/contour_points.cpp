/*
 * Passes the base outline's points through the offset routine and leaves the result's control
 * points untouched when either step yields nothing.
 */
#include "engine/vector/contour_points.h"

#include <vector>

#include "engine/geometry/contour_offset.h"
#include "engine/platform/outline_curves.h"

void ContourPoints(float distance, Outline& base, OutlineCurveLine& result) {
  const GeoStream* points = base.GetInterPoints();
  if (!points) return;
  const std::vector<XYZ> moved = ContourOffsetPoints(points, base.Dimension(), distance, !result.Is3D());
  if (!moved.empty()) result.SetControlPoints(moved);
}
