/*
 * Steps a mover against a 10 × 10 square, either through a drawable that carries the outline or
 * against the outline itself, and checks the hit, the contact point and the side the normal faces.
 * The results depend on the shared hit settings, so the fixture sets them before each test and
 * puts the former ones back afterwards.
 */
#include "engine/geometry/collision/collision_2d.h"

#include <gtest/gtest.h>

#include <limits>

#include "collision_stand_ins.h"

namespace {

using namespace collision_test;
using geometry_test_support::ExpectNear;

struct SquareScene : ::testing::Test {
  // Pairs of x and y; the last pair repeats the first to close the square.
  StandInOutline square{0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
  StandInDrawable drawable;
  // Read while the fixture is constructed, before SetUp replaces the settings, so it holds the
  // values to restore.
  HitSettings saved = GetHitSettings();
  void SetUp() override {
    SetHitSettings(HitSettings{0.1f, 1});
    drawable.outline = &square;
  }
  void TearDown() override { SetHitSettings(saved); }
};

TEST_F(SquareScene, BothEndsOutsideTheGrownBoundsNeverTouch) {
  // Each end lies 5 outside the square, and that alone rules out a hit, whatever the line between
  // them meets.
  CollisionStruct r = Step({-5, 5, 0}, {15, 5, 0}, 1);  // crosses the square
  EXPECT_EQ(Collision2D(r, &drawable), 0);
  EXPECT_EQ(CollisionOutline(r, &square), 0);
}

TEST_F(SquareScene, Collision2DContactsAndNormals) {
  struct Case {
    XYZ from, to;
    float radius;
    uint8_t hit;
    XYZ contact, normal;
  };
  // In each hit the normal points back against the motion, whether the mover enters or leaves.
  const Case cases[] = {
      {{5, 5, 0}, {6, 6, 0}, 1, 0, {}, {}},                       // moving inside
      {{5, 5, 0}, {12, 5, 0}, 1, 1, {10, 5, 0}, {-1, 0, 0}},      // leaving: normal faces inwards
      {{-5, 5, 0}, {2, 5, 0}, 1, 1, {0, 5, 0}, {-1, 0, 0}},       // entering
      {{5, 20, 0}, {5, 9, 0}, 0, 1, {5, 10, 0}, {0, 1, 0}},       // entering from below, no radius
      {{10, 5, 0}, {11.5f, 5, 0}, 2, 1, {10, 5, 0}, {-1, 0, 0}},  // from the boundary outwards
      {{-3, 5, 0}, {-0.5f, 5, 0}, 1, 0, {}, {}},                  // stops short
  };
  for (const Case& c : cases) {
    CollisionStruct r = Step(c.from, c.to, c.radius);
    ASSERT_EQ(Collision2D(r, &drawable), c.hit) << c.from.x << "," << c.from.y;
    EXPECT_EQ(r.from, c.from);
    EXPECT_EQ(r.to, c.to);
    if (!c.hit) continue;
    ExpectNear(r.contact, c.contact, 1e-4f);
    // Only the direction is compared, so a copy is brought to unit length first.
    XYZ n = r.normal;
    Normalization(n);
    ExpectNear(n, c.normal, 1e-5f);
    EXPECT_EQ(r.back_off, 0);
  }
  EXPECT_FLOAT_EQ(GetHitSettings().hitTolerance, 0.1f);  // restored after the test
}

TEST_F(SquareScene, InsideFlagHoldsTheMoverLikeAWall) {
  CollisionStruct r = Step({5, 5, 0}, {8, 5, 0}, 1);
  r.flags = kCollisionInside;
  EXPECT_EQ(CollisionOutline(r, &square), 0);
  // 9.8 plus half the radius 1 gives 10.3, past the side at x = 10; the first step reached only
  // 8.5.
  r.to = {9.8f, 5, 0};  // the end pushed on by half the radius leaves the square
  ASSERT_EQ(CollisionOutline(r, &square), 1);
  ExpectNear(r.contact, {10, 5, 0}, 1e-4f);
  EXPECT_LT(r.normal.x, 0);
}

TEST_F(SquareScene, OutlineTestPushesTheEndOnByHalfTheRadius) {
  // The pushed end is at x = 0.3, inside the square; the second step, ending at -0.8, reaches only
  // -0.3.
  CollisionStruct r = Step({-5, 5, 0}, {-0.2f, 5, 0}, 1);
  ASSERT_EQ(CollisionOutline(r, &square), 1);
  ExpectNear(r.contact, {0, 5, 0}, 1e-4f);
  EXPECT_LT(r.normal.x, 0);
  r = Step({-5, 5, 0}, {-0.8f, 5, 0}, 1);
  EXPECT_EQ(CollisionOutline(r, &square), 0);
}

TEST_F(SquareScene, DrawableWithoutOutlineCollidesAsItsRectangle) {
  drawable.outline = nullptr;
  // The rectangle spans x 0 to 4 and y 0 to 2, so a step from y = 5 to 1.5 meets its side at y =
  // 2.
  drawable.size = {4, 2};
  CollisionStruct r = Step({2, 5, 0}, {2, 1.5f, 0}, 0);
  ASSERT_EQ(Collision2D(r, &drawable), 1);
  ExpectNear(r.contact, {2, 2, 0}, 1e-4f);
  EXPECT_GT(r.normal.y, 0);
  EXPECT_NEAR(r.normal.x, 0, 1e-5);
}

TEST_F(SquareScene, ScaledOutlineAnswersInTheDrawablesCoordinates) {
  drawable.outlineScale = {2, 1};
  // In the outline's own coordinates x runs from 15 to 8 and meets the side at 10, which is 20
  // after scaling back.
  CollisionStruct r = Step({30, 5, 0}, {16, 5, 0}, 0);
  ASSERT_EQ(Collision2D(r, &drawable), 1);
  ExpectNear(r.contact, {20, 5, 0}, 1e-4f);
  EXPECT_EQ(r.from, (XYZ{30, 5, 0}));
  EXPECT_EQ(r.to, (XYZ{16, 5, 0}));
  r = Step({30, 5, 0}, {24, 5, 0}, 0);  // x 15 to 12 in the outline: clear
  // Marker values show that a miss leaves the contact as it was.
  r.contact = {7, 7, 7};
  EXPECT_EQ(Collision2D(r, &drawable), 0);
  EXPECT_EQ(r.contact, (XYZ{7, 7, 7}));
}

TEST_F(SquareScene, OnlyDrawablesWithExtentCollide) {
  // This step hits the square in the contact cases above, so the misses below come from the
  // changed scale, tag, pointer or end point.
  CollisionStruct r = Step({-5, 5, 0}, {2, 5, 0}, 1);
  drawable.outlineScale = {0, 1};
  EXPECT_EQ(Collision2D(r, &drawable), 0);
  drawable.outlineScale = {1, 1};
  drawable.tag = 0;
  EXPECT_EQ(Collision2D(r, &drawable), 0);
  EXPECT_EQ(Collision2D(r, nullptr), 0);
  EXPECT_EQ(CollisionOutline(r, nullptr), 0);
  // The tag has to be valid again, or the tag and not the NaN would cause the miss.
  drawable.tag = kTagDrawable2D;
  r.to.x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Collision2D(r, &drawable), 0);
  EXPECT_EQ(CollisionOutline(r, &square), 0);
}

}  // namespace
