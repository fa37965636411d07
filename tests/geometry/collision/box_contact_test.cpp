#include "engine/geometry/collision/box_contact.h"

#include <gtest/gtest.h>

#include <cmath>

#include "collision_stand_ins.h"

namespace {

using namespace collision_test;
using geometry_test_support::ExpectNear;

// A 10 × 10 floor at the origin (normal +z) and a falling box mover of size 2.
struct FloorScene : ::testing::Test {
  StandInSurface floorSurface = StandInSurface::Plane(10, 10);
  StandInObject floor = StandInObject::Shape(floorSurface);
  StandInSurface boxSurface;
  StandInObject box = StandInObject::Shape(boxSurface, XYZ{0, 0, 3});
  void SetUp() override {
    boxSurface.type = kSurfaceBox;
    boxSurface.size = {2, 2, 2};
  }
  CollisionStruct Fall(XYZ from, XYZ to) {
    box.centre = from;
    CollisionStruct r = Step(from, to, 1);
    r.direction = {0, 0, -1};
    r.speed = 2;
    r.axis = box.axis;
    r.angle = box.angle;
    return r;
  }
};

TEST_F(FloorScene, BoxLandingFlatStopsAndRestsOnTheFloor) {
  CollisionStruct r = Fall({0, 0, 3}, {0, 0, 0.5f});
  ASSERT_EQ(CollisionTest(r, &floor, &box), 1);
  EXPECT_EQ(r.box_contact, 1);
  EXPECT_EQ(r.speed, 0);
  EXPECT_EQ(r.direction, (XYZ{0, 0, -1}));
  ExpectNear(r.to, {0, 0, 1});  // raised by the penetration 0.5
  ExpectNear(r.from, {0, 0, 3.5f});
  ExpectNear(r.normal, {0, 0, 1});
  ExpectNear(r.contact, r.to);
}

// A step long enough to carry the centre through the floor: the box rests on
// the side the step started from, above the floor from above, under it from
// below.
TEST_F(FloorScene, FastStepThroughTheFloorRestsOnTheSideItCameFrom) {
  struct Case {
    XYZ from, to;
    float restingZ;
  };
  const Case cases[] = {
      {{0, 0, 1.2f}, {0, 0, -0.5f}, 1},   // from above, 1.7 in one step
      {{0, 0, 1.7f}, {0, 0, -0.2f}, 1},   // ends with most of the box below
      {{0, 0, -1.2f}, {0, 0, 0.5f}, -1},  // from below, rising
      {{0, 0, 3}, {0, 0, -0.5f}, 1},      // a long fall ending under the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.z);
    CollisionStruct r = Fall(c.from, c.to);
    ASSERT_EQ(CollisionTest(r, &floor, &box), 1);
    EXPECT_EQ(r.speed, 0);
    EXPECT_NEAR(r.to.z, c.restingZ, 1e-5f);
    EXPECT_NEAR(r.normal.z, c.restingZ, 1e-5f);
  }
}

TEST_F(FloorScene, FloorFacingUpYIsWorkedInItsOwnFrame) {
  floorSurface.normal = {0, 1, 0};
  floorSurface.drawPoints = Grid(2, 2, [](int r, int c) { return XYZ{c * 10.0f - 5, 0, r * 10.0f - 5}; });
  CollisionStruct r = Fall({0, 3, 0}, {0, 0.5f, 0});
  ASSERT_EQ(CollisionTest(r, &floor, &box), 1);
  EXPECT_EQ(r.speed, 0);
  ExpectNear(r.to, {0, 1, 0}, 1e-5f);
  ExpectNear(r.normal, {0, 1, 0}, 1e-5f);
}

TEST_F(FloorScene, GeoBoxLandsOnAGeoPlaneAlike) {
  StandInObject geoPlane;
  geoPlane.tag = kTag3DFaceSet;
  geoPlane.indexedType = kIndexedGeoPlane;
  geoPlane.points = Points({{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}});
  StandInObject geoBox;
  geoBox.tag = kTag3DFaceSet | kTag3DGeoBox;
  geoBox.boxSizes = {2, 2, 2};
  geoBox.centre = XYZ{0, 0, 3};
  CollisionStruct r = Fall({0, 0, 3}, {0, 0, 0.5f});
  ASSERT_EQ(CollisionTest(r, &geoPlane, &geoBox), 1);
  EXPECT_EQ(r.speed, 0);
  ExpectNear(r.to, {0, 0, 1});
}

TEST_F(FloorScene, LandingWithoutVerticalMotionReversesTheSpeedOnly) {
  CollisionStruct r = Fall({0, 0, 0.5f}, {1, 0, 0.5f});
  ASSERT_EQ(CollisionTest(r, &floor, &box), 1);
  EXPECT_EQ(r.speed, -2);
  EXPECT_EQ(r.to, (XYZ{1, 0, 0.5f}));
}

TEST_F(FloorScene, FaceOverhangingTheBorderTipsAlongIt) {
  CollisionStruct r = Fall({5.5f, 0, 3}, {5.5f, 0, 0.5f});
  ASSERT_EQ(CollisionTest(r, &floor, &box), 1);
  EXPECT_FLOAT_EQ(r.factor, 0.25f);  // (max.x - cmin.x) / 2
  EXPECT_FLOAT_EQ(r.speed, 2.5f * 1.5f * 0.05f / 2);
  ExpectNear(r.direction, {0, 1, 0});
}

TEST_F(FloorScene, LowestEdgeBeyondTheBorderOverhangsIt) {
  box.axis = {0, 1, 0};
  box.angle = 0.3;  // corners 6 and 7 lowest, 0.66 to +x of the centre
  CollisionStruct r = Fall({4.6f, 0, 3}, {4.6f, 0, 1});
  ASSERT_EQ(CollisionTest(r, &floor, &box), 1);
  // Both lowest corners lie beyond max.x = 5 while the bottom face crosses the
  // floor inside it. The box's centre C = (4.6, 0, 1) is 1.077 from the
  // border point (5, 0, 0); against the falling motion the speed turns round.
  float e = std::sqrt(0.4f * 0.4f + 1);
  EXPECT_NEAR(r.speed, -e * 2 * 0.05f / std::sqrt(3.0f), 1e-5);
  EXPECT_EQ(r.direction, (XYZ{0, 0, -1}));
  EXPECT_EQ(r.normal.y, 0);
  EXPECT_GT(r.normal.z, 0);
}

TEST_F(FloorScene, GroupOnAPlaneWaitsForALandingOnAGeoPlaneForAnyContact) {
  box.axis = {0, 1, 0};
  box.angle = 0.3;
  StandInObject group;
  group.tag = kTag3DGroup;
  group.children = {&box};
  StandInObject geoPlane;
  geoPlane.tag = kTag3DFaceSet;
  geoPlane.indexedType = kIndexedGeoPlane;
  geoPlane.points = Points({{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}});
  CollisionStruct r = Fall({4.6f, 0, 3}, {4.6f, 0, 1});  // an overhang, result 2
  bool othersFound = true;
  EXPECT_EQ(CollisionPlaneGroup(r, &floor, &group, othersFound), 0);
  EXPECT_FALSE(othersFound);
  r = Fall({4.6f, 0, 3}, {4.6f, 0, 1});
  EXPECT_EQ(CollisionGeoPlaneGroup(r, &geoPlane, &group, othersFound), 1);
}

TEST_F(FloorScene, BoxWellAboveTheFloorHasNoContact) {
  CollisionStruct r = Fall({0, 0, 5}, {3, 0, 5});
  CollisionStruct before = r;
  EXPECT_EQ(CollisionTest(r, &floor, &box), 0);
  EXPECT_EQ(r.box_contact, 1);
  EXPECT_EQ(r.to, before.to);
  EXPECT_EQ(r.speed, before.speed);
}

TEST_F(FloorScene, LowestCornerThroughTheFloorLandsAndTips) {
  box.axis = {1, 1, 0};
  box.angle = 0.6;  // corner 6 lowest, about 1.62 below the centre
  CollisionStruct r = Fall({0.3f, 0.2f, 3}, {0.3f, 0.2f, 1});
  r.speed = 0;
  r.direction = {1, 0, 0};
  ASSERT_EQ(CollisionTest(r, &floor, &box), 1);
  // The step now ends with the corner on the floor.
  XYZ half;
  BoxCorners corners;
  GetBoxCorners(half, corners, box);
  Matrix4 end;
  box.GetPlacementAt(r.to, r.axis, r.angle, end);
  XYZ corner = corners[6], centre = zeroPoint3;
  Transform(end, corner);
  Transform(end, centre);
  EXPECT_NEAR(corner.z, 0, 1e-4);
  // The new motion runs level and across the line from the centre to the corner.
  EXPECT_EQ(r.direction.z, 0);
  EXPECT_NEAR(r.direction.x * (corner.x - centre.x) + r.direction.y * (corner.y - centre.y), 0, 1e-5);
  EXPECT_GT(r.speed, 0);
  EXPECT_FLOAT_EQ(r.factor, 1 - 2 * r.speed);
}

TEST_F(FloorScene, GroupFallsBackToTheSphereTestForItsOtherChildren) {
  boxSurface.size = {0.2f, 0.2f, 0.2f};  // stays clear of the floor at the end of the step
  StandInSurface ball;
  StandInObject sphere = StandInObject::Shape(ball);
  StandInObject group;
  group.tag = kTag3DGroup;
  group.children = {&box, &sphere};
  CollisionStruct r = Fall({0, 0, 3}, {0, 0, 0.5f});
  ASSERT_EQ(CollisionTest(r, &floor, &group), 1);
  EXPECT_EQ(r.box_contact, 1);
  ExpectNear(r.to, {0, 0, 1});  // the mover's sphere of radius 1 rests on the floor
  EXPECT_EQ(r.speed, 2);
  group.children = {&box};  // boxes only: their answer stands
  r = Fall({0, 0, 3}, {0, 0, 0.5f});
  EXPECT_EQ(CollisionTest(r, &floor, &group), 0);
}

TEST(UpdateBounceMotion, CombinesTheLandingWithTheCurrentMotion) {
  struct Case {
    XYZ direction;
    float speed;
    XYZ d;
    float s;
    XYZ newDirection;
    float newSpeed, newFactor;
  };
  const Case cases[] = {
      {{1, 0, 0}, 0, {0, 1, 0}, 0.3f, {0, 1, 0}, 0.3f, 0.4f},    // at rest: takes the new motion
      {{1, 0, 0}, 0, {-1, 0, 0}, 0.3f, {1, 0, 0}, -0.3f, 0.4f},  // at rest, the other way
      {{1, 0, 0}, 0.5f, {1, 1, 0}, 0.3f, {1, 0, 0}, 0.5f, 1},    // same way: the larger
      {{1, 0, 0}, 0.2f, {1, 0, 0}, 0.3f, {1, 0, 0}, 0.3f, 1},
      {{1, 0, 0}, 0.5f, {-1, 0, 0}, 0.3f, {1, 0, 0}, -0.3f, 1},  // against: turns round
      {{1, 0, 0}, 0.2f, {-1, 0, 0}, 0.3f, {1, 0, 0}, -0.1f, 1},
      {{1, 0, 0}, -0.5f, {-1, 0, 0}, 0.3f, {1, 0, 0}, -0.5f, 1},
  };
  for (const Case& c : cases) {
    CollisionStruct r;
    r.direction = c.direction;
    r.speed = c.speed;
    UpdateBounceMotion(r, c.d, c.s, 0.4f);
    EXPECT_EQ(r.direction, c.newDirection);
    EXPECT_FLOAT_EQ(r.speed, c.newSpeed) << c.speed << " " << c.d.x;
    EXPECT_FLOAT_EQ(r.factor, c.newFactor);
  }
}

}  // namespace
