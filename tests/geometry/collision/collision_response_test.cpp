/*
 * Checks how a mover goes on once a contact is known: where it is put, which way it bounces or
 * slides, and how points along a step are interpolated. No collision is searched for here; each
 * record is filled by hand with a step, a normal and, where needed, a back-off or a matrix. The
 * response functions also write to the record, so a fresh one is built for each call.
 */
#include "engine/geometry/collision/collision_response.h"

#include <gtest/gtest.h>

#include "collision_stand_ins.h"

namespace {

using namespace collision_test;
using geometry_test_support::ExpectNear;

CollisionStruct OnFloor(XYZ motion) {
  // The start is the end (0, 1, 0) minus the motion: a motion of (0, -1, 0) starts at (0, 2, 0).
  CollisionStruct r = Step({-motion.x, 1 - motion.y, -motion.z}, {0, 1, 0}, 1);
  r.normal = {0, 1, 0};
  r.contact = r.to;
  return r;
}

TEST(GetNewBouncePos, MirrorsTheMotionAboutTheSurface) {
  struct Case {
    XYZ motion, dir;
  };
  const Case cases[] = {
      {{0, -1, 0}, {0, 1, 0}},
      {{1, -1, 0}, {0.7071068f, 0.7071068f, 0}},
      {{0, -1, 1}, {0, 0.7071068f, 0.7071068f}},
  };
  for (const Case& c : cases) {
    CollisionStruct r = OnFloor(c.motion);
    XYZ pos, dir;
    GetNewBouncePos(r, pos, dir);
    ExpectNear(pos, {0, 1, 0});
    ExpectNear(dir, c.dir);
  }
}

TEST(GetNewBouncePos, BacksOffAlongTheStepAtMostNinetyNinePercent) {
  struct Case {
    float backOff;
    XYZ pos;
  };
  // The step falls 10, from y = 11 to 1. Backing off 2 gives y = 3, while 20 is held to 9.9 and
  // gives 10.9.
  const Case cases[] = {{2, {0, 3, 0}}, {20, {0, 10.9f, 0}}, {0, {0, 1, 0}}};
  for (const Case& c : cases) {
    CollisionStruct r = OnFloor({0, -10, 0});
    r.back_off = c.backOff;
    XYZ pos, dir;
    GetNewBouncePos(r, pos, dir);
    ExpectNear(pos, c.pos, 1e-4f);
  }
  // A motion along the surface gets no back-off.
  CollisionStruct along = OnFloor({10, 0, 0});
  along.back_off = 2;
  XYZ pos, dir;
  GetNewBouncePos(along, pos, dir);
  ExpectNear(pos, {0, 1, 0});
}

TEST(GetNewBouncePos, WithoutBounceOnlyThePosition) {
  CollisionStruct r = OnFloor({1, -1, 0});
  r.bounce = 0;
  // The nines show that the direction isn't written when bounce is 0.
  XYZ pos, dir{9, 9, 9};
  GetNewBouncePos(r, pos, dir);
  ExpectNear(pos, {0, 1, 0});
  EXPECT_EQ(dir, (XYZ{9, 9, 9}));
}

TEST(GetNewBouncePos, MapsBackIntoTheMoversFrame) {
  CollisionStruct r = OnFloor({1, -1, 0});
  // The matrix leads from the mover's frame to the one of the contact, so results go back through
  // its inverse: x = 0 becomes -5 and the start's -1 becomes -6. The direction isn't shifted.
  translation_3d(5, 0, 0, r.matrix);  // the mover's frame lies 5 to the left
  r.matrix_valid = 1;
  XYZ pos, dir;
  GetNewBouncePos(r, pos, dir);
  ExpectNear(pos, {-5, 1, 0});
  ExpectNear(r.from, {-6, 2, 0});
  ExpectNear(dir, {0.7071068f, 0.7071068f, 0});
}

TEST(GetNewBouncePos, ZeroMotionStaysPut) {
  // A step of no length has no direction to back off along, so the back-off of 3 changes nothing.
  CollisionStruct r = Step({1, 1, 1}, {1, 1, 1}, 1);
  r.normal = {0, 1, 0};
  r.back_off = 3;
  XYZ pos, dir;
  GetNewBouncePos(r, pos, dir);
  EXPECT_EQ(pos, (XYZ{1, 1, 1}));
  ExpectNear(dir, zeroVector3);
}

TEST(GetNewSlidePos, TurnsTheMotionIntoTheContactPlane) {
  CollisionStruct r = OnFloor({1, -1, 0});
  XYZ dir;
  GetNewSlidePos(r, dir);
  ExpectNear(dir, {1, 0, 0});
  // The call has turned the record's normal over.
  EXPECT_EQ(r.normal, (XYZ{0, -1, 0}));
  r = OnFloor({0, -1, 3});
  GetNewSlidePos(r, dir);
  ExpectNear(dir, {0, 0, 1});
}

TEST(MakeInBetween, ExtrapolatesBeyondTheEnds) {
  EXPECT_EQ(MakeInBetween({0, 0, 0}, {10, 20, 30}, 0.5f), (XYZ{5, 10, 15}));
  EXPECT_EQ(MakeInBetween({0, 0, 0}, {10, 20, 30}, 2), (XYZ{20, 40, 60}));
}

}  // namespace
