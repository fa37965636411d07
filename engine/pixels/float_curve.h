// The table of an evolving float value's curve, as the modifiers that map
// levels through a curve read it.
#pragma once

// `points` is the point list of an evolving float: points[0] the number of
// floats that follow, then (x, y) pairs with x rising from 0 to 1. values
// 0 ... count - 1 get the curve at evenly spaced x from 0 to 1 (a
// Catmull-Rom spline through the points, limited to 0 ... 1): all 0
// without a point, the point's y with one.
void SampleFloatCurve(const float* points, int count, float* values);
