// The docking workspace: its docks along the edges, slot resizing, the drop
// codes and floating drops, hiding and showing toolbars, the configuration
// record, the layout lines and the position files.
#include "engine/ui/containers/docking/workspace.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/memory.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_outline.h"
#include "engine/ui/containers/docking/floating_dock.h"
#include "engine/ui/containers/docking/position_file.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace_config.h"
#include "tests/ui/containers/docking/docking_test.h"

namespace {

// The helpers keep the workspace and its record in the fixture, and TearDown frees both. A test
// that disposes of the workspace itself has to set space_ to null.
class DockingWorkspace : public DockingTest {
 protected:
  void TearDown() override {
    if (space_) TreeNode::Free(space_);
    // The record is made without a parent, so freeing the workspace does not free it; it needs
    // this call of its own.
    if (record_) TreeNode::Free(record_);
  }
  // A workspace of w by h units at the origin, with its docks made.
  VWorkspace* NewWorkspace(float w, float h) {
    space_ = Make<VWorkspace>("WorkSpace", "space", nullptr);
    space_->x = 0;
    space_->y = 0;
    space_->width = kGeoPixelZero + w;
    space_->height = kGeoPixelZero + h;
    space_->stored_size = WH{U(w), U(h)};
    // The first layout pass creates the four docks, so the size has to be set before it and the
    // docks can be used right after it.
    space_->ConfigureChildren(nullptr);
    return space_;
  }
  // A record of `count` empty entries given to the workspace.
  WorkspaceConfigSpec* NewRecord(uint32_t count) {
    // Call NewWorkspace first: the two are linked only if the workspace already exists. With a
    // count of 0 the record still has a valid, empty toolbar block.
    record_ = Make<WorkspaceConfigSpec>("WorkspaceConfigSpec", "record", nullptr);
    // One block holds a header followed by the entries, and the entry count stands at the start of
    // the header. Zeroing it gives entries with null names and a status of 0, which Name and the
    // tests then fill in.
    record_->toolbars = MemAlloc(kStreamHeaderSize + count * sizeof(ToolbarConfig));
    std::memset(record_->toolbars, 0, kStreamHeaderSize + count * sizeof(ToolbarConfig));
    StoreU32(record_->toolbars, count);
    if (space_) {
      space_->config = record_;
      record_->workspace = space_;
    }
    return record_;
  }
  // The entry gets copies of both strings and not the literals. Without a dock the field keeps the
  // null from the zeroed block, which is how a floating toolbar is described.
  static void Name(ToolbarConfig* entry, const char* name, const char* dock = nullptr) {
    entry->name = NewString(name);
    if (dock) entry->dockframename = NewString(dock);
  }
  // A docked toolbar with one 40 by 30 tool in a new row of the top dock.
  DockableFrame* DockedToolbar(const char* name) {
    // The tool is attached before Initialize, so the toolbar has content when it is set up.
    // Placing the toolbar at (0, 0) of the top dock without a slot opens a row for it.
    DockableFrame* toolbar = NewToolbar(name, nullptr, 0);
    Frame* tool = NewBox("tool", 40, 30);
    tool->Attach(toolbar);
    toolbar->href_height = kGeoPixelZero + 24;
    toolbar->Initialize();
    DockFrameOf(space_->top_dock)->PlaceChildAt(toolbar, 0, 0, nullptr);
    return toolbar;
  }

  // A 400 by 300 workspace whose record lists the toolbar "tools", docked
  // at the top and then dropped afloat at (x, y) with a 120 by 50 window.
  DockableFrame* FloatedRecordedToolbar(float x, float y) {
    // The order counts: the toolbar is docked first, then described as docked in entry 0 and tied
    // to that entry by its index. The final drop therefore finds an entry to change to floating.
    NewWorkspace(400, 300);
    DockableFrame* toolbar = DockedToolbar("tools");
    NewRecord(1);
    Name(record_->Entry(0), "tools", "top_dock");
    record_->Entry(0)->status = kToolbarDock;
    toolbar->toolbar_index = 0;
    toolbar->fref_width = kGeoPixelZero + 120;
    toolbar->fref_height = kGeoPixelZero + 50;
    space_->PlaceChildAt(toolbar, x, y, toolbar->Slot());
    return toolbar;
  }

  VWorkspace* space_ = nullptr;
  WorkspaceConfigSpec* record_ = nullptr;
};

// Checks the docks while they are empty and again with one toolbar. A row 30 high, for example,
// would move the left dock down to y = 30 and leave it 270 of the 300 units.
TEST_F(DockingWorkspace, TheFirstLayoutMakesFourDocksAroundTheClientArea) {
  NewWorkspace(400, 300);
  const char* names[] = {"top_dock", "bottom_dock", "left_dock", "right_dock"};
  NamedObject* docks[] = {space_->top_dock, space_->bottom_dock, space_->left_dock, space_->right_dock};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(DockFrameOf(docks[i]), nullptr) << names[i];
    EXPECT_STREQ(docks[i]->Name(), names[i]);
    EXPECT_EQ(docks[i]->parent, space_);
  }
  EXPECT_EQ(DockFrameOf(space_->top_dock)->side, kDockSideTop);
  EXPECT_EQ(DockFrameOf(space_->right_dock)->side, kDockSideRight);
  EXPECT_FLOAT_EQ(space_->TopFrameMargin(), 0) << "empty docks take no room";
  EXPECT_FLOAT_EQ(DockFrameOf(space_->left_dock)->SizeBeforeTransform().h, U(300));

  DockableFrame* toolbar = DockedToolbar("tools");
  ASSERT_NE(toolbar->Slot(), nullptr);
  const float row = toolbar->Slot()->SizeBeforeTransform().h;
  EXPECT_GT(row, 0);
  EXPECT_FLOAT_EQ(space_->TopFrameMargin(), row) << "the top margin follows the top dock";
  EXPECT_FLOAT_EQ(DockFrameOf(space_->left_dock)->PositionBeforeTransform().y, row);
  EXPECT_FLOAT_EQ(DockFrameOf(space_->left_dock)->SizeBeforeTransform().h, U(300) - row);
}

TEST_F(DockingWorkspace, ASlotEdgeDraggedTooFarLeavesTwelveUnits) {
  NewWorkspace(400, 300);
  DockableFrame* toolbar = DockedToolbar("tools");
  DockSlot* slot = toolbar->Slot();
  ASSERT_NE(slot, nullptr);
  // Given a slot instead of a toolbar, PlaceChildAt resizes it. The slot begins at the top of the
  // workspace, so the y of the drag is the wanted height: 2 is raised to 12, and 40 is taken as it
  // is.
  EXPECT_TRUE(space_->PlaceChildAt(slot, U(50), U(2), DockFrameOf(space_->top_dock)));
  EXPECT_FLOAT_EQ(slot->height, U(12));
  EXPECT_TRUE(space_->ResizeDockSlot(slot, U(50), U(40), nullptr));
  EXPECT_FLOAT_EQ(slot->height, U(40)) << "a drag within the bounds sets the height";
  EXPECT_TRUE(space_->ResizeDockSlot(slot, U(50), U(-100), nullptr));
  EXPECT_FLOAT_EQ(slot->height, U(12)) << "above the workspace: clamped, then the 12u floor";
}

TEST_F(DockingWorkspace, DropPointsTenUnitsFromTheTopDockEdges) {
  NewWorkspace(400, 300);
  DockedToolbar("tools");
  const float t = space_->TopFrameMargin();
  // The bands of ten units at the upper and lower edge of the dock must not overlap, or the points
  // below could not be told apart. That needs a dock more than 20 high.
  ASSERT_GT(t, U(20));
  DockableFrame* dragged = NewToolbar("dragged", nullptr, 0);
  struct Case {
    float y;
    uint16_t code;
  } cases[] = {{t - U(10), 2}, {U(10), 1}, {U(15), 3}, {t + U(50), kDockCodeFloating}};
  for (const Case& c : cases) {
    // Reset in each round, so that a call which leaves the code alone cannot pass with the result
    // of the round before.
    uint16_t code = 0;
    space_->GetDockPosition(U(100), c.y, code, dragged);
    EXPECT_EQ(code, c.code) << "y = " << c.y / U();
  }
  // The dragged toolbar was never attached to the workspace, so TearDown would not free it.
  TreeNode::Free(dragged);
}

TEST_F(DockingWorkspace, AFloatingDropAboveTheScreenKeepsEightUnitsOut) {
  NewWorkspace(400, 300);
  DockableFrame* toolbar = DockedToolbar("tools");
  toolbar->fref_width = kGeoPixelZero + 120;
  toolbar->fref_height = kGeoPixelZero + 50;
  DockSlot* slot = toolbar->Slot();
  // A drop that ends afloat answers false, though it succeeded. The y of -20 is limited to -8,
  // while the x of 100 is kept.
  EXPECT_FALSE(space_->PlaceChildAt(toolbar, U(100), U(-20), slot));
  FloatingDock* window = FloatingDockOf(toolbar->parent);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frame, toolbar);
  EXPECT_FLOAT_EQ(window->win_y, -U(8));
  EXPECT_FLOAT_EQ(window->win_x, U(100));
  EXPECT_TRUE(toolbar->dock_state & kDockFloating);
  ASSERT_EQ(space_->floating.size(), 1u);

  space_->HideDockableFrame(toolbar, false);
  EXPECT_EQ(toolbar->parent, window) << "a toolbar without a record entry is not hidden";
  // A second window, joined by hand, shows that deleting one takes just that one out of the list
  // and leaves the toolbar's own window in it.
  FloatingDock* spare = space_->NewFloatingDock();
  space_->JoinFloating(spare);
  ASSERT_EQ(space_->floating.size(), 2u);
  space_->DeleteChild(spare, 0, 1);
  EXPECT_EQ(space_->floating.size(), 1u) << "a floating window that goes leaves the list";
  XY at{0, 0};
  // Docking empties the list of floating windows, so the old window pointer must not be used from
  // here on; it is looked up again after the next drop.
  space_->Dock(toolbar, 1, at);
  EXPECT_TRUE(toolbar->dock_state & kDockDocked);
  EXPECT_TRUE(space_->floating.empty());
  space_->PlaceChildAt(toolbar, U(-300), U(100), toolbar->Slot());
  window = FloatingDockOf(toolbar->parent);
  ASSERT_NE(window, nullptr);
  // The limit concerns the window's right edge. With a window 120 wide, win_x becomes 16 - 120 =
  // -104 instead of the -300 asked for.
  EXPECT_FLOAT_EQ(window->win_x, U(16) - window->win_width) << "16u stay on the screen at the left";
}

TEST_F(DockingWorkspace, AHiddenLoneToolbarComesBackToItsRow) {
  NewWorkspace(400, 300);
  DockableFrame* first = DockedToolbar("first");
  WorkspaceConfigSpec* record = NewRecord(1);
  Name(record->Entry(0), "first", "top_dock");
  record->Entry(0)->status = kToolbarDock;
  first->toolbar_index = 0;
  space_->HideDockableFrame(first, false);
  EXPECT_EQ(first->parent, nullptr);
  // The hide flag is added to the dock flag and does not replace it, so the entry still tells that
  // the toolbar has to come back docked.
  EXPECT_EQ(record->Entry(0)->status, kToolbarDock | kToolbarHide);
  // The toolbar was the only one in its row. The flag records this, so that showing it again makes
  // a row for it instead of joining another toolbar's.
  EXPECT_TRUE(first->dock_state & kDockWasAlone);
  space_->HideDockableFrame(first, false);
  EXPECT_EQ(space_->hidden.size(), 1u) << "hiding twice does nothing";

  // Shown by name here, with a null toolbar. The answer is the toolbar if it was among the hidden
  // ones and null otherwise, as the second call below shows.
  EXPECT_EQ(space_->ShowDockableFrame("first", nullptr, true, false), first);
  EXPECT_EQ(record->Entry(0)->status, kToolbarDock);
  ASSERT_NE(first->Slot(), nullptr);
  EXPECT_EQ(first->Slot()->parent, space_->top_dock);
  EXPECT_EQ(WorkspaceConfigSpec::DockSlotIndex(DockFrameOf(space_->top_dock), first->Slot()), 0);
  EXPECT_EQ(space_->ShowDockableFrame("first", nullptr, true, false), nullptr) << "not hidden any more";
}

TEST_F(DockingWorkspace, AHiddenFloatingToolbarComesBackInAWindowAtItsPlace) {
  DockableFrame* toolbar = FloatedRecordedToolbar(U(60), U(150));
  WorkspaceConfigSpec* record = record_;
  ASSERT_NE(FloatingDockOf(toolbar->parent), nullptr);
  // Set directly, as if the window had been rolled up, so that hiding has a collapsed state to
  // carry into the entry.
  toolbar->dock_state |= kDockCollapsed;
  space_->HideDockableFrame(toolbar, false);
  EXPECT_EQ(toolbar->parent, nullptr);
  EXPECT_TRUE(space_->floating.empty()) << "its window goes";
  EXPECT_EQ(record->Entry(0)->status, kToolbarFloating | kToolbarHide | kToolbarExpand)
      << "a rolled-up toolbar comes back rolled up";
  // The toolbar floated at (60, 150). Changing the entry while it is hidden proves that the new
  // window takes its place from the entry and not from the window that went away.
  record->Entry(0)->x = kGeoPixelZero + 70;
  record->Entry(0)->y = kGeoPixelZero + 90;
  EXPECT_EQ(space_->ShowDockableFrame(nullptr, toolbar, true, false), toolbar);
  FloatingDock* window = FloatingDockOf(toolbar->parent);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(space_->floating.size(), 1u);
  EXPECT_FLOAT_EQ(window->win_x, kGeoPixelZero + 70);
  EXPECT_FLOAT_EQ(window->win_y, kGeoPixelZero + 90);
  EXPECT_EQ(record->Entry(0)->status, kToolbarFloating | kToolbarExpand);
}

TEST_F(DockingWorkspace, FiveMovesOfOneToolbarArmTheHint) {
  NewWorkspace(400, 300);
  DockableFrame* toolbar = DockedToolbar("tools");
  // Four moves give a count of 3, since the first one just notes the toolbar and the repeats are
  // counted. The fifth sets the count to -1, which marks the hint as armed instead of counting on.
  for (int move = 1; move <= 4; ++move) space_->CheckTryTimes(toolbar);
  EXPECT_EQ(space_->attempt_count, 3);
  space_->CheckTryTimes(toolbar);
  EXPECT_EQ(space_->attempt_count, -1) << "the fifth move arms the hint";
  // The timer event is delivered by hand, without waiting. It ends the series, so the next move
  // starts counting afresh.
  space_->WhenTimerEvent(kWorkspaceAttemptTimer, nullptr);
  EXPECT_EQ(space_->attempt_count, 0);
  EXPECT_EQ(space_->last_attempted, nullptr);
}

TEST_F(DockingWorkspace, InAFullScreenSheetTheDocksLieOutsideAndSlideIn) {
  auto* sheet = Make<WorkSheet>("WorkSheet", "sheet", nullptr);
  NewWorkspace(400, 300);
  space_->Attach(sheet);
  DockableFrame* toolbar = DockedToolbar("tools");
  // Measured before full screen is switched on, because the top margin becomes 0 then. The height
  // is needed below for the place of the dock outside the workspace.
  const float h = toolbar->Slot()->SizeBeforeTransform().h;
  DockFrame* top = DockFrameOf(space_->top_dock);
  // The flag is set on the sheet alone; the workspace takes notice of it in the next
  // ConfigureChildren. The docks then lie just outside: the top one at -h, the bottom one at 300.
  sheet->sheet_state |= kSheetFullScreen;
  space_->ConfigureChildren(nullptr);
  EXPECT_TRUE(space_->ws_state & kWorkspaceMaxSpace);
  EXPECT_FLOAT_EQ(space_->TopFrameMargin(), 0);
  EXPECT_FLOAT_EQ(top->PositionBeforeTransform().y, -h);
  EXPECT_FLOAT_EQ(DockFrameOf(space_->bottom_dock)->PositionBeforeTransform().y, U(300));
  EXPECT_TRUE(top->draw_style & kDrawStyleHidden);
  // Moves the sheet off the origin, so that a record which noted a zero rectangle instead of the
  // sheet's would fail.
  sheet->x = kGeoPixelZero + 30;
  WorkspaceConfigSpec* record = NewRecord(0);
  record->CollectToolbarLayout();
  XYWH normal{};
  sheet->NormalRect(normal);
  EXPECT_FLOAT_EQ(record->xywh.x, normal.x) << "the record notes the holding sheet's rectangle";
  EXPECT_FLOAT_EQ(record->xywh.w, normal.w);
  EXPECT_EQ(record->status, kWorkspaceMaxSpace);

  // Sliding in moves the dock to another parent, the sliding window, and unhides it. A layout pass
  // in between must leave it there, or the dock would vanish while in use.
  space_->ShowDockFrame(0);
  ASSERT_EQ(space_->sliding_dock, top);
  EXPECT_EQ(top->parent, space_->sliding_window);
  EXPECT_FALSE(top->draw_style & kDrawStyleHidden);
  space_->ConfigureChildren(nullptr);
  EXPECT_EQ(top->parent, space_->sliding_window) << "the slid-in dock stays where it is";
  // This flag holds off one hide request and is used up by it. The first HideDockFrame answers
  // false and the second puts the dock back under the workspace at -h.
  space_->keep_slide = true;
  EXPECT_FALSE(space_->HideDockFrame(0)) << "a dock that just changed its size stays once";
  EXPECT_EQ(space_->sliding_dock, top);
  EXPECT_TRUE(space_->HideDockFrame(0));
  EXPECT_EQ(space_->sliding_dock, nullptr);
  EXPECT_EQ(top->parent, space_);
  EXPECT_FLOAT_EQ(top->PositionBeforeTransform().y, -h);

  sheet->sheet_state &= ~kSheetFullScreen;
  space_->ConfigureChildren(nullptr);
  EXPECT_FLOAT_EQ(space_->TopFrameMargin(), h) << "leaving full screen brings the docks back";
  EXPECT_FALSE(top->draw_style & kDrawStyleHidden);
  space_->Remove();
  TreeNode::Free(sheet);
  // The workspace has been taken out of the sheet by now. With space_ null, TearDown passes it by
  // instead of freeing it a second time.
  space_ = nullptr;
  if (g_scriptContext) g_scriptContext->DeleteObjectInQueue();
}

TEST_F(DockingWorkspace, TheRecordsPictureIsShownByAHiddenImage) {
  NewWorkspace(400, 300);
  auto* picture = new DataShared("paper", nullptr);
  space_->SetWorkspaceImage(picture, 0);
  EXPECT_EQ(space_->background_image, nullptr) << "without a record nothing changes";
  WorkspaceConfigSpec* record = NewRecord(0);
  space_->SetWorkspaceImage(picture, 1);
  EXPECT_EQ(record->wpback, nullptr) << "only picture 0 exists";
  space_->SetWorkspaceImage(picture, 0);
  EXPECT_EQ(record->wpback, picture);
  EXPECT_EQ(space_->GetWorkspaceImage(1), nullptr);
  // The image is made on the first request and kept as a hidden child of the workspace. Later
  // requests return the same object.
  auto* shown = dynamic_cast<ImageObject*>(space_->GetWorkspaceImage(0));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pixmap, picture);
  EXPECT_EQ(shown->parent, space_);
  EXPECT_TRUE(shown->draw_style & kDrawStyleHidden);
  EXPECT_EQ(space_->GetWorkspaceImage(0), shown) << "made once";
  // Clearing the picture empties both the record and the image, but the image object stays. Both
  // have to let go of the picture before the test may free it below.
  space_->SetWorkspaceImage(nullptr, 0);
  EXPECT_EQ(record->wpback, nullptr);
  EXPECT_EQ(shown->pixmap, nullptr);
  EXPECT_FALSE(picture->HasUsers());
  TreeNode::Free(picture);
}

// ---- The record

class WorkspaceRecord : public DockingWorkspace {};

TEST_F(WorkspaceRecord, FindsOnlyTheFourDockNamesExactly) {
  NewWorkspace(400, 300);
  WorkspaceConfigSpec* record = NewRecord(0);
  EXPECT_EQ(record->FindDockFrame("top_dock"), DockFrameOf(space_->top_dock));
  EXPECT_EQ(record->FindDockFrame("right_dock"), DockFrameOf(space_->right_dock));
  // Near misses: other case, a trailing blank, an empty name and a plausible but unknown dock.
  // None may be matched loosely, as the name decides where a toolbar goes.
  for (const char* name : {"Top_dock", "top_dock ", "", "middle_dock"})
    EXPECT_EQ(record->FindDockFrame(name), nullptr) << '"' << name << '"';
  EXPECT_EQ(record->FindDockFrame(nullptr), nullptr);
}

TEST_F(WorkspaceRecord, EntriesFollowDropsAndIgnoreToolbarsWithoutOne) {
  NewWorkspace(400, 300);
  WorkspaceConfigSpec* record = NewRecord(1);
  Name(record->Entry(0), "tools", "left_dock");
  // Slot 2 of the left dock serves as old content. A change to floating has to wipe the dock name
  // and the slot number, or the entry would describe two places at once.
  record->Entry(0)->slotnum = 2;
  record->Entry(0)->status = kToolbarDock;
  DockableFrame* toolbar = DockedToolbar("tools");
  record->UpdateToolbarEntry(toolbar, nullptr, kToolbarFloating);
  EXPECT_EQ(record->Entry(0)->status, kToolbarDock) << "index 0xFFFF has no entry";
  // Until here the toolbar has the index 0xFFFF, which stands for no entry, and the update above
  // was ignored. With index 0 the same call changes the entry.
  toolbar->toolbar_index = 0;
  record->UpdateToolbarEntry(toolbar, nullptr, kToolbarFloating);
  EXPECT_EQ(record->Entry(0)->status, kToolbarFloating);
  EXPECT_EQ(record->Entry(0)->dockframename, nullptr);
  EXPECT_EQ(record->Entry(0)->slotnum, 0);
  record->UpdateToolbarEntry(toolbar, DockFrameOf(space_->top_dock), kToolbarDock);
  EXPECT_EQ(record->Entry(0)->status, kToolbarDock);
  EXPECT_STREQ(record->Entry(0)->dockframename, "top_dock");
}

TEST_F(WorkspaceRecord, AFloatingPlaceOffTheScreenIsBroughtBack) {
  NewWorkspace(400, 300);
  // A fixed screen size makes the limits independent of the machine. The x of 125000 is pixel
  // 5000, beyond the width of 1024, and comes back as pixel 999; the y of 100 pixels is on the
  // screen and stays.
  g_platformContext->displayMetrics.screenWidth = 1024;
  g_platformContext->displayMetrics.screenHeight = 768;
  FloatingDock* window = space_->NewFloatingDock();
  window->frame = NewToolbar("tools", window, 0);
  space_->JoinFloating(window);
  WorkspaceConfigSpec* record = NewRecord(2);
  Name(record->Entry(0), "tools");
  record->Entry(0)->x = 125000;
  record->Entry(0)->y = 120100;
  record->Entry(0)->status = kToolbarFloating;
  Name(record->Entry(1), "tools");
  // A value without the pixel offset is a plain length and is not brought into the screen range.
  // The entry shares its name with the first, so it moves the window that exists and no second one
  // is made.
  record->Entry(1)->x = 5.0f;
  record->Entry(1)->y = 120200;
  record->Entry(1)->status = kToolbarFloating | kToolbarHide;
  record->CreateToolbars();
  EXPECT_FLOAT_EQ(record->Entry(0)->x, 120999);
  EXPECT_FLOAT_EQ(record->Entry(0)->y, 120100);
  EXPECT_FLOAT_EQ(record->Entry(1)->x, 5.0f) << "a plain length is left as it is";
  EXPECT_FLOAT_EQ(window->win_y, 120200) << "an entry of the same name moves the first window";
  EXPECT_EQ(space_->floating.size(), 1u);
}

TEST_F(WorkspaceRecord, CollectingTurnsEveryLengthIntoAUnitCount) {
  NewWorkspace(400, 300);
  DrawGC gc;
  // With 96 pixels per unit of length, 1.5 becomes 144 pixels and is stored as 120144. The y of
  // 120030 already is a pixel count and must not be converted again.
  gc.logicalPitchX = gc.logicalPitchY = 96;
  SetCurrentDrawGC(&gc);
  WorkspaceConfigSpec* record = NewRecord(1);
  ToolbarConfig* entry = record->Entry(0);
  Name(entry, "tools", "top_dock");
  entry->status = kToolbarDock | kToolbarHide;
  entry->x = 1.5f;
  entry->y = 120030;
  entry->vw = 0;
  entry->hh = kGeoUnset;
  entry->fw = std::numeric_limits<float>::infinity();
  // Finite in itself, but 96 times this value is beyond the range of a float. The conversion has
  // to catch the product as well as an infinite input.
  entry->fh = -3e38f;
  record->CollectToolbarLayout();
  // The drawing context is a local of this test, so it is unset again before it goes out of scope;
  // otherwise later code would reach it through a dead pointer.
  SetCurrentDrawGC(nullptr);
  EXPECT_FLOAT_EQ(entry->x, 120144);
  EXPECT_FLOAT_EQ(entry->y, 120030) << "a unit count stays";
  EXPECT_FLOAT_EQ(entry->vw, 120000);
  EXPECT_GE(entry->hh, 200000) << "unset becomes a value that reads as 0";
  EXPECT_FLOAT_EQ(entry->fw, 200000) << "so does a length beyond any screen";
  EXPECT_FLOAT_EQ(entry->fh, 200000);
}

TEST_F(WorkspaceRecord, CollectingAFloatingToolbarNotesItsWindow) {
  DockableFrame* toolbar = FloatedRecordedToolbar(U(140), U(200));
  WorkspaceConfigSpec* record = record_;
  FloatingDock* window = FloatingDockOf(toolbar->parent);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(record->Entry(0)->status, kToolbarFloating);
  // Rolled up, the window is lower than the toolbar's floating size. The entry has to note the
  // size kept in the toolbar, here a width of 120, so that it can be unrolled later.
  toolbar->dock_state |= kDockCollapsed;
  record->CollectToolbarLayout();
  const float pitch = CurrentDrawGC().logicalPitchX;
  // win_x is a plain length. Multiplied by the pitch and rounded, it becomes a whole pixel count,
  // which is stored above kGeoPixelZero.
  EXPECT_FLOAT_EQ(record->Entry(0)->x, kGeoPixelZero + float(RoundPixel(window->win_x * pitch)));
  EXPECT_FLOAT_EQ(record->Entry(0)->fw, kGeoPixelZero + 120) << "a rolled-up window keeps its floating size";
  EXPECT_EQ(record->Entry(0)->status, kToolbarFloating | kToolbarExpand);
}

TEST_F(WorkspaceRecord, ARecordThatClimbsOutOfTheToolboxLoadsNothing) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "wym_toolbox_record";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "supp" / "toolbox");
  std::filesystem::create_directories(root / "outside");
  // The same text is written inside and outside the toolbox, so the path alone decides which of
  // the two toolbars appears.
  const char* spec = "object tools : DockableFrame { object tool : Frame { width = 20p; height = 20p; }; };\n";
  std::ofstream(root / "supp" / "toolbox" / "tools.yspc") << spec;
  std::ofstream(root / "outside" / "tools.yspc") << spec;
  context_.workingPath = root.string();
  NewWorkspace(400, 300);
  WorkspaceConfigSpec* record = NewRecord(2);
  Name(record->Entry(0), "tools", "top_dock");
  // From supp/toolbox this leads to the folder outside, where a readable tools.yspc really exists.
  // An empty top dock therefore means that the path was refused, not that the file was not found.
  record->Entry(0)->dir = NewString("../../outside");
  record->Entry(0)->status = kToolbarDock;
  Name(record->Entry(1), "tools", "left_dock");
  record->Entry(1)->status = kToolbarDock;
  record->CreateToolbars();
  space_->ConfigureChildren(nullptr);
  // Counts two levels down, since a dock's children are slots and the toolbars are children of
  // those. Slots without a toolbar add nothing.
  auto toolbarsIn = [](NamedObject* dock) {
    int count = 0;
    for (TreeNode* slot : ChildrenOf(dock))
      for (TreeNode* node : ChildrenOf(slot))
        if (DockableOf(node)) ++count;
    return count;
  };
  EXPECT_EQ(toolbarsIn(space_->top_dock), 0) << "the file outside the toolbox is not loaded";
  ASSERT_EQ(toolbarsIn(space_->left_dock), 1) << "the file inside is";
  DockableFrame* toolbar = DockableOf(space_->left_dock->firstChild->firstChild);
  // The toolbar carries the index of the entry that made it. The close button below depends on it,
  // as hiding is noted in that entry.
  EXPECT_EQ(toolbar->toolbar_index, 1);

  // Its close button hides it, noted in its entry.
  constexpr unsigned short kClicked = 31;
  toolbar->ActionNotify(toolbar->close_button, kClicked, nullptr);
  EXPECT_EQ(toolbar->parent, nullptr);
  EXPECT_EQ(record->Entry(1)->status, kToolbarDock | kToolbarHide);
  context_.workingPath.clear();
  std::filesystem::remove_all(root);
}

TEST_F(WorkspaceRecord, ADamagedEntryMakesNoEndlessSlotsNorWildPlaces) {
  NewWorkspace(400, 300);
  WorkspaceConfigSpec* record = NewRecord(3);
  Name(record->Entry(0), "far", "left_dock");
  // Both of the first two entries name the left dock, so the count of 4 covers them together: slot
  // 3 needs slots 0 to 3, and the huge number must not start a loop that creates slots up to it.
  record->Entry(0)->slotnum = 1000000000;
  record->Entry(0)->status = kToolbarDock;
  Name(record->Entry(1), "near", "left_dock");
  record->Entry(1)->slotnum = 3;
  record->Entry(1)->status = kToolbarDock;
  Name(record->Entry(2), "wild");
  // NaN compares false with any number, so a plain "too small or too large" test lets it through.
  // It has to end as 0 like the two values that are merely far out of range.
  record->Entry(2)->x = std::nanf("");
  record->Entry(2)->y = -1e30f;
  record->Entry(2)->fw = 1e30f;
  record->Entry(2)->status = kToolbarFloating;
  record->CreateToolbars();
  EXPECT_EQ(WorkspaceConfigSpec::CountDockSlots(DockFrameOf(space_->left_dock)), 4)
      << "slot 3 makes slots 0 to 3 (its file is missing); slot 1000000000 makes none";
  EXPECT_FLOAT_EQ(record->Entry(2)->x, 0);
  EXPECT_FLOAT_EQ(record->Entry(2)->y, 0);
  EXPECT_FLOAT_EQ(record->Entry(2)->fw, 0);
}

TEST(ToolbarSpecPaths, StayInsideTheToolbox) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "wym_toolbox_paths";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "supp" / "toolbox" / "sub");
  std::filesystem::create_directories(root / "outside");
  // A link inside the toolbox that points out of it. The text of such a path looks harmless, so
  // the refusal of "away" shows that links are resolved as well.
  std::filesystem::create_directory_symlink(root / "outside", root / "supp" / "toolbox" / "away");
  const std::string working = root.string();
  const std::string toolbox = (root / "supp" / "toolbox").string();
  EXPECT_EQ(ToolbarSpecPath(working.c_str(), nullptr, "tools"), toolbox + "/tools.yspc");
  EXPECT_EQ(ToolbarSpecPath(working.c_str(), "sub", "tools"), toolbox + "/sub/tools.yspc");
  // A backslash in the folder counts as a separator and is written as a slash. The folder "deeper"
  // does not exist, so a path is answered without its file having to be there.
  EXPECT_EQ(ToolbarSpecPath(working.c_str(), "sub\\deeper", "tools"), toolbox + "/sub/deeper/tools.yspc");
  // The refused pairs cover folders that climb out, also after going down first ("sub/../.."),
  // absolute folders with either slash, names that contain a separator, the names ".." and "", and
  // the link made above.
  struct Refused {
    const char* dir;
    const char* name;
  } refused[] = {{"../..", "tools"},   {"sub/../..", "tools"}, {"/etc", "passwd"}, {"\\etc", "passwd"},
                 {nullptr, "../tools"}, {nullptr, "a/b"},      {nullptr, "a\\b"},  {nullptr, ".."},
                 {nullptr, ""},         {"away", "tools"}};
  for (const Refused& r : refused)
    EXPECT_EQ(ToolbarSpecPath(working.c_str(), r.dir, r.name), std::nullopt)
        << (r.dir ? r.dir : "(none)") << " / " << r.name;
  std::filesystem::remove_all(root);
}

// ---- Layout lines

class WorkspaceLayoutLines : public DockingWorkspace {
 protected:
  // Runs a writer on a temporary file and returns what it wrote. The writer is a plain function
  // pointer, so the lambdas passed in cannot capture and get at everything through the workspace
  // argument.
  std::string Written(bool (*write)(VWorkspace*, std::FILE*)) {
    std::FILE* file = std::tmpfile();
    EXPECT_TRUE(write(space_, file));
    // After writing, the file position equals the number of bytes written, which sizes the buffer.
    // The rewind is needed before reading, as the stream stands at its end.
    std::string text(size_t(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
    return text;
  }
};

TEST_F(WorkspaceLayoutLines, DockedLinesCarryTheSlotNumbers) {
  NewWorkspace(400, 300);
  DockableFrame* first = DockedToolbar("first");
  DockableFrame* second = NewToolbar("second", nullptr, 0);
  // The second toolbar shares the first one's slot, so both lines carry slot 0. The third stands
  // in a slot of its own and gets number 1.
  second->Attach(first->Slot());
  DockableFrame* third = NewToolbar("th\"ird\\", nullptr, 0);
  DockFrame* top = DockFrameOf(space_->top_dock);
  DockSlot* row = Make<DockSlot>("DockSlot", nullptr, top);
  third->Attach(row);
  first->x = 120000;
  second->x = 120050;
  third->x = 120010;
  first->y = second->y = third->y = 120000;
  const std::string text = Written([](VWorkspace* space, std::FILE* file) {
    return space->SaveDockFrame(file, DockFrameOf(space->top_dock));
  });
  EXPECT_EQ(text,
            "(\"first\",\"top_dock\",0,120000.000000,120000.000000,Dock),\n\t\t"
            "(\"second\",\"top_dock\",0,120050.000000,120000.000000,Dock),\n\t\t"
            "(\"th\\\"ird\\\\\",\"top_dock\",1,120010.000000,120000.000000,Dock),\n\t\t");
  EXPECT_EQ(Written([](VWorkspace* space, std::FILE* file) {
              return space->SaveDockFrame(file, DockFrameOf(space->left_dock));
            }),
            "")
      << "a dock without toolbars writes nothing";
}

TEST_F(WorkspaceLayoutLines, FloatingLinesAreWrittenInTheCLocale) {
  NewWorkspace(400, 300);
  FloatingDock* window = space_->NewFloatingDock();
  window->Rename("Say \"hi\"");
  window->frame = NewToolbar("tools", window, 0);
  window->frame->fref_width = 120200;
  // This value and the -0.25 below are exact in a float, so the six decimals are predictable.
  // Their fractions are what makes a wrong decimal sign visible.
  window->frame->fref_height = 120050.5f;
  window->win_x = 120140;
  window->win_y = -0.25f;
  space_->JoinFloating(window);
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because the string returned by setlocale may be overwritten by the calls that
  // follow.
  const std::string kept = before ? before : "C";
  // Tries two locales that write a decimal comma. If neither is installed the test still runs, in
  // the locale it started with, and the failure message tells which case it was.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  const std::string text = Written([](VWorkspace* space, std::FILE* file) {
    return space->SaveFloatingDock(file, space, space->floating.front());
  });
  // The numeric locale belongs to the whole process, so it is put back before anything else is
  // done. A writer that followed it would have produced 120050,500000, whose comma also separates
  // the fields.
  std::setlocale(LC_NUMERIC, kept.c_str());
  EXPECT_EQ(text,
            "(\"Say \\\"hi\\\"\",\"space\",0,120140.000000,-0.250000,120200.000000,120050.500000,Floating)")
      << (comma ? "under a comma locale" : "in the C locale");
}

TEST_F(WorkspaceLayoutLines, AFileThatFailsAnswersFalse) {
  NewWorkspace(400, 300);
  DockableFrame* toolbar = DockedToolbar("tools");
  // Opened for reading, the stream refuses writes, so the writers have to notice the failure and
  // pass it on, from the single toolbar up to the whole dock. A null stream is answered with false
  // too.
  std::FILE* readOnly = std::fopen("/dev/null", "r");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_FALSE(space_->SaveDockableFrame(readOnly, space_->top_dock ? DrawableOf(space_->top_dock) : nullptr, 0,
                                         toolbar));
  EXPECT_FALSE(space_->SaveDockFrame(readOnly, DockFrameOf(space_->top_dock)));
  std::fclose(readOnly);
  EXPECT_FALSE(space_->SaveDockFrame(nullptr, DockFrameOf(space_->top_dock)));
}

}  // namespace

namespace {

class PositionFiles : public DockingTest {
 protected:
  // The folder is emptied first, so files left by an aborted run cannot be loaded. The toolbar
  // owns both boxes, and freeing it in TearDown frees them too.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / "wym_position_files";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    toolbar_ = NewToolbar("tools", nullptr, 0);
    tool_ = NewBox("tool", 30, 30);
    tool_->Attach(toolbar_);
    flat_ = NewBox("flat", 30, 30);
    flat_->Attach(toolbar_);
  }
  void TearDown() override {
    TreeNode::Free(toolbar_);
    std::filesystem::remove_all(folder_);
  }
  std::string Write(const char* name, const char* body) {
    const std::filesystem::path file = folder_ / name;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(file) << "object pos\n{\n" << body << "};\n";
    return file.string();
  }

  std::filesystem::path folder_;
  DockableFrame* toolbar_ = nullptr;
  Frame* tool_ = nullptr;
  Frame* flat_ = nullptr;
};

TEST_F(PositionFiles, PlaceTheNamedChildrenAndMayFixTheToolbar) {
  // "stray" matches no child of the toolbar and is passed over without making the load fail.
  // "flat" has a width of 0, which means move without resizing, so its height of 20 is not used
  // either.
  const std::string path = Write("pos_h.yspc",
                                 "  tool : XYWH = (10p, 5p, 40p, 20p);\n"
                                 "  flat : XYWH = (3p, 4p, 0p, 20p);\n"
                                 "  stray : XYWH = (1p, 1p, 1p, 1p);\n"
                                 "  fix : Bool = 0;\n");
  EXPECT_TRUE(LoadPositionFile(path.c_str(), toolbar_, false, false));
  EXPECT_FLOAT_EQ(tool_->x, kGeoPixelZero + 10);
  EXPECT_FLOAT_EQ(tool_->y, kGeoPixelZero + 5);
  EXPECT_FLOAT_EQ(tool_->SizeBeforeTransform().w, U(40));
  EXPECT_FLOAT_EQ(flat_->x, kGeoPixelZero + 3) << "a rectangle of width 0 moves the child";
  EXPECT_FLOAT_EQ(flat_->SizeBeforeTransform().w, U(30)) << "and leaves its size";
  EXPECT_FALSE(toolbar_->style & kDockFixed) << "fix = 0 changes nothing";
  // The switch is accepted as a Word as well as a Bool, and a value other than 0 sets kDockFixed.
  // The 0 in the first file left the flag alone.
  const std::string fixing = Write("fix_h.yspc", "  fix : Word = 1;\n");
  EXPECT_TRUE(LoadPositionFile(fixing.c_str(), toolbar_, false, false));
  EXPECT_TRUE(toolbar_->style & kDockFixed);
}

TEST_F(PositionFiles, AMissingFileAnswersFalse) {
  const std::string missing = (folder_ / "none_h.yspc").string();
  // The third argument makes no difference to the answer when there is no file, and a null path is
  // answered in the same way.
  EXPECT_FALSE(LoadPositionFile(missing.c_str(), toolbar_, false, false));
  EXPECT_FALSE(LoadPositionFile(missing.c_str(), toolbar_, true, false));
  EXPECT_FALSE(LoadPositionFile(nullptr, toolbar_, false, false));
}

TEST_F(PositionFiles, TheLeftDockLoadsTheVerticalFile) {
  Write("pos_v.yspc", "  tool : XYWH = (7p, 9p, 0p, 0p);\n");
  Write("pos_h.yspc", "  tool : XYWH = (1p, 1p, 0p, 0p);\n");
  DockFrame* dock = NewDock(1, U(300));
  toolbar_->dock_frame = dock;
  // This names pos_f, which is never written. The side of the dock selects the ending, so for the
  // left dock pos_v is read and the tool goes to (7, 9); pos_h would have put it at (1, 1).
  toolbar_->position_file = (folder_ / "pos_f.yspc").string();
  toolbar_->ClearChildrenPosition();
  EXPECT_FLOAT_EQ(tool_->x, kGeoPixelZero + 7);
  EXPECT_FLOAT_EQ(tool_->y, kGeoPixelZero + 9);
  // The toolbar outlives the dock until TearDown, so its pointer is cleared before the dock is
  // freed.
  toolbar_->dock_frame = nullptr;
  TreeNode::Free(dock);
}

}  // namespace
