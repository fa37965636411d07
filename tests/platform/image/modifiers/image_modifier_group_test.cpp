// Modifier groups: children run in order on one lent picture under the
// group's pressure and stop record, with a snapshot for the children that
// need to see their predecessors' work.
#include "engine/platform/image/modifiers/image_modifier_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

// Adds 10 to the red of every pixel, remembering the pressure it ran with
// and the red its saved copy gave for the first pixel.
class AddTen : public ImageModifier {
 public:
  // The parent goes to the base constructor, which makes the new filter a child of that group; the
  // tests rely on this and free no child themselves.
  AddTen(ImageModifier* parent, bool needsCopy)
      : ImageModifier(0, nullptr, parent), needsCopy_(needsCopy) {}
  // One flag answers both questions, so a child that needs a copy also makes its group
  // area-dependent.
  bool NeedCopy() override { return needsCopy_; }
  bool IsAreaDependent() override { return needsCopy_; }
  void Modify(ImageInBlocks*) override {
    ranWithPressure = pressure;
    // Must be read before the loop: without a saved copy this accessor returns the image bits,
    // which the loop raises by 10.
    copyRed = GetModifyPixelInCopy(0, 0)[0];
    for (int r = 0; r < AreaHeight(); ++r)
      for (int c = 0; c < AreaWidth(); ++c) GetModifyPixel(r, c)[0] += 10;
  }
  // -1 stands for a child that has not run.
  int ranWithPressure = -1;
  int copyRed = -1;

 private:
  bool needsCopy_;
};

class ModifierGroupTest : public ::testing::Test {
 protected:
  // Freeing the group takes its children along. The destructor body runs before the members are
  // destroyed, so the host still exists at that point.
  ~ModifierGroupTest() override { TreeNode::Free(group); }
  testing_support::DrawableScriptHost host;
  ImageModifierGroup* group = new ImageModifierGroup(0, nullptr, nullptr);
  std::vector<RGBA> source = std::vector<RGBA>(4, RGBA{100, 0, 0, 255});
};

TEST_F(ModifierGroupTest, GroupPressureOverridesTheChildrensAndCopiesFollowNeedCopy) {
  auto* plain = new AddTen(group, false);
  auto* second = new AddTen(group, false);
  auto* needy = new AddTen(group, true);
  plain->pressure = second->pressure = needy->pressure = 100;
  group->pressure = 50;
  ModifierLoan loan(*group, source.data(), 2, 2);
  ASSERT_TRUE(loan.Lent());
  loan.Modify();
  EXPECT_EQ(plain->ranWithPressure, 50);
  EXPECT_EQ(needy->ranWithPressure, 50);
  EXPECT_EQ(second->copyRed, 100) << "without NeedCopy the copy is the picture before the pass";
  // Two children ran before this one: 100 + 10 + 10.
  EXPECT_EQ(needy->copyRed, 120) << "with NeedCopy it is the picture as the children before left it";
  // The stop record a child gets for the pass must not stay in it afterwards.
  EXPECT_EQ(plain->stop, nullptr);
  const PixelBlock result = loan.TakeResult();
  // AddTen records the pressure without scaling by it, so the result is 100 + 3 * 10 = 130.
  EXPECT_EQ(result[0], 130);
  EXPECT_TRUE(group->IsAreaDependent());
}

TEST_F(ModifierGroupTest, StopBeforeThePassLetsOnlyTheFirstChildRun) {
  auto* first = new AddTen(group, false);
  auto* second = new AddTen(group, false);
  ModifierStop stop{kModifierStopBit};
  group->stop = &stop;
  ModifierLoan loan(*group, source.data(), 2, 2);
  loan.Modify();
  EXPECT_EQ(first->ranWithPressure, 100);
  // The stop takes effect after the first child, not before it, so the result below holds a single
  // addition.
  EXPECT_EQ(second->ranWithPressure, -1);
  EXPECT_EQ(first->stop, nullptr);
  EXPECT_EQ(loan.TakeResult()[0], 110);
}

TEST_F(ModifierGroupTest, EmptyGroupChangesNothing) {
  ModifierLoan loan(*group, source.data(), 2, 2);
  loan.Modify();
  EXPECT_EQ(loan.TakeResult()[0], 100);
  EXPECT_FALSE(group->IsAreaDependent());
  PixelBlock out;
  int w = 2, h = 2;
  EXPECT_TRUE(group->ModifyObjectImage(out, source.data(), w, h));
  // Success with an empty block means that no new picture was made, so a caller has to go on using
  // its source.
  EXPECT_FALSE(out);
}

TEST_F(ModifierGroupTest, ObjectImageChainsTheChildren) {
  // The pointer can be dropped because the group owns the child.
  new AddTen(group, false);
  auto* inner = new ImageModifierGroup(0, nullptr, group);
  auto* nested = new AddTen(inner, true);
  PixelBlock out;
  int w = 2, h = 2;
  ASSERT_TRUE(group->ModifyObjectImage(out, source.data(), w, h));
  ASSERT_TRUE(out);
  EXPECT_EQ(out[0], 120);
  // The nested child sees 110, so the work of the outer group's first child has reached the inner
  // group's copy.
  EXPECT_EQ(nested->copyRed, 110);
  EXPECT_EQ(source[0].red, 100);
}

TEST_F(ModifierGroupTest, MissedAreaLeavesTheChildrenAlone) {
  auto* child = new AddTen(group, false);
  // An area starting at 5, 5 lies wholly outside a 2 by 2 picture.
  ModifierLoan loan(*group, source.data(), 2, 2, 5, 5, 2, 2, ModifierLoan::Weights{});
  loan.Modify();
  EXPECT_EQ(child->ranWithPressure, -1);
}

TEST(ModifierGroupScriptClass, GroupsHoldFiltersInScripts) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The object written inside the group becomes its child filter, and run returns 1 just when the
  // group reports itself area-dependent.
  ASSERT_EQ(host.Compile("object g: ImageModifierGroup { pressure = 60;"
                         " object a: ImageBrightContrast { contrast = 5; } }"
                         " func run(): Int { if (g.IsAreaDependent()) { return 1; } return 0; }"),
            0);
  auto* group = dynamic_cast<ImageModifierGroup*>(NamedObjectOf(host.Root()->MyChild("g")));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->pressure, 60);
  ASSERT_NE(group->FirstModifier(), nullptr);
  EXPECT_EQ(host.RunInt(), 1);
  host.Root()->FreeChildren();
}

}  // namespace
