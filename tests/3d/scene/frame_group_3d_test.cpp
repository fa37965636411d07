// Frame groups: one geometry child shown at a time, stepped on a timer
// forward, looping, back and forth, or through a frame map; the start
// delay of an automatic start from a frame number.
#include "engine/3d/scene/frame_group_3d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/three_d_module.h"
#include "engine/animation/animators/animate_frame.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Drives an AnimateFrame3D by hand and compares the one frame it shows with the frame expected.
// The fixture hangs a group with three geometry frames, A, B and C, under a world; the tests write
// style, frame map or position straight into the group and then play it. Play sends the timer
// events itself, so no clock takes part, and Shown turns the current frame into a name that can be
// compared. The remaining tests cover the start delay and what becomes of the frame list when
// children come, move away or are freed.
constexpr EngineModule kFrameTestModules[] = {kDrawingModule, k3DModule};

class FrameGroups : public testing::Test {
 protected:
  // Runs before the first fixture is built, so the classes are registered by the time context_ is
  // asked for them by name.
  static void SetUpTestSuite() { RegisterModules(kFrameTestModules); }
  void SetUp() override {
    world_ = context_.GetObjectClass("World3D")->NewObject("world", nullptr);
    group_ = dynamic_cast<AnimateFrame3D*>(context_.GetObjectClass("AnimateFrame3D")->NewObject("flip", world_));
    ASSERT_NE(group_, nullptr);
    for (const char* name : {"A", "B", "C"}) AddFrame(name);
  }
  void TearDown() override { TreeNode::Free(world_); }

  void AddFrame(const char* name) {
    NamedObject* frame = context_.GetObjectClass("Geometry")->NewObject(name, group_);
    // The new child is reported to the group by hand, once it already hangs under it.
    group_->WhenChildAdded(frame, 0);
  }
  // The current frame's name; "hidden" when it carries "Hidden".
  std::string Shown() {
    // A group without a current frame gives an empty string, which differs from "hidden": there
    // the frame exists but carries the flag.
    Object3D* frame = group_->CurrentFrameObject();
    if (!frame) return "";
    return frame->draw_style & kDrawStyleHidden ? "hidden" : frame->Name();
  }
  // What the group shows after each of `steps` timer steps.
  std::vector<std::string> Play(int steps) {
    // The list starts with the frame shown before playing, so n steps give at most n + 1 names. A
    // play that stops early gives fewer, since the loop also ends when playing turns false.
    std::vector<std::string> seen{Shown()};
    group_->ExecuteAnimation(kAnimatePlay);
    for (int k = 0; k < steps && group_->playing; ++k) {
      group_->WhenTimerEvent(kAnimateTimerFrame, nullptr);
      seen.push_back(Shown());
    }
    return seen;
  }

  AppContext context_;
  NamedObject* world_ = nullptr;
  AnimateFrame3D* group_ = nullptr;
};

using Shows = std::vector<std::string>;

TEST_F(FrameGroups, RegisteredAsAnAnimatedGroup) {
  EXPECT_EQ(group_->ObjTag3D(), 0x82101u);
  EXPECT_EQ(group_->ObjTag(), 0x1801001ul);
  EXPECT_EQ(group_->ObjTag2(), 5ul);
  EXPECT_EQ(group_->interval, 50);
  EXPECT_EQ(group_->Frames().size(), 3u);
}

TEST_F(FrameGroups, StepsThroughTheFramesByStyle) {
  struct Case {
    uint32_t style;
    Shows seen;
  };
  // PingPong turns round without showing C twice. With style 0 the play is still on when C
  // appears; it takes one more step, which stays on C, to end it.
  const Case cases[] = {
      {kAniFrameLoop, {"A", "B", "C", "A", "B"}},
      {kAniFramePingPong, {"A", "B", "C", "B", "A", "B"}},
      {0, {"A", "B", "C", "C"}},
  };
  for (const Case& c : cases) {
    group_->ExecuteAnimation(kAnimateBegin);
    group_->style = c.style;
    // Clears the direction so that the PingPong case cannot hand a backward run to the case after
    // it.
    group_->reversed = 0;
    group_->SetFrame(0, false);
    EXPECT_EQ(Play(int(c.seen.size()) - 1), c.seen) << "style " << c.style;
  }
  // Holds for the last case of the table, so the case with style 0 has to stay at the end.
  EXPECT_FALSE(group_->playing) << "without Loop or PingPong the play stops on the last frame";
}

TEST_F(FrameGroups, AFrameMapReordersAndRepeatsFrames) {
  group_->SetFrameMap({2, 0, 2});
  group_->style = kAniFrameLoop;
  group_->SetFrame(0, false);
  EXPECT_EQ(group_->FrameNumber(), 3);
  // Positions 0, 1 and 2 map to C, A and C; the loop then returns to position 0, which is C again.
  EXPECT_EQ(Play(3), (Shows{"C", "A", "C", "C"}));
}

TEST_F(FrameGroups, AnEmptyFrameMapDoesNotPlay) {
  // This map exists but has no entries, which is not the same as a null map. Both ways into a play
  // are tried: the play command and the start timer.
  group_->frame_map = NewStreamBlock(KernelType(kKernelInt), false, 0);
  ASSERT_NE(group_->frame_map, nullptr);
  group_->ExecuteAnimation(kAnimatePlay);
  EXPECT_FALSE(group_->playing);
  group_->WhenTimerEvent(kAnimateTimerStart, nullptr);
  EXPECT_FALSE(group_->playing);
}

TEST_F(FrameGroups, TheStartDelayComesFromAFrameNumber) {
  group_->SetAnimateStartFrame(11, 10);
  // Frame numbers count from 1: (11 - 1) frames at 10 a second make 1000 ms. Frame 0 gives no
  // negative delay but 0, which reads back as frame 1.
  EXPECT_EQ(group_->startDelay, 1000);
  EXPECT_EQ(group_->AnimateStartFrame(10), 11);
  group_->SetAnimateStartFrame(0, 10);
  EXPECT_EQ(group_->startDelay, 0);
  EXPECT_EQ(group_->AnimateStartFrame(10), 1);
  group_->interval = 100;
  group_->SetAnimateStartFrame(3, 0);
  // (3 - 1) frames of 100 ms each.
  EXPECT_EQ(group_->startDelay, 200) << "without a rate, one frame per interval";
}

TEST_F(FrameGroups, ANewGeometryChildBecomesTheLastFrame) {
  AddFrame("D");
  ASSERT_EQ(group_->Frames().size(), 4u);
  EXPECT_STREQ(group_->Frames().back()->Name(), "D");
  group_->ExecuteAnimation(kAnimateEnd);
  EXPECT_EQ(group_->GetFrame(), 3);
  EXPECT_EQ(Shown().back(), 'D');
}

TEST_F(FrameGroups, AFrameChangeHidesTheFrameShownSoFar) {
  group_->SetFrame(1, false);
  // The second change matters: it has to hide frame 1, which the first one made visible.
  group_->SetFrame(2, false);
  EXPECT_TRUE(group_->Frames()[1]->draw_style & kDrawStyleHidden);
  EXPECT_FALSE(group_->Frames()[2]->draw_style & kDrawStyleHidden);
  // The hidden flag and the list of top children must agree on which frame is shown.
  EXPECT_FALSE(group_->IsTopChild(DrawableOf(group_->Frames()[1])));
  EXPECT_TRUE(group_->IsTopChild(DrawableOf(group_->Frames()[2])));
}

TEST_F(FrameGroups, AFrameMovedAwayAndFreedIsNeverReached) {
  group_->SetFrame(2, false);
  Object3D* moved = group_->CurrentFrameObject();
  ASSERT_NE(moved, nullptr);
  // The group has to let go of the frame at this move, because the pointer is dead after the Free
  // below.
  moved->Reparent(world_);
  moved->RemoveForDelete();
  TreeNode::Free(moved);
  EXPECT_EQ(group_->CurrentFrameObject(), nullptr);
  EXPECT_EQ(group_->Frames().size(), 2u);
  // Six different values, so that any write to the box would show.
  XYZWHD box{1, 2, 3, 4, 5, 6};
  group_->BoundBox(box, 0);
  EXPECT_EQ(box, (XYZWHD{1, 2, 3, 4, 5, 6})) << "nothing measured without a frame";
}

TEST_F(FrameGroups, PositionsAreWrappedOrLimited) {
  group_->SetFrame(7, true);
  EXPECT_EQ(group_->GetFrame(), 1) << "7 wraps to 1 of 3";
  group_->SetFrame(7, false);
  EXPECT_EQ(group_->GetFrame(), 2) << "without wrapping the last frame";
  group_->SetFrame(-4, false);
  EXPECT_EQ(group_->GetFrame(), 0);
}

}  // namespace
