// Dropping toolbars into a dock: the row start catches a drop, the band
// near a row's edges makes a new row, a drop among a row's children goes
// before the one whose start it catches; and the refusals of drops that
// would make a loop.
#include "engine/ui/containers/docking/dock_frame.h"

#include "tests/ui/containers/docking/docking_test.h"

namespace {

class DockPlacement : public DockingTest {
 protected:
  void SetUp() override { dock_ = NewDock(4, U(300)); }
  void TearDown() override { TreeNode::Free(dock_); }

  Frame* Drop(const char* name, float x, float y, float w = 40, float h = 24) {
    Frame* box = NewBox(name, w, h);
    EXPECT_TRUE(dock_->PlaceChildAt(box, x, y, nullptr));
    return box;
  }
  static float X(NamedDrawingObject* object) { return object->PositionBeforeTransform().x; }

  DockFrame* dock_ = nullptr;
};

TEST_F(DockPlacement, TheRowStartCatchesDropsUpToEightUnits) {
  Frame* caught = Drop("caught", U(7), U(5));
  EXPECT_FLOAT_EQ(X(caught), 0);
  TreeNode::Free(dock_);
  dock_ = NewDock(4, U(300));
  Frame* kept = Drop("kept", U(9), U(5));
  EXPECT_FLOAT_EQ(X(kept), U(9));
  TreeNode::Free(dock_);
  dock_ = NewDock(4, U(300));
  Frame* clamped = Drop("clamped", U(290), U(5));
  EXPECT_FLOAT_EQ(X(clamped), U(260)) << "a new row keeps the child inside the dock";
}

// Rows of 24u: the band L = min(10u, 24u / 6) = 4u at either edge.
TEST_F(DockPlacement, TheBandNearARowEdgeOfTwentyFourUnitsIsFourUnits) {
  Drop("first", 0, 0);
  Drop("second", 0, U(30));
  ASSERT_EQ(Slots(dock_).size(), 2u);
  ASSERT_FLOAT_EQ(Slots(dock_)[1]->PositionBeforeTransform().y, U(24));
  ASSERT_FLOAT_EQ(Slots(dock_)[1]->height, U(24));

  Frame* between = Drop("between", U(100), U(24 + 3));
  std::vector<DockSlot*> slots = Slots(dock_);
  ASSERT_EQ(slots.size(), 3u) << "3u below the second row's top: a new row above it";
  EXPECT_EQ(between->parent, slots[1]);

  Frame* inside = Drop("inside", U(100), U(48 + 5));
  slots = Slots(dock_);
  ASSERT_EQ(slots.size(), 3u) << "5u below a row's top: into that row";
  EXPECT_EQ(inside->parent, slots[2]);

  Frame* after = Drop("after", U(100), U(72 - 3));
  slots = Slots(dock_);
  ASSERT_EQ(slots.size(), 4u) << "3u above the last row's bottom: a new last row";
  EXPECT_EQ(after->parent, slots[3]);
}

TEST_F(DockPlacement, ADropGoesBeforeTheChildWhoseStartItCatches) {
  Frame* first = Drop("first", 0, U(5));
  // A 40u child catches drops up to max(40u / 4, 2u) = 10u past its start.
  Frame* before = Drop("before", U(9), U(5));
  EXPECT_EQ(ChildrenOf(first->parent).front(), before);
  EXPECT_FLOAT_EQ(X(before), U(9));
  EXPECT_FLOAT_EQ(X(first), U(49)) << "pushed right past the new child";

  TreeNode::Free(dock_);
  dock_ = NewDock(4, U(300));
  first = Drop("first", 0, U(5));
  Frame* behind = Drop("behind", U(10), U(5));
  EXPECT_EQ(ChildrenOf(first->parent).back(), behind);
  EXPECT_FLOAT_EQ(X(behind), U(40)) << "raised to the end of the child before it";
  EXPECT_FLOAT_EQ(X(first), 0);
}

TEST_F(DockPlacement, ALeftDockStacksColumnsFromTheLeft) {
  TreeNode::Free(dock_);
  dock_ = NewDock(1, U(300));
  Frame* first = Drop("first", U(5), U(7), 30, 60);
  EXPECT_FLOAT_EQ(first->PositionBeforeTransform().y, 0) << "the column start catches it";
  Frame* second = Drop("second", U(40), U(100), 30, 60);
  const std::vector<DockSlot*> slots = Slots(dock_);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_TRUE(slots[0]->slot_flags & kSlotColumn);
  EXPECT_FLOAT_EQ(slots[1]->PositionBeforeTransform().x, U(30));
  EXPECT_FLOAT_EQ(second->PositionBeforeTransform().y, U(100));
  EXPECT_FLOAT_EQ(dock_->stored_size.w, U(60));
}

TEST_F(DockPlacement, ADockRefusesItselfAndWhatHoldsIt) {
  Drop("first", 0, U(5));
  EXPECT_FALSE(dock_->PlaceChildAt(dock_, 0, 0, nullptr));
  auto* outer = Make<Frame>("Frame", "outer", nullptr);
  dock_->Reparent(outer);
  EXPECT_FALSE(dock_->PlaceChildAt(outer, 0, 0, nullptr));
  EXPECT_EQ(dock_->parent, outer) << "the layout stays as it was";
  EXPECT_EQ(Slots(dock_).size(), 1u);
  EXPECT_FALSE(dock_->PlaceChildAt(nullptr, 0, 0, nullptr));
  dock_->Remove();
  TreeNode::Free(outer);
}

TEST_F(DockPlacement, AnEmptiedRowGoesAtTheNextStacking) {
  Frame* moving = Drop("moving", 0, 0);
  Drop("staying", 0, U(30));
  ASSERT_EQ(Slots(dock_).size(), 2u);
  DockSlot* oldRow = Slots(dock_)[0];
  ASSERT_TRUE(dock_->PlaceChildAt(moving, U(100), U(24 + 10), oldRow));
  dock_->RelayoutSlots(false);
  const std::vector<DockSlot*> slots = Slots(dock_);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(moving->parent, slots[0]);
  EXPECT_FLOAT_EQ(slots[0]->PositionBeforeTransform().y, 0);
  EXPECT_FLOAT_EQ(dock_->stored_size.h, U(24));
}

// A row shared by toolbars that fill it: each gets its part of the row in
// proportion to its width in a row.
class DockRowLayout : public DockingTest {
 protected:
  void SetUp() override {
    dock_ = NewDock(4, U(300));
    slot_ = Make<DockSlot>("DockSlot", "row", dock_);
  }
  void TearDown() override { TreeNode::Free(dock_); }
  DockableFrame* Add(const char* name, float hWidth) {
    DockableFrame* toolbar = NewToolbar(name, slot_, 1);
    toolbar->h_ref_width = U(hWidth);
    toolbar->href_height = U(24);
    toolbar->Initialize();
    return toolbar;
  }
  static float W(NamedDrawingObject* object) { return object->SizeBeforeTransform().w; }

  DockFrame* dock_ = nullptr;
  DockSlot* slot_ = nullptr;
};

TEST_F(DockRowLayout, ExpandableToolbarsShareTheRowByTheirWidths) {
  DockableFrame* wide = Add("wide", 100);
  DockableFrame* narrow = Add("narrow", 50);
  dock_->ConfigureChildren(nullptr);
  EXPECT_FLOAT_EQ(W(wide), U(200));
  EXPECT_FLOAT_EQ(W(narrow), U(100));
  EXPECT_FLOAT_EQ(wide->PositionBeforeTransform().x, 0);
  EXPECT_FLOAT_EQ(narrow->PositionBeforeTransform().x, U(200));
  EXPECT_EQ(wide->border_style, 7);
  EXPECT_EQ(wide->sash_pos, kEdgeRight);
  EXPECT_FLOAT_EQ(wide->border_width, U(5));
  EXPECT_EQ(narrow->border_style, 1);
  EXPECT_EQ(narrow->sash_pos, 0u);
  EXPECT_TRUE(slot_->slot_flags & kSlotSeparator);
  EXPECT_FLOAT_EQ(slot_->height, U(24 + 5)) << "the tallest toolbar and the separator";
  EXPECT_FLOAT_EQ(dock_->stored_size.h, U(29));
  EXPECT_EQ(wide->dock_frame, dock_);
  EXPECT_TRUE(wide->dock_state & kDockDocked);
}

TEST_F(DockRowLayout, AFlexibleWidthNeverDropsBelowFifteenUnits) {
  TreeNode::Free(dock_);
  dock_ = NewDock(4, U(51));
  slot_ = Make<DockSlot>("DockSlot", "row", dock_);
  Frame* wide = NewBox("wide", 100, 20);
  Frame* tiny = NewBox("tiny", 2, 20);
  for (Frame* box : {wide, tiny}) {
    box->layout |= kLayUseMaxW;
    box->Reparent(slot_);
  }
  dock_->ConfigureChildren(nullptr);
  EXPECT_FLOAT_EQ(W(wide), U(50)) << "half of its width, as 51u is half of 102u";
  EXPECT_FLOAT_EQ(W(tiny), U(15));
  EXPECT_FLOAT_EQ(tiny->PositionBeforeTransform().x, U(50));
}

TEST_F(DockRowLayout, ARowOfFixedToolbarsKeepsThemWhereTheyFit) {
  Frame* left = NewBox("left", 40, 20);
  Frame* right = NewBox("right", 40, 20);
  left->Reparent(slot_);
  right->Reparent(slot_);
  left->PositionConfigure(U(10), 0, true);
  right->PositionConfigure(U(100), 0, true);
  slot_->slot_flags = kSlotRow;
  slot_->width = U(300);
  slot_->height = U(20);
  EXPECT_FALSE(slot_->RelayoutTest(nullptr, nullptr)) << "the height stays";
  EXPECT_FLOAT_EQ(right->PositionBeforeTransform().x, U(100));
  EXPECT_FLOAT_EQ(left->PositionBeforeTransform().x, U(10));
  slot_->width = U(120);
  slot_->LayPacked(nullptr, nullptr);
  EXPECT_FLOAT_EQ(right->PositionBeforeTransform().x, U(80)) << "pushed left to stay in the row";
  EXPECT_FLOAT_EQ(left->PositionBeforeTransform().x, U(10));
}

}  // namespace
