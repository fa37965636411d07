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

// A drag that leaves its window for another window of the application: the
// source draws its own floating feedback and leaves the drop to the window
// the pointer enters, which takes the object when it has a drag reason.
class OwnFeedbackComposite : public RecordingComposite {
 public:
  using RecordingComposite::RecordingComposite;
  bool FloatingDragStart(WinObject*, NamedDrawingObject*) override { return true; }
  bool FloatingDrag(WinObject*, float, float) override { return true; }
  bool FloatingDragEnd(WinObject*, float, float) override { return true; }
};

class DropComposite : public RecordingComposite {
 public:
  using RecordingComposite::RecordingComposite;
  unsigned short DragReason() override { return reason; }
  unsigned short reason = kDragCopy;
};

// A target that takes any object and records where it was asked to place it.
class Shelf : public PixelBox {
 public:
  using PixelBox::PixelBox;
  bool AcceptAtNormal(NamedObject*) override { return true; }
  bool PlaceChildAt(NamedDrawingObject* child, float px, float py, NamedDrawingObject* oldParent) override {
    placedAt = XY{px, py};
    return PixelBox::PlaceChildAt(child, px, py, oldParent);
  }
  XY placedAt{-1, -1};
};

class DragBetweenWindowsTest : public CompositeTest {
 protected:
  void SetUp() override {
    source = Open(new OwnFeedbackComposite(compositeClass->ClassID(), "source", nullptr), 0);
    panel = new DragPanel(drawableClass->ClassID(), "panel", source, WH{200, 150}, XY{0, 0});
    panel->style = kDragInDesktop;
    item = new PixelBox(drawableClass->ClassID(), "item", panel, WH{20, 20}, XY{10, 10});
    target = Open(new DropComposite(compositeClass->ClassID(), "target", nullptr), 400);
    shelf = new Shelf(drawableClass->ClassID(), "shelf", target, WH{200, 150}, XY{0, 0});
  }
  template <class C>
  C* Open(C* composite, int left) {
    owned.push_back(composite);
    composite->win_width = Px(200);
    composite->win_height = Px(150);
    composite->win_x = Px(float(left));
    composite->win_y = 0;
    composite->OpenWindow(nullptr, 0);
    return composite;
  }
  static void Send(DrawingComposite* to, unsigned message, uintptr_t wParam, int x, int y) {
    WinMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = intptr_t(x) | (intptr_t(y) << 16);
    MessageEvent event(m);
    to->WhenEvent(to->Window(), event.EventCode(), &event);
  }
  // Presses the item 5 pixels into it, drags it out of its window and lets
  // go over the target's window at (x, y) of that window; the pointer then
  // enters the target's window.
  void DragItemOver(int x, int y) {
    Send(source, kWmLButtonDown, kMkLButton, 15, 15);
    Send(source, kWmMouseMove, kMkLButton, 100, 20);
    Send(source, kWmMouseMove, kMkLButton, 400 + x, y);
    Send(source, kWmLButtonUp, 0, 400 + x, y);
    display->WarpPointer(os::IPoint{400 + x, y});
  }
  void Enter() {
    WinMessage m;
    MessageEvent event(m);
    target->WhenEvent(target->Window(), kEventCursorEnter, &event);
  }

  OwnFeedbackComposite* source = nullptr;
  DragPanel* panel = nullptr;
  PixelBox* item = nullptr;
  DropComposite* target = nullptr;
  Shelf* shelf = nullptr;
};

TEST_F(DragBetweenWindowsTest, TheWindowThePointerEntersAtOnceTakesTheDropAtThePointer) {
  struct Case {
    const char* what;
    unsigned short reason;
    uint32_t age;  // milliseconds between the release and the enter
    bool taken;
  };
  const Case cases[] = {
      {"a window without a drag reason", 0, 0, false},
      {"an enter 2 ms after the release", kDragCopy, 2, false},
      {"an enter at once", kDragCopy, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target->reason = c.reason;
    DragItemOver(60, 50);
    ASSERT_EQ(context.draggedObject, item) << "the source left the drop to the next window";
    context.drag.lastTime -= c.age;
    Enter();
    EXPECT_EQ(item->parent, c.taken ? static_cast<TreeNode*>(shelf) : panel);
    EXPECT_EQ(context.draggedObject, c.taken ? nullptr : item);
  }
  // The press was 5 pixels into the item: it keeps that offset.
  EXPECT_NEAR(shelf->placedAt.x, Px(55), 1e-3);
  EXPECT_NEAR(shelf->placedAt.y, Px(45), 1e-3);
  EXPECT_EQ(context.drag.pickFlags, 0u);
  EXPECT_NEAR(context.drag.outlinePos.x, Px(60), 1e-3);
  EXPECT_NEAR(context.drag.outlinePos.y, Px(50), 1e-3);
}

TEST_F(DragBetweenWindowsTest, WithoutADragAHostedApplicationWithACursorCapturesThePointer) {
  context.cursorObject = shelf;
  Enter();
  EXPECT_FALSE(target->window->WindowID()->HasCapture()) << "a stand-alone application";
  context.appMode = 4;
  Enter();
  EXPECT_TRUE(target->window->WindowID()->HasCapture());
  target->window->WindowID()->ReleaseCapture();
  context.cursorObject = nullptr;
}

}  // namespace
