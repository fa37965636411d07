// The drawing walk: order and visibility of the pictures, sequential lists,
// wrapper children, non-client children and the device state afterwards.
#include <gtest/gtest.h>

#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"
#include "tests/platform/drawable_walk_fixture.h"

namespace {

using namespace testing_support;

// Checks the drawing walk through two traces: the names that boxes append to the shared log, which
// give the order, and the pixels in the bitmap behind gc, which give the clipping.
class DrawWalkTest : public DrawableTest {
 protected:
  // All boxes made here share one log, so its entries show the order across the whole tree and not
  // just among siblings.
  FilledBox* Box(const char* name, NamedObject* parentObject, unsigned long tag = 0) {
    auto* box = new FilledBox(drawableClass->ClassID(), name, parentObject, tag);
    box->log = &log;
    return box;
  }
  // The boxes hang below root and go with it; an object made without a parent has to be freed by
  // its test.
  ~DrawWalkTest() override { TreeNode::Free(root); }

  // Draw may change the position and size it is given, so they are passed as locals. The null
  // window selects the walk without a window, whose ordered runs end early.
  void DrawRoot() {
    XY pos = root->PositionBeforeTransform();
    WH size = root->SizeBeforeTransform();
    root->Draw(pos, size, nullptr);
  }

  BitmapGc gc;
  std::vector<std::string> log;
  // The initializer calls Box, which needs drawableClass; the base class has built it by then.
  // Coordinates given to At are pixels.
  FilledBox* root = Box("root", nullptr)->At(0, 0, 200, 150);
};

TEST_F(DrawWalkTest, SequentialListStopsAtTheFirstUnseenChildAfterTheSeenRun) {
  // Five children in a row; the device's clip leaves out the fourth.
  for (const char* name : {"c1", "c2", "c3", "c4", "c5"}) {
    // The digit in the name gives the place: "c1" is index 0 at x 0, "c4" is index 3 at x 60, "c5"
    // is at x 80.
    const float index = float(name[1] - '1');
    Box(name, root)->At(20 * index, 0, 10, 10);
  }
  // The clip covers x 0 to 50 and 80 to 90. "c4" spans 60 to 70 and falls into the gap, while "c5"
  // is visible again.
  os::Region clip = os::Region::FromRects({os::IRect{0, 0, 50, 10}, os::IRect{80, 0, 90, 10}});
  for (bool sequential : {false, true}) {
    log.clear();
    root->state = sequential ? (root->state | kDrawStateOrderedByX) : (root->state & ~kDrawStateOrderedByX);
    gc.device.SelectClipRegion(&clip);
    DrawRoot();
    // In an ordered list the unseen "c4" after the seen run ends the walk, so "c5" is left out
    // although the clip would show it. Unordered children are tested one by one.
    const std::vector<std::string> expected = sequential ? std::vector<std::string>{"root", "c1", "c2", "c3"}
                                                         : std::vector<std::string>{"root", "c1", "c2", "c3", "c5"};
    EXPECT_EQ(log, expected) << "sequential " << sequential;
  }
}

// A window repaints a strip (one that a moved child window uncovered): what
// lies wholly outside it is not drawn, with the children it holds, and an
// ordered run goes on past it.
TEST_F(DrawWalkTest, AWindowsRepaintSkipsPicturesOutsideTheStripItRepaints) {
  for (const char* name : {"c1", "c2", "c3", "c4", "c5"}) {
    const float index = float(name[1] - '1');
    Box(name, root)->At(20 * index, 0, 10, 10);
  }
  // The board lies at y 100, below the strip that ends at y 10, so its "text" must be skipped
  // along with it.
  FilledBox* board = Box("board", root)->At(100, 100, 40, 20);
  Box("text", board)->At(5, 5, 10, 10);
  auto* window = new WinObject(winObjectClass->ClassID(), "window");
  const os::Region strip = os::Region::FromRects({os::IRect{0, 0, 50, 10}, os::IRect{80, 0, 90, 10}});
  for (bool sequential : {false, true}) {
    log.clear();
    root->state = sequential ? (root->state | kDrawStateOrderedByX) : (root->state & ~kDrawStateOrderedByX);
    gc.device.SelectClipRegion(&strip);
    XY pos = root->PositionBeforeTransform();
    WH size = root->SizeBeforeTransform();
    // The window argument is the difference from the test before: with it, the ordered run also
    // reaches "c5".
    root->Draw(pos, size, window);
    EXPECT_EQ(log, (std::vector<std::string>{"root", "c1", "c2", "c3", "c5"})) << "sequential " << sequential;
  }
  // Without a clip the window's walk draws everything.
  log.clear();
  gc.device.SelectClipRegion(nullptr);
  XY pos = root->PositionBeforeTransform();
  WH size = root->SizeBeforeTransform();
  root->Draw(pos, size, window);
  EXPECT_EQ(log, (std::vector<std::string>{"root", "c1", "c2", "c3", "c4", "c5", "board", "text"}));
  TreeNode::Free(window);
}

// The position passed in, 40 pixels each way, matches neither the child's own 5 nor the origin, so
// a zero afterwards shows that Draw replaced it.
TEST_F(DrawWalkTest, ChildOfAWrapperIsDrawnAtTheOrigin) {
  FilledBox* wrapper = Box("wrapper", root, kTagPositionHolder)->At(30, 30, 50, 50);
  FilledBox* child = Box("child", wrapper)->At(5, 5, 10, 10);
  XY pos{Px(40), Px(40)};
  WH size{Px(10), Px(10)};
  child->Draw(pos, size, nullptr);
  EXPECT_EQ(pos, zeroPoint);
  ASSERT_EQ(child->drawnAt.size(), 1u);
  EXPECT_EQ(child->drawnAt[0], zeroPoint);
}

TEST_F(DrawWalkTest, HiddenAndHiddenChildrenAreSkippedAndNonClientComesLast) {
  FilledBox* panel = Box("panel", root)->At(10, 10, 100, 100);
  FilledBox* frame = Box("frame", panel)->At(0, 0, 5, 5);
  // "frame" is the first child of the panel, yet it must be logged after "a" and "closed".
  frame->draw_style |= kDrawStyleNonClient;
  Box("a", panel)->At(10, 10, 5, 5);
  Box("hidden", panel)->At(20, 10, 5, 5)->draw_style |= kDrawStyleHidden;
  FilledBox* closed = Box("closed", panel)->At(30, 10, 20, 20);
  closed->draw_style |= kDrawStyleNoChildren;
  Box("inside", closed)->At(0, 0, 5, 5);
  DrawRoot();
  EXPECT_EQ(log, (std::vector<std::string>{"root", "panel", "a", "closed", "frame"}));
}

// The "top" box is drawn itself, but the walk stops there and "inner" gets no log entry.
TEST_F(DrawWalkTest, TopLevelWindowInsideATreeDrawsNoChildrenUnlessEdited) {
  FilledBox* top = Box("top", root, kTagTopLevelWindow)->At(0, 0, 50, 50);
  Box("inner", top)->At(0, 0, 5, 5);
  DrawRoot();
  EXPECT_EQ(log, (std::vector<std::string>{"root", "top"}));
}

TEST_F(DrawWalkTest, PicturesAreClippedToTheObjectAndChildrenToTheClientArea) {
  root->colour = AllocColor(255, 255, 255);
  FilledBox* panel = Box("panel", root)->At(10, 10, 20, 20);
  panel->colour = AllocColor(255, 0, 0);
  // The child reaches out of the panel: only the part inside is drawn.
  FilledBox* child = Box("child", panel)->At(10, 10, 30, 30);
  child->colour = AllocColor(0, 0, 255);
  DrawRoot();
  const os::Color32 white = os::Color32::FromRGB(255, 255, 255);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  const os::Color32 blue = os::Color32::FromRGB(0, 0, 255);
  EXPECT_EQ(gc.Pixel(10, 10), red);
  EXPECT_EQ(gc.Pixel(29, 29), blue);
  EXPECT_EQ(gc.Pixel(20, 20), blue);
  EXPECT_EQ(gc.Pixel(30, 25), white);
  EXPECT_EQ(gc.Pixel(25, 30), white);
  EXPECT_EQ(gc.Pixel(9, 9), white);
  // The walk leaves the device as it found it.
  EXPECT_FALSE(gc.device.GetClipRegion().has_value());
  EXPECT_EQ(gc.device.GetTransformMatrix(), nullptr);
}

}  // namespace
