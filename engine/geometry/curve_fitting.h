// Fitting of digitised points with cubic Bezier segments (least squares
// along fixed end tangents, Newton-Raphson refinement of the parameters,
// splitting at the point of largest error), and the test that replaces a
// practically straight point list by its two end points.
//
// Point lists are GeoStreams of 2D points. The building blocks take a range
// of points by its first and last index (both included), which the caller
// keeps inside the list.
#pragma once

#include <array>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/core/list.h"
#include "engine/geometry/geo_stream.h"

using BezierControls = std::array<XY, 4>;

// Appends to out the segments (new GeoStreams of count 8: P0, P1, P2, P3)
// fitted to the points, in order along the points; consecutive segments
// share their joint and its tangent. The caller frees them with MemFree. An
// error of 0.0001 or less stands for the screen's scale unit; errors are
// compared with squared distances. Fewer than two points give nothing. A
// list that would take too many splits keeps the curves fitted by then.
void ConvertToBezier(const GeoStream* points, float error, List<GeoStream*>& out);

// Replaces a list of three or more points that lies practically on the
// chord of its end points by those two points (the stream may move).
void ConvertToLine(GeoStream*& points, float tolerance);

// Parameters of the range by chord length, from 0 to 1; spread evenly when
// all its points coincide.
std::vector<double> ChordLengthParameterize(const GeoStream* d, int first, int last);
// The control points fitted to the range at the parameters u along the
// unit tangents tHat1 (at the start) and tHat2 (at the end, pointing back).
BezierControls GenerateBezier(const GeoStream* d, int first, int last, const std::vector<double>& u, XY tHat1,
                              XY tHat2);
// The largest squared distance of an inner point of the range from the
// curve, and in splitPoint the index of that point (the later one on ties).
double ComputeMaxError(const GeoStream* d, int first, int last, const BezierControls& curve,
                       const std::vector<double>& u, int& splitPoint);
// Each parameter moved by one Newton-Raphson step toward its point's
// nearest curve point; a parameter whose step is undefined stays.
std::vector<double> Reparameterize(const GeoStream* d, int first, int last, const std::vector<double>& u,
                                   const BezierControls& curve);
XY ComputeLeftTangent(const GeoStream* d, int end);
XY ComputeRightTangent(const GeoStream* d, int end);
XY ComputeCenterTangent(const GeoStream* d, int center);
