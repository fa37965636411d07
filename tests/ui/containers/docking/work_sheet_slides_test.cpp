// The docks of a full-screen sheet's workspace that slide in at the screen's
// edges on the timer queue, the dock slot whose relayout waits for a
// maximized sheet, and the maximize notice that reaches the workspace
// through a sheet.
#include <cstdint>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_constants.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "tests/platform/stub_event.h"
#include "tests/support/fake_timer_queue.h"
#include "tests/ui/containers/docking/docking_test.h"

namespace {

// Timer events wait in a list the cases fire on their own clock.
class SlideClock : public testing_support::FakeTimerQueue<AppContext> {
 public:
  void DeleteTimerEvents(NamedObject* target) override { DeleteTimerEvent(target, uint32_t(-1)); }
};

// Motion with no button held.
class PlainMotion : public testing_support::StubEvent {
 public:
  explicit PlainMotion(XY at) : StubEvent(kEventPointerMove, at) {}
  int Button() override { return 0; }
};

// A window-filling sheet in full-screen mode whose content is a workspace
// with one toolbar in its top dock and one in its left dock.
class FullScreenDockSlides : public DockingTestWith<SlideClock> {
 protected:
  void SetUp() override {
    sheet_ = Make<WorkSheet>("WorkSheet", "screen", nullptr);
    sheet_->layout |= kLayTopLevel;
    space_ = Make<VWorkspace>("WorkSpace", "space", nullptr);
    space_->x = 0;
    space_->y = 0;
    space_->width = kGeoPixelZero + 400;
    space_->height = kGeoPixelZero + 300;
    space_->stored_size = WH{U(400), U(300)};
    space_->ConfigureChildren(nullptr);
    Dock(space_->top_dock, "top_tools");
    Dock(space_->left_dock, "left_tools");
    space_->Attach(sheet_);
    sheet_->sheet = space_;
    sheet_->sheet_state |= kSheetFullScreen | kSheetActive;
    space_->ConfigureChildren(nullptr);
    top_ = DockFrameOf(space_->top_dock);
  }
  void TearDown() override {
    TreeNode::Free(sheet_);
    if (g_scriptContext) g_scriptContext->DeleteObjectInQueue();
  }
  DockableFrame* Dock(NamedObject* dock, const char* name) {
    DockableFrame* toolbar = NewToolbar(name, nullptr, 0);
    Frame* tool = NewBox("tool", 40, 30);
    tool->Attach(toolbar);
    toolbar->Initialize();
    DockFrameOf(dock)->PlaceChildAt(toolbar, 0, 0, nullptr);
    return toolbar;
  }
  // The pointer moves over the workspace, as the window passes it on.
  void MoveTo(float px, float py) {
    PlainMotion motion(XY{px, py});
    space_->WhenEvent(nullptr, kEventPointerMove, &motion);
  }
  size_t Armed() { return context_.ArmedFor(sheet_).size(); }
  // Rests at the top edge until the top dock is in.
  void SlideTopIn() {
    MoveTo(U(100), 0);
    context_.RunUntil(context_.now + kSheetSlideDelayMs);
    ASSERT_EQ(space_->sliding_dock, top_);
  }

  WorkSheet* sheet_ = nullptr;
  VWorkspace* space_ = nullptr;
  DockFrame* top_ = nullptr;
};

TEST_F(FullScreenDockSlides, TheTopDockComesAfterTheDelayWhichRestartsAlongTheEdge) {
  ASSERT_TRUE(space_->ws_state & kWorkspaceMaxSpace);
  MoveTo(U(100), 0);
  EXPECT_TRUE(sheet_->sheet_state & kSheetSlidePendingTop);
  ASSERT_EQ(Armed(), 1u);
  EXPECT_EQ(context_.armed[0].code, kSheetSlideTimer);
  EXPECT_EQ(context_.armed[0].delay, 500u);
  context_.RunUntil(400);
  EXPECT_EQ(space_->sliding_dock, nullptr) << "not before half a second";
  MoveTo(U(150), 0);
  EXPECT_EQ(Armed(), 1u) << "moving along the edge starts the delay again";
  context_.RunUntil(850);
  EXPECT_EQ(space_->sliding_dock, nullptr);
  MoveTo(U(150), 0);
  context_.RunUntil(900);
  EXPECT_EQ(space_->sliding_dock, top_) << "resting at one point keeps the delay running";
  EXPECT_EQ(sheet_->sheet_state & (kSheetSlidePendingTop | kSheetSlideShownTop), kSheetSlideShownTop);
  EXPECT_EQ(top_->parent, space_->sliding_window);
}

TEST_F(FullScreenDockSlides, TheLeftEdgeAsksForTheLeftDockAndTheCornerForTheTopOneFirst) {
  MoveTo(0, U(120));
  context_.RunUntil(500);
  EXPECT_EQ(space_->sliding_dock, DockFrameOf(space_->left_dock));
  EXPECT_TRUE(sheet_->sheet_state & kSheetSlideShownLeft);
  MoveTo(U(200), U(120));
  EXPECT_EQ(space_->sliding_dock, nullptr);
  EXPECT_FALSE(sheet_->sheet_state & kSheetSlideShownAny);
  MoveTo(0, 0);
  context_.RunUntil(context_.now + 500);
  EXPECT_EQ(space_->sliding_dock, top_);
}

TEST_F(FullScreenDockSlides, EachScreenEdgeAsksForItsOwnDock) {
  struct Case {
    XY at;
    uint32_t pending;
  };
  constexpr uint32_t kAnyPending =
      kSheetSlidePendingTop | kSheetSlidePendingBottom | kSheetSlidePendingLeft | kSheetSlidePendingRight;
  const float w = DisplayWidth();
  const float h = DisplayHeight();
  // The far edges take the last two pixels; the near ones only the first.
  const Case cases[] = {
      {{U(100), 0}, kSheetSlidePendingTop},
      {{U(100), h - U(1)}, kSheetSlidePendingBottom},
      {{0, U(100)}, kSheetSlidePendingLeft},
      {{w - U(1), U(100)}, kSheetSlidePendingRight},
      {{U(100), h - U(3)}, 0},
      {{U(1), U(100)}, 0},
  };
  for (const Case& c : cases) {
    MoveTo(c.at.x, c.at.y);
    EXPECT_EQ(sheet_->sheet_state & kAnyPending, c.pending) << "at " << c.at.x << ", " << c.at.y;
    MoveTo(U(200), U(200));
    EXPECT_EQ(Armed(), 0u);
  }
}

TEST_F(FullScreenDockSlides, LeavingTheEdgeOrDraggingTakesTheDockAway) {
  // A request still waiting is dropped with its timer.
  MoveTo(U(100), 0);
  MoveTo(U(100), U(100));
  EXPECT_EQ(Armed(), 0u);
  EXPECT_FALSE(sheet_->sheet_state & kSheetSlidePendingTop);

  SlideTopIn();
  // With a dock in, the sheet takes the pointer itself.
  unsigned long hit = 0;
  NamedDrawingObject* child = space_;
  sheet_->CheckHitState(U(100), U(100), hit, child, nullptr, 0);
  EXPECT_EQ(child, nullptr);
  PlainMotion away(XY{U(100), U(100)});
  EXPECT_EQ(sheet_->WhenEvent(nullptr, kEventPointerMove, &away), 0);
  EXPECT_EQ(space_->sliding_dock, nullptr);
  EXPECT_FALSE(sheet_->sheet_state & kSheetSlideShownTop);
  EXPECT_EQ(top_->parent, space_);

  SlideTopIn();
  space_->keep_slide = true;
  sheet_->WhenEvent(nullptr, kEventPointerMove, &away);
  EXPECT_EQ(space_->sliding_dock, top_) << "a dock that has just changed its size stays once";
  EXPECT_TRUE(sheet_->sheet_state & kSheetSlideShownTop);
  away.SetPosition(XY{U(110), U(100)}, false);
  sheet_->WhenEvent(nullptr, kEventPointerMove, &away);
  EXPECT_EQ(space_->sliding_dock, nullptr);

  SlideTopIn();
  testing_support::StubEvent drag(kEventDrag, XY{U(100), U(5)});
  sheet_->WhenEvent(nullptr, kEventDrag, &drag);
  EXPECT_EQ(space_->sliding_dock, nullptr);
}

TEST_F(FullScreenDockSlides, AMenuOpenInTheSlidDockKeepsIt) {
  SlideTopIn();
  auto* item = Make<DropItem>("DropItem", "menu", space_->sliding_window);
  ASSERT_NE(item, nullptr);
  item->sheetState = kSheetOpen;
  PlainMotion away(XY{U(100), U(100)});
  sheet_->WhenEvent(nullptr, kEventPointerMove, &away);
  EXPECT_EQ(space_->sliding_dock, top_);
  item->sheetState = kSheetIdle;
  away.SetPosition(XY{U(110), U(100)}, false);
  sheet_->WhenEvent(nullptr, kEventPointerMove, &away);
  EXPECT_EQ(space_->sliding_dock, nullptr);
}

TEST_F(FullScreenDockSlides, LeavingFullScreenTakesTheDockAway) {
  SlideTopIn();
  sheet_->FullScreenToggle();
  EXPECT_FALSE(sheet_->sheet_state & (kSheetFullScreen | kSheetSlideShownAny));
  EXPECT_EQ(space_->sliding_dock, nullptr);
  MoveTo(U(100), 0);
  EXPECT_EQ(Armed(), 0u) << "a sheet that is not full screen asks for no dock";
}

class SheetNotices : public DockingTest {
 protected:
  void SetUp() override {
    space_ = Make<VWorkspace>("WorkSpace", "space", nullptr);
    space_->width = kGeoPixelZero + 600;
    space_->height = kGeoPixelZero + 400;
    space_->Initialize();
    space_->SetGeometric(0, 0);
  }
  void TearDown() override { TreeNode::Free(space_); }
  WorkSheet* NewSheet(const char* name, uint32_t style = 0) {
    auto* sheet = Make<WorkSheet>("WorkSheet", name, space_);
    sheet->style = style;
    sheet->width = kGeoPixelZero + 200;
    sheet->height = kGeoPixelZero + 100;
    sheet->Initialize();
    sheet->SetGeometric(0, 0);
    return sheet;
  }

  VWorkspace* space_ = nullptr;
};

TEST_F(SheetNotices, ADeferredDockSlotIsReLaidWhenASheetIsMaximized) {
  DockFrame* top = DockFrameOf(space_->top_dock);
  DockableFrame* toolbar = NewToolbar("tools", nullptr, 0);
  NewBox("tool", 40, 30)->Attach(toolbar);
  toolbar->Initialize();
  top->PlaceChildAt(toolbar, 0, 0, nullptr);
  DockSlot* slot = toolbar->Slot();
  ASSERT_NE(slot, nullptr);
  const float before = space_->TopFrameMargin();
  // The slot grew, as a position file placing the tools lower leaves it.
  slot->height = before + U(20);
  context_.deferredDockSlot = slot;
  WorkSheet* a = NewSheet("a");
  space_->ActivateWorksheet(a, false);
  EXPECT_FLOAT_EQ(space_->TopFrameMargin(), before) << "the dock waits";
  a->Maximize(false);
  EXPECT_EQ(context_.deferredDockSlot, nullptr);
  EXPECT_FLOAT_EQ(space_->TopFrameMargin(), before + U(20));
}

TEST_F(SheetNotices, AMaximizeNoticeFromTheContentMaximizesEveryNormalSheet) {
  // Without a caption nothing else is connected to the sheet, so that a
  // notice from its content goes on to the workspace.
  WorkSheet* a = NewSheet("a", kSheetNoCaption);
  WorkSheet* b = NewSheet("b");
  WorkSheet* c = NewSheet("c");
  space_->ActivateWorksheet(b, false);
  c->Iconize(false);
  // A caption's maximize reaches only its own sheet.
  b->ActionNotify(b->caption, kCaptionMaximize, nullptr);
  EXPECT_TRUE(b->IsMaximized());
  EXPECT_FALSE(a->IsMaximized());
  b->Restore(false);
  ASSERT_FALSE(b->IsMaximized());
  // The same code from inside a sheet without caption is passed on to the
  // workspace.
  auto* content = dynamic_cast<Frame*>(DrawableOf(a->sheet));
  ASSERT_NE(content, nullptr);
  Frame* inner = NewBox("inner", 20, 20);
  inner->Attach(content);
  content->ActionNotify(inner, kCaptionMaximize, nullptr);
  EXPECT_TRUE(a->IsMaximized());
  EXPECT_TRUE(b->IsMaximized());
  EXPECT_FALSE(c->IsMaximized()) << "an icon stays an icon";
  a->Restore(false);
  EXPECT_FALSE(b->IsMaximized()) << "leaving the maximized state is shared as well";
}

}  // namespace
