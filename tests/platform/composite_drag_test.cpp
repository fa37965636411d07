// A drag through a top-level window's pointer events: the press arms it,
// the moves carry the object along and the release ends it.
#include <gtest/gtest.h>

#include "engine/platform/drag_record.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/module_registry.h"
#include "tests/platform/composite_fixture.h"

namespace {

using namespace testing_support;

// A container whose children are dragged inside it.
class DragPanel : public PixelBox {
 public:
  using PixelBox::PixelBox;
  unsigned long ChildRequestDragStyle(NamedDrawingObject*) override { return style; }
  unsigned long style = kDragInParent;
};

class CompositeDragTest : public CompositeTest {
 protected:
  void SetUp() override {
    owner = Composite("owner");
    owner->win_style = kCompositeStyleWYMWindow;
    owner->win_width = Px(300);
    owner->win_height = Px(200);
    owner->win_x = owner->win_y = 0;
    owner->OpenWindow(nullptr, 0);
    panel = new DragPanel(drawableClass->ClassID(), "panel", owner, WH{200, 150}, XY{0, 0});
    item = new PixelBox(drawableClass->ClassID(), "item", panel, WH{20, 20}, XY{10, 10});
  }
  void Send(unsigned message, uintptr_t wParam, int x, int y) {
    WinMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = intptr_t(x) | (intptr_t(y) << 16);
    MessageEvent event(m);
    owner->WhenEvent(owner->Window(), event.EventCode(), &event);
  }

  RecordingComposite* owner = nullptr;
  DragPanel* panel = nullptr;
  PixelBox* item = nullptr;
};

TEST_F(CompositeDragTest, AnObjectDraggedInsideItsParentFollowsThePointer) {
  Send(kWmLButtonDown, kMkLButton, 15, 15);
  EXPECT_TRUE(context.drag.armed);
  EXPECT_EQ(context.draggedObject, item);
  Send(kWmMouseMove, kMkLButton, 30, 20);
  Send(kWmMouseMove, kMkLButton, 45, 25);
  Send(kWmLButtonUp, 0, 45, 25);
  EXPECT_FALSE(context.drag.armed);
  EXPECT_NEAR(item->x, Px(40), 1e-4);
  EXPECT_NEAR(item->y, Px(20), 1e-4);
  EXPECT_EQ(item->parent, panel);
}

TEST_F(CompositeDragTest, WithoutADragStyleAPressStartsNoDrag) {
  panel->style = 0;
  Send(kWmLButtonDown, kMkLButton, 15, 15);
  Send(kWmMouseMove, kMkLButton, 45, 25);
  Send(kWmLButtonUp, 0, 45, 25);
  EXPECT_FALSE(context.drag.armed);
  EXPECT_NEAR(item->x, Px(10), 1e-4);
}

// The item and top left that the desktop drop was handed.
struct DesktopDrop {
  NamedObject* item = nullptr;
  XY at{0, 0};
  int calls = 0;
};
DesktopDrop g_desktopDrop;

void RegisterDesktopDropRecorder(ModuleRegistrar& registrar) {
  registrar.DesktopDrop([](NamedObject* item, float x, float y) {
    g_desktopDrop.item = item;
    g_desktopDrop.at = XY{x, y};
    ++g_desktopDrop.calls;
  });
}

class DesktopDropTest : public CompositeDragTest {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule kRecorder[] = {{"recorder", RegisterDesktopDropRecorder}};
    RegisterModules(kRecorder);
  }
  static void TearDownTestSuite() { RegisterModules({}); }
  void SetUp() override {
    CompositeDragTest::SetUp();
    panel->style = kDragInDesktop;
    g_desktopDrop = {};
  }
  void DragItemTo(int x, int y) {
    Send(kWmLButtonDown, kMkLButton, 15, 15);
    Send(kWmMouseMove, kMkLButton, 30, 20);
    Send(kWmMouseMove, kMkLButton, x, y);
    Send(kWmLButtonUp, 0, x, y);
  }
};

TEST_F(DesktopDropTest, AnItemDroppedOnNoWindowGoesToTheDesktopOnlyWhenTheApplicationAllowsIt) {
  DragItemTo(400, 250);
  EXPECT_EQ(g_desktopDrop.calls, 0) << "drops on the desktop are off by default";
  context.drag.desktopDrops = true;
  DragItemTo(400, 250);
  ASSERT_EQ(g_desktopDrop.calls, 1);
  EXPECT_EQ(g_desktopDrop.item, item);
  // The press was 5 pixels into the item: its top left keeps that offset.
  EXPECT_NEAR(g_desktopDrop.at.x, Px(395), 1e-3);
  EXPECT_NEAR(g_desktopDrop.at.y, Px(245), 1e-3);
  EXPECT_EQ(item->parent, panel) << "the item itself stays where it was";
  EXPECT_EQ(context.draggedObject, nullptr);
}

TEST_F(DesktopDropTest, AnItemDroppedOnAnEmptyPartOfItsOwnWindowStaysThere) {
  context.drag.desktopDrops = true;
  DragItemTo(250, 180);
  EXPECT_EQ(g_desktopDrop.calls, 0);
  EXPECT_EQ(item->parent, panel);
}

}  // namespace
