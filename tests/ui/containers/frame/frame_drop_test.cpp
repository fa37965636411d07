// Children dropped into rows land before the sibling at the drop point; a
// child that changed size makes the frames that follow their content grow.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"

namespace {

// Moves children within rows by dropping them at a point, and resizes a child inside nested frames
// that take their width from their content. Piece builds the tree from the root down, and
// ConfigureChildren must run before a drop or a resize, as both start from positions already laid
// out. Order spells the children's names in sequence, so a move shows as a changed string.
constexpr EngineModule kDropTestModules[] = {kDrawingModule, kUiModule};

float DropU() { return GetScreenMetrics().pixelUnit[0]; }

class FrameDrop : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDropTestModules); }
  void TearDown() override {
    if (root_) TreeNode::Free(root_);
  }
  Frame* Piece(const char* name, Frame* parent, float w, float h, unsigned long layout = 0) {
    auto* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
    frame->width = w < 0 ? w : kGeoPixelZero + w;
    frame->height = h < 0 ? h : kGeoPixelZero + h;
    frame->layout = layout;
    frame->Initialize();
    if (!parent) {
      root_ = frame;
      frame->x = 0;
      frame->y = 0;
    }
    return frame;
  }
  static std::string Order(Frame* frame) {
    std::string names;
    TreeNode* first = frame->firstChild;
    // The siblings form a ring: after the last one Next gives the first again, which ends the
    // walk. A frame without children yields an empty string.
    for (TreeNode* n = first; n; n = n->Next() == first ? nullptr : n->Next()) names += DrawableOf(n)->Name();
    return names;
  }

  AppContext context_;
  Frame* root_ = nullptr;
};

TEST_F(FrameDrop, ADropLeftOfTheFirstCentreMakesTheChildFirst) {
  Frame* row = Piece("row", nullptr, 300, 20, kLayHorizontal);
  Piece("a", row, 100, 20);
  Piece("b", row, 100, 20);
  Frame* c = Piece("c", row, 100, 20);
  row->ConfigureChildren(nullptr);
  // The first child spans 0 to 100 with its centre at 50, and the drop at -40 lies left of that.
  EXPECT_TRUE(row->PlaceChildAt(c, -40 * DropU(), 0, row));
  EXPECT_EQ(Order(row), "cab");
}

TEST_F(FrameDrop, ADropInAWrappedRowGoesBeforeTheSiblingRightOfThePoint) {
  Frame* row = Piece("row", nullptr, 200, -1, kLayHorizontal | kLayWrap);
  Frame* a = Piece("a", row, 100, 20);
  Piece("b", row, 100, 20);
  Piece("c", row, 100, 20);
  row->ConfigureChildren(nullptr);
  // Right of the last child of the second row: the end.
  EXPECT_TRUE(row->PlaceChildAt(a, 100 * DropU(), 20 * DropU(), row));
  // Two children of 100 fill the width of 200, so the third stands alone on the second row, from 0
  // to 100 at a height of 20. No sibling lies right of the drop at 100.
  EXPECT_EQ(Order(row), "bca");
  // Below every row: the end, where it already is.
  EXPECT_TRUE(row->PlaceChildAt(a, 0, 300 * DropU(), row));
  // A drop that leaves the order as it was still returns true.
  EXPECT_EQ(Order(row), "bca");
  // At the start of the first row: before its first child.
  EXPECT_TRUE(row->PlaceChildAt(a, -60 * DropU(), 0, row));
  EXPECT_EQ(Order(row), "abc");
}

TEST_F(FrameDrop, AGrownChildGrowsTheFramesThatFollowTheirContent) {
  Frame* outer = Piece("outer", nullptr, -1, 40, kLayHorizontal | kLayWidthAsNeeded);
  Frame* row = Piece("row", outer, -1, 20, kLayHorizontal | kLayWidthAsNeeded);
  Frame* item = Piece("item", row, 50, 20);
  outer->ConfigureChildren(nullptr);
  EXPECT_NEAR(outer->SizeBeforeTransform().w, 50 * DropU(), 1e-5);
  const XY at = item->DrawPosition();
  const WH size = item->Size();
  // The old box has to be taken before SizeConfigure changes the item, because Reconfigure is
  // given the former place and size.
  XYWH old{at.x, at.y, size.w, size.h};
  item->SizeConfigure(80 * DropU(), 20 * DropU(), 1);
  EXPECT_TRUE(row->Reconfigure(item, item, &old));
  EXPECT_NEAR(row->SizeBeforeTransform().w, 80 * DropU(), 1e-5);
  // Reconfigure was called on the inner row only; the outer frame has to follow by itself.
  EXPECT_NEAR(outer->SizeBeforeTransform().w, 80 * DropU(), 1e-5);
  // The second argument may be null.
  EXPECT_TRUE(row->Reconfigure(item, nullptr, &old));
}

}  // namespace
