// The frame animation as scripts make it: one frame shown at a time, frame
// maps, wrapping and stopping at the ends, runs on the timer forward, in a
// loop and back and forth, the animation commands and the start frames;
// picking, matrices and textures answered by the current frame.
#include "engine/animation/animators/animate_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/library/library_values.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/platform/object_tree_list.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/groups/trans_group.h"
#include "engine/ui/ui_module.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"
#include "tests/vector/modifiers/animator_test_support.h"

namespace {

// The matrix and picking tests put frames into UI groups and blanks, so more than the animation's
// own classes must be registered.
constexpr EngineModule kFrameTestModules[] = {kDrawingModule, kUiModule, kVectorModule, kAnimationModule};

using FrameContext = animator_testing::TimerQueueOf<AppContext>;

// The timers wait in context_ until a test calls Fire, so a run goes forward one step at a time
// without real waiting, and ArmedFor tells which timers an animation has pending.
class AnimateFrames : public AnimationScriptTestOf<FrameContext> {
 protected:
  static void SetUpTestSuite() { RegisterModules(kFrameTestModules); }

  // Three frames, with the style and attributes given.
  AnimateFrame* Flip(const std::string& attributes) {
    const std::string name = "flip" + std::to_string(++made_);
    auto* made = dynamic_cast<AnimateFrame*>(
        Make(name.c_str(), "AnimateFrame { " + attributes +
                         " object f0 : Blank {}; object f1 : Blank {}; object f2 : Blank {}; }"));
    EXPECT_NE(made, nullptr);
    // Configuring hides every frame but the current one, so tests can rely on frame 0 standing
    // alone. Animations made with Make directly must do this themselves.
    if (made) made->ConfigureChildren(nullptr);
    return made;
  }
  static void Discard(NamedObject* object) {
    // The object leaves the tree before its memory is freed, so the parent is not left pointing at
    // it.
    object->RemoveForDelete();
    TreeNode::Free(object);
  }
  // The frames not hidden, by index.
  static std::string Shown(AnimateFrame* flip) {
    std::string shown;
    const std::vector<NamedDrawingObject*> frames = flip->Frames();
    for (size_t i = 0; i < frames.size(); ++i)
      if (!(frames[i]->draw_style & kDrawStyleHidden)) shown += std::to_string(i);
    return shown;
  }
  // The frames shown after each of `steps` timer steps.
  std::string Run(AnimateFrame* flip, int steps) {
    std::string seen;
    // Fire answers false once no timer is left, so the result can be shorter than steps, and its
    // length then tells when the run ended.
    for (int i = 0; i < steps && context_.Fire(); ++i) seen += Shown(flip);
    return seen;
  }
  int made_ = 0;
};

TEST_F(AnimateFrames, AFrameMapShowsItsFramesInItsOrder) {
  AnimateFrame* flip = Flip("frame_map = (2, 0, 2, 1);");
  ASSERT_NE(flip, nullptr);
  // With a map, the number of frames is the number of map entries: 4, though there are only 3
  // children.
  EXPECT_EQ(flip->FrameNumber(), 4);
  std::string seen;
  for (int position = 0; position < 4; ++position) {
    flip->SetFrame(position, false);
    seen += Shown(flip);
  }
  // Position and frame index differ here: positions 0, 1, 2, 3 show frames 2, 0, 2, 1.
  EXPECT_EQ(seen, "2021");
  flip->ExecuteAnimation(kAnimateBegin);
  // The answer is the position, 3, while the frame on show is the one the map names there, 1.
  EXPECT_EQ(flip->ExecuteAnimation(kAnimateEnd), 3);
  EXPECT_EQ(Shown(flip), "1") << "End shows the last position";
}

TEST_F(AnimateFrames, SetFrameWrapsWithLoopAndStopsAtTheEndsWithout) {
  AnimateFrame* flip = Flip("");
  ASSERT_NE(flip, nullptr);
  EXPECT_EQ(Shown(flip), "0") << "configured, the first frame alone";
  struct Case {
    int frame;
    bool wrap;
    const char* shown;
  };
  // With three frames, 7 wraps to 7 - 6 = 1 or stops at the last, 2. In the same way -3 stops at
  // 0, or wraps by one full round to 0.
  for (const Case& c : {Case{7, true, "1"}, Case{7, false, "2"}, Case{-3, false, "0"}, Case{-3, true, "0"}}) {
    flip->SetFrame(c.frame, c.wrap);
    EXPECT_EQ(Shown(flip), c.shown) << c.frame << (c.wrap ? " wrapped" : "");
  }
}

TEST_F(AnimateFrames, ANegativeOrLongMapEntryShowsAFrameThatExists) {
  // The map length is still 3, so positions 1 and 2 are valid; only the entries stored there lie
  // outside the frames.
  AnimateFrame* flip = Flip("frame_map = (1, -4, 9);");
  ASSERT_NE(flip, nullptr);
  flip->SetFrame(1, false);
  EXPECT_EQ(Shown(flip), "0") << "a negative entry shows frame 0";
  EXPECT_EQ(flip->FrameObject(1), flip->Frames()[0]);
  flip->SetFrame(2, false);
  EXPECT_EQ(Shown(flip), "") << "an entry past the frames shows nothing";
  // Showing and looking up treat 9 differently: no frame is made visible, yet FrameObject clamps
  // to index 2. Code that uses FrameObject must not take its result for the visible frame.
  EXPECT_EQ(flip->FrameObject(2), flip->Frames()[2]) << "while the lookup gives the last frame";
}

TEST_F(AnimateFrames, RunsGoForwardLoopOrTurnAtTheEnds) {
  struct Case {
    const char* style;
    int steps;
    const char* seen;
    bool stillRunning;
  };
  // Frame 0 is on show before the first step, so each run starts with 1. The plain run needs a
  // third step to find the end, which repeats the 2, and the fourth finds no timer. Loop goes from
  // 2 to 0, and PingPong turns without showing an end frame twice.
  const Case cases[] = {
      {"", 4, "122", false},
      {"style = Loop;", 5, "12012", true},
      {"style = PingPong;", 7, "1210121", true},
  };
  for (const Case& c : cases) {
    AnimateFrame* flip = Flip(c.style);
    ASSERT_NE(flip, nullptr);
    flip->ExecuteAnimation(kAnimatePlay);
    EXPECT_EQ(context_.ArmedFor(flip).front().delay, 50u) << "every interval";
    EXPECT_EQ(Run(flip, c.steps), c.seen) << c.style;
    EXPECT_EQ(flip->running, c.stillRunning) << c.style;
    // Two of the three cases are still running here; stopping them first means no timer stays
    // armed for an object about to be freed.
    flip->ExecuteAnimation(kAnimateStop);
    Discard(flip);
  }
}

TEST_F(AnimateFrames, AutoStartPlaysAfterTheStartTime) {
  AnimateFrame* flip = Flip("style = (AutoStart, Loop);");
  ASSERT_NE(flip, nullptr);
  const auto armed = context_.ArmedFor(flip);
  ASSERT_EQ(armed.size(), 1u);
  // Only the start timer is armed at this point; the stepping timer has to wait until it has
  // fired.
  EXPECT_EQ(armed.front().code, uint32_t(kAnimateTimerStart));
  EXPECT_FALSE(flip->running) << "not before the start";
  // The first firing is the start itself and leaves frame 0 on show, so three firings advance two
  // frames.
  EXPECT_EQ(Run(flip, 3), "012") << "the start, then a step every interval";
  EXPECT_TRUE(flip->running);
  flip->ExecuteAnimation(kAnimateStop);
}

TEST_F(AnimateFrames, BackWrapsOnlyInALoop) {
  AnimateFrame* loop = Flip("style = Loop;");
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->ExecuteAnimation(kAnimateBack), 2);
  EXPECT_EQ(Shown(loop), "2");
  Discard(loop);
  AnimateFrame* plain = Flip("");
  ASSERT_NE(plain, nullptr);
  // At frame 0 without a loop there is nowhere to go back to, so both the answer and the frame
  // stay 0.
  EXPECT_EQ(plain->ExecuteAnimation(kAnimateBack), 0);
  EXPECT_EQ(plain->ExecuteAnimation(kAnimateNext), 1);
  // Next answers the new position but Goto one more than it: Goto 2 answers 3 while frame 2 is
  // shown.
  EXPECT_EQ(plain->ExecuteAnimation(kAnimateGoto, 2), 3) << "Goto answers n + 1";
  EXPECT_EQ(Shown(plain), "2");
}

TEST_F(AnimateFrames, OnlyDrawablesAreFramesAndAnEmptyMapDoesNotPlay) {
  auto* flip = dynamic_cast<AnimateFrame*>(
      Make("flip", "AnimateFrame { object f0 : Blank {}; object note : Object {}; object f1 : Blank {}; "
                   "object f2 : Blank {}; }"));
  ASSERT_NE(flip, nullptr);
  EXPECT_EQ(flip->FrameNumber(), 3);
  flip->SetFrameMap({});
  EXPECT_EQ(flip->frameMap, nullptr) << "an empty list removes the map";
  // SetFrameMap would remove an empty map, so a block of no entries is put in place directly. It
  // leaves nothing to play, although three frames exist.
  flip->frameMap = NewStreamBlock(KernelType(kKernelInt), false, 0);
  flip->ExecuteAnimation(kAnimatePlay);
  EXPECT_FALSE(flip->running);
  EXPECT_TRUE(context_.ArmedFor(flip).empty());
}

TEST_F(AnimateFrames, RemovingTheCurrentLastFrameMakesTheOneBeforeCurrent) {
  AnimateFrame* flip = Flip("");
  ASSERT_NE(flip, nullptr);
  flip->SetFrame(2, false);
  // Taken before the removal, as the list is built from the children and would no longer contain
  // the frame afterwards.
  NamedDrawingObject* last = flip->Frames()[2];
  last->RemoveForDelete();
  TreeNode::Free(last);
  // Position 2 no longer exists among the two frames left, so the current position has to come
  // down to 1.
  EXPECT_EQ(flip->GetFrame(), 1);
  EXPECT_EQ(flip->FrameNumber(), 2);
}

TEST_F(AnimateFrames, KeyPointAnimationsShowTheirFrameKeysOrTheirStepCounter) {
  AnimateFrame* keyed = Flip(
      "object keys : KPAnimation { style = AutoStart; object only : KPSection { steps = 3; interval = 20; "
      "object shown : KPFrame { start_frame = 2; end_frame = 0; }; }; };");
  ASSERT_NE(keyed, nullptr);
  // The key animation stands before the blanks in the script, so counting it would also shift the
  // index of each frame.
  EXPECT_EQ(keyed->FrameNumber(), 3) << "the animation is no frame";
  // The key goes from 2 to 0 over the section's 3 steps, giving 2, 1, 0. One more step is allowed
  // than the section has, to show that no further frame follows.
  EXPECT_EQ(Run(keyed, 4), "210") << "the key counts down";
  Discard(keyed);
  AnimateFrame* counted = Flip(
      "object keys : KPAnimation { style = AutoStart; object only : KPSection { steps = 3; interval = 20; }; };");
  ASSERT_NE(counted, nullptr);
  // Without a KPFrame the same three steps are used as frame numbers directly: 0, 1, 2.
  EXPECT_EQ(Run(counted, 4), "012") << "the step counter shows the frame";
}

TEST_F(AnimateFrames, TheCurrentFrameStandsForTheAnimationsPlaceAndSize) {
  auto* flip = dynamic_cast<AnimateFrame*>(
      Make("flip", "AnimateFrame { object f0 : Blank { x = 4; y = 6; width = 10; height = 5; }; "
                   "object f1 : Blank { x = 4; y = 6; width = 20; height = 10; }; }"));
  ASSERT_NE(flip, nullptr);
  flip->ConfigureChildren(nullptr);
  // The animation is given no size of its own in the script; the answer is the current frame's and
  // changes as soon as SetFrame does.
  EXPECT_EQ(flip->SizeBeforeTransform(), (WH{10, 5}));
  EXPECT_EQ(flip->PositionBeforeTransform(), (XY{4, 6}));
  flip->SetFrame(1, false);
  EXPECT_EQ(flip->SizeBeforeTransform(), (WH{20, 10}));
  EXPECT_TRUE(flip->SizeConfigure(40, 30, 0));
  // The state bit is set on the animation, and the refusal must hold although the same call worked
  // just above.
  flip->state |= kDrawStateInCursor;
  EXPECT_FALSE(flip->SizeConfigure(50, 50, 0)) << "not inside a cursor";
}

TEST_F(AnimateFrames, StartFramesCountFromTheStartTime) {
  AnimateFrame* flip = Flip("");
  ASSERT_NE(flip, nullptr);
  EXPECT_FLOAT_EQ(flip->AnimateStartFrame(20), 1);
  flip->startTime = 1000;
  // The second argument is the rate: 1000 ms at 20 frames a second is frame 20. The fresh
  // animation above answers 1 rather than 0.
  EXPECT_FLOAT_EQ(flip->AnimateStartFrame(20), 20);
  flip->SetAnimateStartFrame(-5, 20);
  // A negative frame would give a negative time, so the start is held at 0.
  EXPECT_EQ(flip->startTime, 0);
  flip->SetAnimateStartFrame(10, 0);
  // A rate of 0 falls back to the interval: 1000 / 50 = 20 frames a second, and 10 frames take 500
  // ms.
  EXPECT_EQ(flip->startTime, 500) << "at 1000 / interval frames a second";
}

TEST_F(AnimateFrames, AHugeFrameMapFromAScriptIsRefusedBeforeItIsTaken) {
  AnimateFrame* flip = Flip("");
  ASSERT_NE(flip, nullptr);
  // One more than the cap is the smallest count that must be refused.
  const uint32_t count = uint32_t(NamedDrawingObject::kMaxFrameMapEntries) + 1;
  TaggedValue huge;
  library_values::SetBlock(huge, kKernelIntegers, NewStreamBlock(KernelType(kKernelInt), false, count));
  EXPECT_FALSE(flip->AllowAttrChange(&flip->frameMap, huge));
  // The refused value was not handed over, so the test still owns the block and has to release it.
  huge.Clearance();
  EXPECT_EQ(flip->frameMap, nullptr);
}

// The names of the picked objects, children in brackets.
std::string Picked(ObjectTreeList* node) {
  std::string text;
  for (ObjectTreeList* n = node->FirstChild(); n; n = n->NextSibling()) {
    text += NamedObjectOf(n->object)->Name();
    // The recursion adds a space after every name, inside the brackets as well, which is why the
    // tests expect "flip(f1 ) ".
    if (n->FirstChild()) text += "(" + Picked(n) + ")";
    text += " ";
  }
  return text;
}

TEST_F(AnimateFrames, OnlyTheCurrentFrameIsPickedInARegion) {
  auto* flip = dynamic_cast<AnimateFrame*>(
      Make("flip", "AnimateFrame { object f0 : Blank { x = 4; y = 6; width = 10; height = 5; }; "
                   "object f1 : Blank { x = 4; y = 6; width = 20; height = 10; }; }"));
  ASSERT_NE(flip, nullptr);
  flip->ConfigureChildren(nullptr);
  flip->SetFrame(1, false);
  const DrawGC& gc = CurrentDrawGC();
  // Inside the second frame only.
  const os::Region inside(os::IRect{int(gc.PixelX(18)), int(gc.PixelY(8)), int(gc.PixelX(19)), int(gc.PixelY(9))});
  {
    ObjectTreeList list;
    flip->PickHit(list, inside, nullptr, nullptr, nullptr);
    EXPECT_EQ(Picked(&list), "flip(f1 ) ");
  }
  flip->SetFrame(0, false);
  {
    ObjectTreeList list;
    flip->PickHit(list, inside, nullptr, nullptr, nullptr);
    // The animation itself is still picked, without a child, and the hidden second frame must not
    // appear although it contains the region.
    EXPECT_EQ(Picked(&list), "flip ") << "the first frame ends before the region";
  }
}

TEST_F(AnimateFrames, TheCurrentFramesOwnMatrixStandsForTheAnimations) {
  auto* turned = dynamic_cast<TransGroup*>(
      Make("turned", "TransGroup { x = 0; y = 0; angle = 90; "
                     "object flip : AnimateFrame { "
                     "object big : TransGroup { x = 0; y = 0; scale = (2, 3); }; "
                     "object plain : TransGroup { x = 0; y = 0; }; }; }"));
  ASSERT_NE(turned, nullptr);
  auto* flip = dynamic_cast<AnimateFrame*>(NamedObjectOf(turned->MyChild("flip")));
  ASSERT_NE(flip, nullptr);
  flip->ConfigureChildren(nullptr);
  NamedDrawingObject* big = flip->FrameObject(0);
  // The matrices come out of float products taken along different paths, so they are compared
  // within a tolerance and not bit for bit.
  const auto same = [](const Matrix3& a, const Matrix3& b) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        if (std::abs(a[r][c] - b[r][c]) > 1e-5f) return false;
    return true;
  };
  Matrix3 outer{};
  ASSERT_TRUE(turned->GetTransformMatrix(outer));
  Matrix3 ofFrame{};
  ASSERT_TRUE(big->GetTransformMatrix(ofFrame));
  Matrix3 ofFlip{};
  ASSERT_TRUE(flip->GetTransformMatrix(ofFlip));
  EXPECT_TRUE(same(ofFlip, ofFrame)) << "the parent's matrix, then the frame's own";
  EXPECT_FALSE(same(ofFlip, outer));
  // After a given matrix only the frame's own follows.
  Matrix3 given{};
  // A null second matrix means there is nothing to start from, so the result is the frame's own
  // matrix and the parent's turn is left out.
  ASSERT_TRUE(flip->GetTransformMatrix(given, nullptr));
  EXPECT_TRUE(same(given, *big->GetSelfTransformMatrix()));
  Matrix3 after{};
  ASSERT_TRUE(flip->GetTransformMatrix(after, &outer));
  Matrix3 expected{};
  // The order counts: a quarter turn and the unequal scale (2, 3) give different products when
  // swapped, so a reversed multiplication would be noticed.
  array_multiplication_333(outer, *big->GetSelfTransformMatrix(), expected);
  EXPECT_TRUE(same(after, expected));
  // A frame without a matrix of its own leaves the parent's alone.
  flip->SetFrame(1, false);
  Matrix3 plain{};
  ASSERT_TRUE(flip->GetTransformMatrix(plain));
  EXPECT_TRUE(same(plain, outer));
  // With a matrix given and nothing of the frame's own to add, the call answers false. Without
  // one, as just above, it succeeds with the parent's.
  EXPECT_FALSE(flip->GetTransformMatrix(plain, &outer));
}

// A frame with a texture of its own, which tells the mode it was asked in.
class TexturedFrame : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  V3DTexture* CreateTextureHandle(int mode, bool /*mipmap*/) override {
    askedMode = mode;
    // Hands out the address of its own member, so comparing pointers tells which frame was asked.
    // The texture lives as long as the frame and must not be freed by the caller.
    return &texture;
  }
  V3DTexture texture;
  int askedMode = -1;
};

TEST_F(AnimateFrames, TheTextureIsTheCurrentFrames) {
  auto* flip = dynamic_cast<AnimateFrame*>(Make("flip", "AnimateFrame { }"));
  ASSERT_NE(flip, nullptr);
  EXPECT_EQ(flip->CreateTextureHandle(1, false), nullptr) << "no frames, no texture";
  // The frames are made in C++ with flip as their parent, which makes them its children in this
  // order, as if a script had listed them.
  auto* first = new TexturedFrame(ClassIdByName("Drawable"), "first", flip);
  auto* second = new TexturedFrame(ClassIdByName("Drawable"), "second", flip);
  // Needed again because the frames were added after the animation was made.
  flip->ConfigureChildren(nullptr);
  EXPECT_EQ(flip->CreateTextureHandle(8, false), &first->texture);
  EXPECT_EQ(first->askedMode, 8);
  flip->SetFrame(1, false);
  EXPECT_EQ(flip->CreateTextureHandle(8, false), &second->texture);
}

}  // namespace
