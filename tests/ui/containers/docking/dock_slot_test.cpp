// Slots and dividers: the separator band's margins and hits, the line that
// follows a separator or divider drag within its bounds, fitting the
// filling toolbars to a resized slot, and one toolbar filling its slot.
#include "engine/ui/containers/docking/dock_slot.h"

#include "engine/platform/platform_context.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/divider.h"
#include "tests/ui/containers/docking/docking_test.h"

namespace {

// Sets slot, divider and toolbar fields by hand, calls a layout, hit or drag method and compares
// what comes back. DockSlotParts starts a case with a parentless slot of 200 by 40 units, whose
// slot_flags decide where the separator band lies; DockableHits works on one toolbar, docked or
// floating. CheckHitState answers through its hit argument, the slot's drag line goes into the
// drag state of g_platformContext, and the divider's line goes back into the position passed in.
class DockSlotParts : public DockingTest {
 protected:
  void SetUp() override {
    slot_ = Make<DockSlot>("DockSlot", "slot", nullptr);
    slot_->x = 0;
    slot_->y = 0;
    slot_->width = U(200);
    slot_->height = U(40);
  }
  void TearDown() override { TreeNode::Free(slot_); }
  unsigned long HitAt(float x, float y) {
    unsigned long hit = 0;
    NamedDrawingObject* child = nullptr;
    XY local{0, 0};
    slot_->CheckHitState(x, y, hit, child, &local, 1);
    return hit;
  }

  DockSlot* slot_ = nullptr;
};

TEST_F(DockSlotParts, TheSeparatorFacesTheClientArea) {
  const float s = slot_->separator_width;
  slot_->slot_flags = kSlotSeparator | kSlotRow | kSlotSeparatorTop;
  EXPECT_FLOAT_EQ(slot_->TopMargin(), s);
  EXPECT_FLOAT_EQ(slot_->BottomMargin(), 0);
  EXPECT_EQ(HitAt(U(50), s - U(0.5f)), 3u);
  EXPECT_EQ(HitAt(U(50), s + U(0.5f)), kDockHitPassOn);
  slot_->slot_flags = kSlotSeparator | kSlotRow;
  EXPECT_FLOAT_EQ(slot_->TopMargin(), 0);
  EXPECT_FLOAT_EQ(slot_->BottomMargin(), s);
  // The bottom band starts one unit before the margin does. With a separator of 5 units that is 40
  // - 5 - 1 = 34: a point at 34.5 hits, while 34 itself still passes on.
  const float edge = U(40) - s - U();
  EXPECT_EQ(HitAt(U(50), edge + U(0.5f)), 3u) << "just past the band's start";
  EXPECT_EQ(HitAt(U(50), edge), kDockHitPassOn) << "the band's start itself";
  slot_->slot_flags = kSlotSeparator | kSlotColumn;
  EXPECT_FLOAT_EQ(slot_->RightMargin(), s);
  EXPECT_EQ(HitAt(U(199), U(10)), 3u);
  // The point at 39 lies beyond the start of the band at 34, so it passes on because
  // kSlotSeparator is off and not because of where it is.
  slot_->slot_flags = kSlotRow;
  EXPECT_EQ(HitAt(U(50), U(39)), kDockHitPassOn) << "without a band every point passes on";
}

TEST_F(DockSlotParts, AColumnSeparatorDragStaysWithinItsBounds) {
  slot_->slot_flags = kSlotSeparator | kSlotColumn;
  DockDragState& drag = g_platformContext->drag.dock;
  // The drag state is shared through the platform context, so it is cleared first and nothing left
  // by an earlier drag can shift the line.
  drag = DockDragState{};
  drag.outlineSize = WH{U(6), U(300)};
  // The bounds run from 100 to 150. A pointer at 90 is brought up to 100, one at 160 down to 145,
  // which is 5 units short of the right end although the outline is 6 wide, and 120 is kept. With
  // x unset, 160 goes through unchanged.
  struct Case {
    float boundsX;
    float posX;
    float lineX;
  } cases[] = {{100, 90, 100}, {100, 160, 145}, {100, 120, 120}, {kGeoUnset, 160, 160}};
  for (const Case& c : cases) {
    // kGeoUnset is a marker that is compared by value, so it must not be multiplied by the unit.
    const float boundsX = c.boundsX == kGeoUnset ? kGeoUnset : U(c.boundsX);
    slot_->drag_bounds = XYWH{boundsX, U(30), U(50), U(200)};
    XY pos{U(c.posX), U(70)};
    slot_->DrawWhenDrag(pos, 0);
    EXPECT_FLOAT_EQ(drag.outlineOrigin.x, U(c.lineX)) << c.posX;
    EXPECT_FLOAT_EQ(drag.outlineOrigin.y, U(30)) << "the line starts at the bounds' top";
  }
}

TEST_F(DockSlotParts, AVerticalDividerLineStaysWithinItsBoundRect) {
  auto* divider = Make<Divider>("Divider", "bar", nullptr);
  divider->divider_flags = kDividerVertical;
  divider->bound_rect = XYWH{10, 20, 100, 200};
  divider->width = 6;
  EXPECT_FLOAT_EQ(divider->MySize().w, 6);
  EXPECT_FLOAT_EQ(divider->MySize().h, 200);
  XY pos{150, 90};
  // The call rewrites pos in place. The largest x is 10 + 100 - 6 = 104, which keeps the whole
  // width of the line inside, so 150 becomes 104; y gives up the pointer's 90 for the top of the
  // rectangle, 20.
  divider->DrawWhenDrag(pos, 0);
  EXPECT_FLOAT_EQ(pos.x, 104);
  EXPECT_FLOAT_EQ(pos.y, 20);
  pos = XY{5, 90};
  divider->DrawWhenDrag(pos, 0);
  EXPECT_FLOAT_EQ(pos.x, 10);
  TreeNode::Free(divider);
}

TEST_F(DockSlotParts, AResizedRowFitsTheToolbarsThatFillIt) {
  slot_->slot_flags = kSlotRow | kSlotSeparator;
  DockableFrame* filling = NewToolbar("filling", slot_, kDockExpandable);
  DockableFrame* fixed = NewToolbar("fixed", slot_, 0);
  for (DockableFrame* toolbar : {filling, fixed}) {
    // The width is given along with the height because HRefWidth works out both sizes when the
    // width is unknown, and the stored height of 24 would be lost.
    toolbar->h_ref_width = U(60);
    toolbar->href_height = U(24);
    toolbar->Initialize();
  }
  slot_->ResizeSlotFrames();
  EXPECT_FLOAT_EQ(filling->href_height, U(40) - slot_->separator_width);
  EXPECT_FLOAT_EQ(fixed->href_height, U(24));
}

TEST_F(DockSlotParts, AnExpandedToolbarFillsItsSlotUntilRestored) {
  auto* dock = NewDock(4, U(200));
  slot_->Reparent(dock);
  slot_->slot_flags = kSlotRow;
  Frame* other = NewBox("other", 40, 30);
  other->Reparent(slot_);
  // The box stands at 0 and the toolbar at 40, so that expanding and restoring both show as a
  // change of x.
  other->PositionConfigure(0, 0, true);
  DockableFrame* toolbar = NewToolbar("tools", slot_, kDockExpandable);
  toolbar->Initialize();
  toolbar->dock_frame = dock;
  toolbar->dock_state |= kDockDocked;
  toolbar->PositionConfigure(U(40), 0, true);
  toolbar->SizeConfigure(U(60), U(30), true);
  const WH before = toolbar->SizeBeforeTransform();
  // ExpandInSlot is a toggle. This call hides the box, moves the toolbar from 40 to 0 and widens
  // it to the client width; the second call has to undo all three.
  toolbar->ExpandInSlot();
  EXPECT_TRUE(toolbar->dock_state & kDockExpanded);
  EXPECT_TRUE(other->draw_style & kDrawStyleHidden);
  EXPECT_FLOAT_EQ(toolbar->PositionBeforeTransform().x, 0);
  EXPECT_FLOAT_EQ(toolbar->SizeBeforeTransform().w, slot_->ClientSize().w);
  toolbar->ExpandInSlot();
  EXPECT_FALSE(toolbar->dock_state & kDockExpanded);
  EXPECT_FALSE(other->draw_style & kDrawStyleHidden);
  EXPECT_FLOAT_EQ(toolbar->PositionBeforeTransform().x, U(40));
  EXPECT_FLOAT_EQ(toolbar->SizeBeforeTransform().w, before.w);
  // TearDown frees slot_ by itself, so the slot must leave the dock before the dock is freed.
  slot_->Remove();
  TreeNode::Free(dock);
}

TEST_F(DockSlotParts, AFreedExpandedToolbarIsForgotten) {
  slot_->slot_flags = kSlotRow;
  DockableFrame* toolbar = NewToolbar("tools", slot_, kDockExpandable);
  toolbar->Initialize();
  slot_->ExpandChild(toolbar);
  ASSERT_EQ(slot_->expanded_frame, toolbar);
  // The pointer is checked after both the removal and the freeing, so the case does not tell which
  // of the two steps clears it.
  toolbar->Remove();
  TreeNode::Free(toolbar);
  EXPECT_EQ(slot_->expanded_frame, nullptr);
  slot_->RestoreExpanded();
}

// Where a toolbar reacts to the pointer: in the top dock only its grip at
// the left and, with a resize band, its right edge; floating, its title bar
// starts a docking drag.
class DockableHits : public DockingTest {
 protected:
  void TearDown() override {
    TreeNode::Free(toolbar_);
    if (dock_) TreeNode::Free(dock_);
  }
  // This Make hides the Make template of the base fixture, so the objects here come from
  // NewToolbar and NewDock.
  void Make(bool docked) {
    toolbar_ = NewToolbar("tools", nullptr, 0);
    toolbar_->x = 0;
    toolbar_->y = 0;
    toolbar_->width = kGeoPixelZero + 100;
    toolbar_->height = kGeoPixelZero + 40;
    toolbar_->Initialize();
    if (docked) {
      dock_ = NewDock(4, U(300));
      toolbar_->dock_frame = dock_;
      // The state is assigned and not or-ed in, which leaves docked as the sole bit set.
      toolbar_->dock_state = kDockDocked;
    } else {
      toolbar_->dock_state = kDockFloating;
    }
    toolbar_->SetGeometric(U(100), U(40));
  }
  unsigned long HitAt(float x, float y) {
    unsigned long hit = 0;
    NamedDrawingObject* child = nullptr;
    XY local{0, 0};
    toolbar_->CheckHitState(x, y, hit, child, &local, 1);
    return hit;
  }

  DockableFrame* toolbar_ = nullptr;
  DockFrame* dock_ = nullptr;
};

TEST_F(DockableHits, InTheTopDockOnlyTheGripAndAResizeBandReact) {
  Make(true);
  // The points are taken from the size the toolbar reports, so they stay half a unit inside its
  // edges even if layout changes the 100 by 40 asked for.
  const WH size = toolbar_->SizeBeforeTransform();
  EXPECT_EQ(HitAt(size.w - U(0.5f), size.h / 2), kDockHitPassOnEdge) << "no resize band";
  toolbar_->sash_pos = kEdgeRight;
  const unsigned long resize = HitAt(size.w - U(0.5f), size.h / 2);
  EXPECT_TRUE(resize & kFrameHitZone);
  EXPECT_FALSE(resize & kFrameHitFrame);
  EXPECT_EQ(HitAt(size.w / 2, size.h - U(0.5f)), kDockHitPassOn) << "the bottom edge passes on";
  const unsigned long grip = HitAt(U(0.5f), size.h / 2);
  EXPECT_TRUE(grip & kFrameHitLeftSide);
  // DragStyle goes by the hit stored for the pointer's last place, so the case stores one
  // directly: the grip's hit allows a drag, a hit on the frame's inside gives 0.
  dock_units::SetHoverHit(toolbar_, grip);
  EXPECT_EQ(toolbar_->DragStyle(), static_cast<unsigned long>(kDragInDesktop));
  dock_units::SetHoverHit(toolbar_, kFrameHitOn);
  EXPECT_EQ(toolbar_->DragStyle(), 0u);
}

TEST_F(DockableHits, AFloatingTitleBarStartsADockingDrag) {
  Make(false);
  toolbar_->border_style = 1;
  // The last point, at 0.5, must fall within the margin of the plain frame, or it would land in
  // the title bar. The qualified call leaves out what the toolbar adds to that margin.
  ASSERT_GT(toolbar_->Frame::TopFrameMargin(), U(0.5f));
  // CheckHitState also changes the toolbar: a title bar hit sets kDrawStyleWinMoveSash, and the
  // next hit on the border clears it again, so the order of the two calls matters.
  EXPECT_EQ(HitAt(U(50), U(12)), 0x8001u);
  EXPECT_TRUE(toolbar_->draw_style & kDrawStyleWinMoveSash);
  const unsigned long edge = HitAt(U(50), U(0.5f));
  EXPECT_NE(edge, 0x8001u) << "above the frame's own margin the border keeps its hit";
  EXPECT_FALSE(toolbar_->draw_style & kDrawStyleWinMoveSash);
}

}  // namespace
