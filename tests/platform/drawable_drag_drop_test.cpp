#include <gtest/gtest.h>

#include "engine/platform/drag_record.h"
#include "tests/platform/geometry_drawables.h"

namespace {

using namespace testing_support;

// A container that takes dropped objects as children.
class DropBox : public Box {
 public:
  using Box::Box;
  bool AcceptAtNormal(NamedObject*) override { return true; }
};

// A frame that scrolls while something is dragged over it: its client area
// is 100 x 100 pixels with content beyond every edge.
class ScrollingFrame : public Box {
 public:
  using Box::Box;
  bool GetDragScrollView(DragScrollView& view) override {
    view.client = os::IRect{0, 0, 100, 100};
    view.verticalBar = view.horizontalBar = true;
    view.moreBelow = view.scrolledDown = view.moreRight = view.scrolledRight = true;
    return true;
  }
  uint32_t* ScrollStateWord() override { return &scrollState; }
  void ScrollingContinue() override { ++continued; }
  void ScrollingStop() override { ++stopped; }
  uint32_t scrollState = 0;
  int continued = 0;
  int stopped = 0;
};

class DragDropTest : public GeometryTest {
 protected:
  // A window "top" with the dragged object "a" in "source" on the left and
  // the container "target" on the right.
  void SetUp() override {
    top = MakeBoxAt("top", nullptr, XY{0, 0}, WH{10, 10});
    source = new DropBox(drawableClass->ClassID(), "source", top, WH{4, 4});
    source->x = source->y = 0;
    dragged = MakeBoxAt("a", source, XY{1, 1}, WH{1, 1});
    target = new DropBox(drawableClass->ClassID(), "target", top, WH{4, 4});
    target->x = 5;
    target->y = 0;
    context.draggedObject = dragged;
    context.drag.reason = kDragMove;
    context.drag.hotOffset = XY{0, 0};
  }
  void TearDown() override { context.draggedObject = nullptr; }

  Box* top = nullptr;
  DropBox* source = nullptr;
  Box* dragged = nullptr;
  DropBox* target = nullptr;
};

TEST_F(DragDropTest, AMoveOntoAContainerWithAChildOfTheSameNameLeavesTheObjectInPlace) {
  MakeBoxAt("a", target, XY{0, 0}, WH{1, 1});
  EXPECT_EQ(top->TakeDropped(7.5f, 3.0f, 0), target);
  EXPECT_EQ(dragged->parent, source);
  EXPECT_FLOAT_EQ(dragged->x, 1.0f);
  EXPECT_FLOAT_EQ(dragged->y, 1.0f);
}

TEST_F(DragDropTest, AMoveOntoAContainerReparentsTheObject) {
  MakeBoxAt("b", target, XY{0, 0}, WH{1, 1});
  EXPECT_EQ(top->TakeDropped(7.5f, 3.0f, 0), target);
  EXPECT_EQ(dragged->parent, target);
}

TEST_F(DragDropTest, AQueryTouchesNothing) {
  // The target leaves the decision open: the window counts as taking it.
  EXPECT_EQ(top->TakeDropped(7.5f, 3.0f, 1), top);
  EXPECT_EQ(dragged->parent, source);
}

TEST_F(DragDropTest, DroppingAnObjectOntoItsOwnChildDropsItIntoItsParent) {
  Box* inner = MakeBoxAt("inner", dragged, XY{0, 0}, WH{1, 1});
  context.drag.dropTarget = inner;
  EXPECT_EQ(top->TakeDropped(1.5f, 1.5f, 0), source);
  EXPECT_EQ(dragged->parent, source);
}

TEST_F(DragDropTest, ADropWhereNoContainerAcceptsKeepsTheObject) {
  // "plain" takes no children: the climb ends at the window.
  MakeBoxAt("plain", top, XY{0, 6}, WH{4, 3});
  EXPECT_EQ(top->TakeDropped(1.0f, 7.0f, 0), top);
  EXPECT_EQ(dragged->parent, source);
  // Over nothing at all there is no target.
  EXPECT_EQ(top->TakeDropped(9.5f, 9.5f, 0), nullptr);
  EXPECT_EQ(dragged->parent, source);
}

TEST(DragScrollTest, TheOverlapPastAnEdgeGivesDirectionAndCappedSpeed) {
  DragScrollView view;
  view.client = os::IRect{0, 0, 100, 100};
  view.verticalBar = view.horizontalBar = true;
  view.moreBelow = view.scrolledDown = view.moreRight = view.scrolledRight = true;
  struct Case {
    os::IRect feedback;
    int direction;
    int speed;
  };
  for (const Case& c :
       {Case{{10, 218, 42, 250}, 1, 100}, Case{{10, 80, 42, 130}, 1, 30}, Case{{10, -20, 42, 12}, 2, 20},
        Case{{90, 10, 122, 42}, 3, 22}, Case{{-5, 10, 27, 42}, 4, 5}, Case{{10, 10, 42, 42}, 0, 0},
        // The horizontal test wins over a vertical one.
        Case{{90, 90, 110, 150}, 3, 10}}) {
    const DragScroll scroll = DecideDragScroll(view, c.feedback);
    EXPECT_EQ(scroll.direction, c.direction) << c.feedback.top;
    EXPECT_EQ(scroll.speed, c.speed) << c.feedback.top;
  }
  // Without content below nothing scrolls down.
  view.moreBelow = false;
  EXPECT_EQ(DecideDragScroll(view, os::IRect{10, 218, 42, 250}).direction, 0);
}

TEST_F(DragDropTest, FeedbackFarBelowAScrollingFrameScrollsItDownAtFullSpeed) {
  auto* frame = new ScrollingFrame(drawableClass->ClassID(), "frame", top, WH{2, 2});
  // 150 pixels below the frame's client bottom.
  UpdateDragScroll(frame, os::IRect{10, 218, 42, 250});
  EXPECT_EQ(frame->scrollState, kScrollStateScrolling | (1u << 1) | (100u << 5) | kScrollStateFirstStep);
  EXPECT_EQ(frame->continued, 1);
  // A later step keeps scrolling without starting again.
  UpdateDragScroll(frame, os::IRect{10, 120, 42, 152});
  EXPECT_EQ(frame->scrollState, kScrollStateScrolling | (1u << 1) | (52u << 5));
  EXPECT_EQ(frame->continued, 1);
  // Back inside, the scrolling stops.
  UpdateDragScroll(frame, os::IRect{10, 10, 42, 42});
  EXPECT_FALSE(frame->scrollState & kScrollStateScrolling);
  EXPECT_EQ(frame->stopped, 1);
}

}  // namespace
