// The Gaussian blur filter: the size it hands to the engine's blur and so
// the routine chosen, the area and the weights, the colour-array form and
// the script class.
#include "engine/platform/image/modifiers/image_gaussian_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/pixels/gaussian_blur.h"
#include "engine/pixels/image_filters.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using filter_testing::FilterPixelAt;
using filter_testing::RectPass;
using filter_testing::SpeckledPicture;

// Runs the blur filter over a speckled picture and compares its pixels exactly with those of the
// engine's two blur routines called directly. BlurredByRoutine makes the reference, so a wrong
// size, the other routine or a shifted area shows up as a difference. The fixture gives each test
// a new filter and a constant source picture, while the last test makes its filter from a script.
constexpr int kBlurW = 24;
constexpr int kBlurH = 20;

// The picture blurred straight by one of the two routines inside the box
// (top-down rows, inclusive).
std::vector<RGBA> BlurredByRoutine(std::vector<RGBA> pixels, int size, bool recursive, RECT box = RECT{0, 0, kBlurW - 1, kBlurH - 1}) {
  // The pixels came in by value, so the blur works on the function's own copy and the caller's
  // picture stays as it was.
  PixelBufferDescriptor d;
  d.data = reinterpret_cast<uint8_t*>(pixels.data());
  d.x1 = box.left;
  d.x2 = box.right + 1;
  // The box counts rows from the top and includes its last row; the descriptor counts from the
  // first row in memory and ends one past the last. Rows 3 to 12 of 20 become y1 = 20 - 12 - 1 = 7
  // and y2 = 20 - 3 = 17, still ten rows.
  d.y1 = kBlurH - box.bottom - 1;
  d.y2 = kBlurH - box.top;
  d.width = kBlurW;
  d.height = kBlurH;
  d.bytesPerPixel = 4;
  d.rowAlignment = 4;
  if (recursive)
    GaussianBlurRecursive(d, size, size, 4);
  else
    GaussianBlurRuns(d, size, size, 4);
  return pixels;
}

class GaussianBlurFilter : public ::testing::Test {
 protected:
  ~GaussianBlurFilter() override { TreeNode::Free(blur); }
  ImageGaussianBlur* blur = new ImageGaussianBlur(0, nullptr, nullptr);
  const std::vector<RGBA> picture = SpeckledPicture(kBlurW, kBlurH);
};

TEST_F(GaussianBlurFilter, SizeIsTwiceTheRadiusTheDirectRoutineUpToFiveTheRecursiveAbove) {
  // The size is the doubled radius with its fraction dropped: 1.7 gives 3.4 and so 3.
  const struct {
    float radius;
    int size;
    bool recursive;
  } cases[] = {{1.0f, 2, false}, {1.7f, 3, false}, {2.5f, 5, false}, {3.0f, 6, true}, {10.0f, 20, true}};
  for (const auto& c : cases) {
    blur->radius = c.radius;
    EXPECT_EQ(blur->BlurSize(), c.size) << c.radius;
    const std::vector<RGBA> out = RectPass(*blur, picture, kBlurW, kBlurH);
    EXPECT_EQ(out, BlurredByRoutine(picture, c.size, c.recursive)) << c.radius;
    // The two routines must differ on this picture, or the equality above could not tell which one
    // ran.
    EXPECT_NE(out, BlurredByRoutine(picture, c.size, !c.recursive)) << c.radius;
  }
}

TEST_F(GaussianBlurFilter, NoSizeLeavesThePictureAlone) {
  // 0.4 doubled is 0.8, which drops to size 0; negative and NaN radii must also end without a
  // blur.
  for (float radius : {0.0f, 0.4f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    blur->radius = radius;
    EXPECT_EQ(RectPass(*blur, picture, kBlurW, kBlurH), picture) << radius;
  }
}

TEST_F(GaussianBlurFilter, BlursTheAreaOnlyAndWeighsItAgainstTheSavedCopy) {
  blur->radius = 3;
  const RECT area{4, 3, 15, 12};
  const std::vector<RGBA> expected = BlurredByRoutine(picture, 6, true, area);
  EXPECT_EQ(RectPass(*blur, picture, kBlurW, kBlurH, area), expected);

  const int aw = area.right - area.left + 1, ah = area.bottom - area.top + 1;
  // Weight pictures have the size of the area, 12 by 10, not of the whole picture, and carry the
  // weight in the alpha.
  std::vector<RGBA> full(size_t(aw * ah), RGBA{0, 0, 0, 255});
  std::vector<RGBA> none(size_t(aw * ah), RGBA{0, 0, 0, 0});
  std::vector<RGBA> half(size_t(aw * ah), RGBA{0, 0, 0, 128});
  EXPECT_EQ(RectPass(*blur, picture, kBlurW, kBlurH, area, {full.data(), aw, ah}), expected) << "blurred, then combined";
  EXPECT_EQ(RectPass(*blur, picture, kBlurW, kBlurH, area, {none.data(), aw, ah}), picture);
  blur->useCopy = true;
  EXPECT_EQ(RectPass(*blur, picture, kBlurW, kBlurH, area, {full.data(), aw, ah}), expected) << "a blurred copy, merged";
  const std::vector<RGBA> halfway = RectPass(*blur, picture, kBlurW, kBlurH, area, {half.data(), aw, ah});
  const RGBA before = FilterPixelAt(picture, kBlurW, kBlurH, 8, 8), blurred = FilterPixelAt(expected, kBlurW, kBlurH, 8, 8);
  // At weight 128 the old pixel keeps 255 - 128 = 127 parts, and the division drops the fraction.
  EXPECT_EQ(FilterPixelAt(halfway, kBlurW, kBlurH, 8, 8).red, (blurred.red * 128 + before.red * 127) / 255);
  // Position 0, 0 lies outside the area, so it must keep its colour.
  EXPECT_EQ(FilterPixelAt(halfway, kBlurW, kBlurH, 0, 0), FilterPixelAt(picture, kBlurW, kBlurH, 0, 0));
}

TEST_F(GaussianBlurFilter, ObjectImageBlursTheWholeArray) {
  blur->radius = 4;
  PixelBlock out;
  int w = kBlurW, h = kBlurH;
  ASSERT_TRUE(blur->ModifyObjectImage(out, picture.data(), w, h));
  EXPECT_EQ(w, kBlurW);
  const auto* colors = reinterpret_cast<const RGBA*>(out.get());
  EXPECT_EQ(std::vector<RGBA>(colors, colors + picture.size()), BlurredByRoutine(picture, 8, true));
  int empty = 0;
  PixelBlock none;
  EXPECT_FALSE(blur->ModifyObjectImage(none, picture.data(), empty, h));
}

TEST(GaussianBlurScriptClass, ScriptsSetTheRadius) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object soft: ImageGaussianBlur { radius = 2.5; }"), 0);
  auto* blur = dynamic_cast<ImageGaussianBlur*>(NamedObjectOf(host.Root()->MyChild("soft")));
  ASSERT_NE(blur, nullptr);
  EXPECT_FLOAT_EQ(blur->radius, 2.5f);
  auto* type = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageGaussianBlur"));
  ASSERT_NE(type, nullptr);
  EXPECT_STREQ(type->ClassifiedGroup(), "Blur");
  EXPECT_STREQ(type->DisplayName(), "Gaussian Blur");
  host.Root()->FreeChildren();
}

}  // namespace
