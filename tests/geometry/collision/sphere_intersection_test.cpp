/*
 * Checks contacts with round obstacles: first the points where a segment enters a sphere or
 * cylinder, then a moving sphere against a fixed one, then particle systems. The mover is treated
 * as a point and its radius is added to the obstacle's, or taken off when it starts inside.
 * Particles are tested either in space, which shortens the step, or projected, which only names
 * the particle that was hit.
 */
#include "engine/geometry/collision/sphere_intersection.h"

#include <gtest/gtest.h>

#include "collision_stand_ins.h"

namespace {

using namespace collision_test;
using geometry_test_support::ExpectNear;

TEST(SphereEntryPoint, FirstPointOfTheSegmentOnTheSphere) {
  XYZ p;
  ASSERT_TRUE(SphereEntryPoint(p, 3, zeroPoint3, {0, 0, 10}, {0, 0, 0}));
  ExpectNear(p, {0, 0, 3});
  // Starting inside, the way out is the only point.
  ASSERT_TRUE(SphereEntryPoint(p, 9, zeroPoint3, {0, 0, 0}, {0, 0, 12}));
  ExpectNear(p, {0, 0, 9});
  EXPECT_FALSE(SphereEntryPoint(p, 3, zeroPoint3, {0, 0, 10}, {0, 0, 5}));         // ends short
  EXPECT_FALSE(SphereEntryPoint(p, 3, zeroPoint3, {5, 0, 10}, {5, 0, -10}));       // passes by
  EXPECT_FALSE(SphereEntryPoint(p, 3, zeroPoint3, {0, 0, 3.5f}, {0, 0, 3.495f}));  // shorter than 0.01
  // A failed call must not leave the last good point, {0, 0, 9}, behind.
  EXPECT_EQ(p, unsetPoint3);
}

// The arguments after the radius fix the axis: x for the cylinder along y, y for the one along x.
// Both steps fall from z = 5 to -5 and reach z = 1 after 0.4 of the way, so y = 0.4 * 10 = 4 and x
// = 4 - 0.4 * 4 = 2.4.
TEST(CylinderEntryPoint, InterpolatesTheThirdCoordinate) {
  XYZ p;
  // The cylinder about the line x = 2, z = 0 (parallel to y), radius 1.
  ASSERT_TRUE(CylinderEntryPointY(p, 1, 2, {2, 0, 5}, {2, 10, -5}));
  ExpectNear(p, {2, 4, 1});
  // About the line y = -1, z = 0 (parallel to x).
  ASSERT_TRUE(CylinderEntryPointX(p, 1, -1, {4, -1, 5}, {0, -1, -5}));
  ExpectNear(p, {2.4f, -1, 1});
  EXPECT_FALSE(CylinderEntryPointY(p, 1, 2, {5, 0, 5}, {5, 0, -5}));
}

TEST(CollisionSphere, MoverStopsWhereItTouchesTheSphere) {
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  ASSERT_EQ(CollisionSphere(r, zeroPoint3, 2), 1);
  ExpectNear(r.to, {0, 0, 3});
  ExpectNear(r.from, {0, 0, 13});
  // The normal runs from the sphere's centre to the mover's and is not scaled to length 1.
  ExpectNear(r.normal, {0, 0, 3});
  ExpectNear(r.contact, {0, 0, 3});
}

TEST(CollisionSphere, MoverInsideMeetsTheWallWithAnInwardNormal) {
  // The start lies inside, so the mover can go as far as 10 - 1 = 9 before it touches the wall.
  CollisionStruct r = Step({0, 0, 0}, {0, 0, 12}, 1);
  ASSERT_EQ(CollisionSphere(r, zeroPoint3, 10), 1);
  ExpectNear(r.to, {0, 0, 9});
  ExpectNear(r.normal, {0, 0, -9});
}

TEST(CollisionSphere, MissLeavesTheRecordAlone) {
  CollisionStruct r = Step({5, 0, 10}, {5, 0, -10}, 1);
  r.normal = {7, 7, 7};
  EXPECT_EQ(CollisionSphere(r, zeroPoint3, 2), 0);
  EXPECT_EQ(r.normal, (XYZ{7, 7, 7}));
  EXPECT_EQ(r.to, (XYZ{5, 0, -10}));
}

TEST(CollisionParticles, InSpaceEachParticleIsASphereAtItsPreviousPosition) {
  StandInObject system;
  system.tag = kTag3DParticles;
  system.particleSize = 2;
  // The second entry is the previous position. The first particle is 50 away; the second was at
  // the origin, and its present position {9, 9, 9} plays no part.
  system.particles = {{{0, 50, 0}, {0, 50, 0}, {1, 1, 1}}, {{9, 9, 9}, {0, 0, 0}, {1, 1, 1}}};
  StandInSurface ball;
  ball.radius = 2;
  StandInObject shape = StandInObject::Shape(ball);
  system.particleShape = &shape;
  const ParticleState* hit = nullptr;
  CollisionStruct r = Step({0, 0, 10}, {0, 0, 0}, 1);
  ASSERT_EQ(CollisionParticles(r, &system, 0, hit), 1);
  ExpectNear(r.to, {0, 0, 3});  // the shape's range, 2, is the particle radius
  EXPECT_EQ(hit, nullptr);
  system.particles.clear();
  r = Step({0, 0, 10}, {0, 0, 0}, 1);
  EXPECT_EQ(CollisionParticles(r, &system, 0, hit), 0);
}

TEST(CollisionParticles, ProjectedTestReportsTheParticleAndLeavesTheRecord) {
  StandInObject system;
  system.tag = kTag3DParticles;
  system.particleShape = nullptr;
  system.particleSize = 0;
  ParticleWorldView world{};
  InitialMatrix(world.view);
  world.eyeZ = 10;
  world.nearDistance = 1;
  system.world = world;
  system.particles = {{{0, 0, 20}, {0, 0, 20}, {1, 1, 1}},  // behind the near plane
                      {{5, 0.5f, 0}, {5, 0.5f, 0}, {1, 1, 1}}};
  CollisionStruct r = Step({0, 0, 0}, {10, 0, 0}, 1);
  const ParticleState* hit = nullptr;
  ASSERT_EQ(CollisionParticles(r, &system, 1, hit), 1);
  // The pointer leads into the system's own list, so it is good only as long as that list is
  // unchanged.
  EXPECT_EQ(hit, &system.particles[1]);
  EXPECT_EQ(r.to, (XYZ{10, 0, 0}));
  system.world.reset();  // not in a world: nothing to project against
  // Cleared because the last call set it; otherwise the null check below could not tell a miss
  // from the old hit.
  hit = nullptr;
  EXPECT_EQ(CollisionParticles(r, &system, 1, hit), 0);
  EXPECT_EQ(hit, nullptr);
}

}  // namespace
