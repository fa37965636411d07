// Outlines cut into triangle strips: the end mark, 3D outlines laid onto the
// plane of their largest extents, points too close to keep, and groups whose
// XorRegion style turns inner members into holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/geometry/polygon_tessellation.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "outline_fixture.h"

namespace {

using testing_support::OutlineTest;
using OutlineTessellation = OutlineTest;

// The first corner is repeated at the end, so the points themselves close the outline: five
// points, four edges.
std::vector<XYZ> Square3D(float size) { return {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}, {0, 0, 0}}; }

// The vertices of a strip list as pairs, the end mark left out.
std::vector<XY> Vertices(const std::vector<float>& strips) {
  std::vector<XY> out;
  // A strip marked 1 is a lone triangle whose six floats follow at once; after another mark comes
  // a count of floats, not of vertices. In {1, six floats, 0}, 8 elements long, the first round
  // moves i to 7, and 7 + 1 < 8 fails, so the end mark is not read as a strip.
  for (size_t i = 0; i + 1 < strips.size();) {
    const size_t n = strips[i] == 1.0f ? 6 : size_t(strips[i + 1]);
    const size_t first = strips[i] == 1.0f ? i + 1 : i + 2;
    for (size_t k = 0; k < n; k += 2) out.push_back({strips[first + k], strips[first + k + 1]});
    i = first + n;
  }
  return out;
}

TEST_F(OutlineTessellation, AnOutlineWithoutPointsGivesTheEndMarkAlone) {
  auto* empty = Make<OutlineCurveLine>({});
  EXPECT_EQ(empty->GetTriangleStrips(), std::vector<float>{0.0f});
  auto* square = Make<OutlineCurveLine>(Square3D(4));
  const std::vector<float> strips = square->GetTriangleStrips();
  EXPECT_EQ(strips.back(), 0.0f);
  // The last element is cut off first because the area is taken of the strips without their end
  // mark.
  EXPECT_NEAR(StripListArea(std::span(strips).first(strips.size() - 1)), 16, 1e-4);
}

TEST_F(OutlineTessellation, A3DOutlineIsCutInThePlaneOfItsLargestExtents) {
  struct Case {
    const char* plane;
    std::vector<XYZ> points;
    XY most;  // the largest kept coordinates
  };
  // In the plane x = 0 the extents are 0, 4 and 2, so y and z are kept and become the x and y of
  // the vertices.
  const Case cases[] = {
      {"x = 0", {{0, 0, 0}, {0, 4, 0}, {0, 4, 2}, {0, 0, 2}, {0, 0, 0}}, {4, 2}},
      {"y = 1", {{0, 1, 0}, {3, 1, 0}, {3, 1, 5}, {0, 1, 5}, {0, 1, 0}}, {3, 5}},
      {"z = 7", {{0, 0, 7}, {6, 0, 7}, {6, 1, 7}, {0, 1, 7}, {0, 0, 7}}, {6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    auto* line = new OutlineCurveLine(nullptr, holder);
    // The dimension is set before the points are given: AllowAttrChange refuses a switch of it
    // later.
    line->style |= kOutline3D;
    line->SetControlPoints(c.points);
    line->Initialize();
    const std::vector<float> strips = line->GetTriangleStrips();
    EXPECT_NEAR(StripListArea(std::span(strips).first(strips.size() - 1)), c.most.x * c.most.y, 1e-4);
    const std::vector<XY> vertices = Vertices(strips);
    // An empty list would let the loop below pass without checking a vertex.
    ASSERT_FALSE(vertices.empty());
    for (const XY& v : vertices) {
      EXPECT_GE(v.x, 0);
      EXPECT_LE(v.x, c.most.x);
      EXPECT_GE(v.y, 0);
      EXPECT_LE(v.y, c.most.y);
    }
  }
}

TEST_F(OutlineTessellation, PointsCloserThanATenthOfAPercentDisappear) {
  // (w + h) × 0.001 is 0.02 here: (10.01, 0.01) goes, (10.05, 5) stays.
  auto* near = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {10.01f, 0.01f, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  auto* far = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {10.05f, 5, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  const auto mostX = [](Outline* o) {
    float most = 0;
    for (const XY& v : Vertices(o->GetTriangleStrips())) most = std::max(most, v.x);
    return most;
  };
  // Without the dropped point the corners give the largest x, exactly 10. The kept point, 5 away
  // from the corner before it, is itself the largest at 10.05.
  EXPECT_EQ(mostX(near), 10.0f);
  EXPECT_EQ(mostX(far), 10.05f);
}

TEST_F(OutlineTessellation, XorRegionGroupsCutHolesOtherGroupsFillEveryMember) {
  for (const bool xorRegion : {true, false}) {
    auto* group = new OutlineGroup(nullptr, holder);
    if (xorRegion) group->style |= kOutlineXorRegion;
    Make<OutlineCurveLine>(Square3D(10), group);
    auto* inner = Make<OutlineCurveLine>(Square3D(4), group);
    // The inner square now runs from (3, 3) to (7, 7), clear of the outer edges.
    inner->Translate(3, 3);
    group->Initialize();
    const std::vector<float> strips = group->GetTriangleStrips();
    // With the hole the area is 100 - 16 = 84. Without it the strips of both members are counted
    // in full where they overlap: 100 + 16 = 116.
    EXPECT_NEAR(StripListArea(std::span(strips).first(strips.size() - 1)), xorRegion ? 84 : 116, 1e-3) << xorRegion;
  }
}

}  // namespace
