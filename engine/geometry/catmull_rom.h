// The Catmull-Rom spline through 2D points: a smooth curve that passes
// through every point, evaluated section by section as [t³, t², t, 1] · B · G
// with G the four points around the section (the end points doubled at the
// ends of the curve).
#pragma once

#include <span>
#include <vector>

#include "engine/core/geo_types.h"

// Samples per section when none are given.
constexpr int kDefaultCurveSteps = 10;

// The curve sampled `steps` times per section (kDefaultCurveSteps for 0 or
// less): (points - 1) · steps + 1 points from the first point to the last.
// One point gives itself, none gives none.
std::vector<XY> CatmullRomDrawPoints(std::span<const XY> points, int steps = kDefaultCurveSteps);
