// The modifier stack of 3D drawing: pops go back to the entries noted
// before an object's pushes, Clearance empties the modifier list and frees
// only the modifiers made for the pass, and the matrix pair leaves GL's
// matrix stack as it was.
#include "engine/platform/draw/modifier_stack_3d.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/draw/modifier.h"
#include "engine/script/objects/named_object.h"
#include "tests/platform/draw/v3d_test_support.h"

namespace {

// A modifier object that counts how many of its kind were freed.
class CountedModifier : public NamedObject, public ModifierBase {
 public:
  CountedModifier(const char* name, int& freed) : NamedObject(0, name), freed_(freed) {}
  ~CountedModifier() override { ++freed_; }

 private:
  int& freed_;
};

class ModifierStack3DTest : public testing::Test {
 protected:
  ~ModifierStack3DTest() override {
    for (CountedModifier* m : owned) TreeNode::Free(m);
  }
  CountedModifier* Make(const char* name) {
    owned.push_back(new CountedModifier(name, freed));
    return owned.back();
  }

  int freed = 0;
  std::vector<CountedModifier*> owned;
};

using Entries = std::vector<ModifierBase*>;

TEST_F(ModifierStack3DTest, PopsGoBackToTheNotedEntries) {
  ModifierStack3D stack;
  CountedModifier *a = Make("a"), *b = Make("b"), *c = Make("c"), *d = Make("d"), *tint = Make("tint");
  stack.PushModifier(a);
  stack.PushModifier(b);
  ModifierBase* noted = stack.LastModifier();
  ModifierBase* notedColour = stack.LastColorModifier();
  EXPECT_EQ(notedColour, nullptr);
  stack.PushModifier(c);
  stack.PushModifier(d);
  stack.PushColorModifier(tint);
  stack.PopModifier(noted, notedColour);
  EXPECT_EQ(stack.Modifiers(), (Entries{a, b}));
  EXPECT_TRUE(stack.ColorModifiers().empty());

  // An entry that is not in the list leaves it alone.
  stack.PushColorModifier(tint);
  stack.PopModifier(c, d);
  EXPECT_EQ(stack.Modifiers(), (Entries{a, b}));
  EXPECT_EQ(stack.ColorModifiers(), (Entries{tint}));
  // Only what follows the first occurrence goes.
  stack.PushModifier(a);
  stack.PopModifier(a, tint);
  EXPECT_EQ(stack.Modifiers(), (Entries{a}));

  stack.PopModifier(nullptr, nullptr);
  EXPECT_TRUE(stack.Modifiers().empty());
  EXPECT_TRUE(stack.ColorModifiers().empty());
  EXPECT_EQ(freed, 0) << "pops only unlink";
}

TEST_F(ModifierStack3DTest, ClearanceFreesOnlyThePassModifiers) {
  int passFreed = 0;
  auto* pass = new CountedModifier("pass", passFreed);
  pass->flags |= kObjPassModifier;
  CountedModifier *kept = Make("kept"), *tint = Make("tint");
  {
    ModifierStack3D stack;
    stack.PushModifier(kept);
    stack.PushModifier(pass);
    stack.PushModifier(pass);
    stack.PushColorModifier(tint);
    stack.Clearance();
    EXPECT_TRUE(stack.Modifiers().empty());
    EXPECT_EQ(stack.ColorModifiers(), (Entries{tint})) << "the colour list stays";
    EXPECT_EQ(passFreed, 1) << "freed once though pushed twice";
    EXPECT_EQ(freed, 0);
  }
  EXPECT_EQ(freed, 0) << "the destructor frees nothing that is not the pass's";
}

using ModifierStack3DMatrixTest = V3dFixture;

TEST_F(ModifierStack3DMatrixTest, PushAndPopLeaveTheMatrixStackAsItWas) {
  const Matrix4 shift = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}, {0, 0, 0, 1}};
  Matrix4 before;
  V3dGetModelViewMatrix(before);
  ModifierStack3D stack;
  stack.PushMatrix(shift);
  Matrix4 inside;
  V3dGetModelViewMatrix(inside);
  EXPECT_EQ(inside[0][3], before[0][3] + 5);
  EXPECT_EQ(inside[2][3], before[2][3] + 7);
  stack.PopMatrix();
  Matrix4 after;
  V3dGetModelViewMatrix(after);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) EXPECT_EQ(after[row][column], before[row][column]);
}

}  // namespace
