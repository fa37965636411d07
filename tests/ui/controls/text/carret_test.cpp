// The text caret: its size after initialisation, the width it never goes
// below, its turn kept inside one turn, its colour, and its drawing, which
// inverts the screen so that a second drawing restores it.
#include "engine/ui/controls/text/carret.h"

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Measures and draws carets through a fixture that registers the modules once and then builds a
// fresh AppContext for each test. Made looks up the class "Caret" in that context, so registration
// has to come first, and it keeps each caret in a list that TearDown frees while the context is
// still alive. The drawing test judges pixels instead of fields: it fills a surface with Pattern,
// draws a caret, and has ChangedPixels compare the result with the pattern and its inversion.
constexpr EngineModule kCarretTestModules[] = {kDrawingModule, kUiModule};

class CarretTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kCarretTestModules); }
  VCarret* NewCarret() {
    ObjType* type = context.GetObjectClass("Caret");
    return type ? new VCarret(type->ClassID(), "caret", nullptr) : nullptr;
  }
  void TearDown() override {
    for (VCarret* c : made) TreeNode::Free(c);
  }
  VCarret* Made() {
    made.push_back(NewCarret());
    return made.back();
  }

  AppContext context;
  std::vector<VCarret*> made;
};

TEST_F(CarretTest, ACaretWithoutASizeIsTwoPixelsByFourTenthsAfterInitialisation) {
  VCarret* caret = Made();
  ASSERT_NE(caret, nullptr) << "the class \"Caret\" is registered";
  caret->Initialize();
  EXPECT_FLOAT_EQ(caret->GetSize().w, PixelLength(2));
  EXPECT_FLOAT_EQ(caret->GetSize().h, 0.4f);
  EXPECT_FLOAT_EQ(caret->MySize().w, PixelLength(2));
  EXPECT_FLOAT_EQ(caret->MySize().h, 0.4f);
}

TEST_F(CarretTest, ANarrowCaretStillReportsTwoPixels) {
  VCarret* caret = Made();
  // Half a pixel is below the two-pixel floor, so BoundRect, Size and the clip region each have to
  // widen it by themselves.
  caret->width = PixelLength(1) / 2;
  caret->height = 0.2f;
  caret->x = 0;
  caret->y = 0;
  caret->Initialize();
  XY at;
  WH size;
  caret->BoundRect(at, size, nullptr, nullptr);
  EXPECT_FLOAT_EQ(size.w, PixelLength(2));
  EXPECT_FLOAT_EQ(caret->Size().w, PixelLength(2));
  os::Region region;
  caret->GetThisClipRegion(XY{0, 0}, WH{PixelLength(1) / 2, 0.2f}, false, region);
  EXPECT_EQ(region.Box().right - region.Box().left, 2) << "the clip is two pixels wide too";
}

TEST_F(CarretTest, TheTurnStaysInsideOneTurn) {
  VCarret* caret = Made();
  caret->SetAngle(-1);
  // One turn is added to a negative angle: -1 becomes about 5.283. An angle past a full turn loses
  // one, so 7 becomes about 0.717.
  EXPECT_NEAR(caret->GetAngle(), 6.2831852 - 1, 1e-9);
  caret->SetAngle(7);
  EXPECT_NEAR(caret->GetAngle(), 7 - 6.2831852, 1e-9);
}

TEST_F(CarretTest, ColourZeroReadsAsTheDefaultColour) {
  VCarret* caret = Made();
  caret->color = 0;
  const RGBA fallback = caret->NamedDrawingObject::GetRGBA();
  EXPECT_EQ(caret->GetRGBA().red, fallback.red);
  EXPECT_EQ(caret->GetRGBA().alpha, 255);
  // The colour goes in with alpha 0 and still reads back opaque, as the default colour does.
  caret->SetTextColor(RGBA{10, 20, 30, 0}, false);
  EXPECT_EQ(caret->GetRGBA().green, 20);
  EXPECT_EQ(caret->GetRGBA().alpha, 255);
}

// On the 40 by 60 surface the largest values are 39 * 6 = 234 and 59 * 4 = 236, so no channel
// wraps round.
os::Color32 Pattern(int x, int y) { return os::Color32::FromRGB(uint8_t(x * 6), uint8_t(y * 4), 90); }

void FillPattern(PaintSurface& surface) {
  for (int y = 0; y < surface.Bitmap().Height(); ++y)
    for (int x = 0; x < surface.Bitmap().Width(); ++x) surface.device.DeviceBitmap()->SetPixel(x, y, Pattern(x, y));
}

// Pixels that differ from the pattern, and whether each of them is the
// pattern inverted.
int ChangedPixels(PaintSurface& surface, bool& allInverted) {
  int changed = 0;
  allInverted = true;
  for (int y = 0; y < surface.Bitmap().Height(); ++y)
    for (int x = 0; x < surface.Bitmap().Width(); ++x) {
      const os::Color32 was = Pattern(x, y);
      const os::Color32 now = surface.At(x, y);
      if (now == was) continue;
      ++changed;
      // The operator ~ works on int, so the outer casts cut the result back to a byte: at x = 10
      // the red 60 becomes 195. A byte never equals its own inversion, so an inverted pixel is
      // sure to be counted as changed.
      const os::Color32 inverted =
          os::Color32::FromRGB(uint8_t(~uint8_t(x * 6)), uint8_t(~uint8_t(y * 4)), uint8_t(~uint8_t(90)));
      allInverted = allInverted && now == inverted;
    }
  return changed;
}

TEST_F(CarretTest, DrawingTwiceLeavesTheScreenAsItWas) {
  for (unsigned short shape : {kCarretBeam, kCarretBlock, kCarretBar}) {
    PaintSurface surface(40, 60);
    FillPattern(surface);
    VCarret* caret = Made();
    caret->shape = shape;
    caret->width = PixelLength(6);
    caret->Initialize();
    XY at{PixelLength(10), PixelLength(5)};
    WH size = caret->MySize();
    caret->DrawSelf(at, size);
    bool inverted = false;
    EXPECT_GE(ChangedPixels(surface, inverted), 5) << "shape " << shape << " drew something";
    EXPECT_TRUE(inverted) << "shape " << shape << " inverts what lies under it";
    // The second drawing must cover exactly the same pixels as the first, or an inverted remainder
    // would be counted below.
    caret->DrawSelf(at, size);
    EXPECT_EQ(ChangedPixels(surface, inverted), 0) << "shape " << shape << " drawn twice";
  }
}

}  // namespace
