#include "engine/geometry/collision/collision.h"

#include <gtest/gtest.h>

#include <limits>

#include "collision_stand_ins.h"

namespace {

using namespace collision_test;
using geometry_test_support::ExpectNear;

TEST(Get3DRange, SpheresGiveTheirRadiusOthersTheMeanHalfExtent) {
  EXPECT_FLOAT_EQ(Get3DRange(nullptr), 0.5f);
  StandInSurface ball;
  ball.radius = 5;
  StandInObject sphere = StandInObject::Shape(ball);
  // This box alone would give a mean half extent of 2, so the 5 expected below can only come from
  // the radius.
  sphere.boundBox = {0, 0, 0, 2, 4, 6};
  EXPECT_FLOAT_EQ(Get3DRange(&sphere), 5);
  StandInSurface box;
  box.type = kSurfaceBox;
  StandInObject boxShape = StandInObject::Shape(box);
  // The last three numbers are sizes and not a far corner: (2 + 4 + 6) / 3 / 2 = 2. The corner at
  // -1, -2, -3 does not enter.
  boxShape.boundBox = {-1, -2, -3, 2, 4, 6};
  EXPECT_NEAR(Get3DRange(&boxShape), 2, 1e-5);
  StandInObject geoSphere;
  geoSphere.tag = kTag3DFaceSet;
  // A further bit is set beside the kind, and the sphere radius must be found all the same.
  geoSphere.indexedType = 0x10000 | kIndexedGeoSphere;
  geoSphere.sphereRadius = 7;
  EXPECT_FLOAT_EQ(Get3DRange(&geoSphere), 7);
}

TEST(Get3DRange, ClonesModifiedObjectsAndParticlesAskAnotherObject) {
  StandInSurface ball;
  ball.radius = 3;
  StandInObject sphere = StandInObject::Shape(ball);
  StandInObject clone;
  clone.tag = kTag3DClone;
  clone.cloneSource = &sphere;
  EXPECT_FLOAT_EQ(Get3DRange(&clone), 3);
  StandInObject modified;
  modified.tag = kTag3DModified;
  modified.modified = &sphere;
  EXPECT_FLOAT_EQ(Get3DRange(&modified), 3);
  EXPECT_TRUE(modified.modifiedMade);  // the copy is made for the range
  StandInObject particles;
  particles.tag = kTag3DParticles;
  EXPECT_FLOAT_EQ(Get3DRange(&particles), 0.5f);
  // Two links are followed here, from the particles to the clone and from the clone to the sphere
  // of radius 3.
  particles.particleShape = &clone;
  EXPECT_FLOAT_EQ(Get3DRange(&particles), 3);
  // Clones of each other end the walk with the range of nothing.
  StandInObject other;
  other.tag = kTag3DClone;
  other.cloneSource = &clone;
  // This closes the ring, so a walk that followed cloneSource without a limit would not return.
  clone.cloneSource = &other;
  EXPECT_FLOAT_EQ(Get3DRange(&clone), 0.5f);
}

TEST(EstimateCollision, RejectsOnlyStepsBeyondOneFaceOfTheGrownBox) {
  StandInObject obstacle;
  obstacle.boundBox = {0, 0, 0, 2, 2, 2};
  struct Case {
    XYZ from, to;
    uint8_t possible;
  };
  // Grown by the radius 1, the box spans -1 to 3 on each axis. A step is rejected when both its
  // ends lie beyond the same face; ends beyond different faces, as in the last case, leave a
  // contact possible.
  const Case cases[] = {
      {{-3, 1, 1}, {-1.5f, 1, 1}, 0},                                // both left of the box grown by 1
      {{-3, 1, 1}, {5, 1, 1}, 1},                                    // from left to right
      {{-3, 1, 1}, {-0.5f, 1, 1}, 1},                                // ends within the radius
      {{1, 1, 4}, {1, 1, 3.5f}, 0},                                  // both above
      {{-3, -3, 1}, {-1.5f, 5, 1}, 0}, {{-3, 5, 1}, {5, -3, 1}, 1},  // passes by a corner: not rejected
  };
  for (const Case& c : cases) {
    CollisionStruct r = Step(c.from, c.to, 1);
    EXPECT_EQ(EstimateCollision(r, &obstacle, nullptr), c.possible) << c.from.x << " " << c.to.x;
  }
  CollisionStruct r = Step({0, 0, 0}, {1, 1, 1}, 1);
  EXPECT_EQ(EstimateCollision(r, nullptr, nullptr), 0);
}

// A sphere of radius 2 about the origin, which a mover of radius 1 meets at distance 3. Changes to
// ball after construction reach the sphere, so the shape refers to the surface and does not copy
// it. Members are built in order of declaration, so ball has to stay before sphere.
struct SphereScene : ::testing::Test {
  StandInSurface ball;
  StandInObject sphere = StandInObject::Shape(ball);
  void SetUp() override {
    ball.radius = 2;
    sphere.boundBox = {-2, -2, -2, 4, 4, 4};
  }
};

TEST_F(SphereScene, QuickCollision3DAnswersTheEstimateOnly) {
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  const ParticleState* hit = nullptr;
  // With 1 as the third argument the call stops at the estimate, so the record keeps its end and
  // its zero normal although the answer is 1.
  EXPECT_EQ(Collision3D(r, &sphere, 1, hit, nullptr), 1);
  EXPECT_EQ(r.to, (XYZ{0, 0, 0}));
  EXPECT_EQ(r.normal, zeroVector3);
  EXPECT_EQ(Collision3D(r, &sphere, 0, hit, nullptr), 1);
  ExpectNear(r.to, {0, 0, 3});
  r = Step({5, 0, 10}, {5, 0, 0}, 1);  // rejected by the estimate
  EXPECT_EQ(Collision3D(r, &sphere, 0, hit, nullptr), 0);
  // Of the three calls only the second reached the sphere's own test; neither the quick call nor
  // the rejected step may count.
  EXPECT_EQ(sphere.testedCount, 1);
}

TEST_F(SphereScene, PlacedSphereIsMetAtItsCentre) {
  // The bounding box still surrounds the origin. The contact has to follow the centre: x = 10, and
  // 2 + 1 above it.
  sphere.centre = XYZ{10, 0, 0};
  CollisionStruct r = Step({10, 0, 10}, {10, 0, 0}, 1);
  ASSERT_EQ(CollisionTest(r, &sphere, nullptr), 1);
  ExpectNear(r.to, {10, 0, 3});
}

TEST_F(SphereScene, ProxiesStandInForTheObstacle) {
  StandInObject empty;  // no geometry of its own
  empty.proxy = &sphere;
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  EXPECT_EQ(CollisionTest(r, &empty, nullptr), 1);
  sphere.proxy = &sphere;  // a proxy of itself is itself
  // The contact above has already pulled the end back, so the step is built anew.
  r = Step({0, 0, 10}, {0, 0, 0}, 1);
  EXPECT_EQ(CollisionTest(r, &sphere, nullptr), 1);
}

TEST_F(SphereScene, ProxyChainThatLoopsEndsWithoutContact) {
  StandInObject a, b;
  a.proxy = &b;
  b.proxy = &a;
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  EXPECT_EQ(CollisionTest(r, &a, nullptr), 0);
  // A group whose child leads back to the group through its proxy.
  StandInObject group;
  group.tag = kTag3DGroup;
  StandInObject child;
  child.proxy = &group;
  group.children = {&child, &sphere};
  EXPECT_EQ(CollisionTest(r, &group, nullptr), 1);  // the loop is left, the sphere still tested
  EXPECT_EQ(r.to, (XYZ{0, 0, 3}));
}

TEST_F(SphereScene, GroupTakesTheFirstChildThatReportsContact) {
  StandInSurface far;
  far.radius = 2;
  // This sphere would stop the mover at z = 5 + 2 + 1 = 8, well before the z = 3 of the sphere at
  // the origin.
  StandInObject farSphere = StandInObject::Shape(far, XYZ{0, 0, 5});
  StandInObject group;
  group.tag = kTag3DGroup;
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  EXPECT_EQ(CollisionTest(r, &group, nullptr), 0);
  group.children = {&sphere, &farSphere};
  ASSERT_EQ(CollisionTest(r, &group, nullptr), 1);
  ExpectNear(r.to, {0, 0, 3});  // the first child decides, though the second lies first on the way
  // The counter at zero shows that the walk over the children ends at the first contact.
  EXPECT_EQ(farSphere.testedCount, 0);
}

TEST_F(SphereScene, ModifiedObjectWithoutCopyHasNoContact) {
  StandInObject modified;
  modified.tag = kTag3DModified;
  modified.modified = &sphere;
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  EXPECT_EQ(CollisionTest(r, &modified, nullptr), 0);
  // The collision test must not make the copy itself. Get3DRange does make it, so calling that
  // first would turn the miss above into a contact.
  EXPECT_FALSE(modified.modifiedMade);
  modified.GetModified();
  EXPECT_EQ(CollisionTest(r, &modified, nullptr), 1);
}

TEST_F(SphereScene, ScaledSphereIsTestedAsItsMesh) {
  StandInObject scaledParent;
  scaledParent.scaled = true;
  // Uneven scaling turns a sphere into an ellipsoid, which one radius cannot describe, so below a
  // scaled parent the draw points are tested instead.
  sphere.parent = &scaledParent;
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  EXPECT_EQ(CollisionTest(r, &sphere, nullptr), 0);  // no draw points to test
  // One flat 8 by 8 cell at z = 2; the mover rests its radius above it, at z = 3.
  ball.drawPoints = Grid(2, 2, [](int row, int c) { return XYZ{c * 8.0f - 4, row * 8.0f - 4, 2}; });
  ASSERT_EQ(CollisionTest(r, &sphere, nullptr), 1);
  ExpectNear(r.to, {0, 0, 3});
  // The unit length tells the mesh test from the sphere test, whose normal would be 3 long here.
  ExpectNear(r.normal, {0, 0, 1});
}

TEST(CollisionTest, NothingToTestGivesNoContact) {
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  EXPECT_EQ(CollisionTest(r, nullptr, nullptr), 0);
  StandInObject shapeWithoutSurface;
  shapeWithoutSurface.tag = kTag3DShape;
  EXPECT_EQ(CollisionTest(r, &shapeWithoutSurface, nullptr), 0);
  StandInObject faceSetWithoutPoints;
  faceSetWithoutPoints.tag = kTag3DFaceSet;
  EXPECT_EQ(CollisionTest(r, &faceSetWithoutPoints, nullptr), 0);
  EXPECT_EQ(r.to, (XYZ{0, 0, 0}));
}

}  // namespace

namespace {

using namespace collision_test;

TEST(CollisionTest, StepsThatAreNotFiniteNumbersHaveNoContact) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  StandInSurface ball, plane = StandInSurface::Plane(10, 10), box;
  ball.radius = 2;
  box.type = kSurfaceBox;
  StandInObject sphere = StandInObject::Shape(ball), floor = StandInObject::Shape(plane),
                cube = StandInObject::Shape(box);
  // The box is wide enough to hold the finite ends of the steps, so the sphere cannot be ruled out
  // just for lying elsewhere.
  sphere.boundBox = {-100, -100, -100, 200, 200, 200};
  const CollisionStruct steps[] = {Step({0, 0, kNaN}, {0, 0, 0}, 1), Step({0, 0, 10}, {kInf, 0, 0}, 1),
                                   Step({0, 0, 10}, {0, 0, 0}, kNaN)};
  for (const CollisionStruct& step : steps) {
    for (Object3DInterface* obstacle :
         {static_cast<Object3DInterface*>(&sphere), static_cast<Object3DInterface*>(&floor),
          static_cast<Object3DInterface*>(&cube)}) {
      CollisionStruct r = step;
      const ParticleState* hit = nullptr;
      // Ordered comparisons with NaN are false, so a check that only rejects values out of range
      // would let such a step through.
      EXPECT_EQ(Collision3D(r, obstacle, 0, hit, nullptr), 0);
      EXPECT_EQ(CollisionTest(r, obstacle, &cube), 0);
    }
  }
}

TEST(CollisionTest, DegenerateObstaclesDoNotUpsetTheTests) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  StandInSurface cone;
  cone.type = kSurfaceCone;
  // Each of the four cells has a corner in row 1, so none is free of NaN.
  cone.drawPoints = Grid(3, 3, [&](int r, int c) { return XYZ{r == 1 ? kNaN : float(c), float(r), 0}; });
  StandInObject nanMesh = StandInObject::Shape(cone);
  StandInSurface flatBox;
  flatBox.type = kSurfaceBox;
  flatBox.size = {0, 0, 0};
  StandInObject pointBox = StandInObject::Shape(flatBox);
  StandInSurface tiltless = StandInSurface::Plane(0, 0);
  tiltless.normal = {0, 0, 0};
  StandInObject pointPlane = StandInObject::Shape(tiltless);
  StandInObject faces;
  faces.tag = kTag3DFaceSet;
  faces.points = Points({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  faces.faceNormals = Points({{0, 0, 0}});
  faces.faceIndices = Indices({0, 1, 2, -1});
  for (Object3DInterface* obstacle :
       {static_cast<Object3DInterface*>(&nanMesh), static_cast<Object3DInterface*>(&pointBox),
        static_cast<Object3DInterface*>(&pointPlane), static_cast<Object3DInterface*>(&faces)}) {
    // With radius 0 the mover is a bare line at x = y = 0.5. It passes beside the obstacles
    // collapsed onto the origin, but runs through the mesh's first cell, where the NaN has to be
    // coped with.
    CollisionStruct r = Step({0.5f, 0.5f, 5}, {0.5f, 0.5f, -5}, 0);
    EXPECT_EQ(CollisionTest(r, obstacle, nullptr), 0);
  }
}

}  // namespace
