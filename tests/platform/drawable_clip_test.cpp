// Clip regions of drawables: the own rectangle with and without the erase
// margin, the cut by the ancestors, region tests and the union of areas.
#include <gtest/gtest.h>

#include "engine/platform/named_drawing_object.h"
#include "tests/platform/drawable_walk_fixture.h"

namespace {

using namespace testing_support;

// root is built after the base fixture, whose drawableClass Box() needs. The destructor frees
// root, the parent of the test boxes.
class ClipRegionTest : public DrawableTest {
 protected:
  FilledBox* Box(const char* name, NamedObject* parentObject, unsigned long tag = 0) {
    return new FilledBox(drawableClass->ClassID(), name, parentObject, tag);
  }
  ~ClipRegionTest() override { TreeNode::Free(root); }

  BitmapGc gc;
  FilledBox* root = Box("root", nullptr, kTagTopLevelWindow)->At(0, 0, 200, 150);
};

TEST_F(ClipRegionTest, OwnRectangleAndEraseMargin) {
  // The rectangles hold edges, not sizes: x runs from 10 to 10 + 30 = 40. The erase margin widens
  // each side by 2 pixels, or by 1 when narrow.
  FilledBox* box = Box("box", root)->At(10, 20, 30, 40);
  struct Case {
    bool margin;
    bool narrow;
    os::IRect expected;
  } cases[] = {
      {false, false, {10, 20, 40, 60}},
      {true, false, {8, 18, 42, 62}},
      {true, true, {9, 19, 41, 61}},
  };
  for (const Case& c : cases) {
    NarrowEraseMargin = c.narrow;
    os::Region region;
    ASSERT_TRUE(box->GetThisClipRegion(c.margin, region));
    EXPECT_EQ(region.Box(), c.expected) << c.margin << c.narrow;
  }
  // The setting outlives the test, so it is put back for the tests that follow.
  NarrowEraseMargin = false;
}

TEST_F(ClipRegionTest, AncestorsCutTheRegionUnlessTheyLetChildrenOut) {
  FilledBox* panel = Box("panel", root)->At(10, 10, 50, 50);
  FilledBox* child = Box("child", panel)->At(40, 40, 30, 30);
  os::Region region;
  // The child starts at 10 + 40 = 50 and would reach 80, but the panel ends at 60 and cuts it
  // there.
  ASSERT_TRUE(child->GetClipRegion(region));
  EXPECT_EQ(region.Box(), (os::IRect{50, 50, 60, 60}));

  // The root of a picture of its own is not cut by its ancestors.
  child->state |= kDrawStateCapturing;
  // While capturing, the panel's offset of 10 is left out as well, so the box runs from 40 to 70.
  ASSERT_TRUE(child->GetClipRegion(region));
  EXPECT_EQ(region.Box(), (os::IRect{40, 40, 70, 70}));
}

TEST_F(ClipRegionTest, OpaqueObjectsSubtractTransparentOnesDoNot) {
  FilledBox* box = Box("box", root)->At(10, 10, 20, 20);
  os::Region region(os::IRect{0, 0, 40, 40});
  // The result tells whether nothing is left of the region: false here, since only 10 to 30 is cut
  // out, and true below for a region wholly inside the box.
  EXPECT_FALSE(box->SubtractRegion(region, nullptr, nullptr));
  EXPECT_FALSE(region.Contains(15, 15));
  EXPECT_TRUE(region.Contains(35, 35));

  os::Region inside(os::IRect{12, 12, 20, 20});
  EXPECT_TRUE(box->SubtractRegion(inside, nullptr, nullptr));
  EXPECT_TRUE(inside.IsEmpty());

  // A region the box does not touch stays as it is.
  os::Region away(os::IRect{100, 100, 110, 110});
  EXPECT_FALSE(box->SubtractRegion(away, nullptr, nullptr));
  EXPECT_EQ(away.Box(), (os::IRect{100, 100, 110, 110}));

  box->opaque = false;
  os::Region whole(os::IRect{0, 0, 40, 40});
  EXPECT_FALSE(box->SubtractRegion(whole, nullptr, nullptr));
  EXPECT_TRUE(whole.Contains(15, 15));
}

TEST_F(ClipRegionTest, UnionAreaOfObjects) {
  FilledBox* a = Box("a", root)->At(10, 10, 20, 20);
  FilledBox* b = Box("b", root)->At(50, 5, 10, 10);
  XYWH area{1, 1, 1, 1};
  NamedDrawingObject* none[] = {nullptr};
  root->GetUnionArea(&area, none);
  EXPECT_EQ(area, zeroRect);
  NamedDrawingObject* both[] = {a, b, nullptr};
  // The list ends at the null pointer. The union spans x 10 to 60 and y 5 to 30, hence 50 by 25.
  root->GetUnionArea(&area, both);
  EXPECT_FLOAT_EQ(area.x, Px(10));
  EXPECT_FLOAT_EQ(area.y, Px(5));
  EXPECT_FLOAT_EQ(area.w, Px(50));
  EXPECT_FLOAT_EQ(area.h, Px(25));

  // Filled with ones so that the zero written for an empty region is visible.
  XYWH box{1, 1, 1, 1};
  RegionBoxInUnits(os::Region(), box);
  EXPECT_EQ(box, zeroRect);
}

}  // namespace
