/*
 * Applies single animation steps to drawables and then checks where they collide with obstacles. A
 * fake animation carries one section with one interpolator; a test writes style, kind, mode and
 * point there, calls the step on a drawable and reads its position, size and state. A coordinate
 * of 100000 means that the value is not set. Drawables are tree nodes made with new and released
 * with TreeNode::Free, and releasing a holder takes its children with it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/geometry/collision/collision.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/sizable.h"
#include "tests/platform/drawable_fixture.h"
#include "tests/platform/key_point_stand_ins.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// A section listing its one interpolator.
class FakeSection : public StandInSection {
 public:
  // The list points at this object's own member, so a copied section would still refer to the
  // interpolator of the first one.
  FakeSection() { listed = {&interpolator}; }
  StandInInterpolator interpolator;
};

// An animation object with a fixed actor and style.
class FakeAnimation : public NamedObject, public KPAnimationInterface {
 public:
  // The cast selects the constructor overload that takes a NamedNode as parent; the animation
  // stands outside any tree.
  FakeAnimation() : NamedObject(KernelType(kKernelObject)->ClassID(), "kpa", static_cast<NamedNode*>(nullptr)) {}
  NamedObject* AnimationObject() override { return this; }
  NamedObject* Actor() override { return actor; }
  void SetActor(NamedObject* a) override { actor = a; }
  unsigned long Style() override { return style; }
  int PlayMode() override { return 0; }
  // Points into this object, so the section is valid only as long as the animation is.
  KPSectionInterface* CurrentSection() override { return &section; }
  void Start(unsigned short) override {}
  void Stop(unsigned short) override {}

  NamedObject* actor = nullptr;
  unsigned long style = 0;
  FakeSection section;
};

// Records the actions it hears.
class ListeningDrawable : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  // Notes each call as the sender's label and the code, such as "item 39", so a test can compare
  // both at once.
  int ActionNotify(NamedObject* from, unsigned short code, void*) override {
    actions.push_back(Label(from) + " " + std::to_string(code));
    return 0;
  }
  std::vector<std::string> actions;
};

class DrawableAnimationTest : public DrawableTest {
 protected:
  // The step needs a rectangle and a clip region, but the tests do not look at either afterwards.
  XYWH rect{0, 0, 0, 0};
  ClipRegion region;
};

TEST_F(DrawableAnimationTest, RelativePositionsMoveOnlyTheSetAxes) {
  RecordingDrawable* item = Make("item", nullptr);
  item->x = 10;
  item->y = 5;
  std::unique_ptr<FakeAnimation, NodeFree> owned(new FakeAnimation);
  FakeAnimation& animation = *owned;
  animation.section.style = kInterpolatePositionRelative;
  // x moves by 3, from 10 to 13. The 100000 marks y as not set, so it stays 5 instead of being
  // moved by that amount.
  animation.section.interpolator.point = XYZ{3, 100000, 0};
  // The step returns the section it applied.
  EXPECT_EQ(item->KPAnimationStep(&animation, rect, region), &animation.section);
  EXPECT_EQ(item->x, 13);
  EXPECT_EQ(item->y, 5);
  EXPECT_TRUE(item->state & kDrawStateChanged);
  TreeNode::Free(item);
}

TEST_F(DrawableAnimationTest, AnUnsetScaleChangesNothing) {
  auto* item = new Sizable(drawableClass->ClassID(), "item", nullptr);
  item->width = 10;
  item->height = 10;
  std::unique_ptr<FakeAnimation, NodeFree> owned(new FakeAnimation);
  FakeAnimation& animation = *owned;
  animation.section.interpolator.kind = kInterpolateScale;
  // One missing axis is enough to skip the whole scale: x is set to 20 here, yet the width stays
  // 10 and no change is marked.
  animation.section.interpolator.point = XYZ{20, 100000, 1};
  item->KPAnimationStep(&animation, rect, region);
  EXPECT_EQ(item->width, 10);
  EXPECT_FALSE(item->state & kDrawStateChanged);
  animation.section.interpolator.point = XYZ{20, 30, 1};
  item->KPAnimationStep(&animation, rect, region);
  // The point holds the new size itself and not a factor, so 10 by 10 becomes 20 by 30.
  EXPECT_EQ(item->MySize(), (WH{20, 30}));
  TreeNode::Free(item);
}

TEST_F(DrawableAnimationTest, ModeOneDrivesTheChildrenAndMarksTheParent) {
  RecordingDrawable* holder = Make("holder", nullptr);
  RecordingDrawable* a = Make("a", holder);
  RecordingDrawable* b = Make("b", holder);
  // The children need a real position for a relative move to start from. The holder's is left
  // unset.
  a->x = a->y = b->x = b->y = 0;
  std::unique_ptr<FakeAnimation, NodeFree> owned(new FakeAnimation);
  FakeAnimation& animation = *owned;
  animation.section.style = kInterpolatePositionRelative;
  // Mode 1 passes the step on to the children instead of applying it to the object it was called
  // on.
  animation.section.interpolator.mode = 1;
  animation.section.interpolator.point = XYZ{1, 2, 0};
  holder->KPAnimationStep(&animation, rect, region);
  EXPECT_EQ(a->x, 1);
  EXPECT_EQ(b->y, 2);
  // The holder itself was not moved, as its x is still the mark for an unset value.
  EXPECT_EQ(holder->x, 100000);
  EXPECT_TRUE(holder->state & kDrawStateChanged);
  // The change is marked on the parent alone, not on each child that moved.
  EXPECT_FALSE(a->state & kDrawStateChanged);
  // The mode has to read 1 again after the step, or the next one would move the holder instead of
  // its children.
  EXPECT_EQ(animation.section.interpolator.mode, 1);
  TreeNode::Free(holder);
}

TEST_F(DrawableAnimationTest, StartAndStopTellTheActorAndHideItWhenAsked) {
  RecordingDrawable* actor = Make("actor", nullptr);
  actor->handlers = {{"OnKPAnimationStart", 0}, {"OnKPAnimationStop", 0}};
  std::unique_ptr<FakeAnimation, NodeFree> owned(new FakeAnimation);
  FakeAnimation& animation = *owned;
  animation.actor = actor;
  // With this style the stop also sets the hidden flag on the actor, in addition to calling its
  // handler.
  animation.style = kInterpolateHideWhenStop;
  actor->KPAnimationStart(&animation);
  actor->KPAnimationStop(&animation);
  EXPECT_THAT(actor->CalledHandlers(), ElementsAre("OnKPAnimationStart", "OnKPAnimationStop"));
  EXPECT_TRUE(actor->draw_style & kDrawStyleHidden);
  TreeNode::Free(actor);
}

TEST_F(DrawableAnimationTest, AHiddenObjectTellsItsParentInsteadOfRedrawing) {
  auto* holder = new ListeningDrawable(drawableClass->ClassID(), "holder", nullptr);
  RecordingDrawable* item = Make("item", holder);
  item->draw_style |= kDrawStyleHidden;
  // A change is pending, which would call for a redraw if the object were visible. The step clears
  // it even so, after sending code 39 to the parent.
  item->state |= kDrawStateChanged;
  item->DoAnimationStep(0, 0);
  EXPECT_THAT(holder->actions, ElementsAre("item 39"));
  EXPECT_FALSE(item->state & kDrawStateChanged);
  TreeNode::Free(holder);
}

TEST_F(DrawableAnimationTest, AnObjectThatNothingDrivesHasNoAnimation) {
  RecordingDrawable* item = Make("item", nullptr);
  List<NamedObject*> found;
  EXPECT_EQ(item->IsAnimateObj(found), nullptr);
  EXPECT_TRUE(found.Empty());
  TreeNode::Free(item);
}

TEST_F(DrawableAnimationTest, CollisionDetectMeetsADrawableObstacleInItsFrame) {
  RecordingDrawable* mover = Make("mover", nullptr);
  auto* wall = new Sizable(drawableClass->ClassID(), "wall", nullptr);
  wall->x = 10;
  wall->y = 0;
  wall->width = 2;
  wall->height = 10;
  List<NamedObject*> obstacles;
  CollisionStruct collision;
  collision.from = XYZ{0, 5, 0};
  // The step ends inside the wall, which spans x 10 to 12, and the contact is where it crosses the
  // side at x 10.
  collision.to = XYZ{11, 5, 0};
  EXPECT_FALSE(mover->CollisionDetect(mover, collision, obstacles, 0));
  auto* other = new SoundStub("other", nullptr);
  // Comes before the wall in the list, so the search has to pass over it and go on to the next
  // obstacle.
  obstacles.Append(other);  // neither a drawable nor a 3D object: skipped
  obstacles.Append(wall);
  EXPECT_TRUE(mover->CollisionDetect(mover, collision, obstacles, 0));
  EXPECT_NEAR(collision.contact.x, 10, 1e-4);
  EXPECT_NEAR(collision.contact.y, 5, 1e-4);
  // The step itself is left as it was.
  EXPECT_EQ(collision.from.x, 0);
  // Ends at x 5, short of the wall.
  collision.to = XYZ{5, 5, 0};
  EXPECT_FALSE(mover->CollisionDetect(mover, collision, obstacles, 0));
  EXPECT_FALSE(mover->CollisionDetect(nullptr, collision, obstacles, 0));
  TreeNode::Free(mover);
  TreeNode::Free(wall);
  TreeNode::Free(other);
}

}  // namespace

namespace {

// A wall whose outline, a triangle in unit space, is the shape it collides as.
class TriangleWall : public Sizable {
 public:
  using Sizable::Sizable;
  using NamedDrawingObject::GetOutline;
  // Replaces the drawable's own outline in the collision test. The pointer is null until a test
  // sets it, which must happen before any detection.
  Outline* GetOutline() override { return triangle; }
  OutlineCurveLine* triangle = nullptr;
};

TEST_F(DrawableAnimationTest, CollisionDetectMeetsADrawableAsItsOwnOutline) {
  RecordingDrawable* mover = Make("mover", nullptr);
  auto* wall = new TriangleWall(drawableClass->ClassID(), "wall", nullptr);
  wall->x = 10;
  wall->width = 10;
  wall->height = 10;
  wall->triangle = new OutlineCurveLine(nullptr, wall);
  // The last point repeats the first and closes the shape. Scaled to the wall's 10 by 10, the
  // sloping side runs from the far end of the top edge to the far end of the left one.
  wall->triangle->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
  wall->triangle->Initialize();
  List<NamedObject*> obstacles;
  obstacles.Append(wall);
  CollisionStruct collision;
  collision.from = XYZ{0, 8, 0};
  collision.to = XYZ{18, 8, 0};  // inside the wall's box, beside the triangle
  EXPECT_FALSE(mover->CollisionDetect(mover, collision, obstacles, 0));
  // At y 2 the sloping side is at x 18, so a step ending at 12 is inside. At y 8 it was at x 12,
  // and the end at 18 lay beyond it.
  collision.from = XYZ{0, 2, 0};
  collision.to = XYZ{12, 2, 0};
  EXPECT_TRUE(mover->CollisionDetect(mover, collision, obstacles, 0));
  EXPECT_NEAR(collision.contact.x, 10, 1e-4);
  EXPECT_NEAR(collision.contact.y, 2, 1e-4);
  TreeNode::Free(mover);
  TreeNode::Free(wall);
}

}  // namespace
