/*
 * Makes a rotation and a move through the key-point makers and plays them on the test's own clock,
 * checking what the makers return and where the actor gets to. Both tests drive the box that SetUp
 * places at the left of a holder two wide. The maker plays the first step of the rotation itself,
 * so of its 4 steps only 3 are left for RunOut to fire.
 */
#include "engine/animation/keyframe/key_point_maker.h"

#include <gtest/gtest.h>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/vector/vector_module.h"
#include "engine/platform/key_point_starters.h"
#include "engine/platform/named_drawing_object.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;

// The straight paths of the moves are outlines of the vector module.
class KeyPointMakerTest : public KeyframeTest {
 protected:
  static void SetUpTestSuite() {
    // This function hides the one in KeyframeTest, so the list has to hold the animation and
    // drawing modules as well, not just the vector module.
    static constexpr EngineModule kModules[] = {kDrawingModule, kVectorModule, kAnimationModule};
    RegisterModules(kModules);
  }
  void SetUp() override {
    holder_ = DrawableOf(Make("holder", "Sizable { width = 2; height = 1; object box : Blank { x = 0; y = 0; }; }"));
    ASSERT_NE(holder_, nullptr);
    box_ = DrawableOf(holder_->MyChild("box"));
    ASSERT_NE(box_, nullptr);
  }
  // Fires the animation's steps until it stops; the number fired.
  int RunOut(KPAnimation* animation) {
    // The limit of 100 ends the loop for an animation that does not stop. An empty timer list ends
    // it too, and that failed call is not counted.
    int fired = 0;
    while (animation->Status() != kAnimationIdle && fired < 100 && context_.FireNext()) ++fired;
    return fired;
  }

  NamedDrawingObject* holder_ = nullptr;
  NamedDrawingObject* box_ = nullptr;
};

TEST_F(KeyPointMakerTest, ARelativeRotationTurnsByItsAngleOverTheSteps) {
  ASSERT_NE(GetKeyPointAnimationMaker(), nullptr);
  auto* animation = dynamic_cast<KPAnimation*>(
      MakeRotatingAnimation(box_, nullptr, true, 1.0, 0, XYZ{0, 0, 1}, XYZ{0, 0, 0}, 4, 20));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->Actor(), box_);
  const auto armed = context_.ArmedFor(animation);
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].delay, 20u);
  EXPECT_EQ(RunOut(animation), 3);
  // A running animation of the name stays; a stopped one makes way.
  EXPECT_NE(MakeRotatingAnimation(box_, nullptr, true, 1.0, 0, XYZ{0, 0, 1}, XYZ{0, 0, 0}, 4, 20), nullptr);
  EXPECT_EQ(MakeRotatingAnimation(box_, nullptr, true, 1.0, 0, XYZ{0, 0, 1}, XYZ{0, 0, 0}, 4, 20), nullptr);
}

TEST_F(KeyPointMakerTest, AMoveGoesAlongItsLineAcrossTheHolder) {
  auto* animation = dynamic_cast<KPAnimation*>(
      MakeMovingAnimation(box_, nullptr, false, false, XYZ{0, 0, 0}, XYZ{1, 0, 0}, 5, 20));
  ASSERT_NE(animation, nullptr);
  float last = box_->Position().x;
  EXPECT_FLOAT_EQ(last, 0.0f);
  while (animation->Status() != kAnimationIdle && context_.FireNext()) {
    EXPECT_GT(box_->Position().x, last);
    last = box_->Position().x;
  }
  // The box starts at 0 in a holder 2 wide: the move has to carry it past 1 but not beyond 2.
  EXPECT_GT(last, 1.0f);
  EXPECT_LE(last, 2.0f);
}

}  // namespace
