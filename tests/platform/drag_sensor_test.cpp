// What the drag sensors compute without a scene: the scale of a throw and
// the limit test that stops or turns back a glide->
#include "engine/platform/drag_sensor.h"

#include <gtest/gtest.h>

namespace {

TEST(DragSensorThrow, AThrowWithinOneMillisecondScalesByOne) {
  struct Case {
    uint32_t press;
    uint32_t release;
    float scale;
  };
  for (const Case& c : {Case{1000, 1000, 1.0f}, Case{1000, 1100, 0.1f}, Case{1000, 1050, 0.2f},
                        Case{0xFFFFFFF0u, 0x00000018u, 0.25f}}) {
    SensorPointer pointer;
    pointer.pressTime = c.press;
    pointer.releaseTime = c.release;
    EXPECT_FLOAT_EQ(pointer.ThrowScale(0.1f), c.scale) << c.press << " " << c.release;
  }
}

TEST(DragSensorLimits, APingPongGlideTurnsBackOnlyTheAxisPastItsLimit) {
  auto* glide = new SensorMove(0, nullptr, nullptr);
  glide->style = kKeepMotion | kPingPong;
  glide->max_limit = XYZ{1, 1, 1};
  glide->min_limit = XYZ{-1, -1, -1};
  glide->moving = true;
  glide->velocity = XYZ{0.5f, 0.25f, -0.125f};
  glide->LimitTest(XYZ{1.5f, 0, 0});
  EXPECT_EQ(glide->velocity, (XYZ{-0.5f, 0.25f, -0.125f}));
  // Still outside but already on its way back: left alone.
  glide->LimitTest(XYZ{1.2f, 0, 0});
  EXPECT_EQ(glide->velocity, (XYZ{-0.5f, 0.25f, -0.125f}));
  EXPECT_TRUE(glide->moving);
  TreeNode::Free(glide);
}

TEST(DragSensorLimits, WithoutPingPongAGlideStopsWhenNoAxisMovesAnyMore) {
  auto* glide = new SensorMove(0, nullptr, nullptr);
  glide->style = kKeepMotion;
  glide->limit = kDimensionX;
  glide->max_limit = XYZ{1, 0, 0};
  glide->min_limit = XYZ{-1, 0, 0};
  glide->moving = true;
  glide->velocity = XYZ{0.5f, 0, 0};
  glide->LimitTest(XYZ{0.5f, 50, 50});
  EXPECT_TRUE(glide->moving);
  glide->LimitTest(XYZ{1.5f, 0, 0});
  EXPECT_EQ(glide->velocity.x, 0);
  EXPECT_FALSE(glide->moving);
  TreeNode::Free(glide);
}

}  // namespace
