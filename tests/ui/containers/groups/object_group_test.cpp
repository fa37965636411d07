// Plain and animated groups: the group's rectangle is that of its
// children (hidden ones after the first left out), a move moves the
// children and not the group, an empty group has neither region nor
// extent; an animated group's start frames and times, its automatic start
// and the shared repaint of its animated children.
#include "engine/ui/containers/groups/object_group.h"

#include "engine/platform/key_point_animation.h"
#include "engine/ui/containers/groups/animate_group.h"
#include "tests/ui/containers/groups/group_tree_test.h"

namespace {

// An animation as the group sees one: an actor and nothing else.
class StandInAnimation : public KPAnimationInterface {
 public:
  explicit StandInAnimation(NamedObject* actor) : actor_(actor) {}
  NamedObject* AnimationObject() override { return nullptr; }
  NamedObject* Actor() override { return actor_; }
  void SetActor(NamedObject* actor) override { actor_ = actor; }
  unsigned long Style() override { return 0; }
  int PlayMode() override { return 0; }
  KPSectionInterface* CurrentSection() override { return nullptr; }
  void Start(unsigned short) override {}
  void Stop(unsigned short) override {}

 private:
  NamedObject* actor_;
};

class GroupGeometry : public GroupTreeTest {
 protected:
  void SetUp() override {
    GroupTreeTest::SetUp();
    group_ = Make<ObjectGroup>("Group", "group", root_);
    ASSERT_NE(group_, nullptr);
  }
  ObjectGroup* group_ = nullptr;
};

TEST_F(GroupGeometry, TheRectangleUnitesTheChildrenButHiddenOnesAfterTheFirst) {
  Sizable* first = Box("first", group_, 10, 20, 30, 40);
  Box("second", group_, 50, 60, 10, 10);
  Sizable* hidden = Box("hidden", group_, 200, 200, 10, 10);
  hidden->draw_style |= kDrawStyleHidden;
  XYWH rect;
  group_->SelfBoundRect(rect);
  EXPECT_EQ(rect, (XYWH{10, 20, 50, 50}));
  first->draw_style |= kDrawStyleHidden;
  group_->SelfBoundRect(rect);
  EXPECT_EQ(rect, (XYWH{10, 20, 50, 50})) << "the first child counts whatever its state";
}

TEST_F(GroupGeometry, MovingTheGroupMovesEachChildFromItsOwnPlace) {
  Sizable* a = Box("a", group_, 10, 20, 5, 5);
  Sizable* b = Box("b", group_, 100, 0, 5, 5);
  EXPECT_FALSE(group_->PositionConfigure(10, 5, 1));
  EXPECT_EQ(a->PositionBeforeTransform(), (XY{20, 25}));
  EXPECT_EQ(b->PositionBeforeTransform(), (XY{110, 5}));
  EXPECT_EQ(group_->PositionBeforeTransform(), (XY{0, 0}));
  EXPECT_EQ(group_->x, 0);
}

TEST_F(GroupGeometry, AnEmptyGroupHasNoRegionAndNoExtent) {
  os::Region region;
  EXPECT_FALSE(group_->GetThisClipRegion(true, region));
  XYWH rect{1, 1, 1, 1};
  group_->SelfBoundRect(rect);
  EXPECT_EQ(rect, zeroRect);
  XY at;
  WH size{1, 1};
  group_->ChildBoundRect(at, size, nullptr, nullptr);
  EXPECT_EQ(at, group_->DrawPositionBeforeTransform(nullptr));
  EXPECT_EQ(size, zeroSize);
}

TEST_F(GroupGeometry, TheGroupTakesTheClientAreaOfItsHolderAndPassesHitsOn) {
  auto* inner = Make<ObjectGroup>("Group", "inner", group_);
  EXPECT_EQ(inner->MySize(), (WH{400, 300})) << "groups between are passed over";
  unsigned long code = 0;
  NamedDrawingObject* hit = root_;
  EXPECT_EQ(group_->CheckHitState(1000, 1000, code, hit, nullptr, 0), 0.0f);
  EXPECT_EQ(code, 49153u);
  EXPECT_EQ(hit, nullptr);
}

class AnimateGroupTiming : public GroupTreeTest {};

TEST_F(AnimateGroupTiming, StartFramesAndStartTimesConvertAtTheFrameRate) {
  auto* group = Make<AnimateGroup>("AnimateGroup", "animated", root_);
  ASSERT_NE(group, nullptr);
  struct Case {
    int frame;
    float rate;
    int32_t interval;
    int32_t startTime;
  } cases[] = {
      {1, 25, 50, 0},      // the first frame starts at once
      {26, 25, 50, 1000},  // 25 frames at 25 a second
      {0, 25, 50, 0},      // frames below 1 start at once
      {11, 0, 50, 500},    // no rate: one frame per interval
      {21, 0, 0, 1000},    // no interval either: 20 a second
  };
  for (const Case& c : cases) {
    group->interval = c.interval;
    group->SetAnimateStartFrame(c.frame, c.rate);
    EXPECT_EQ(group->start_time, c.startTime) << "frame " << c.frame;
  }
  group->interval = 50;
  group->SetAnimateStartFrame(26, 25);
  EXPECT_EQ(group->AnimateStartFrame(25), 26);
  group->start_time = -1;
  EXPECT_EQ(group->AnimateStartFrame(25), 1);
}

TEST_F(AnimateGroupTiming, AnAutomaticStartWaitsItsTimeAndANegativeOneNeverComes) {
  struct Case {
    int32_t startTime;
    bool armed;
    uint32_t delay;
  } cases[] = {{0, true, 50}, {300, true, 300}, {-1, false, 0}};
  for (const Case& c : cases) {
    auto* group = Make<AnimateGroup>("AnimateGroup", "auto", root_);
    group->style = kAniGroupAutoStart;
    group->start_time = c.startTime;
    group->Initialize();
    const TimerEvent* pending = context_.timers.Current();
    EXPECT_EQ(pending != nullptr, c.armed) << "start_time " << c.startTime;
    if (pending) {
      EXPECT_EQ(pending->code, unsigned(kGroupTimerStart));
      EXPECT_EQ(pending->interval, c.delay);
    }
    group->RemoveForDelete();
    TreeNode::Free(group);
    EXPECT_EQ(context_.timers.Current(), nullptr) << "clearance removes the group's events";
  }
}

TEST_F(AnimateGroupTiming, AnimatedChildrenAreRepaintedTogetherUntilTheLastStops) {
  auto* group = Make<AnimateGroup>("AnimateGroup", "animated", root_);
  Sizable* a = Box("a", group, 10, 10, 20, 20);
  Sizable* b = Box("b", group, 100, 10, 20, 20);
  StandInAnimation moveA(a);
  StandInAnimation moveB(b);
  group->KPAnimationStart(&moveA);
  group->KPAnimationStart(&moveB);
  ASSERT_EQ(group->Entries().size(), 2u);
  EXPECT_EQ(group->running, 1);
  ASSERT_NE(context_.timers.Current(), nullptr);
  EXPECT_EQ(context_.timers.Current()->code, unsigned(kGroupTimerStep));

  // Both moved by a step: one tick takes both marks and keeps both.
  a->state |= kDrawStateChanged;
  b->state |= kDrawStateChanged;
  context_.timers.DeleteTimerEvent(group, kGroupTimerStep);
  group->WhenTimerEvent(kGroupTimerStep, nullptr);
  EXPECT_EQ(a->state & kDrawStateChanged, 0u);
  EXPECT_EQ(b->state & kDrawStateChanged, 0u);
  EXPECT_EQ(group->Entries().size(), 2u);
  EXPECT_NE(context_.timers.Current(), nullptr) << "the next tick is armed while entries remain";

  // A stopped animation and a removed child leave at the next tick.
  group->KPAnimationStop(&moveA);
  group->ClearChildRecord(b);
  context_.timers.DeleteTimerEvent(group, kGroupTimerStep);
  group->WhenTimerEvent(kGroupTimerStep, nullptr);
  EXPECT_TRUE(group->Entries().empty());
  EXPECT_EQ(group->running, 0);
  EXPECT_EQ(context_.timers.Current(), nullptr);
}

}  // namespace
