#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/screen_connection.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/obj_type.h"
#include "tests/platform/geometry_drawables.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// A box that keeps the size it is given.
class SizedBox : public Box {
 public:
  using Box::Box;
  bool SizeConfigure(float w, float h, unsigned char force) override {
    Box::SizeConfigure(w, h, force);
    size = WH{w, h};
    return true;
  }
};

class DrawableLayoutTest : public GeometryTest {
 protected:
  DrawableLayoutTest() {
    gc.logicalPitchX = gc.logicalPitchY = 96;
    SetCurrentDrawGC(&gc);
  }
  ~DrawableLayoutTest() override { SetCurrentDrawGC(nullptr); }
  SizedBox* MakeSized(const char* name, NamedObject* parentObject, XY at, WH stored) {
    auto* box = new SizedBox(drawableClass->ClassID(), name, parentObject, stored);
    if (!parentObject) roots.push_back(box);
    box->x = at.x;
    box->y = at.y;
    return box;
  }

  DrawGC gc;
};

TEST_F(DrawableLayoutTest, PositionConfigureKeepsTheStoredForm) {
  Box* parent = MakeBox("parent", nullptr, WH{300, 100});
  Box* item = MakeBoxAt("item", parent, XY{100000, 5}, WH{10, 10});
  // Only the unset x takes the value.
  EXPECT_TRUE(item->PositionConfigure(10, 20, 0));
  EXPECT_EQ(item->x, 10);
  EXPECT_EQ(item->y, 5);
  EXPECT_FALSE(item->PositionConfigure(10, 20, 0));
  // A pixel count stays a pixel count.
  item->x = 120000;
  EXPECT_TRUE(item->PositionConfigure(0.5f, 5, 1));
  EXPECT_EQ(item->x, 120048);
  // A coordinate given as a code names its own unit and is stored as given.
  EXPECT_TRUE(item->PositionConfigure(PixelCode(240), 5, 1));
  EXPECT_EQ(item->x, PixelCode(240));
  item->x = 120000;
  // A relative value stays relative to the parent's client width.
  item->x = 605000;
  EXPECT_FALSE(item->PositionConfigure(150, 5, 1));
  EXPECT_EQ(item->x, 605000);
  EXPECT_TRUE(item->PositionConfigure(30, 5, 1));
  EXPECT_EQ(item->x, 601000);
  // Nothing is stored while the object is being destroyed.
  item->flags |= kObjMarkedDestroy;
  EXPECT_FALSE(item->PositionConfigure(1, 1, 1));
  item->flags &= ~kObjMarkedDestroy;
}

TEST_F(DrawableLayoutTest, AWindowWrapperHoldsThePositionOfTheObjectItWraps) {
  Box* wrapper = MakeBox("wrapper", nullptr, WH{1, 1}, kTagPositionHolder);
  Box* wrapped = MakeBoxAt("wrapped", wrapper, XY{0, 0}, WH{1, 1});
  wrapped->PositionConfigure(2, 3, 1);
  EXPECT_EQ(wrapper->x, 2);
  EXPECT_EQ(wrapper->y, 3);
  EXPECT_EQ(wrapped->x, 0);
  EXPECT_EQ(wrapped->y, 0);
}

TEST_F(DrawableLayoutTest, ResizeByTheBottomLeftHandlePastTheRightEdgeTurnsOver) {
  SizedBox* parent = MakeSized("parent", nullptr, XY{0, 0}, WH{10, 10});
  SizedBox* item = MakeSized("item", parent, XY{1, 1}, WH{1, 1});
  item->handlers["OnResized"] = 0;
  context.dragHandle = 10;
  const float u = kUnit;
  EXPECT_TRUE(item->Resize(item, 3, 1.5f, 10, true));
  EXPECT_EQ(context.dragHandle, 11);
  EXPECT_FLOAT_EQ(item->x, 2 - u);  // the old right edge
  EXPECT_FLOAT_EQ(item->size.w, 1 + 2 * u);
  EXPECT_FLOAT_EQ(item->size.h, 0.5f + u);
  EXPECT_TRUE(item->state & kDrawStateMoved);

  // The right edge dragged left of the object keeps x and takes the
  // minimum width of one unit.
  item->x = 1;
  item->Resize(item, 0.5f, 1.5f, 7, true);
  EXPECT_FLOAT_EQ(item->x, 1);
  EXPECT_FLOAT_EQ(item->size.w, u);
}

TEST_F(DrawableLayoutTest, OnChangeSizeAnsweringTheOldSizeCancelsTheResize) {
  SizedBox* parent = MakeSized("parent", nullptr, XY{0, 0}, WH{10, 10});
  SizedBox* item = MakeSized("item", parent, XY{1, 1}, WH{1, 1});
  item->pairAnswers["OnChangeSize"] = {"WH", XY{1, 1}};
  item->state = 0;
  EXPECT_TRUE(item->Resize(item, 3, 3, 11, true));
  EXPECT_EQ(item->size, (WH{1, 1}));
  EXPECT_FALSE(item->state & kDrawStateMoved);
  // An "OnChangePos" answer replaces the new corner.
  item->pairAnswers = {{"OnChangePos", {"XY", XY{0.25f, 0.5f}}}};
  item->Resize(item, 0.5f, 0.5f, 8, true);
  EXPECT_FLOAT_EQ(item->x, 0.25f);
  EXPECT_FLOAT_EQ(item->y, 0.5f);
}

TEST_F(DrawableLayoutTest, MoveStoresTheTargetThroughTheParentAndTellsTheObject) {
  SizedBox* parent = MakeSized("parent", nullptr, XY{2, 1}, WH{10, 10});
  SizedBox* item = MakeSized("item", parent, XY{1, 1}, WH{1, 1});
  item->handlers["OnMoved"] = 0;
  EXPECT_TRUE(parent->Move(item, 5, 4, false));  // window point (5, 4): (3, 3) inside the parent
  EXPECT_FLOAT_EQ(item->x, 3);
  EXPECT_FLOAT_EQ(item->y, 3);
  EXPECT_THAT(item->CalledHandlers(), ElementsAre("OnMoved"));
  // A refusing child keeps its place, and so does one with "MoveDisable".
  item->flags |= 0x80;
  parent->Move(item, 7, 7, false);
  EXPECT_FLOAT_EQ(item->x, 3);
  item->flags &= ~0x80ul;
  item->draw_style |= kDrawStyleMoveDisable;
  parent->Move(item, 7, 7, false);
  EXPECT_FLOAT_EQ(item->x, 3);
}

TEST_F(DrawableLayoutTest, AdjustMoveKeepsThreeUnitsReachable) {
  Box* item = MakeBox("item", nullptr, WH{40, 0});
  const float u = kUnit;
  EXPECT_FLOAT_EQ(item->AdjustMoveX(-50, 800), 3 * u - 40);
  EXPECT_FLOAT_EQ(item->AdjustMoveX(900, 800), 800 - 4 * u);
  // A height of 0 still takes the lower bound.
  EXPECT_FLOAT_EQ(item->AdjustMoveY(-1, 800), 3 * u);
  EXPECT_EQ(item->AdjustResizeW(-3, 0), 0);
}

TEST_F(DrawableLayoutTest, ConfigureChildrenStacksUnplacedChildrenInOneColumn) {
  struct Column : SizedBox {
    using SizedBox::SizedBox;
    float MaxConfigureSize() override { return 0; }
  };
  auto* holder = new Column(drawableClass->ClassID(), "holder", nullptr, WH{5, 5});
  roots.push_back(holder);
  SizedBox* a = MakeSized("a", holder, XY{kGeoUnset, kGeoUnset}, WH{1, 0.5f});
  SizedBox* placed = MakeSized("placed", holder, XY{3, 3}, WH{1, 2});
  SizedBox* b = MakeSized("b", holder, XY{kGeoUnset, kGeoUnset}, WH{1, 0.25f});
  EXPECT_TRUE(holder->ConfigureChildren(nullptr));
  EXPECT_EQ(a->y, 0);
  EXPECT_EQ(placed->x, 3);
  EXPECT_EQ(placed->y, 3);
  EXPECT_EQ(b->y, 2.5f);
  EXPECT_TRUE(holder->flags & 0x800);
}

TEST_F(DrawableLayoutTest, PlaceChildFlowsChildrenInRowsFourPixelsApart) {
  SizedBox* holder = MakeSized("holder", nullptr, XY{0, 0}, WH{10, 10});
  const float u = 4 * kUnit;
  SizedBox* first = MakeSized("first", holder, XY{0, 0}, WH{1, 1});
  EXPECT_FALSE(holder->PlaceChild(first));
  EXPECT_FLOAT_EQ(first->x, u);
  EXPECT_FLOAT_EQ(first->y, u);
  // Two children on the last row: the new one goes right of the wider.
  SizedBox* wide = MakeSized("wide", holder, XY{kGeoUnset, kGeoUnset}, WH{2, 1});
  wide->PositionConfigure(3, u, 1);
  SizedBox* next = MakeSized("next", holder, XY{0, 0}, WH{1, 1});
  holder->PlaceChild(next);
  EXPECT_FLOAT_EQ(next->x, 5 + u);
  EXPECT_FLOAT_EQ(next->y, u);
}

}  // namespace

namespace {

using namespace testing_support;

// A window that records the rectangle it is given.
class BoundaryWindow : public WinObject {
 public:
  using WinObject::WinObject;
  void ResetBoundary(float px, float py, float w, float h, unsigned char) override {
    given.push_back(XYWH{px, py, w, h});
  }
  std::vector<XYWH> given;
};

// A drawable whose view port is a recording window.
class ViewedDrawable : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  WinObject* GetViewPort() override { return view; }
  WinObject* view = nullptr;
};

// The end of an outline window drag on a headless screen, one pixel a
// logical unit.
class OutlineDragEndTest : public DrawableTest {
 protected:
  OutlineDragEndTest() {
    context.display = &display;
    context.outlineWindowDrag = true;
    gc.logicalPitchX = gc.logicalPitchY = 1;
    SetCurrentDrawGC(&gc);
    os::WindowParams params;
    params.rect = {0, 0, 400, 400};
    desktop = display.CreateWindow(params);
    desktop->Show(true);
    auto ground = os::Surface::Create(400, 400);
    ground->Fill(kGround);
    desktop->Present(*ground, nullptr);
  }
  ~OutlineDragEndTest() override {
    TreeNode::Free(frame);
    TreeNode::Free(window);
    SetCurrentDrawGC(nullptr);
  }
  // The band as the drag left it: drawn on the screen and remembered.
  void ShowBand(XYWH band) {
    ConnectMainWindow();
    DrawXorRectFrame(band.x, band.y, band.w, band.h, 0x808080, 1);
    DisconnectCurrent();
    context.dragRect = band;
  }
  os::Color32 ScreenPixel(int px, int py) {
    return display.CaptureScreen(os::IRect{px, py, px + 1, py + 1})->GetPixel(0, 0);
  }
  ViewedDrawable* MakeFrame(unsigned long tag) {
    frame = new ViewedDrawable(drawableClass->ClassID(), "frame", nullptr, tag);
    window = new BoundaryWindow("view", nullptr);
    frame->view = window;
    frame->x = 30;
    frame->y = 40;
    return frame;
  }

  static constexpr os::Color32 kGround = os::Color32::FromRGB(0x10, 0x20, 0x30);
  os::HeadlessDisplay display;
  std::unique_ptr<os::Window> desktop;
  WinDrawGC gc;
  ViewedDrawable* frame = nullptr;
  BoundaryWindow* window = nullptr;
};

TEST_F(OutlineDragEndTest, TopLevelFrameRemovesTheBandAndItsWindowTakesTheRectangle) {
  MakeFrame(kTagTopLevelFrame);
  const XYWH band{50, 60, 120, 80};
  ShowBand(band);
  ASSERT_NE(ScreenPixel(50, 60), kGround);
  frame->WhenMoveEnd();
  EXPECT_EQ(ScreenPixel(50, 60), kGround);
  EXPECT_EQ(ScreenPixel(169, 139), kGround);
  EXPECT_EQ(context.dragRect.x, kDragNoPosition) << "no band is shown any more";
  EXPECT_EQ(frame->x, 0);
  EXPECT_EQ(frame->y, 0);
  ASSERT_EQ(window->given.size(), 1u);
  EXPECT_EQ(window->given[0].x, 50);
  EXPECT_EQ(window->given[0].w, 120);

  // A second end finds no band: nothing is drawn and the window stays.
  frame->WhenResizeEnd();
  EXPECT_EQ(ScreenPixel(50, 60), kGround);
  EXPECT_EQ(window->given.size(), 1u);
}

TEST_F(OutlineDragEndTest, OtherObjectsAndLiveDragsLeaveTheBand) {
  MakeFrame(kTagFrame);
  ShowBand(XYWH{50, 60, 120, 80});
  frame->WhenMoveEnd();
  EXPECT_NE(ScreenPixel(50, 60), kGround) << "not a top-level frame";
  EXPECT_EQ(frame->x, 30);
  frame->extraTag = kTagTopLevelFrame;
  context.outlineWindowDrag = false;
  frame->WhenMoveEnd();
  EXPECT_NE(ScreenPixel(50, 60), kGround) << "a live drag has no band to remove";
  EXPECT_TRUE(window->given.empty());
}

}  // namespace
