// Intersection, union and difference of two areas, each given by closed
// contours under the even-odd rule (nested contours cut holes, crossing
// ones cancel where they overlap). The result is a set of closed contours
// that meet at most at corners, each with its area on its left; filled
// together by the even-odd rule they give the combined area.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/geo_types.h"

enum class PolygonOperation { kAnd = 0, kOr = 1, kDiff = 2 };

struct PolygonBooleanResult {
  std::vector<std::vector<XY>> contours;  // closed implicitly: no repeated first point
  // The two areas' boundaries cross or touch.
  bool boundariesMeet = false;
  // Why nothing was combined; empty when the operation ran.
  std::string fault;
};

// More segments than this in both areas together are refused.
constexpr size_t kMaxBooleanSegments = 1u << 22;

PolygonBooleanResult CombinePolygons(std::span<const std::vector<XY>> first,
                                     std::span<const std::vector<XY>> second, PolygonOperation operation);

struct SweepSegment;

// The boundary segments of both areas cut wherever they meet, so that any
// two meet only at their ends, with the regions whose boundary each is (1
// the first area, 2 the second; pieces on each other merged). False, with
// `fault` set, when the work is too large. `boundariesMeet` tells whether
// the two areas' boundaries cross or touch. `swept` tells whether the
// pieces' sides (below, above) are set too, by the sweep that showed that
// no more cuts were needed.
bool CutIntoPieces(std::span<const std::vector<XY>> first, std::span<const std::vector<XY>> second,
                   std::vector<SweepSegment>& pieces, bool& boundariesMeet, std::string& fault, bool& swept);

// Whether a point lies inside contours by the even-odd rule.
bool InsideEvenOdd(std::span<const std::vector<XY>> contours, XY point);

// The signed area of a closed contour (positive counter-clockwise with y up).
double ContourArea(std::span<const XY> contour);
