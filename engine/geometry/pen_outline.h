// The two polylines that bound a thick pen on the left and on the right of
// a 2D path (y pointing down: the right side lies at +y of a path running
// along +x). Joins are mitred up to four times the pen's half width; a
// calligraphic pen is thicker along its angle; where the inner side would
// fold over itself the side points are pulled together.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"

struct PenShape {
  float halfWidth = 0.5f;
  float stretch = 0.0f;             // calligraphy, percent of the half width
  double calligraphyAngle = 0.0;    // radians: the pen is thickest along it
  // Thickness in percent at a distance along the path of the given total;
  // none keeps the width.
  std::function<float(float distance, float total)> thickness;
};

struct PenSides {
  std::vector<XY> left;
  std::vector<XY> right;
};

// One pair of side points per point kept: with `thin`, points closer than
// half the half width (at most 1) in x and in y to the last point kept are
// dropped; with `merge`, a point whose segment turns by less than 0.05
// radians replaces the point before it. Nothing for fewer than two points.
PenSides BuildPenSides(std::span<const XY> points, const PenShape& pen, bool merge, bool thin);

// The loops of a 2D path cut away: where a segment crosses an earlier one
// (neither of them horizontal or vertical), the points between collapse
// onto the crossing.
void RemoveLoops(std::span<XY> points);
