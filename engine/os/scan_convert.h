// Scan conversion of polygons to pixel spans with the aliased rules of the
// drawing layer: a pixel belongs to a polygon when its centre lies inside,
// by the even-odd (alternate) or the non-zero (winding) rule.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/os/types.h"

namespace os {

enum class FillMode : uint8_t { Alternate, Winding };

// The pixels x0 <= x < x1 of row y.
struct Span {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  bool operator==(const Span&) const = default;
};

struct PointD {
  double x = 0;
  double y = 0;
};

using Contour = std::vector<PointD>;

// Regions made from polygons and paths reach this many pixels from the
// origin at most, so that a wild coordinate cannot make scan conversion run
// for hours.
constexpr int kPolygonRegionLimit = 1 << 17;
constexpr IRect kPolygonRegionBounds{-kPolygonRegionLimit, -kPolygonRegionLimit, kPolygonRegionLimit,
                                     kPolygonRegionLimit};

// Appends the spans of the closed contours, row by row from the top, keeping
// only pixels inside `limit`.
void ScanPolygon(const std::vector<Contour>& contours, FillMode mode, const IRect& limit, std::vector<Span>& out);

}  // namespace os
