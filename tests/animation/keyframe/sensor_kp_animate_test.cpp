#include "engine/animation/keyframe/sensor_kp_animate.h"

#include <gtest/gtest.h>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/platform/named_drawing_object.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;

enum : int { kPress = 1034, kRelease = 1035, kEnter = 1054, kLeave = 1055 };

class SensorKPAnimateTest : public KeyframeTest {
 protected:
  void SetUp() override {
    const char* section = "{ object s : KPSection { steps = 5; }; }";
    for (const char* name : {"grab", "lose", "press", "release"})
      animations_.push_back(dynamic_cast<KPAnimation*>(Make(name, std::string("KPAnimation ").append(section))));
    sensor_ = dynamic_cast<SensorKPAnimate*>(Make("pointer", R"(SensorKPAnimate {
      grab_animation = grab; lose_animation = lose; press_animation = press; release_animation = release; })"));
    target_ = DrawableOf(Make("target", "Blank { sensor = pointer; }"));
  }
  bool Running(int i) { return animations_[size_t(i)]->Status() != kAnimationIdle; }

  std::vector<KPAnimation*> animations_;
  SensorKPAnimate* sensor_ = nullptr;
  NamedDrawingObject* target_ = nullptr;
};

TEST_F(SensorKPAnimateTest, PointerEventsPlayAndPauseTheAnimations) {
  ASSERT_NE(sensor_, nullptr);
  ASSERT_NE(target_, nullptr);
  EXPECT_TRUE(sensor_->active);
  // The drawable tells the sensor it names.
  target_->TellSensor(nullptr, kEnter, nullptr);
  EXPECT_TRUE(Running(0));
  target_->TellSensor(nullptr, kLeave, nullptr);
  EXPECT_FALSE(Running(0));
  EXPECT_TRUE(Running(1));
  EXPECT_EQ(sensor_->WhenEvent(target_, kPress, nullptr), 1);
  EXPECT_TRUE(Running(2));
  sensor_->WhenEvent(target_, kRelease, nullptr);
  EXPECT_FALSE(Running(2));
  EXPECT_TRUE(Running(3));
}

TEST_F(SensorKPAnimateTest, AnInactiveSensorLetsTheEventsPass) {
  sensor_->active = 0;
  for (int code : {kEnter, kPress, kRelease, kLeave}) EXPECT_EQ(sensor_->WhenEvent(target_, code, nullptr), 0);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Running(i)) << i;
  EXPECT_TRUE(context_.armed.empty());
}

}  // namespace
