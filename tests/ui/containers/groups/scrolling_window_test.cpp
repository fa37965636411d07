// Scrolling windows: the default step is five percent of the tiled
// object, a backward step while reversed moves forward, Begin and End stop
// the timer and put the offset back, the step timer runs until stopped,
// and a deleted object leaves a window that does nothing.
#include "engine/ui/containers/groups/scrolling_window.h"

#include "engine/ui/containers/groups/animate_group.h"
#include "tests/ui/containers/groups/group_tree_test.h"

namespace {

// Checks how a scrolling window moves its offset over its object, by sending it numeric animation
// commands and reading startx and starty back. The fixture gives a 40 x 50 window a 200 x 50 strip
// to scroll. Steps come straight from ExecuteAnimation or from a timer event delivered by hand, so
// the tests need not wait for the clock.
class ScrollingWindowSteps : public GroupTreeTest {
 protected:
  void SetUp() override {
    GroupTreeTest::SetUp();
    strip_ = Box("strip", root_, 0, 0, 200, 50);
    window_ = Make<ScrollingWindow>("ScrollingWindow", "window", root_);
    ASSERT_NE(window_, nullptr);
    window_->width = 40;
    window_->height = 50;
    window_->obj = strip_;
    // obj is assigned directly, so the window is also registered with the strip here; the deletion
    // test relies on obj turning null once the strip is freed.
    strip_->AddRefObject(window_);
    window_->Initialize();
  }
  Sizable* strip_ = nullptr;
  ScrollingWindow* window_ = nullptr;
};

TEST_F(ScrollingWindowSteps, TheDefaultStepIsFivePercentOfTheObject) {
  EXPECT_EQ(window_->xstep, 600500);
  EXPECT_NE(strip_->draw_style & kDrawStyleHidden, 0u) << "the object is drawn only through the window";
  // Five percent of 200 x 50 is 10 across and 2.5 down, so step number 3 below lands at 30.
  window_->ExecuteAnimation(4);
  EXPECT_NEAR(window_->startx, 10, 1e-4);
  EXPECT_NEAR(window_->starty, 2.5f, 1e-4);
  window_->ExecuteAnimation(7, 3);
  EXPECT_NEAR(window_->startx, 30, 1e-4) << "a step number places the offset";
}

TEST_F(ScrollingWindowSteps, ABackwardStepWhileReversedMovesForward) {
  window_->style = kScrollXPingPong;
  window_->xstep = 25;
  window_->ystep = 0;
  window_->x_reversed = 1;
  window_->startx = 50;
  // With x_reversed set, command 6 goes from 50 up to 75 and command 4 comes back to 50.
  window_->ExecuteAnimation(6);
  EXPECT_NEAR(window_->startx, 75, 1e-4);
  window_->ExecuteAnimation(4);
  EXPECT_NEAR(window_->startx, 50, 1e-4);
}

TEST_F(ScrollingWindowSteps, TheTimerStepsUntilStoppedAndBeginPutsTheOffsetBack) {
  window_->style = kScrollXLoop;
  window_->xstep = 30;
  window_->ystep = 0;
  window_->ExecuteAnimation(2);
  for (int tick = 0; tick < 3; ++tick) {
    const TimerEvent* pending = context_.timers.Current();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->code, unsigned(kGroupTimerStep));
    EXPECT_EQ(pending->interval, 50u);
    // The event is removed before it is delivered, so the one found on the next pass must have
    // been armed by the step itself.
    context_.timers.DeleteTimerEvent(window_, kGroupTimerStep);
    window_->WhenTimerEvent(kGroupTimerStep, nullptr);
  }
  EXPECT_NEAR(window_->startx, 90, 1e-4);
  for (unsigned short command : {0, 1}) {
    window_->ExecuteAnimation(2);
    // An offset other than 0 makes the reset visible.
    window_->startx = 60;
    window_->ExecuteAnimation(command);
    EXPECT_EQ(window_->running, 0) << command;
    EXPECT_EQ(window_->startx, 0) << command;
    EXPECT_EQ(context_.timers.Current(), nullptr) << command;
  }
}

TEST_F(ScrollingWindowSteps, ADeletedObjectLeavesAWindowThatDoesNothing) {
  strip_->RemoveForDelete();
  TreeNode::Free(strip_);
  EXPECT_EQ(window_->obj, nullptr);
  window_->ExecuteAnimation(2);
  window_->ExecuteAnimation(4);
  EXPECT_EQ(window_->running, 0);
  EXPECT_EQ(window_->startx, 0);
  EXPECT_EQ(context_.timers.Current(), nullptr);
}

}  // namespace
