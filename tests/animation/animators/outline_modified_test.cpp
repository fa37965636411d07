// The modified outline: it answers as its source changed by the modifier,
// as the source alone without a modifier, with the empty answers without a
// source, and makes its copy again after a change.
#include "engine/animation/animators/outline_modified.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace {

// Moves every outline it is handed right by `shift` and counts the copies.
class ShiftingModifier : public Modifier {
 public:
  // Takes the class id from outside, so the object passes as the registered "Modifier" class,
  // which makes nothing when asked by name.
  ShiftingModifier(unsigned long classID, const char* name, NamedObject* parent, float shift)
      : Modifier(classID, name, parent), shift_(shift) {}
  using Modifier::Modify;
  // Changes the handed outline in place. A second call on the same outline would shift it again,
  // which is how a test can tell a fresh copy from a reused one.
  void Modify(Outline*& outline, unsigned char onGroup) override {
    ++copies;
    onGroupSeen = onGroup;
    if (outline) outline->Translate(shift_, 0);
  }
  int copies = 0;
  // -1 can't come from an unsigned char, so it means Modify has not been called.
  int onGroupSeen = -1;

 private:
  float shift_;
};

// Objects hang under `root_`, directly or through a parent, and are freed with it; the tests
// delete nothing themselves.
class OutlineModifiedTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }

  OutlineModifiedTest() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  // The context lets go of the root before the tree is freed, and the queue is emptied last, after
  // freeing may have added to it. All of this runs while `context_` is still alive, as members are
  // destroyed after this body.
  ~OutlineModifiedTest() override {
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }

  OutlineCurveLine* Line(const char* name, NamedObject* parent, std::vector<XYZ> points) {
    auto* line = new OutlineCurveLine(name, parent);
    line->SetControlPoints(points);
    line->Initialize();
    return line;
  }
  OutlineModified* Modified(const char* className, const char* name) {
    return dynamic_cast<OutlineModified*>(context_.GetObjectClass(className)->NewObject(name, root_));
  }
  ShiftingModifier* Shifting(const char* name, float shift) {
    return new ShiftingModifier(context_.GetObjectClass("Modifier")->ClassID(), name, root_, shift);
  }

  AppContext context_;
  NamedObject* root_ = nullptr;
};

TEST_F(OutlineModifiedTest, BothNamesMakeTheModifiedOutlineClass) {
  OutlineModified* trans = Modified("OutlineTrans", "t");
  ASSERT_NE(trans, nullptr);
  EXPECT_EQ(trans->ClassID(), context_.GetObjectClass("OutlineModified")->ClassID());
  EXPECT_TRUE(trans->IsObjectOf("Outline"));
}

TEST_F(OutlineModifiedTest, AnswersAsTheSourceChangedByTheModifier) {
  OutlineModified* shown = Modified("OutlineModified", "shown");
  // The line is made as a child before Initialize, which looks through the children for the
  // source.
  Line("source", shown, {{0, 0, 0}, {3, 4, 0}});
  ShiftingModifier* shift = Shifting("shift", 10);
  shown->modifier = shift;
  // The modifier is set straight into the field, so the reference back to the user is entered by
  // hand.
  shift->AddRefObject(shown);
  shown->Initialize();
  ASSERT_NE(shown->source, nullptr) << "the first outline child is the source";
  // The line from (0, 0) to (3, 4) has length 5, and a shift doesn't change it; the box does move,
  // from x = 0 to 10.
  EXPECT_FLOAT_EQ(shown->CurveLength(), 5);
  const XYWH box = shown->BoundRect(0);
  EXPECT_FLOAT_EQ(box.x, 10);
  EXPECT_FLOAT_EQ(box.w, 3);
  EXPECT_EQ(shift->copies, 1) << "one copy serves every query";
  EXPECT_EQ(shift->onGroupSeen, 0);
  EXPECT_FLOAT_EQ(shown->source->BoundRect(0).x, 0) << "the source itself is left alone";

  // Dropping the points forces a new copy. It starts from the source again, so x is 10 and not 20.
  shown->ClearInternalPoints();
  EXPECT_FLOAT_EQ(shown->BoundRect(0).x, 10);
  EXPECT_EQ(shift->copies, 2) << "a change makes the copy again";
}

TEST_F(OutlineModifiedTest, WithoutModifierItIsTheSourceAndWithoutSourceItIsEmpty) {
  OutlineModified* plain = Modified("OutlineModified", "plain");
  // Here the source is no child of the outline but set by hand, so Initialize isn't needed to find
  // it.
  plain->source = Line("source", root_, {{1, 1, 0}, {1, 3, 0}});
  plain->source->AddRefObject(plain);
  EXPECT_FLOAT_EQ(plain->CurveLength(), 2);
  EXPECT_FLOAT_EQ(plain->BoundRect(0).y, 1);

  OutlineModified* empty = Modified("OutlineModified", "empty");
  // A modifier is set on purpose: with no source there is nothing to hand it, and the answers must
  // still be the empty ones.
  empty->modifier = Shifting("shift", 1);
  empty->modifier->AddRefObject(empty);
  EXPECT_EQ(empty->CurveLength(), 0);
  EXPECT_EQ(empty->BoundRect(0), (XYWH{0, 0, 0, 0}));
  // Starts at 7 so that the 0 below proves HitTest wrote the answer.
  unsigned long status = 7;
  empty->HitTest(0, 0, status, 0);
  EXPECT_EQ(status, 0u);
  float length = 0;
  XY hit{}, direction{};
  EXPECT_FALSE(empty->EdgeHitStatus(0, 0, 1, length, hit, direction));
  // A miss still writes the length: a large distance, so that a search for the nearest edge would
  // not choose this one.
  EXPECT_EQ(length, 100000.0f);
  EXPECT_EQ(empty->GetDrawPoints(), nullptr);
  EXPECT_FALSE(empty->GetClipRegion(0, 0, WH{1, 1}).has_value());
}

}  // namespace
