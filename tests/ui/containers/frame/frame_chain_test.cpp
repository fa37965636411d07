// A child that comes or goes lays out the chain of enclosing row and
// column frames that follow their children.
#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"

namespace {

// Lays out a column that holds a wrapping row and a frame below it, then adds a child to the row
// and checks that the row, the frame below and the column all follow. Only the row is told of the
// new child, so the change has to climb to the column by itself. The frame made without a parent
// becomes the root, which TearDown frees.
constexpr EngineModule kChainTestModules[] = {kDrawingModule, kUiModule};

class FrameChain : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kChainTestModules); }
  void TearDown() override {
    if (root_) TreeNode::Free(root_);
  }
  Frame* Make(const char* name, Frame* parent, float w, float h, unsigned long layout) {
    auto* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
    // A negative size goes in unchanged and leaves the length to the layout; 120 is stored as
    // kGeoPixelZero + 120.
    frame->width = w < 0 ? w : kGeoPixelZero + w;
    frame->height = h < 0 ? h : kGeoPixelZero + h;
    frame->layout = layout;
    frame->Initialize();
    if (!parent) root_ = frame;
    return frame;
  }
  static float Px(float length) { return length / GetScreenMetrics().pixelUnit[0]; }

  AppContext context_;
  Frame* root_ = nullptr;
};

TEST_F(FrameChain, AChildAddedToARowGrowsTheColumnThatFollowsItsHeight) {
  Frame* column = Make("column", nullptr, 200, -1, kLayVertical | kLayHeightAsNeeded);
  Frame* row = Make("row", column, 200, -1, kLayHorizontal | kLayWrap | kLayHeightAsNeeded);
  Make("first", row, 120, 30, 0);
  Frame* below = Make("below", column, 200, 10, 0);
  column->ConfigureChildren(nullptr);
  EXPECT_NEAR(Px(column->SizeBeforeTransform().h), 40, 1e-3);
  EXPECT_NEAR(Px(below->PositionBeforeTransform().y), 30, 1e-3);
  // A height the column derived once is given up when its children change.
  column->height = column->stored_size.h;
  Frame* second = Make("second", row, 120, 30, 0);
  row->WhenChildAdded(second, 0);
  // Two children of 120 need 240 and the row has 200, so the second wraps to a new line at 30.
  EXPECT_NEAR(Px(second->PositionBeforeTransform().y), 30, 1e-3);
  EXPECT_NEAR(Px(row->SizeBeforeTransform().h), 60, 1e-3);
  EXPECT_FLOAT_EQ(column->height, -1.0f);
  EXPECT_NEAR(Px(below->PositionBeforeTransform().y), 60, 1e-3);
  // The row's 60 and the 10 of the frame below it.
  EXPECT_NEAR(Px(column->SizeBeforeTransform().h), 70, 1e-3);
}

}  // namespace
