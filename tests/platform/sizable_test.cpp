#include "engine/platform/sizable.h"

#include <gtest/gtest.h>

#include "engine/platform/draw/draw_gc.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// A sizable that records its handlers and default-size runs.
class RecordingSizable : public Sizable {
 public:
  using Sizable::Sizable;
  void DefaSizeSettings() override { ++defaultSettings; }
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue&) override {
    handlers.push_back(handler);
    return true;
  }
  int defaultSettings = 0;
  std::vector<std::string> handlers;
};

class SizableTest : public DrawableTest {
 protected:
  SizableTest() {
    context.displayMetrics.unit = 0.01f;
    gc.logicalPitchX = gc.logicalPitchY = 100;
    SetCurrentDrawGC(&gc);
  }
  ~SizableTest() override { SetCurrentDrawGC(nullptr); }
  RecordingSizable* MakeSizable(float w, float h) {
    auto* item = new RecordingSizable(drawableClass->ClassID(), "item", nullptr);
    item->width = w;
    item->height = h;
    return item;
  }
  DrawGC gc;
};

TEST_F(SizableTest, DefaultSizeResolvesScaleUnitsAndDerivesUnsetSides) {
  RecordingSizable* units = MakeSizable(120010, 50);
  EXPECT_EQ(units->DefaSize(), (WH{10 * 0.01f, 50}));
  EXPECT_EQ(units->defaultSettings, 0);
  RecordingSizable* unset = MakeSizable(-1, -1);
  EXPECT_TRUE(unset->modeFlags & kModeSizable);
  EXPECT_EQ(unset->MySize(), zeroSize);
  EXPECT_EQ(unset->defaultSettings, 1);
  TreeNode::Free(units);
  TreeNode::Free(unset);
}

TEST_F(SizableTest, FixedSidesChangeOnlyWithForce) {
  RecordingSizable* item = MakeSizable(10, 10);
  EXPECT_FALSE(item->SizeConfigure(50, 20, 0));
  EXPECT_EQ(item->width, 10);
  EXPECT_TRUE(item->handlers.empty());
  EXPECT_TRUE(item->SizeConfigure(50, 20, 1));
  EXPECT_EQ(item->MySize(), (WH{50, 20}));
  EXPECT_THAT(item->handlers, ElementsAre("OnSizeChanged"));
  EXPECT_FALSE(item->SizeConfigure(50, 20, 1));
  // A side in scale units stays in scale units.
  item->width = 120010;
  EXPECT_TRUE(item->SizeConfigure(0.5f, 20, 1));
  EXPECT_EQ(item->width, 120050);
  TreeNode::Free(item);
}

}  // namespace
