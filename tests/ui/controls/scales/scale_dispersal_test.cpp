// Scale dispersal: the number of thumbs from the thumb object's children or
// `thumb_num`, the straight path a horizontal dispersal makes, the thumbs'
// places, scale factors and colours spread over the path, a layout that is
// remade after "thumb_num" changes, and drawing that stops after the first
// thumb past the covered stretch.
#include "engine/ui/controls/scales/scale_dispersal.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

constexpr EngineModule kDispersalTestModules[] = {kDrawingModule, kUiModule};

float P(float n) { return n * frame_scalars::Unit(); }

// A thumb object that counts how often it is drawn and remembers its last
// colour.
class CountedThumb : public Frame {
 public:
  CountedThumb(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}
  using NamedDrawingObject::Draw;
  void Draw(XY&, WH&, WinObject*) override { ++draws; }
  void SetRGBAIntensity(float* rgba) override { std::copy(rgba, rgba + 4, colour); }
  int draws = 0;
  float colour[4] = {0, 0, 0, 0};
};

class ScaleDispersalModel : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDispersalTestModules); }
  void SetUp() override {
    root_ = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("root", nullptr));
    root_->width = PixelCode(1000);
    root_->height = PixelCode(600);
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  unsigned long FrameClass() { return context_.GetObjectClass("Frame")->ClassID(); }
  // A thumb of 10 x 10 pixels with `children` children of 20 x 10.
  CountedThumb* NewThumb(int children) {
    auto* thumb = new CountedThumb(FrameClass(), "thumb", root_);
    thumb->width = PixelCode(10);
    thumb->height = PixelCode(10);
    for (int i = 0; i < children; ++i) {
      auto* child = new CountedThumb(FrameClass(), nullptr, thumb);
      child->width = PixelCode(20);
      child->height = PixelCode(10);
      child->Initialize();
    }
    thumb->Initialize();
    return thumb;
  }
  // A horizontal dispersal of 200 x 20 pixels over the thumb.
  ScaleDispersal* NewDispersal(NamedObject* thumb, int thumbNum, unsigned long style = 0) {
    auto* scale = dynamic_cast<ScaleDispersal*>(context_.GetObjectClass("ScaleDispersal")->NewObject("spread", root_));
    scale->width = PixelCode(200);
    scale->height = PixelCode(20);
    scale->layout = kLayHorizontal;
    scale->thumb = thumb;
    scale->thumb_num = thumbNum;
    scale->style = style;
    scale->Initialize();
    return scale;
  }
  static void* XYScaleBlock(std::vector<XY> pairs) {
    ObjType* element = KernelType(kKernelXYScale);
    void* block = NewStreamBlock(element, false, static_cast<uint32_t>(pairs.size()));
    StreamView view = ViewStream(KernelType(kKernelXYScaleStream), block);
    std::copy(pairs.begin(), pairs.end(), reinterpret_cast<XY*>(view.data));
    return block;
  }

  AppContext context_;
  Frame* root_ = nullptr;
};

TEST_F(ScaleDispersalModel, TheThumbCountComesFromTheChildrenOrThumbNum) {
  const struct {
    int children;
    int thumbNum;
    int expected;
  } cases[] = {
      {0, 0, 2}, {0, -3, 2}, {0, 5, 5}, {1, 0, 2}, {3, 0, 3}, {3, 1, 3}, {3, 8, 3}, {0, 1000000, kMaxDispersalThumbs},
  };
  for (const auto& c : cases) {
    ScaleDispersal* scale = NewDispersal(NewThumb(c.children), c.thumbNum);
    int children = -1;
    EXPECT_EQ(scale->DispersalThumbCount(&children), c.expected) << c.children << " children, " << c.thumbNum;
    EXPECT_EQ(children, c.children);
    EXPECT_EQ(scale->thumb_positions.size(), size_t(c.expected));
  }
  EXPECT_EQ(NewDispersal(nullptr, 4)->DispersalThumbCount(), 0);
}

TEST_F(ScaleDispersalModel, AHorizontalDispersalRunsAStraightPathThroughItsMiddle) {
  ScaleDispersal* scale = NewDispersal(NewThumb(0), 3);
  auto* path = dynamic_cast<OutlineCurveLine*>(scale->thumb_path);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->PointNumber(), 2);
  EXPECT_NEAR(path->GetPoint(0).x, 0, 0.0001f);
  EXPECT_NEAR(path->GetPoint(0).y, 0.5f, 0.01f);
  EXPECT_NEAR(path->GetPoint(1).y, 0.5f, 0.01f);
  // Thumbs of 10 pixels side by side from the path's start.
  ASSERT_EQ(scale->thumb_positions.size(), 3u);
  EXPECT_NEAR(scale->thumb_positions[0], P(5), P(0.01f));
  EXPECT_NEAR(scale->thumb_positions[2], P(25), P(0.01f));
  EXPECT_NEAR(scale->thumb_points[1].y, 0.5f, 0.01f);
  EXPECT_NEAR(scale->thumb_directions[1].y, 0, 0.001f);
}

TEST_F(ScaleDispersalModel, ChildrenSetTheStepsUnlessTheThumbRepeats) {
  ScaleDispersal* children = NewDispersal(NewThumb(3), 0);
  EXPECT_NEAR(children->thumb_positions[1], P(30), P(0.01f));
  ScaleDispersal* repeated = NewDispersal(NewThumb(3), 0, kScaleThumbRepeat);
  ASSERT_EQ(repeated->thumb_positions.size(), 3u);
  EXPECT_NEAR(repeated->thumb_positions[1], P(15), P(0.01f));
}

TEST_F(ScaleDispersalModel, ScalesAndColoursSpreadOverThePath) {
  ScaleDispersal* scale = NewDispersal(NewThumb(0), 4);
  XY factors;
  EXPECT_FALSE(scale->DispersalThumbScale(P(10), factors));
  EXPECT_EQ(factors.x, 1.0f);
  scale->thumb_scale = XYScaleBlock({{2, 3}});
  EXPECT_TRUE(scale->DispersalThumbScale(P(10), factors));
  EXPECT_EQ(factors.x, 2.0f);
  EXPECT_EQ(factors.y, 3.0f);
  MemFree(scale->thumb_scale);
  scale->thumb_scale = XYScaleBlock({{1, 1}, {3, 5}});
  const float length = scale->ThumbPath()->CurveLength();
  EXPECT_TRUE(scale->DispersalThumbScale(length / 2, factors));
  EXPECT_NEAR(factors.x, 2, 0.001f);
  EXPECT_NEAR(factors.y, 3, 0.001f);
  EXPECT_TRUE(scale->DispersalThumbScale(length * 2, factors));
  EXPECT_NEAR(factors.y, 5, 0.001f);

  float rgba[4];
  EXPECT_FALSE(scale->DispersalThumbColor(0, rgba));
  EXPECT_EQ(rgba[0], 1.0f);
  const float five[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.9f};
  scale->thumb_color = NewFloatsBlock(five);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(scale->DispersalThumbColor(i, rgba));
    EXPECT_EQ(rgba[0], 0.1f);
    EXPECT_EQ(rgba[3], 0.4f);
  }
}

TEST_F(ScaleDispersalModel, ChangingThumbNumLaysTheThumbsOutAgainAtTheNextDrawing) {
  PaintSurface surface(220, 40);
  ScaleDispersal* scale = NewDispersal(NewThumb(0), 3);
  scale->thumb_num = 5;
  scale->WhenAttributeChanged(&scale->thumb_num);
  EXPECT_FALSE(scale->HasDispersalLayout());
  scale->DrawThumb(0, 0);
  EXPECT_EQ(scale->thumb_positions.size(), 5u);
}

TEST_F(ScaleDispersalModel, OnlyThumbsInsideTheCoveredStretchAreDrawnAndTheFirstPastItEndsTheRun) {
  PaintSurface surface(220, 40);
  CountedThumb* thumb = NewThumb(0);
  ScaleDispersal* scale = NewDispersal(thumb, 12, kScaleGrowingThumb);
  const float five[] = {0.5f, 0.25f, 0.75f, 1, 7};
  scale->thumb_color = NewFloatsBlock(five);
  // A growing thumb covers [0, L x value]: thumbs at 5, 15, 25 and 35
  // pixels along, the one at 35 past a stretch that ends at 26.
  const float length = scale->ScaleLength();
  scale->scale_value = P(26) / length;
  scale->DrawThumb(0, 0);
  EXPECT_EQ(thumb->draws, 3);
  EXPECT_EQ(thumb->colour[1], 0.25f);
  scale->scale_value = 0;
  thumb->draws = 0;
  scale->DrawThumb(0, 0);
  EXPECT_EQ(thumb->draws, 0);
}

}  // namespace
