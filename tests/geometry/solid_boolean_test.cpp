// The combination of two solids: volumes and areas of unions, intersections
// and differences of boxes, the form in which faces are written, the ray
// test far from the origin and the memory a large pair takes.
#include "engine/geometry/solid_boolean.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/support/allocation_watch.h"

namespace {

// The corners of an axis-aligned box and its six faces wound outwards;
// with `diagonals` each face is two triangles meeting along a diagonal.
void AddBox(BoolSolid& solid, Double3 at, double side, bool diagonals = false) {
  for (int k = 0; k < 8; ++k)
    solid.points.Append(Double3{at.x + (k & 1 ? side : 0), at.y + (k & 2 ? side : 0), at.z + (k & 4 ? side : 0)});
  static constexpr std::array<std::array<int, 4>, 6> kFaces{
      {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};
  const auto add = [&solid](std::initializer_list<int> corners) {
    BoolPolygon& p = solid.NewPolygon(solid.ring);
    for (int c : corners) p.indices.push_back(c);
    p.indices.push_back(*corners.begin());
    p.ComputeBounds(solid.points);
  };
  for (const auto& f : kFaces) {
    if (diagonals) {
      add({f[0], f[1], f[2]});
      add({f[0], f[2], f[3]});
    } else {
      add({f[0], f[1], f[2], f[3]});
    }
  }
  solid.basePointCount = solid.points.Count();
}

XYZWHD BoxOf(Double3 at, double side) {
  return XYZWHD{float(at.x), float(at.y), float(at.z), float(side), float(side), float(side)};
}

BoolResult Combine(BoolSolid& a, BoolSolid& b, const XYZWHD& boxA, const XYZWHD& boxB, int32_t operation) {
  SplitIntersectingPolygons(a, b);
  LinkAdjacentPolygons(a);
  LinkAdjacentPolygons(b);
  Classify(a, b, boxA, boxB, operation);
  return BuildResult(a, b, operation);
}

struct Measure {
  double area = 0;
  double volume = 0;  // by the divergence theorem over the faces as wound
};

Measure MeasureFaces(const BoolResult& r) {
  Measure m;
  size_t first = 0;
  for (size_t k = 0; k < r.faces.size(); ++k) {
    if (r.faces[k] >= 0) continue;
    // A face is its closed list plus the first index again: the corners
    // are the entries before the closing repeat.
    const size_t corners = k - first - 2;
    const XYZ& o = r.points[size_t(r.faces[first])];
    for (size_t j = 1; j + 1 < corners; ++j) {
      const XYZ& p = r.points[size_t(r.faces[first + j])];
      const XYZ& q = r.points[size_t(r.faces[first + j + 1])];
      const double ux = p.x - o.x, uy = p.y - o.y, uz = p.z - o.z;
      const double vx = q.x - o.x, vy = q.y - o.y, vz = q.z - o.z;
      const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
      m.area += std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
      m.volume += (o.x * (p.y * q.z - p.z * q.y) - o.y * (p.x * q.z - p.z * q.x) + o.z * (p.x * q.y - p.y * q.x)) / 6;
    }
    first = k + 1;
  }
  return m;
}

struct BoxCase {
  const char* name;
  int32_t operation;
  bool diagonals;
  double area;
  double volume;  // of the faces as wound; B's faces keep their winding
};

// Boxes [0,2]³ and [1,3]³: they share the unit cube [1,2]³.
TEST(SolidBoolean, OverlappingBoxesGiveTheExpectedAreasAndVolumes) {
  const BoxCase cases[] = {
      {"union", kBoolOr, false, 42, 15},
      {"intersection", kBoolAnd, false, 6, 1},
      {"difference", kBoolDiff, false, 24, 7 - 2 * 1},
      {"union of triangles", kBoolOr, true, 42, 15},
      {"intersection of triangles", kBoolAnd, true, 6, 1},
      {"difference of triangles", kBoolDiff, true, 24, 5},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoolSolid a, b;
    AddBox(a, Double3{0, 0, 0}, 2, c.diagonals);
    AddBox(b, Double3{1, 1, 1}, 2, c.diagonals);
    const BoolResult r = Combine(a, b, BoxOf(Double3{0, 0, 0}, 2), BoxOf(Double3{1, 1, 1}, 2), c.operation);
    const Measure m = MeasureFaces(r);
    EXPECT_NEAR(m.area, c.area, 1e-4);
    EXPECT_NEAR(m.volume, c.volume, 1e-4);
  }
}

TEST(SolidBoolean, IdenticalBoxesLeaveNothingOfTheirDifference) {
  BoolSolid a, b;
  AddBox(a, Double3{0, 0, 0}, 2);
  AddBox(b, Double3{0, 0, 0}, 2);
  const XYZWHD box = BoxOf(Double3{0, 0, 0}, 2);
  EXPECT_TRUE(Combine(a, b, box, box, kBoolDiff).points.empty());
}

// A face is written as its closed index list, its first index once more,
// then -1.
TEST(SolidBoolean, EachFaceIsWrittenClosedWithItsFirstIndexRepeated) {
  BoolSolid a, b;
  for (int k = 0; k < 10; ++k) a.points.Append(Double3{double(k), double(k * k), 0});
  BoolPolygon& all = a.NewPolygon(a.ring);
  all.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  BoolPolygon& triangle = a.NewPolygon(a.ring);
  triangle.indices = {4, 7, 9, 4};
  for (BoolPolygon& p : a.ring) p.SetClass(false);
  const BoolResult r = BuildResult(a, b, kBoolOr);
  const std::vector<int32_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, -1, 4, 7, 9, 4, 4, -1};
  EXPECT_EQ(r.faces, expected);
  ASSERT_EQ(r.points.size(), 10u);
  EXPECT_EQ(r.points[7].y, 49.0f);
}

// Far from the origin a nudge of 2e-6 leaves a coordinate as it was; the
// test point below lies under a diagonal of the box's top face.
TEST(SolidBoolean, RayTestFarFromTheOriginEnds) {
  for (double far : {0.0, 1e12}) {
    SCOPED_TRACE(far);
    BoolSolid other;
    AddBox(other, Double3{far, far, far}, 2, true);
    // A flat polygon whose test point is (far + 1, far + 1, far + 1), inside
    // the box; then one beside the box.
    for (double offset : {1.0, 6.0}) {
      BoolSolid solid;
      const double at = far + offset;
      solid.points.Append(Double3{at - 0.5, at - 0.5, far + 1});
      solid.points.Append(Double3{at + 0.5, at + 0.5, far + 1});
      BoolPolygon& p = solid.NewPolygon(solid.ring);
      p.indices = {0, 1, 1, 0};
      p.ComputeBounds(solid.points);
      EXPECT_EQ(ClassifyByRay(p, solid, other, 0), offset == 1.0 ? 1 : 0);
    }
  }
}

// Polygons of one or two corners, a point that is not a number and one at
// infinity: the combination ends and writes only indices of its points.
TEST(SolidBoolean, DegenerateSolidsAreCombinedToTheEnd) {
  BoolSolid a, b;
  AddBox(a, Double3{0, 0, 0}, 2);
  AddBox(b, Double3{1, 1, 1}, 2, true);
  const int32_t nan = b.points.Append(Double3{std::nan(""), 1, 1});
  const int32_t far = b.points.Append(Double3{HUGE_VAL, 1, 1});
  for (const std::vector<int32_t>& corners : {std::vector<int32_t>{0}, {0, 1, 0}, {nan, 1, 2, nan}, {far, 2, 3, far}}) {
    BoolPolygon& p = b.NewPolygon(b.ring);
    p.indices = corners;
    p.ComputeBounds(b.points);
  }
  b.basePointCount = b.points.Count();
  for (int32_t operation : {kBoolAnd, kBoolOr, kBoolDiff}) {
    SCOPED_TRACE(operation);
    BoolSolid first, second;
    first.points = a.points;
    second.points = b.points;
    first.basePointCount = a.basePointCount;
    second.basePointCount = b.basePointCount;
    for (const BoolPolygon& p : a.ring) first.NewPolygon(first.ring).indices = p.indices;
    for (const BoolPolygon& p : b.ring) second.NewPolygon(second.ring).indices = p.indices;
    for (BoolSolid* solid : {&first, &second})
      for (BoolPolygon& p : solid->ring) p.ComputeBounds(solid->points);
    const BoolResult r = Combine(first, second, BoxOf(Double3{0, 0, 0}, 2), BoxOf(Double3{1, 1, 1}, 2), operation);
    for (int32_t index : r.faces) EXPECT_LT(index, int32_t(r.points.size()));
  }
}

// A box whose six faces are n × n quads, each face on a grid of points of
// its own (6 (n + 1)² points).
void AddFineBox(BoolSolid& solid, Double3 at, double side, int n) {
  const auto corner = [&](int i, int j, int k) -> int32_t {
    return solid.points.Append(Double3{at.x + side * i / n, at.y + side * j / n, at.z + side * k / n});
  };
  struct Face {
    int axis;
    int level;
  };
  for (Face f : {Face{2, 0}, Face{2, 1}, Face{0, 0}, Face{0, 1}, Face{1, 0}, Face{1, 1}}) {
    const int32_t base = solid.points.Count();
    for (int r = 0; r <= n; ++r) {
      for (int c = 0; c <= n; ++c) {
        const int lv = f.level * n;
        if (f.axis == 0) corner(lv, r, c);
        if (f.axis == 1) corner(c, lv, r);
        if (f.axis == 2) corner(r, c, lv);
      }
    }
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= n; ++c) {
        BoolPolygon& p = solid.NewPolygon(solid.ring);
        const int32_t q[4] = {base + (r - 1) * (n + 1) + c - 1, base + (r - 1) * (n + 1) + c, base + r * (n + 1) + c,
                              base + r * (n + 1) + c - 1};
        // Wound outwards: the far face of each axis turns the other way.
        if (f.level == 1)
          p.indices = {q[0], q[3], q[2], q[1], q[0]};
        else
          p.indices = {q[0], q[1], q[2], q[3], q[0]};
        p.ComputeBounds(solid.points);
      }
    }
  }
  solid.basePointCount = solid.points.Count();
}

// Two surfaces of over 10 000 points each: the edges are matched per edge,
// never in a table of points × points (800 MB here).
TEST(SolidBoolean, LargeSurfacesNeedNoTableOfAllPointPairs) {
  BoolSolid a, b;
  AddFineBox(a, Double3{0, 0, 0}, 2, 40);
  AddFineBox(b, Double3{1.01, 1.01, 1.01}, 2, 40);
  ASSERT_GE(a.points.Count(), 10000);
  ASSERT_GE(b.points.Count(), 10000);
  Measure m;
  const size_t largest = allocation_watch::LargestBlockDuring([&] {
    m = MeasureFaces(Combine(a, b, BoxOf(Double3{0, 0, 0}, 2), BoxOf(Double3{1.01, 1.01, 1.01}, 2), kBoolOr));
  });
  EXPECT_NEAR(m.volume, 16 - 0.99 * 0.99 * 0.99, 1e-3);
  if (allocation_watch::Available()) {
    EXPECT_LT(largest, size_t(4) << 20);
  }
}

}  // namespace
