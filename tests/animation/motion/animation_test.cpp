#include "engine/animation/motion/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/library/object_groups.h"
#include "engine/script/module_registry.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/dictionary.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;

class MotionAnimationTest : public KeyframeTest {
 protected:
  // A 10 × 10 actor "box" at (0, 0) that counts its ends and stops.
  void SetUp() override {
    box_ = DrawableOf(Make("box", R"(Blank {
      x = 0; y = 0; width = 10; height = 10;
      ends : Int = 0;
      stops : Int = 0;
      func OnAnimationEnd(animation: Animation) { ends = ends + 1; }
      func OnAnimationStop(animation: Animation) { stops = stops + 1; }
    })"));
    ASSERT_NE(box_, nullptr);
  }
  Animation* Motion(const std::string& attributes) {
    return dynamic_cast<Animation*>(Make("m", "Animation { actor = box; " + attributes + " }"));
  }
  // Fires the animation's steps until it ends or `limit` steps are taken;
  // answers the steps taken, the first one (made by the start) included.
  int RunToEnd(Animation* motion, int limit = 1000) {
    motion->ExecuteAnimation(kAnimatePlay);
    int steps = 1;
    while (!(motion->State() & kMotionEnded) && steps < limit && context_.Fire()) ++steps;
    return steps;
  }

  NamedDrawingObject* box_ = nullptr;
};

TEST_F(MotionAnimationTest, AStandingActorEndsTheRunOnItsFirstStep) {
  Animation* motion = Motion("initial_speed = 0;");
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(RunToEnd(motion), 1);
  EXPECT_EQ(motion->State(), kMotionEnded);
  EXPECT_EQ(IntOf(box_, "ends"), 1);
  EXPECT_TRUE(context_.ArmedFor(motion).empty());
}

TEST_F(MotionAnimationTest, ResistanceTakesATenthOfTheSpeedEachStepUntilItStands) {
  // Without the pull, which would keep the actor falling.
  Animation* motion = Motion("initial_speed = 1.0; resistance = 0.1; attraction = 0;");
  ASSERT_NE(motion, nullptr);
  motion->ExecuteAnimation(kAnimatePlay);
  const float startX = 5;  // the box's centre
  EXPECT_NEAR(motion->Speed(), 0.9f, 1e-6);
  context_.Fire();
  EXPECT_NEAR(motion->Speed(), 0.81f, 1e-6);
  int steps = 2;
  while (!(motion->State() & kMotionEnded) && context_.Fire()) ++steps;
  // 0.9 to the 59th is the first power at most 0.002.
  EXPECT_EQ(steps, 59);
  EXPECT_EQ(motion->Age(), 59 * 50);
  EXPECT_NEAR(motion->CurrentPosition().x - startX, 10 * (1 - std::pow(0.9, 59)), 1e-3);
  EXPECT_EQ(IntOf(box_, "ends"), 1);
}

TEST_F(MotionAnimationTest, ALifeOfOneSecondEndsTheRunAfterTwentyStepsEachOneHeard) {
  Animation* motion = Motion(
      "initial_speed = 1.0; life = 1000; style = (EvolveCallback); heard : Int = 0; last : Int = 0; "
      "func OnEvolveStep(age: Int) { heard = heard + 1; last = age; }");
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(RunToEnd(motion), 20);
  EXPECT_EQ(IntOf(motion, "heard"), 20);
  EXPECT_EQ(IntOf(motion, "last"), 1000);
  EXPECT_EQ(context_.now, 1000u + 19 * 50);
  // The actor stands where the 19th step put it: 19 pixels to the right.
  EXPECT_NEAR(box_->PositionBeforeTransform().x, 19, 1e-3);
}

TEST_F(MotionAnimationTest, ATargetWithinOneStepIsReachedAndTheRunGoesOnUntilStopped) {
  Animation* motion = Motion("initial_speed = 0.5; target = (5.3, 5, 0);");
  ASSERT_NE(motion, nullptr);
  motion->ExecuteAnimation(kAnimatePlay);
  EXPECT_TRUE(motion->State() & kMotionArrived);
  EXPECT_NEAR(motion->CurrentPosition().x, 5.3f, 1e-4);
  for (int i = 0; i < 5; ++i) context_.Fire();
  EXPECT_NEAR(box_->PositionBeforeTransform().x, 0.3f, 1e-4);
  EXPECT_FALSE(motion->State() & kMotionEnded);
  motion->ExecuteAnimation(kAnimateStop);
  EXPECT_EQ(motion->State(), kMotionEnded);
  EXPECT_EQ(IntOf(box_, "stops"), 1);
  EXPECT_EQ(IntOf(box_, "ends"), 0);
  EXPECT_TRUE(context_.ArmedFor(motion).empty());
}

TEST_F(MotionAnimationTest, AnActorBouncesOffAMemberOfItsObstacleGroup) {
  // The wall's hit animation stands still: each play ends at once and the
  // wall counts it.
  NamedDrawingObject* wall = DrawableOf(Make("wall", R"(Blank {
    x = 40; y = -20; width = 10; height = 50;
    hits : Int = 0;
    func OnAnimationEnd(animation: Animation) { hits = hits + 1; }
    object hit_animation : Animation { actor = wall; initial_speed = 0; };
  })"));
  ASSERT_NE(wall, nullptr);
  new GroupItem(GetObjectGroup("walls", true), wall);
  Animation* motion = Motion("initial_speed = 4.0; life = 2000; collision = \"walls\";");
  ASSERT_NE(motion, nullptr);
  motion->ExecuteAnimation(kAnimatePlay);
  float furthest = 0;
  while (!(motion->State() & kMotionEnded) && context_.Fire())
    furthest = std::max(furthest, motion->CurrentPosition().x);
  // The centre turns at the wall's face (x 40) and travels back left.
  EXPECT_LE(furthest, 40.0f);
  EXPECT_GT(furthest, 35.0f);
  EXPECT_LT(motion->CurrentDirection().x, 0);
  EXPECT_LT(box_->PositionBeforeTransform().x, -80);
  EXPECT_EQ(IntOf(wall, "hits"), 1);
}

TEST_F(MotionAnimationTest, AFaceLockedOnAPointBehindTurnsAboutTheUpAxis) {
  Animation* motion = Motion("initial_speed = 1.0; attraction = 0; life = 1000;");
  ASSERT_NE(motion, nullptr);
  motion->ExecuteAnimation(kAnimatePlay);
  const XYZ at = motion->CurrentPosition();
  motion->LockFaceTo(XYZ{at.x - 10, at.y, at.z});
  EXPECT_TRUE(motion->State() & kMotionFaceTurning);
  context_.Fire();
  const XYZ face = motion->FaceDirection();
  EXPECT_NEAR(face.x, std::cos(0.05), 1e-5);
  EXPECT_NEAR(std::fabs(face.z), std::sin(0.05), 1e-5);
  EXPECT_FLOAT_EQ(face.y, 0);
  // The way itself is kept while the face turns.
  EXPECT_FLOAT_EQ(motion->CurrentDirection().x, 1);
}

TEST_F(MotionAnimationTest, ARunWithoutAnIntervalDoesNotStartAndSaysSoOnce) {
  Animation* motion = Motion("interval = 0;");
  ASSERT_NE(motion, nullptr);
  testing::internal::CaptureStderr();
  motion->ExecuteAnimation(kAnimatePlay);
  motion->ExecuteAnimation(kAnimatePlay);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(motion->State() & kMotionRunning);
  EXPECT_TRUE(context_.ArmedFor(motion).empty());
  const size_t first = said.find("does not start");
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find("does not start", first + 1), std::string::npos) << said;
}

// The media calls the obstacles' sounds go through, noted instead of
// played.
std::vector<std::string> g_soundsPlayed;

bool NoteSound(NamedObject* sound, const char*, unsigned char) {
  g_soundsPlayed.emplace_back(sound && sound->Name() ? sound->Name() : "");
  return true;
}

void RegisterNotedSounds(ModuleRegistrar& registrar) { registrar.Sounds(SoundHooks{NoteSound}); }

constexpr EngineModule kMotionSoundModules[] = {kDrawingModule, kAnimationModule, {"noted sounds", RegisterNotedSounds}};

class MotionImpactTest : public MotionAnimationTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kMotionSoundModules); }
  void SetUp() override {
    MotionAnimationTest::SetUp();
    g_soundsPlayed.clear();
  }
};

TEST_F(MotionImpactTest, AStruckWallSoundsAndItsSensorIsToldOfTheImpact) {
  // The wall's sensor here is a standing animation of another box, which
  // an impact sets moving.
  Make("ball", "Blank { x = 100; y = 0; width = 2; height = 2; }");
  auto* struck = dynamic_cast<Animation*>(Make("kick", "Animation { actor = ball; initial_speed = 0; }"));
  NamedDrawingObject* wall = DrawableOf(Make("wall", R"(Blank {
    x = 40; y = -20; width = 10; height = 50;
    object hit_sound : Object { };
  })"));
  ASSERT_NE(struck, nullptr);
  ASSERT_NE(wall, nullptr);
  wall->sensor = struck;
  new GroupItem(GetObjectGroup("walls", true), wall);
  Animation* motion = Motion("initial_speed = 4.0; attraction = 0; life = 2000; collision = \"walls\";");
  ASSERT_NE(motion, nullptr);
  motion->ExecuteAnimation(kAnimatePlay);
  while (!(motion->State() & kMotionEnded) && !(struck->State() & kMotionRunning) && context_.Fire()) {
  }
  EXPECT_EQ(g_soundsPlayed, std::vector<std::string>{"hit_sound"});
  // The struck run moves off with the impact of the step that struck, to
  // the right.
  ASSERT_TRUE(struck->State() & kMotionRunning);
  const XYZ impact = g_appContext->pickInfo.impact;
  EXPECT_GT(impact.x, 0);
  EXPECT_EQ(impact.y, 0);
  EXPECT_NEAR(struck->Speed(), impact.x, 1e-5);
  EXPECT_NEAR(struck->CurrentDirection().x, 1.0f, 1e-5);
  wall->sensor = nullptr;
}

TEST_F(MotionImpactTest, AnImpactOnAMovingRunJoinsItsVelocity) {
  Animation* motion = Motion("initial_speed = 3.0; attraction = 0;");
  ASSERT_NE(motion, nullptr);
  motion->ExecuteAnimation(kAnimatePlay);
  g_appContext->pickInfo.impact = XYZ{0, 4, 0};
  EXPECT_EQ(motion->ActionNotify(nullptr, kActionImpact, nullptr), 0);
  EXPECT_NEAR(motion->Speed(), 5.0f, 1e-5);
  EXPECT_NEAR(motion->CurrentDirection().x, 0.6f, 1e-5);
  EXPECT_NEAR(motion->CurrentDirection().y, 0.8f, 1e-5);
  EXPECT_EQ(motion->ActionNotify(nullptr, 65, nullptr), 1);
}

}  // namespace
