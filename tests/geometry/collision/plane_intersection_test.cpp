#include "engine/geometry/collision/plane_intersection.h"

#include <gtest/gtest.h>

#include "collision_stand_ins.h"

namespace {

using namespace collision_test;
using geometry_test_support::ExpectNear;

// The two corners span a 10 by 10 rectangle in the plane z = 0, centred on the origin.
constexpr XYZ kMin{-5, -5, 0};
constexpr XYZ kMax{5, 5, 0};

TEST(RectContact, FaceEdgeOrNone) {
  struct Case {
    XYZ from, to;
    int code;
    XYZ centre;
  };
  // Code 1 is a contact with the face, 2 with an edge. In the second case the centre is at height
  // 1 after (5 - 1) / 8 = half the step, which gives {0.5, 1, 1}. The parallel step stops a full
  // radius before the edge, at 5 + 1 = 6, whatever its height. In the last case the edge is 0.5
  // away sideways, so the height is sqrt(1 - 0.25) = 0.866.
  const Case cases[] = {
      {{0, 0, 5}, {0, 0, 2}, 0, {}},                           // ends clear above
      {{0, 0, 5}, {1, 2, -3}, 1, {0.5f, 1, 1}},                // crosses inside
      {{9, 0, 5}, {9, 0, -5}, 0, {}},                          // beside the rectangle
      {{10, 0, 0.5f}, {0, 0, 0.5f}, 2, {6, 0, 0.5f}},          // parallel, meets the edge x = max.x
      {{0, 0, 0.5f}, {3, 0, 0.5f}, 0, {}},                     // parallel inside: no edge ahead
      {{5.5f, 0, 5}, {5.5f, 0, -5}, 2, {5.5f, 0, 0.866025f}},  // down beside the border
  };
  for (const Case& c : cases) {
    XYZ centre;
    XY touch;
    int code = RectContact(1, kMin, kMax, c.from, c.to, centre, touch);
    EXPECT_EQ(code, c.code) << c.from.x << "," << c.from.z;
    // The centre has a meaning only with a contact; the empty braces in the table are fillers and
    // are not compared.
    if (code != 0 && c.code != 0) ExpectNear(centre, c.centre, 1e-4f);
  }
}

TEST(CollisionPlaneRect, FaceContactRestsTheSphereOnThePlane) {
  CollisionStruct r = Step({0, 0, 5}, {0, 0, -3}, 1);
  XY touch;
  // The larger corner comes first here, the other way round from RectContact.
  ASSERT_EQ(CollisionPlaneRect(r, nullptr, nullptr, kMax, kMin, {0, 0, 1}, touch), 1);
  ExpectNear(r.to, {0, 0, 1});
  // The start moves back by as much as the end, 4 units, so the step keeps its length of 8.
  ExpectNear(r.from, {0, 0, 9});
  ExpectNear(r.normal, {0, 0, 1});
  ExpectNear(r.contact, r.to);  // the test gives the shortened end as the contact
}

TEST(CollisionPlaneRect, FromBelowTheNormalFacesDown) {
  CollisionStruct r = Step({0, 0, -5}, {0, 0, 3}, 1);
  XY touch;
  ASSERT_EQ(CollisionPlaneRect(r, nullptr, nullptr, kMax, kMin, {0, 0, 1}, touch), 1);
  ExpectNear(r.to, {0, 0, -1});
  // The rectangle was given with the normal +z; the result is turned towards the side the mover
  // started on.
  ExpectNear(r.normal, {0, 0, -1});
}

TEST(CollisionPlaneRect, MissLeavesTheContactAsItWas) {
  CollisionStruct r = Step({0, 0, 5}, {0, 0, 2}, 1);
  // A value no contact here could produce, so that any write to the field on a miss would show.
  r.contact = {7, 7, 7};
  XY touch;
  EXPECT_EQ(CollisionPlaneRect(r, nullptr, nullptr, kMax, kMin, {0, 0, 1}, touch), 0);
  EXPECT_EQ(r.contact, (XYZ{7, 7, 7}));
  EXPECT_EQ(r.to, (XYZ{0, 0, 2}));
}

struct PlaneScene : ::testing::Test {
  StandInSurface plane = StandInSurface::Plane(10, 10);
  StandInObject shape = StandInObject::Shape(plane);
};

TEST_F(PlaneScene, CrossingInsideReportsFaceContact) {
  CollisionStruct r = Step({1, 1, 5}, {1, 1, -5}, 1);
  ASSERT_EQ(CollisionPlane(r, &shape, nullptr), 1);
  ExpectNear(r.to, {1, 1, 1});
  CollisionStruct above = Step({1, 1, 5}, {1, 1, 1.5f}, 1);
  // The step ends at height 1.5, more than the radius 1 above the plane.
  EXPECT_EQ(CollisionPlane(above, &shape, nullptr), 0);
}

TEST_F(PlaneScene, MoverCoveringTheWholeRectangleHasNoContact) {
  // The corners lie sqrt(50) = 7.07 from the middle, within the radius 8. The end at z = 3 is less
  // than half the radius, 4, from the plane; the second step ends at 5, beyond it.
  CollisionStruct r = Step({0, 0, 20}, {0, 0, 3}, 8);
  EXPECT_EQ(CollisionPlane(r, &shape, nullptr), 0);
  r = Step({0, 0, 20}, {0, 0, 5}, 8);  // ends more than half its radius away
  EXPECT_EQ(CollisionPlane(r, &shape, nullptr), 1);
}

TEST_F(PlaneScene, TurnedAndPlacedPlane) {
  // A wall facing +x, standing at x = 10.
  plane.normal = {1, 0, 0};
  // Columns run along y and rows along z, each from -5 to 5, to agree with the normal. The points
  // stay at x = 0 and the centre adds the 10, so the mover stops at 10 + 1 = 11.
  plane.drawPoints = Grid(2, 2, [](int r, int c) { return XYZ{0, (c - 0.5f) * 10, (r - 0.5f) * 10}; });
  shape.centre = XYZ{10, 0, 0};
  CollisionStruct r = Step({20, 1, 1}, {0, 1, 1}, 1);
  ASSERT_EQ(CollisionPlane(r, &shape, nullptr), 1);
  ExpectNear(r.to, {11, 1, 1}, 1e-4f);
  ExpectNear(r.normal, {1, 0, 0}, 1e-5f);
}

TEST_F(PlaneScene, TextureCoordinateAtTheTouchPoint) {
  // One block holds the header and, behind it, the four points of the 2 x 2 matrix; owned keeps it
  // for the rest of the test.
  auto* texture = static_cast<XYMatrix*>(MemAlloc(sizeof(XYMatrix) + 4 * sizeof(XY)));
  Owned<XYMatrix> owned(texture);
  *texture = XYMatrix{2, 2};
  texture->Points()[0] = {0, 0};
  texture->Points()[1] = {0.5f, 0};
  texture->Points()[2] = {0, 0.5f};
  texture->Points()[3] = {1, 1};
  CollisionStruct r = Step({2.5f, -2.5f, 5}, {2.5f, -2.5f, -5}, 1);
  ASSERT_EQ(CollisionPlane(r, &shape, texture), 1);
  // The touch point lies at (2.5 + 5) / 10 = 0.75 across and (-2.5 + 5) / 10 = 0.25 up. The result
  // is a straight blend from the first texture point to the last; weighting all four corners would
  // give another u.
  EXPECT_NEAR(r.tex_u, 0.75f, 1e-5);
  EXPECT_NEAR(r.tex_v, 0.25f, 1e-5);
}

TEST(CollisionGeoPlane, LiesInItsOwnZeroPlane) {
  StandInObject geoPlane;
  geoPlane.tag = kTag3DFaceSet;
  geoPlane.indexedType = kIndexedGeoPlane;
  geoPlane.points = Points({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
  geoPlane.centre = XYZ{0, 0, -1};
  CollisionStruct r = Step({0, 0, 5}, {0, 0, -5}, 0.5f);
  ASSERT_EQ(CollisionTest(r, &geoPlane, nullptr), 1);
  // The centre puts the plane at z = -1, and the radius 0.5 is added to that.
  ExpectNear(r.to, {0, 0, -0.5f});
}

// A cube with sides of 2, so its faces lie 1 from the centre on each axis.
struct BoxScene : ::testing::Test {
  StandInSurface surface;
  StandInObject box = StandInObject::Shape(surface);
  void SetUp() override {
    surface.type = kSurfaceBox;
    surface.size = {2, 2, 2};
  }
};

TEST_F(BoxScene, FacesAreTriedFromPlusZ) {
  // Down onto the top face, leaving through the +x face: the top decides.
  CollisionStruct r = Step({0, 0, 2}, {4, 0, -2}, 0.1f);
  ASSERT_EQ(CollisionBox(r, &box), 1);
  ExpectNear(r.normal, {0, 0, 1}, 1e-5f);
  // The centre rests at z = 1 + 0.1, after 0.9 of the 4 units down, and x has moved by the same
  // 0.9.
  ExpectNear(r.to, {0.9f, 0, 1.1f}, 1e-4f);
  // Straight in through the +x face.
  r = Step({5, 0, 0.5f}, {-5, 0, 0.5f}, 0.1f);
  // This step also runs out through the -x face, yet the face it enters by has to answer.
  ASSERT_EQ(CollisionTest(r, &box, nullptr), 1);
  ExpectNear(r.normal, {1, 0, 0}, 1e-5f);
  ExpectNear(r.to, {1.1f, 0, 0.5f}, 1e-4f);
}

// Steps that end inside the box, so that no face earlier in the order is
// crossed from within.
TEST_F(BoxScene, SideFacesAndPlacement) {
  // The faces across y now lie at 9 and 11, which gives the stops at 8.9 and 11.1.
  box.centre = XYZ{0, 10, 0};
  struct Case {
    XYZ from, to, normal, end;
  };
  const Case cases[] = {
      {{0.5f, 10, -5}, {0.5f, 10, 0}, {0, 0, -1}, {0.5f, 10, -1.1f}},
      {{-5, 10.5f, 0}, {0, 10.5f, 0}, {-1, 0, 0}, {-1.1f, 10.5f, 0}},
      {{0, 15, 0.5f}, {0, 10, 0.5f}, {0, 1, 0}, {0, 11.1f, 0.5f}},
      {{0.2f, 5, 0}, {0.2f, 10, 0}, {0, -1, 0}, {0.2f, 8.9f, 0}},
  };
  for (const Case& c : cases) {
    CollisionStruct r = Step(c.from, c.to, 0.1f);
    ASSERT_EQ(CollisionBox(r, &box), 1);
    ExpectNear(r.normal, c.normal, 1e-5f);
    ExpectNear(r.to, c.end, 1e-4f);
  }
  // This line would run through a cube at the origin, so a miss shows that the centre was applied.
  CollisionStruct miss = Step({5, 0, 0}, {-5, 0, 0}, 0.1f);
  EXPECT_EQ(CollisionBox(miss, &box), 0);
}

// A flat box given by its corner and size: a step in its middle plane
// stops at the side it comes from; a box without extent is never met.
TEST(CollisionFlatBox, MetAtTheSideItIsEnteredFrom) {
  // Corner and size: x from 40 to 160, y from 80 to 120 and z from -0.5 to 0.5, so steps at z = 0
  // run in the middle plane.
  const XYZWHD slab{40, 80, -0.5f, 120, 40, 1};
  struct Case {
    XYZ from, to, normal, end;
  };
  const Case cases[] = {
      {{0, 100, 0}, {60, 100, 0}, {-1, 0, 0}, {40, 100, 0}},
      {{100, 200, 0}, {100, 100, 0}, {0, 1, 0}, {100, 120, 0}},
  };
  for (const Case& c : cases) {
    CollisionStruct r = Step(c.from, c.to, 0);
    ASSERT_EQ(CollisionFlatBox(r, slab), 1);
    ExpectNear(r.normal, c.normal, 1e-5f);
    ExpectNear(r.to, c.end, 1e-4f);
  }
  CollisionStruct past = Step({0, 50, 0}, {200, 50, 0}, 0);
  EXPECT_EQ(CollisionFlatBox(past, slab), 0);
  CollisionStruct into = Step({0, 100, 0}, {60, 100, 0}, 0);
  // The same step met the slab above; only the width has become 0.
  EXPECT_EQ(CollisionFlatBox(into, XYZWHD{40, 80, -0.5f, 0, 40, 1}), 0);
}

}  // namespace
