// One fuzz input through the even-odd booleans and the tessellation of
// contours. The bytes are points of a small integer grid (so that edges
// cross, touch and run along each other): each pair of bytes is a point
// (x, y as signed bytes); x = −128 ends a contour, which goes to the second
// area when y is odd. All three operations run on the two areas. Whatever comes
// back is checked: closed contours of finite points, no triangles where a
// fault is reported, and areas that add up (And + Or = first + second,
// Diff = first − And), the even-odd area of each side measured by its
// triangles. Shared by the libFuzzer target and the test that replays its
// corpus.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry/polygon_boolean.h"
#include "engine/geometry/polygon_tessellation.h"
#include "fuzz/fuzz_fail.h"

namespace polygon_areas_fuzz {

using Contours = std::vector<std::vector<XY>>;

inline void Fail(const char* what) { FuzzFail("polygon areas", what); }

inline void Read(const uint8_t* data, size_t size, Contours& first, Contours& second) {
  std::vector<XY> contour;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const auto x = static_cast<int8_t>(data[i]);
    const auto y = static_cast<int8_t>(data[i + 1]);
    if (x == -128) {
      (y & 1 ? second : first).push_back(std::move(contour));
      contour.clear();
    } else {
      contour.push_back({float(x), float(y)});
    }
  }
  if (!contour.empty()) first.push_back(std::move(contour));
}

// The even-odd area of contours through their triangles; −1 on a fault.
inline double Area(const Contours& contours) {
  const TessellationResult cut = TessellateEvenOdd(contours);
  if (!cut.fault.empty()) {
    if (!cut.strips.empty()) Fail("triangles beside a fault");
    return -1;
  }
  const double area = StripListArea(cut.strips);
  if (area < 0) Fail("a malformed strip list");
  return area;
}

// The area of combined contours, each checked, both by their winding and
// by their triangles.
inline double CombinedArea(const PolygonBooleanResult& r) {
  double wound = 0;
  for (const auto& contour : r.contours) {
    if (contour.size() < 3) Fail("a contour of fewer than three points");
    for (const XY& p : contour)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 128 || std::fabs(p.y) > 128)
        Fail("a point off the grid");
    wound += ContourArea(contour);
  }
  const double cut = Area(r.contours);
  if (cut >= 0 && std::fabs(cut - wound) > 1e-3 * (1 + cut)) Fail("windings and triangles disagree");
  return wound;
}

inline int RunPolygonAreasFuzzInput(const uint8_t* data, size_t size) {
  Contours first;
  Contours second;
  Read(data, size, first, second);
  const double a = Area(first);
  const double b = Area(second);
  const PolygonBooleanResult both = CombinePolygons(first, second, PolygonOperation::kAnd);
  const PolygonBooleanResult either = CombinePolygons(first, second, PolygonOperation::kOr);
  const PolygonBooleanResult without = CombinePolygons(first, second, PolygonOperation::kDiff);
  if (!both.fault.empty() || !either.fault.empty() || !without.fault.empty()) return 0;
  const double andArea = CombinedArea(both);
  const double orArea = CombinedArea(either);
  const double diffArea = CombinedArea(without);
  if (a < 0 || b < 0) return 0;
  const double tolerance = 1e-3 * (1 + a + b);
  if (std::fabs(andArea + orArea - a - b) > tolerance) Fail("And + Or differs from the two areas");
  if (std::fabs(diffArea - (a - andArea)) > tolerance) Fail("Diff differs from the first area less And");
  return 0;
}

}  // namespace polygon_areas_fuzz
