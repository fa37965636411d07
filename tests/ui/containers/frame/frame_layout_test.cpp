// Frame layouts: rows and columns with edge, centre and flow children,
// alignment across the rows, the free layout, and the requests of
// children to move and resize.
#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/sizable.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"

namespace {

// Lays out small trees of frames and plain items and compares where the children end up. Box and
// Plain create the nodes, ConfigureChildren on the parent does the layout, and At and SizeOf turn
// the resulting lengths back into pixels. Later tests skip the layout pass and call the move,
// resize and size requests directly. The order matters: attributes changed after a layout show in
// the children's places only once ConfigureChildren has run again.
constexpr EngineModule kLayoutTestModules[] = {kDrawingModule, kUiModule};

// Pixel counts as geometric scalars, and lengths back in pixels.
float LayoutPx(float n) { return n < 0 ? n : kGeoPixelZero + n; }
// The horizontal unit serves for both axes, here and in Plain, so widths and heights convert back
// with the same factor.
float InPixels(float length) { return length / GetScreenMetrics().pixelUnit[0]; }

class FrameLayout : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLayoutTestModules); }
  void TearDown() override {
    if (root_) TreeNode::Free(root_);
  }
  // A negative w or h passes through LayoutPx unchanged, so -1 leaves that side unset for the
  // layout to fill in.
  Frame* Box(const char* name, Frame* parent, float w, float h, unsigned long layout = 0) {
    auto* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
    frame->width = LayoutPx(w);
    frame->height = LayoutPx(h);
    frame->layout = layout;
    frame->Initialize();
    if (!parent) root_ = frame;
    return frame;
  }
  // The place is left for the layout to choose; a test that wants a fixed place sets x or y
  // afterwards. A w of 0 makes an item without a width of its own.
  Sizable* Plain(const char* name, Frame* parent, float w, float h) {
    auto* item = dynamic_cast<Sizable*>(context_.GetObjectClass("Sizable")->NewObject(name, parent));
    // Plain lengths: the children's sizes need no unit of their own.
    const float u = GetScreenMetrics().pixelUnit[0];
    item->width = w * u;
    item->height = h * u;
    item->Initialize();
    return item;
  }
  // Reads the place before any turn or scrolling is applied, so it is the place the layout gave.
  static XY At(NamedDrawingObject* d) {
    const XY p = d->PositionBeforeTransform();
    return XY{InPixels(p.x), InPixels(p.y)};
  }
  static WH SizeOf(NamedDrawingObject* d) {
    const WH s = d->SizeBeforeTransform();
    return WH{InPixels(s.w), InPixels(s.h)};
  }

  AppContext context_;
  Frame* root_ = nullptr;
};

// A macro rather than a function, so that a failure is reported at the line of the test using it.
// The tolerance is a hundredth of a pixel, and the arguments are evaluated more than once.
#define EXPECT_PLACED(d, px, py, pw, ph) \
  do {                                   \
    EXPECT_NEAR(At(d).x, px, 1e-2);      \
    EXPECT_NEAR(At(d).y, py, 1e-2);      \
    EXPECT_NEAR(SizeOf(d).w, pw, 1e-2);  \
    EXPECT_NEAR(SizeOf(d).h, ph, 1e-2);  \
  } while (0)

TEST_F(FrameLayout, RightAttachedChildrenFillTheRoomRightOfThePackedOnes) {
  Frame* row = Box("row", nullptr, 300, 40, kLayHorizontal);
  Frame* left = Box("left", row, 100, 20);
  Frame* one = Box("one", row, -1, 20, kLayAttachRight);
  Frame* two = Box("two", row, -1, 20, kLayAttachRight);
  row->ConfigureChildren(nullptr);
  EXPECT_PLACED(left, 0, 0, 100, 20);
  // The packed child ends at 100, which leaves 300 - 100 = 200. Both attached children get this
  // same room and lie over each other; they do not divide it.
  EXPECT_PLACED(one, 100, 0, 200, 20);
  EXPECT_PLACED(two, 100, 0, 200, 20);
}

TEST_F(FrameLayout, ItemsWithoutWidthShareTheRoomBeforeTheFarEdge) {
  Frame* row = Box("row", nullptr, 300, 40, kLayHorizontal);
  Plain("fixed", row, 100, 20);
  Sizable* a = Plain("a", row, 0, 20);
  Sizable* b = Plain("b", row, 0, 20);
  row->ConfigureChildren(nullptr);
  // Here the free 200 pixels are divided: two items of width 0 get 100 each, one after the other.
  EXPECT_PLACED(a, 100, 0, 100, 20);
  EXPECT_PLACED(b, 200, 0, 100, 20);
}

TEST_F(FrameLayout, EncloseKeepsAnOverflowingRowInsideTheFrame) {
  Frame* row = Box("row", nullptr, 100, 40, kLayHorizontal);
  row->show_style = kShowEnclose;
  Plain("a", row, 80, 20);
  Sizable* b = Plain("b", row, 80, 20);
  row->ConfigureChildren(nullptr);
  EXPECT_NEAR(At(b).x, 80, 1e-2);
  // The second item would end at 160. It is cut to the 20 pixels left plus half a pixel, and the
  // tolerance is fine enough to tell 20.5 from 20.
  EXPECT_NEAR(SizeOf(b).w, 20.5, 1e-2);
}

TEST_F(FrameLayout, AlignCenterCentresEachWrappedRowInItsOwnBand) {
  Frame* row = Box("row", nullptr, 100, -1, kLayHorizontal | kLayWrap | kLayAlignCenter);
  Sizable* tall = Plain("tall", row, 50, 40);
  Sizable* low = Plain("low", row, 50, 20);
  Sizable* next = Plain("next", row, 50, 10);
  Sizable* wide = Plain("wide", row, 50, 30);
  row->ConfigureChildren(nullptr);
  // Two items of 50 fill a row, so the bands are 40 and 30 high. The low item sits at (40 - 20) /
  // 2 = 10, and the next at 40 + (30 - 10) / 2 = 50. The unset frame height becomes 40 + 30 = 70.
  EXPECT_NEAR(At(tall).y, 0, 1e-2);
  EXPECT_NEAR(At(low).y, 10, 1e-2);
  EXPECT_NEAR(At(next).y, 50, 1e-2);
  EXPECT_NEAR(At(wide).y, 40, 1e-2);
  EXPECT_NEAR(SizeOf(row).h, 70, 1e-2);
}

TEST_F(FrameLayout, AlignBottomPutsChildrenOnTheRowsBottom) {
  Frame* row = Box("row", nullptr, 200, 60, kLayHorizontal | kLayAlignBottom);
  Sizable* tall = Plain("tall", row, 50, 40);
  Sizable* low = Plain("low", row, 50, 20);
  row->ConfigureChildren(nullptr);
  EXPECT_NEAR(At(tall).y, 0, 1e-2);
  // The bottom is that of the row, 40 high after its tallest child, not that of the frame: 40 - 20
  // = 20, where the frame's 60 would give 40.
  EXPECT_NEAR(At(low).y, 20, 1e-2);
}

TEST_F(FrameLayout, BothLayoutBitsLayOutRows) {
  Frame* frame = Box("frame", nullptr, 200, 60, kLayHorizontal | kLayVertical);
  Plain("a", frame, 50, 20);
  Sizable* b = Plain("b", frame, 50, 20);
  frame->ConfigureChildren(nullptr);
  // The horizontal bit wins. A column would have put the second item at (0, 20).
  EXPECT_PLACED(b, 50, 0, 50, 20);
}

TEST_F(FrameLayout, ColumnsStackWithTheirSpacing) {
  Frame* column = Box("column", nullptr, 100, -1, kLayVertical);
  column->vspacing = LayoutPx(5);
  Plain("a", column, 50, 20);
  Sizable* b = Plain("b", column, 50, 20);
  column->ConfigureChildren(nullptr);
  EXPECT_PLACED(b, 0, 25, 50, 20);
  // Spacing comes between children only, not after the last: 20 + 5 + 20 = 45. As the height was
  // unset, the content, the stored size and the reported size must all agree on it.
  EXPECT_NEAR(InPixels(column->content_size.h), 45, 1e-2);
  EXPECT_NEAR(InPixels(column->stored_size.h), 45, 1e-2);
  EXPECT_NEAR(SizeOf(column).h, 45, 1e-2);
}

// The places a column wrote are the layout's own: turned into a row, the
// frames go side by side, and back again one under the other. A child that
// may not move keeps its place throughout.
TEST_F(FrameLayout, ALayoutTurnedTheOtherWayPlacesTheChildrenAfresh) {
  Frame* shelf = Box("shelf", nullptr, 180, 100, kLayVertical);
  Frame* one = Box("one", shelf, 30, 20);
  Frame* two = Box("two", shelf, 30, 20);
  Frame* pinned = Box("pinned", shelf, 30, 20);
  pinned->draw_style |= kDrawStyleMoveDisable;
  pinned->x = LayoutPx(100);
  pinned->y = LayoutPx(70);
  shelf->ConfigureChildren(nullptr);
  EXPECT_PLACED(two, 0, 20, 30, 20);
  shelf->layout = kLayHorizontal;
  shelf->ConfigureChildren(nullptr);
  EXPECT_PLACED(one, 0, 0, 30, 20);
  EXPECT_PLACED(two, 30, 0, 30, 20);
  // The third slot of the row would be (60, 0) and that of the column (0, 40), so a layout that
  // moved this child would show here.
  EXPECT_PLACED(pinned, 100, 70, 30, 20);
  shelf->layout = kLayVertical;
  shelf->ConfigureChildren(nullptr);
  EXPECT_PLACED(two, 0, 20, 30, 20);
  EXPECT_PLACED(pinned, 100, 70, 30, 20);
}

TEST_F(FrameLayout, ColumnsRecomputeAnUnsetWidthRowsKeepAnUnsetHeight) {
  Frame* column = Box("column", nullptr, 100, 100, kLayVertical);
  // Only the stored width is cleared; the attribute still says 100. The column nevertheless takes
  // the 50 of its child.
  column->stored_size.w = kGeoUnset;
  Plain("a", column, 50, 20);
  column->ConfigureChildren(nullptr);
  EXPECT_NEAR(InPixels(column->stored_size.w), 50, 1e-2);
  Frame* row = Box("row", column, 100, 100, kLayHorizontal);
  row->stored_size.h = kGeoUnset;
  Plain("b", row, 50, 20);
  // Calls the row pass directly with 100 by 100 pixels, so the check sees what this pass alone
  // does with an unset stored height.
  row->LayHorizontal(100 * GetScreenMetrics().pixelUnit[0], 100 * GetScreenMetrics().pixelUnit[0]);
  EXPECT_FLOAT_EQ(row->stored_size.h, kGeoUnset);
}

TEST_F(FrameLayout, TheFreeLayoutWrapsOnlyAfterTheFirstChildOfARow) {
  Frame* free = Box("free", nullptr, 100, 100);
  Sizable* big = Plain("big", free, 150, 20);
  Sizable* next = Plain("next", free, 40, 20);
  Sizable* pinned = Plain("pinned", free, 40, 20);
  // A plain length, not a pixel count. It fixes the x while y stays open.
  pinned->x = 0.5f;
  free->ConfigureChildren(nullptr);
  // The item is wider than the frame's 100 but is the first of its row, so it neither wraps nor
  // shrinks. It leaves no room, and the next child starts a row below it, at 20.
  EXPECT_PLACED(big, 0, 0, 150, 20);
  EXPECT_PLACED(next, 0, 20, 40, 20);
  // Its own x stays; only the row decides its y.
  EXPECT_NEAR(pinned->x, 0.5f, 1e-6);
  EXPECT_NEAR(At(pinned).y, 20, 1e-2);
}

TEST_F(FrameLayout, AScrolledStartIsPulledBackWhenTheContentShrinks) {
  Frame* row = Box("row", nullptr, 200, 40, kLayHorizontal);
  Sizable* a = Plain("a", row, 100, 20);
  Plain("b", row, 100, 20);
  Plain("c", row, 100, 20);
  row->ConfigureChildren(nullptr);
  // The content is 300 wide in a view of 200, so the start can be at most 100, and 500 is pulled
  // back to that.
  row->start_xy = XY{500, 0};
  row->ConfigureChildren(nullptr);
  EXPECT_NEAR(InPixels(row->start_xy.x), 100, 1e-2);
  a->width = 10 * GetScreenMetrics().pixelUnit[0];
  // With the first item at 10 the content is 210 wide and still scrolls, but a negative start is
  // raised to zero on both axes.
  row->start_xy = XY{-3, -3};
  row->ConfigureChildren(nullptr);
  EXPECT_FLOAT_EQ(row->start_xy.x, 0);
  EXPECT_FLOAT_EQ(row->start_xy.y, 0);
}

TEST_F(FrameLayout, AMoveInARowScrollsTheRowUpToItsEnd) {
  Frame* row = Box("row", nullptr, 200, 40, kLayHorizontal);
  Plain("a", row, 100, 20);
  Sizable* b = Plain("b", row, 100, 20);
  Plain("c", row, 100, 20);
  row->ConfigureChildren(nullptr);
  const float u = GetScreenMetrics().pixelUnit[0];
  // In a row the request does not move the child; it moves the start of the row. A request of 50
  // to the right gives a start of 50, and the following one of 400 to the left also raises it, up
  // to the end at 300 - 200 = 100.
  EXPECT_TRUE(row->ChildRequestMove(b, 50 * u, 0));
  EXPECT_NEAR(InPixels(row->start_xy.x), 50, 1e-2);
  EXPECT_TRUE(row->ChildRequestMove(b, -400 * u, 0));
  EXPECT_NEAR(InPixels(row->start_xy.x), 100, 1e-2);
  // The start is already at the end, so nothing changes and the request is refused. The child
  // still has its layout place of 100.
  EXPECT_FALSE(row->ChildRequestMove(b, -400 * u, 0));
  EXPECT_NEAR(At(b).x, 100, 1e-2);
}

TEST_F(FrameLayout, MovesAndResizesStayInsideAnEnclosingFrame) {
  Frame* frame = Box("frame", nullptr, 100, 100);
  frame->show_style = kShowEnclose;
  Sizable* item = Plain("item", frame, 40, 40);
  item->x = 0;
  item->y = 0;
  const float u = GetScreenMetrics().pixelUnit[0];
  // The item may go to 100 - 40 = 60 at most, so the 90 is cut to 60, and the upward move is held
  // at 0.
  EXPECT_TRUE(frame->ChildRequestMove(item, 90 * u, -10 * u));
  EXPECT_PLACED(item, 60, 0, 40, 40);
  // The arguments are the new size, not a difference. From x = 60 only 40 pixels remain of the 80
  // asked for, while the height of 30 fits.
  EXPECT_TRUE(frame->ChildRequestResize(item, 80 * u, 30 * u));
  EXPECT_PLACED(item, 60, 0, 40, 30);
  EXPECT_FALSE(frame->ChildRequestMove(nullptr, 0, 0));
  // A frame with the fit-in style refuses both kinds of request.
  frame->show_style = kShowFitIn;
  EXPECT_FALSE(frame->ChildRequestMove(item, 0, 0));
  EXPECT_FALSE(frame->ChildRequestResize(item, u, u));
}

TEST_F(FrameLayout, ASashOnTheRightLimitsAResize) {
  Frame* frame = Box("frame", nullptr, 100, 100);
  frame->x = 0.25f;
  frame->y = 0;
  // Without a sash a large width passes unchanged, and a negative one becomes zero.
  EXPECT_FLOAT_EQ(frame->AdjustResizeW(3, 1), 3);
  EXPECT_FLOAT_EQ(frame->AdjustResizeW(-3, 1), 0);
  frame->sash_pos = kEdgeRight;
  // With the sash on the right the frame may reach only to the end of the given room: 1 - 0.25 =
  // 0.75. For the bottom sash below, y is 0, so the whole 1 remains.
  EXPECT_FLOAT_EQ(frame->AdjustResizeW(3, 1), 0.75f);
  frame->sash_pos = kEdgeBottom;
  EXPECT_FLOAT_EQ(frame->AdjustResizeH(3, 1), 1);
}

TEST_F(FrameLayout, ChildrenMayTakeTheClientAreaOrWhatTheParentGrants) {
  Frame* outer = Box("outer", nullptr, 300, 200);
  outer->hmargin = LayoutPx(10);
  Frame* inner = Box("inner", outer, 100, 100);
  inner->x = 0;
  inner->y = 0;
  const float u = GetScreenMetrics().pixelUnit[0];
  // The client width is the limit: 300 - 2 * 10 = 280.
  EXPECT_NEAR(InPixels(outer->ChildQueryMaxX(0)), 280, 1e-2);
  // The inner frame passes on the 50 it is granted. Once it encloses its children, a grant of 150
  // is cut to its own 100.
  EXPECT_NEAR(InPixels(inner->ChildQueryMaxX(50 * u)), 50, 1e-2);
  inner->show_style = kShowEnclose;
  EXPECT_NEAR(InPixels(inner->ChildQueryMaxX(150 * u)), 100, 1e-2);
  inner->width = inner->stored_size.w = -1;
  // The attribute is unset and the stored width is zero, so the frame has no width of its own to
  // answer with, and the limit comes from the parent's 280.
  inner->stored_size.w = 0;
  EXPECT_NEAR(InPixels(inner->AskParentMaxWidth(0)), 280, 1e-2);
}

TEST_F(FrameLayout, AFrameThatFollowsItsChildrenKeepsTheirWidth) {
  Frame* frame = Box("frame", nullptr, -1, 50, kLayWidthAsNeeded);
  frame->hmargin = LayoutPx(5);
  Sizable* item = Plain("item", frame, 40, 20);
  item->x = 0;
  item->y = 0;
  const float u = GetScreenMetrics().pixelUnit[0];
  // The frame is offered 300 pixels but keeps to its child: 40 plus a margin of 5 on each side
  // makes 50.
  frame->SizeConfigure(300 * u, 50 * u, 1);
  EXPECT_NEAR(InPixels(frame->stored_size.w), 50, 1e-2);
}

TEST_F(FrameLayout, TheDisplayWidthCodeStaysWhenSizedToTheDisplay) {
  Frame* frame = Box("frame", nullptr, 100, 100);
  frame->stored_size.w = kGeoScreenWidth;
  const ScreenMetrics& screen = GetScreenMetrics();
  // This is the display width as a plain length. Storing it would lose the link to the display, so
  // the code has to survive.
  frame->SizeConfigure(screen.screenWidth * screen.pixelUnit[0], 0, 1);
  EXPECT_FLOAT_EQ(frame->stored_size.w, kGeoScreenWidth);
}

}  // namespace
