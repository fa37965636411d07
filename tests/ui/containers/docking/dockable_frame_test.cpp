// Toolbars: the sizes they remember for each place, their caption buttons,
// the outline a drag shows for each dock position code, and the edges that
// react to the pointer in each place.
#include "engine/ui/containers/docking/dockable_frame.h"

#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_outline.h"
#include "engine/ui/containers/docking/docking_class.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "tests/ui/containers/docking/docking_test.h"

namespace {

// Gives toolbars children, docks and states by hand and checks the sizes, button places and drag
// outlines worked out from them. A toolbar keeps separate sizes for a row, a column and floating,
// and works out missing ones from its children when asked. DockableSizes uses a toolbar without a
// dock, while DockableButtons builds a dock, a slot and a toolbar inside each other and frees them
// through the dock. DockOutline needs no such objects: it turns a plain record of positions and
// sizes into a rectangle.
class DockableSizes : public DockingTest {
 protected:
  void SetUp() override {
    toolbar_ = NewToolbar("tools", nullptr, 0);
    toolbar_->Initialize();
  }
  void TearDown() override { TreeNode::Free(toolbar_); }
  void AddChild(const char* name, float w, float h) { NewBox(name, w, h)->Reparent(toolbar_); }

  DockableFrame* toolbar_ = nullptr;
};

TEST_F(DockableSizes, ARowSizeNotKnownYetIsWorkedOutWhole) {
  AddChild("a", 30, 20);
  AddChild("b", 50, 26);
  toolbar_->href_height = 40;
  // The height stored by script goes when the width is still unknown.
  const float width = toolbar_->HRefWidth();
  // The margins are asked of Frame by qualified name, so the 10 units the toolbar adds to its row
  // width stand apart in the sum: 30 + 50 + 10 plus the margins.
  const float margins = toolbar_->Frame::LeftFrameMargin() + toolbar_->Frame::RightFrameMargin();
  EXPECT_FLOAT_EQ(width, U(80) + margins + U(10));
  // The children stand side by side in a row, so the height is that of the tallest, 26, and
  // neither the sum 46 nor the 40 stored before.
  EXPECT_FLOAT_EQ(toolbar_->HRefHeight(),
                  U(26) + toolbar_->Frame::TopFrameMargin() + toolbar_->Frame::BottomFrameMargin());
}

TEST_F(DockableSizes, AColumnKeepsAHeightItAlreadyHas) {
  AddChild("a", 30, 20);
  // Unlike the height of a row, this one survives while the other size is unknown: 50 comes back
  // as stored, and the width is still worked out from the child's 30.
  toolbar_->v_ref_height = 50;
  EXPECT_FLOAT_EQ(toolbar_->VRefHeight(), 50);
  EXPECT_FLOAT_EQ(toolbar_->VRefWidth(),
                  U(30) + toolbar_->Frame::LeftFrameMargin() + toolbar_->Frame::RightFrameMargin());
}

TEST_F(DockableSizes, ACollapsedFloatingToolbarIsItsTitleBarHigh) {
  toolbar_->fref_width = U(120);
  toolbar_->fref_height = U(80);
  // The title bar height of 16 is given out in place of the stored 80, which is not overwritten.
  // Clearing the collapsed bit is therefore enough to get 80 back.
  toolbar_->dock_state |= kDockFloating | kDockCollapsed;
  EXPECT_FLOAT_EQ(toolbar_->FRefHeight(), U(16));
  EXPECT_FLOAT_EQ(toolbar_->fref_height, U(80)) << "collapsing keeps the floating height";
  toolbar_->dock_state &= ~kDockCollapsed;
  EXPECT_FLOAT_EQ(toolbar_->FRefHeight(), U(80));
  EXPECT_EQ(toolbar_->SizeHint() & 0xC, 0xCu) << "a floating toolbar fills its window";
}

TEST_F(DockableSizes, FloatingRowsWrapAtNineTenthsOfTheDisplay) {
  const float limit = 0.9f * float(GetScreenMetrics().screenWidth) * U();
  ASSERT_GT(limit, 0);
  // AddChild takes units, so the limit is divided by the unit again. If the limit were 900 units,
  // the children would be 300, 300 and 301 wide: two fit, and the third passes the limit by one.
  const float third = limit / 3 / U();
  AddChild("a", third, 10);
  AddChild("b", third, 12);
  AddChild("c", third + 1, 14);
  toolbar_->FDefaSizeSetting();
  // The first row is as high as its taller child, 12, the second is 14, and the 16 of the title
  // bar comes on top.
  EXPECT_FLOAT_EQ(toolbar_->fref_height, U(12) + U(14) + U(16)) << "the third child starts a second row";
}

class DockableButtons : public DockingTest {
 protected:
  void TearDown() override { TreeNode::Free(dock_); }
  // Puts a toolbar into a dock on the given side without a drag, so dock_frame and the docked bit
  // are written here. They must be set before ConfigureButtons, which chooses the buttons by the
  // toolbar's place.
  DockableFrame* Docked(uint16_t side, unsigned long style) {
    dock_ = NewDock(side, U(300));
    auto* slot = Make<DockSlot>("DockSlot", "slot", dock_);
    DockableFrame* toolbar = NewToolbar("tools", slot, style);
    toolbar->Initialize();
    toolbar->dock_frame = dock_;
    toolbar->dock_state |= kDockDocked;
    toolbar->ConfigureButtons(WH{U(100), U(30)});
    return toolbar;
  }
  // A button without a drawable counts as not shown, so a false answer covers both a hidden button
  // and one that was not made.
  static bool Shown(NamedObject* button) {
    NamedDrawingObject* drawable = DrawableOf(button);
    return drawable && !(drawable->draw_style & kDrawStyleHidden);
  }
  // The button must have a drawable, since the result of DrawableOf is used without a test.
  static XY At(NamedObject* button) { return DrawableOf(button)->PositionBeforeTransform(); }

  DockFrame* dock_ = nullptr;
};

TEST_F(DockableButtons, AnExpandableToolbarInTheTopDockStacksItsButtonsAtTheLeft) {
  DockableFrame* toolbar = Docked(4, kDockExpandable);
  ASSERT_TRUE(Shown(toolbar->close_button));
  ASSERT_TRUE(Shown(toolbar->expand_button));
  EXPECT_FALSE(Shown(toolbar->lock_button));
  EXPECT_FLOAT_EQ(At(toolbar->close_button).x, U(2));
  EXPECT_FLOAT_EQ(At(toolbar->close_button).y, U(2));
  EXPECT_FLOAT_EQ(At(toolbar->expand_button).x, U(2));
  EXPECT_FLOAT_EQ(At(toolbar->expand_button).y, U(15));
  // Stacked at the left, the buttons take their room from the left margin, 15 units here; the
  // plain toolbar in the left dock gives up 10 at the top instead.
  EXPECT_FLOAT_EQ(toolbar->LeftFrameMargin(), toolbar->Frame::LeftFrameMargin() + U(15));
}

TEST_F(DockableButtons, APlainToolbarInTheLeftDockShowsNoButtons) {
  DockableFrame* toolbar = Docked(1, 0);
  EXPECT_FALSE(Shown(toolbar->expand_button));
  EXPECT_FALSE(Shown(toolbar->close_button));
  EXPECT_FALSE(Shown(toolbar->lock_button));
  EXPECT_FLOAT_EQ(toolbar->TopFrameMargin(), toolbar->Frame::TopFrameMargin() + U(10));
  // Floating, the same toolbar shows all three.
  toolbar->dock_frame = nullptr;
  toolbar->dock_state = kDockFloating;
  // The result is the room taken at the right end: 4 + 12 + 12 + 1 = 29 units. In a width of 100
  // the expand button then starts at 71, while the lock button stays at the left, at 2.
  const float room = toolbar->ConfigureButtons(WH{U(100), U(30)});
  EXPECT_TRUE(Shown(toolbar->expand_button));
  EXPECT_TRUE(Shown(toolbar->close_button));
  EXPECT_TRUE(Shown(toolbar->lock_button));
  EXPECT_FLOAT_EQ(room, U(4) + U(12) + U(12) + U(1));
  EXPECT_FLOAT_EQ(At(toolbar->expand_button).x, U(100) - room);
  EXPECT_FLOAT_EQ(At(toolbar->lock_button).x, U(2));
}

TEST_F(DockableButtons, TheLockButtonTogglesDocking) {
  DockableFrame* toolbar = Docked(4, 0);
  // The sender decides what happens: code 31 flips kDockNoDock when it comes from the lock button
  // and leaves the toolbar visible when it comes from the close button.
  toolbar->ActionNotify(toolbar->lock_button, 31, nullptr);
  EXPECT_TRUE(toolbar->style & kDockNoDock);
  toolbar->ActionNotify(toolbar->lock_button, 31, nullptr);
  EXPECT_FALSE(toolbar->style & kDockNoDock);
  toolbar->ActionNotify(toolbar->close_button, 31, nullptr);
  EXPECT_FALSE(toolbar->draw_style & kDrawStyleHidden) << "not in a configuration: the close button is ignored";
}

TEST_F(DockableButtons, AMenuBarInASideDockOpensItsMenusToTheSide) {
  dock_ = NewDock(1, U(300));
  auto* slot = Make<DockSlot>("DockSlot", "slot", dock_);
  auto* bar = Make<DockableFrame>("DockableMenuBar", "menu", slot);
  auto* item = dynamic_cast<DropItem*>(context_.GetObjectClass("DropItem")->NewObject("file", bar));
  ASSERT_NE(item, nullptr);
  bar->Initialize();
  bar->dock_frame = dock_;
  bar->ResetChildPosition(WH{U(40), U(200)});
  EXPECT_TRUE(item->style & kDropSidePop);
  DockFrame* top = NewDock(4, U(300));
  // The bar stays a child of the slot in the side dock. Changing dock_frame alone turns the menus,
  // so the side is read from there and the flag is cleared as well as set.
  bar->dock_frame = top;
  bar->ResetChildPosition(WH{U(200), U(30)});
  EXPECT_FALSE(item->style & kDropSidePop);
  // The bar lives until TearDown, so it must let go of the top dock before that dock is freed.
  bar->dock_frame = dock_;
  TreeNode::Free(top);
}

// The outline of a drag for each kind of dock position code.
TEST(DockOutlines, EachCodeHasItsOutline) {
  DockOutlineQuestion q;
  q.dock = XY{0, 100};
  q.pointer = XY{50, 90};
  q.startGrab = XY{5, 6};
  // The three sizes differ in both directions, so a result shows which was used: codes 1 to 8 in
  // the table take hSize, 9 to 12 vSize and 17 fSize.
  q.hSize = WH{80, 24};
  q.vSize = WH{30, 70};
  q.fSize = WH{90, 60};
  q.workspaceWidth = 640;
  q.clientHeight = 400;
  // With the dock's corner at (0, 100), code 1 ends the outline there, 100 - 24 = 76, code 2
  // starts it there, and code 4 centres it at 88. Filling stretches codes 1 and 12 along the dock
  // but leaves 3 and 11 at their own size. Code 9 takes y from the pointer less the grab, 90 - 6 =
  // 84, and code 17 takes the dock's corner less the grab, (-5, 94).
  struct Case {
    uint16_t code;
    bool fillsRow;
    bool fillsColumn;
    XYWH expected;
  } cases[] = {
      {1, false, false, {50, 76, 80, 24}},  {4, false, false, {50, 88, 80, 24}},
      {1, true, false, {0, 76, 640, 24}},   {2, false, false, {50, 100, 80, 24}},
      {3, true, false, {50, 100, 80, 24}},  {8, false, false, {50, 88, 80, 24}},
      {9, false, false, {-30, 84, 30, 70}}, {12, false, true, {-15, 100, 30, 400}},
      {11, false, true, {0, 84, 30, 70}},   {17, false, false, {-5, 94, 90, 60}},
  };
  for (const Case& c : cases) {
    q.code = c.code;
    q.fillsRow = c.fillsRow;
    q.fillsColumn = c.fillsColumn;
    XYWH out{};
    ASSERT_TRUE(DockOutline(q, out)) << c.code;
    EXPECT_FLOAT_EQ(out.x, c.expected.x) << c.code;
    EXPECT_FLOAT_EQ(out.y, c.expected.y) << c.code;
    EXPECT_FLOAT_EQ(out.w, c.expected.w) << c.code;
    EXPECT_FLOAT_EQ(out.h, c.expected.h) << c.code;
  }
  // Codes 0 and 18 lie just outside the range the table covers, and the function refuses them by
  // returning false.
  q.code = 0;
  XYWH out{};
  EXPECT_FALSE(DockOutline(q, out));
  q.code = 18;
  EXPECT_FALSE(DockOutline(q, out));
}

}  // namespace
