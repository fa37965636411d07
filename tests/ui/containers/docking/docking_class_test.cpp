// The docking classes as scripts see them, the caption arrangement and the
// floating window's limits.
#include "engine/ui/containers/docking/docking_class.h"

#include <memory>

#include "engine/app/app_setting.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/win_object.h"
#include "tests/platform/stub_event.h"
#include "engine/core/memory.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/floating_dock.h"
#include "engine/ui/containers/docking/workspace.h"
#include "tests/ui/class_surface.h"
#include "tests/ui/containers/docking/docking_test.h"

namespace {

using testing_support::BaseName;
using testing_support::FieldList;
using testing_support::MemberList;
using testing_support::OwnFields;
using testing_support::SetMembers;

using DockingClasses = DockingTest;

// Checks the docking classes through the script's type tables and through objects made from them,
// then the rules that tie a workspace, its docks and a floating window together. Much of this
// depends on shared state: a new workspace becomes the current one and is asked first for the
// caption arrangement, and the floating window's key handling reads the keyboard state from the
// context. Cases therefore free their workspace and reset the context fields they set, in an order
// that leaves no pointer to a freed object.
TEST_F(DockingClasses, EachClassExtendsItsBaseWithItsOwnFields) {
  EXPECT_EQ(BaseName("DockFrame"), "Frame");
  EXPECT_EQ(BaseName("Divider"), "Drawable");
  EXPECT_EQ(BaseName("DockSlot"), "Drawable");
  EXPECT_EQ(BaseName("WorkSpace"), "Frame");
  EXPECT_EQ(BaseName("DockableFrame"), "Frame");
  EXPECT_EQ(BaseName("FloatingDock"), "Composite");
  EXPECT_EQ(BaseName("DockableMenuBar"), "DockableFrame");
  EXPECT_EQ(OwnFields("Divider"), (FieldList{{"width", "GeoDimension"}, {"bound_rect", "XYWH"}}));
  EXPECT_EQ(OwnFields("DockSlot"), (FieldList{{"width", "GeoDimension"}, {"height", "GeoDimension"}}));
  EXPECT_EQ(OwnFields("WorkSpace"), (FieldList{{"top_dock", "DockFrame"},
                                               {"left_dock", "DockFrame"},
                                               {"right_dock", "DockFrame"},
                                               {"bottom_dock", "DockFrame"}}));
  // Scripts see the thickness of a docked toolbar, its height in a row and its width in a column,
  // and both floating sizes. The lengths along the dock are not among the fields.
  EXPECT_EQ(OwnFields("DockableFrame"), (FieldList{{"style", "DockStyle"},
                                                   {"vref_width", "GeoScalar"},
                                                   {"href_height", "GeoScalar"},
                                                   {"fref_width", "GeoScalar"},
                                                   {"fref_height", "GeoScalar"}}));
  EXPECT_TRUE(OwnFields("DockFrame").empty());
  EXPECT_TRUE(OwnFields("FloatingDock").empty());
  EXPECT_EQ(SetMembers("DockStyle"), (MemberList{{"Expandable", 0}, {"NoClose", 1}, {"Fixed", 2}, {"NoDock", 3}}));
}

TEST_F(DockingClasses, NewObjectsStartAsTheirClassSays) {
  DockFrame* dock = Make<DockFrame>("DockFrame", "dock", nullptr);
  EXPECT_TRUE(dock->bkg_style & kBkgSolid);
  EXPECT_TRUE(dock->draw_style & kDrawStyleNonClient);
  EXPECT_EQ(dock->drag_style, 0x42u);
  auto* slot = Make<DockSlot>("DockSlot", "slot", dock);
  EXPECT_EQ(slot->width, -1);
  EXPECT_FLOAT_EQ(slot->separator_width, U(5));
  // The menu bar is a script class of its own but the same C++ type as a toolbar, so the cast
  // succeeds and ObjTag2 is what tells it apart.
  auto* bar = Make<DockableFrame>("DockableMenuBar", "menu", nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ObjTag2(), 55u);
  EXPECT_FLOAT_EQ(bar->border_width, U(2));
  EXPECT_EQ(bar->toolbar_index, 0xFFFF);
  // The bar has no parent and is freed separately; the slot was made inside the dock and goes with
  // it.
  TreeNode::Free(bar);
  TreeNode::Free(dock);
}

// The arrangement of caption buttons: the workspace's setting first, then
// the interface style's name, compared case-sensitively.
TEST_F(DockingClasses, CaptionArrangementFollowsWorkspaceThenStyleName) {
  EXPECT_EQ(GetCaptionArrangement(nullptr), 0) << "no workspace and no setting";
  auto* setting = new AppSetting("settings", nullptr);
  // "Xwindows" gives 4 but "x11" falls back to 1, which shows that case counts. A setting without
  // a name also gives 1, unlike a missing setting, which gives 0.
  struct Case {
    const char* name;
    uint16_t expected;
  } cases[] = {{"Xwindows", 4}, {"msw", 1},  {"MSW98", 1},   {"Aquarium", 3},
               {"MacOS9", 2},   {"x11", 1},  {"Default", 1}, {nullptr, 1}};
  for (const Case& c : cases) {
    // The setting holds a heap string, so the old one is released before it is replaced, and the
    // new one is a copy made by NewString and not the literal itself.
    MemFree(setting->interfaceStyle);
    setting->interfaceStyle = c.name ? NewString(c.name) : nullptr;
    EXPECT_EQ(GetCaptionArrangement(setting), c.expected) << (c.name ? c.name : "(none)");
  }
  auto* space = Make<VWorkspace>("WorkSpace", "space", nullptr);
  // Making the workspace is enough to make it the current one; GetCaptionArrangement finds it
  // without being handed it.
  ASSERT_EQ(CurrentWorkspace(), space);
  // The last table entry left the setting without a name, so the 1 expected here is the fallback
  // for the style name.
  EXPECT_EQ(GetCaptionArrangement(setting), 1) << "a workspace without a configuration says nothing";
  auto* record = Make<WorkspaceConfigSpec>("WorkspaceConfigSpec", "record", nullptr);
  // The workspace and its record point at each other, and both directions are set by hand. The
  // style of 2 differs from the setting's 1, so the answer shows which source was used.
  space->config = record;
  record->workspace = space;
  record->cap_style = 2;
  EXPECT_EQ(GetCaptionArrangement(setting), 2);
  EXPECT_EQ(GetCaptionArrangement(nullptr), 2) << "the workspace is asked before the setting";
  TreeNode::Free(space);
  EXPECT_EQ(record->workspace, nullptr) << "the record outlives the workspace and forgets it";
  TreeNode::Free(record);
  EXPECT_EQ(CurrentWorkspace(), nullptr);
  // With the workspace gone the answer is 0 again, so nothing of its arrangement is kept.
  EXPECT_EQ(GetCaptionArrangement(nullptr), 0);
  TreeNode::Free(setting);
}

TEST_F(DockingClasses, FloatingWindowKeepsItsTopEdgeAtMinusFourUnits) {
  auto* window = Make<FloatingDock>("FloatingDock", "float", nullptr);
  window->frame = NewToolbar("tools", window, 0);
  // The limit starts as zeros, so the kGeoUnset found in x was written by the call; it means that
  // x has no lower bound.
  XYWH limit{};
  window->MinimumXYWH(limit);
  EXPECT_EQ(limit.x, kGeoUnset);
  EXPECT_FLOAT_EQ(limit.y, -U(4));
  EXPECT_FLOAT_EQ(limit.w, U(24));
  EXPECT_FLOAT_EQ(limit.h, U(20));
  // The window may go up to 4 units above the origin: a y of -10 is raised to -4, while 7 is
  // already below the limit and is kept.
  const XY above = RaisedToMinimum(window, XY{-U(300), -U(10)});
  EXPECT_FLOAT_EQ(above.x, -U(300)) << "x is not limited";
  EXPECT_FLOAT_EQ(above.y, -U(4));
  const XY below = RaisedToMinimum(window, XY{U(5), U(7)});
  EXPECT_FLOAT_EQ(below.y, U(7));
  // The window style bits are looked at after Initialize, which is where popup, floating and bit
  // 24 must be in place and centring must be off.
  window->Initialize();
  EXPECT_TRUE(window->win_style & kCompositeStylePopup);
  EXPECT_TRUE(window->win_style & kCompositeStyleFloating);
  EXPECT_TRUE(window->win_style & (1ul << 24)) << "a utility window";
  EXPECT_FALSE(window->win_style & kCompositeStyleCenter);
  TreeNode::Free(window);
}

}  // namespace

namespace {

// Where a dragged toolbar would land in a 400 by 300 workspace whose top
// dock is 30 units thick and whose left dock is 40 wide.
TEST_F(DockingClasses, DockPositionsFollowTheEdgesOfTheWorkspace) {
  auto* space = Make<VWorkspace>("WorkSpace", "space", nullptr);
  space->x = 0;
  space->y = 0;
  // The sizes are written straight into stored_size, so the positions below follow from these
  // numbers without a layout pass. The left dock is 270 long because the top dock takes 30 of the
  // 300.
  space->stored_size = WH{U(400), U(300)};
  DockFrame* top = NewDock(4, U(400));
  top->stored_size.h = U(30);
  top->Reparent(space);
  DockFrame* left = NewDock(1, U(270));
  left->stored_size.w = U(40);
  left->Reparent(space);
  space->top_dock = top;
  space->left_dock = left;
  DockableFrame* toolbar = NewToolbar("tools", space, 0);
  // Across the 30 units of the top dock, y of 5, 15 and 25 gives codes 1, 3 and 2: outer part,
  // middle, inner part. Across the 40 of the left dock, x of 5, 20 and 35 gives 9, 11 and 10. The
  // point (200, 200) lies in neither dock and gives 17.
  struct Case {
    float x;
    float y;
    uint16_t code;
  } cases[] = {{200, 5, 1}, {200, 25, 2}, {200, 15, 3}, {5, 100, 9}, {35, 100, 10}, {20, 100, 11}, {200, 200, 17}};
  for (const Case& c : cases) {
    // The code is cleared for each point, so an answer left from the one before cannot pass.
    uint16_t code = 0;
    space->GetDockPosition(U(c.x), U(c.y), code, toolbar);
    EXPECT_EQ(code, c.code) << c.x << ", " << c.y;
  }
  auto* slot = Make<DockSlot>("DockSlot", "row", top);
  // The drag bounds are measured against the workspace, so the slot is given it by hand. With a
  // separator of 5 they start at y 5 and are 300 - 5 = 295 high.
  slot->workspace = space;
  XYWH bounds{kGeoUnset, 0, 0, 0};
  slot->GetDragBounds(bounds);
  EXPECT_FLOAT_EQ(bounds.y, slot->separator_width) << "a top row's edge stays below the top";
  EXPECT_FLOAT_EQ(bounds.w, U(400));
  EXPECT_FLOAT_EQ(bounds.h, U(300) - slot->separator_width);
  // The point (200, 5) gave code 1 in the table, so the 17 that follows is due to the style alone.
  toolbar->style = kDockNoTopBottom;
  uint16_t code = 0;
  space->GetDockPosition(U(200), U(5), code, toolbar);
  EXPECT_EQ(code, 17) << "kept out of the top dock";
  toolbar->style = kDockNoDock;
  toolbar->dock_state = kDockFloating;
  space->GetDockPosition(U(200), U(5), code, toolbar);
  EXPECT_EQ(code, 17) << "a floating toolbar that may not dock";
  // The docks, the slot and the toolbar all hang below the workspace and are freed with it.
  TreeNode::Free(space);
}

}  // namespace

namespace {

// A drawable that counts the accelerator keys that reach it.
class AcceleratorCounter : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  void AcceleratorKey(NamedObject*) override { ++pressed; }
  int pressed = 0;
};

TEST_F(DockingClasses, CtrlKeysInAFloatingWindowReachTheMainWindowsAccelerators) {
  auto* main = Make<DrawingComposite>("Composite", "main", nullptr);
  auto* space = Make<VWorkspace>("WorkSpace", "space", main);
  auto* window = Make<FloatingDock>("FloatingDock", "float", space);
  // The counter has no script class of its own, so it is built with new under the class ID of a
  // plain drawable. As a child of main it is freed with it.
  auto* counter = new AcceleratorCounter(KernelType(kKernelDrawable)->ClassID(), "counter", main);
  main->AddAcceleratorObject('s', kAccelCtrl, counter);
  context_.appModel = main;
  // Ctrl is read from the context and not from the event, so the same key event serves for all
  // three calls and this field makes the difference.
  context_.keyboardState = kKeyStatusCtrl;
  testing_support::StubEvent key(kEventCharacter, XY{0, 0}, 's');
  window->WhenEvent(nullptr, kEventCharacter, &key);
  EXPECT_EQ(counter->pressed, 0) << "a floating dock without its window is a plain drawable";
  // With a window in place the Ctrl key goes on to the accelerator registered on main, and the
  // count rises from 0 to 1.
  window->window = new WinObject("float", nullptr);
  window->WhenEvent(window->window, kEventCharacter, &key);
  EXPECT_EQ(counter->pressed, 1);
  context_.keyboardState = 0;
  window->WhenEvent(window->window, kEventCharacter, &key);
  EXPECT_EQ(counter->pressed, 1) << "without Ctrl the key is the window's own";
  // The case made the window and frees it, then clears the pointer so that the floating dock does
  // not hold a freed window when main is freed.
  TreeNode::Free(window->window);
  window->window = nullptr;
  // The context outlives main, so it must forget main before main is freed.
  context_.appModel = nullptr;
  TreeNode::Free(main);
}

}  // namespace
