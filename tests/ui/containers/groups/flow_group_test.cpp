// Flowing groups: with spread 0 every random deviation is its mean, large
// spreads are cut to the size factor's bounds, the extent of an item along
// the flow in the clone and the one-per-child layouts, Loop wrapping the
// items past the track's end, and a run of steps on the group's timer.
#include "engine/ui/containers/groups/flow_group.h"

#include "engine/core/random.h"
#include "engine/platform/outline_curves.h"
#include "engine/ui/containers/groups/animate_group.h"
#include "tests/ui/containers/groups/group_tree_test.h"

namespace {

class FlowGroupItems : public GroupTreeTest {
 protected:
  void SetUp() override {
    GroupTreeTest::SetUp();
    track_ = new OutlineCurveLine("track", root_);
    const XYZ ends[] = {{0, 0.5f, 0}, {1, 0.5f, 0}};
    track_->SetControlPoints(ends);
    flow_ = Make<FlowGroup>("FlowGroup", "flow", root_);
    ASSERT_NE(flow_, nullptr);
    flow_->track = track_;
    track_->AddRefObject(flow_);
    leaf_ = Box("leaf", flow_, 0, 0, 100, 20);
  }
  FlowGroup* flow_ = nullptr;
  OutlineCurveLine* track_ = nullptr;
  Sizable* leaf_ = nullptr;
};

TEST_F(FlowGroupItems, WithSpreadZeroEveryFactorIsItsMean) {
  flow_->style = kFlowClone;
  flow_->number = 5;
  ASSERT_TRUE(flow_->Layout());
  ASSERT_EQ(flow_->Items().size(), 5u);
  for (const FlowItem& item : flow_->Items()) {
    EXPECT_EQ(item.sizeFactor, (XY{1, 1}));
    EXPECT_EQ(item.centreShift, zeroPoint);
    EXPECT_EQ(item.angleShift, 0);
    EXPECT_EQ(item.trackShift, zeroPoint);
    EXPECT_EQ(item.alpha, 1);
    EXPECT_EQ(item.red, 1);
    EXPECT_EQ(item.green, 1);
    EXPECT_EQ(item.blue, 1);
    EXPECT_EQ(item.flags & FlowItem::kOwnTransform, 0u) << "no track transform of its own";
  }
}

TEST_F(FlowGroupItems, ALargeSizeSpreadIsCutToTheFactorsBounds) {
  EngineSRand(7);
  flow_->style = kFlowClone;
  flow_->number = 50;
  flow_->size_shift = 1e6f;
  ASSERT_TRUE(flow_->Layout());
  int small = 0;
  int large = 0;
  for (const FlowItem& item : flow_->Items()) {
    EXPECT_EQ(item.sizeFactor.x, item.sizeFactor.y);
    small += item.sizeFactor.x == 0.0001f;
    large += item.sizeFactor.x == 10.0f;
  }
  EXPECT_EQ(small + large, 50) << "every draw lands beyond one bound";
  EXPECT_GT(small, 0);
  EXPECT_GT(large, 0);
}

TEST_F(FlowGroupItems, TheExtentAlongTheFlowDependsOnTheLayout) {
  // A child 100 wide in a group 400 wide at size 100 %: a quarter of the
  // track in the clone layout, the square of the share in the other.
  struct Case {
    uint32_t style;
    float first;
    float second;
  } cases[] = {{kFlowClone, 0.125f, 0.375f}, {0, 0.0003125f, 0.0009375f}};
  Box("other", flow_, 0, 0, 100, 20);
  for (const Case& c : cases) {
    flow_->style = c.style;
    flow_->number = 2;
    flow_->WhenAttributeChanged(&flow_->number);
    ASSERT_TRUE(flow_->Layout());
    ASSERT_EQ(flow_->Items().size(), 2u);
    EXPECT_NEAR(flow_->Items()[0].distance, c.first, 1e-6);
    EXPECT_NEAR(flow_->Items()[1].distance, c.second, 1e-6);
  }
}

TEST_F(FlowGroupItems, WithLoopItemsPastTheEndStartOverAtTheBeginning) {
  flow_->style = kFlowClone | kFlowLoop;
  flow_->number = 2;
  flow_->start = 0.9f;
  ASSERT_TRUE(flow_->Layout());
  const std::vector<FlowItem>& items = flow_->Items();
  EXPECT_NEAR(items[0].distance, 1.025f, 1e-5) << "the distance is kept";
  EXPECT_NEAR(items[0].position.x, 0.025f, 1e-4) << "the place is wrapped";
  EXPECT_NEAR(items[1].position.x, 0.275f, 1e-4);
  EXPECT_NEAR(items[1].position.y, 0.5f, 1e-4);
}

TEST_F(FlowGroupItems, WithoutLoopItemsPastTheEndGatherAtTheLastPlacedOne) {
  flow_->style = kFlowClone;
  flow_->number = 6;
  flow_->start = 0.5f;
  ASSERT_TRUE(flow_->Layout());
  const std::vector<FlowItem>& items = flow_->Items();
  EXPECT_NEAR(items[1].position.x, 0.875f, 1e-4);
  for (size_t i = 2; i < items.size(); ++i) EXPECT_EQ(items[i].position, items[1].position) << i;
}

TEST_F(FlowGroupItems, AHundredStepsOfFiftyMillisecondsRunTheTrackInFiveSeconds) {
  flow_->steps = 100;
  flow_->interval = 50;
  flow_->ExecuteAnimation(2);
  uint32_t elapsed = 0;
  int ticks = 0;
  while (flow_->start < 1 && ticks < 1000) {
    const TimerEvent* pending = context_.timers.Current();
    ASSERT_NE(pending, nullptr);
    ASSERT_EQ(pending->code, unsigned(kGroupTimerStep));
    elapsed += pending->interval;
    // As the queue hands the event out, then its handler.
    context_.timers.DeleteTimerEvent(flow_, kGroupTimerStep);
    flow_->WhenTimerEvent(kGroupTimerStep, nullptr);
    ++ticks;
  }
  EXPECT_EQ(ticks, 100);
  EXPECT_EQ(elapsed, 5000u);
  EXPECT_FLOAT_EQ(flow_->start, 1);
  EXPECT_EQ(flow_->current_step, 100);
  flow_->WhenTimerEvent(kGroupTimerStep, nullptr);
  EXPECT_FLOAT_EQ(flow_->start, 1) << "without Loop the flow stays at the end";
  EXPECT_EQ(flow_->current_step, 100);
  flow_->ExecuteAnimation(3);
  EXPECT_EQ(context_.timers.Current(), nullptr);
}

TEST_F(FlowGroupItems, EveryThirdStepAdvancesTheFrames) {
  flow_->style = kFlowClone;
  flow_->number = 1;
  flow_->frame_cycle = 3;
  ASSERT_TRUE(flow_->Layout());
  std::vector<int> marked;
  for (int step = 1; step <= 9; ++step) {
    flow_->ExecuteAnimation(4);
    flow_->Layout();
    if (flow_->Items()[0].flags & FlowItem::kAdvanceFrame) {
      marked.push_back(step);
      XYWH rect;
      flow_->SelfBoundRect(rect);  // applying the item takes the mark
    }
  }
  EXPECT_EQ(marked, (std::vector<int>{3, 6, 9}));
}

TEST_F(FlowGroupItems, ItemsScaleFromTheChildsOwnSizeNotFromThePreviousItems) {
  flow_->style = kFlowClone;
  flow_->number = 3;
  flow_->size_evolve.base.type->SetConstValue(&flow_->size_evolve.base, 50);
  for (int pass = 0; pass < 3; ++pass) {
    XYWH rect;
    flow_->SelfBoundRect(rect);
    EXPECT_NEAR(leaf_->SizeBeforeTransform().w, 50, 1e-3) << "pass " << pass;
    // New random deviations do not take the scaled size as the child's own.
    flow_->size_shift = 0;
    flow_->WhenAttributeChanged(&flow_->size_shift);
  }
}

}  // namespace
