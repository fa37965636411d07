// The cut-off colour: alpha by the distance from the seed, the sampled
// seed, the fading of pictures without alpha, and the script class.
#include "engine/platform/image/modifiers/image_cutoff_color.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixels/row_bytes.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"

namespace cutoff_testing {
namespace {

// Each test gets its own filter with the initial tolerance and no seed colour; the destructor
// frees it.
class CutoffColorTest : public ::testing::Test {
 protected:
  ~CutoffColorTest() override { TreeNode::Free(cutoff); }
  // One pass over the whole picture (rows bottom-up).
  std::vector<RGBA> Run(std::vector<RGBA> pixels, int w, int h) {
    // The pixels come by value, so the loan works on this copy and the caller's vector stays as it
    // was. The loan comes first, then Modify, then the result is taken.
    ModifierLoan loan(*cutoff, pixels.data(), w, h);
    EXPECT_TRUE(loan.Lent());
    loan.Modify();
    const PixelBlock result = loan.TakeResult();
    const auto* out = reinterpret_cast<const RGBA*>(result.get());
    // The vector copies the pixels while result still owns the buffer; a bare pointer would dangle
    // after the return.
    return std::vector<RGBA>(out, out + pixels.size());
  }
  ImageCutoffColor* cutoff = new ImageCutoffColor(0, nullptr, nullptr);
};

TEST_F(CutoffColorTest, ToleranceZeroChangesNoPixel) {
  const std::vector<RGBA> pixels = {RGBA{0, 0, 0, 255}, RGBA{200, 200, 200, 255}, RGBA{1, 2, 3, 4},
                                    RGBA{255, 255, 255, 0}};
  cutoff->tolerance = 0;
  EXPECT_EQ(Run(pixels, 2, 2), pixels);
  EXPECT_EQ(cutoff->limit, 0);
  // The second pixel now equals the seed. Its distance 0 is not below the limit 0, so even an
  // exact match keeps its alpha.
  cutoff->seedColor = AllocColor(200, 200, 200);
  EXPECT_EQ(Run(pixels, 2, 2), pixels);
}

TEST_F(CutoffColorTest, AlphaGrowsWithTheSquareOfTheDistance) {
  cutoff->seedColor = AllocColor(200, 200, 200);
  // The limit is 300, and below it the alpha is 255 x d / 300 with d the sum of the squared
  // differences: one channel off by 10 gives d = 100 and 85, one off by 5 gives d = 25 and 21, and
  // three off by 10 reach 300 and stay as they are.
  const std::vector<RGBA> out =
      Run({RGBA{200, 200, 200, 255}, RGBA{210, 200, 200, 255}, RGBA{210, 210, 210, 255}, RGBA{205, 200, 200, 9}}, 4, 1);
  EXPECT_EQ(cutoff->limit, 300);
  EXPECT_EQ(out[0], (RGBA{200, 200, 200, 0}));
  EXPECT_EQ(out[1], (RGBA{210, 200, 200, 85}));
  EXPECT_EQ(out[2], (RGBA{210, 210, 210, 255})) << "at the limit the pixel stays";
  EXPECT_EQ(out[3], (RGBA{205, 200, 200, 21})) << "the weight, not the pixel's alpha, scales";
  cutoff->fuzziness = 0.9f;
  EXPECT_EQ(Run({RGBA{210, 200, 200, 255}}, 1, 1)[0].alpha, 85) << "fuzziness changes nothing";
}

TEST_F(CutoffColorTest, WithoutASeedColourAPatchNearTheCornerIsAveraged) {
  // 100 x 50: rows 3 to 6 and columns 8 to 11 (from the top) are sampled.
  std::vector<RGBA> pixels(100 * 50, RGBA{0, 0, 0, 255});
  // The sampled rows are counted from the top but the vector is stored bottom-up, so row 3 lies at
  // memory row 46.
  for (int row = 3; row <= 6; ++row)
    for (int column = 8; column <= 11; ++column) pixels[size_t((49 - row) * 100 + column)] = RGBA{40, 80, 120, 255};
  // One of the 16 sampled pixels is brighter by 16 in each channel, which lifts the average by
  // exactly 1, from 40 to 41. A seed taken from a single pixel would miss this.
  pixels[size_t((49 - 3) * 100 + 8)] = RGBA{56, 96, 136, 255};
  const std::vector<RGBA> out = Run(pixels, 100, 50);
  EXPECT_EQ(cutoff->seed, (RGBA{41, 81, 121, 255}));
  // The patch differs from the averaged seed by 1 in each channel, so d = 3 and the alpha is 2.
  EXPECT_EQ(out[size_t((49 - 4) * 100 + 9)].alpha, 255 * 3 / 300);
  // Here d is 41 x 41 + 81 x 81 + 121 x 121 = 22883, far above 300.
  EXPECT_EQ(out[0].alpha, 255) << "black is far from the seed";
  // A 1 x 1 area samples its one pixel.
  EXPECT_EQ(Run({RGBA{7, 8, 9, 255}}, 1, 1)[0].alpha, 0);
}

TEST_F(CutoffColorTest, PicturesWithoutAlphaFadeToTheBackground) {
  // Two 24-bit pixels (red, green, blue order) in a row padded to 8 bytes.
  std::vector<uint8_t> bits = {100, 50, 25, 100, 60, 25, 0, 0};
  ImageInBlocks blocks(2, 1, 3, 128);
  // A separate copy of the row, lent through a raw pointer: it must not be resized or go away
  // while the filter uses it.
  std::vector<uint8_t> before = bits;
  blocks.wholePicture = before.data();
  // The first pixel is the seed itself; the second differs only in green, 60 against 50, which
  // gives the distance of 100 used below.
  cutoff->seedColor = AllocColor(100, 50, 25);
  ASSERT_TRUE(cutoff->SetImagePixels(bits.data(), &blocks, 2, 1, 0, 0, 2, 1, true, nullptr, 0, 0, nullptr, 0, 24));
  cutoff->Modify(nullptr);
  EXPECT_EQ(std::vector<uint8_t>(bits.begin(), bits.begin() + 3), (std::vector<uint8_t>{0, 0, 0}))
      << "the seed becomes the background, black";
  // d = 100: v = 85, each byte x 85 / 255.
  EXPECT_EQ(std::vector<uint8_t>(bits.begin() + 3, bits.begin() + 6), (std::vector<uint8_t>{33, 20, 8}));
  // bits, before and blocks are locals, but the fixture frees the filter only after this body has
  // ended, so the filter is reset while they still exist.
  cutoff->Reset();
}

TEST(CutoffColorScriptClass, ScriptsSetTheSeedAndTolerance) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object c: ImageCutoffColor { seed_color = (10, 20, 30); tolerance = 25; fuzziness = 0.7; }"),
            0);
  auto* c = dynamic_cast<ImageCutoffColor*>(NamedObjectOf(host.Root()->MyChild("c")));
  ASSERT_NE(c, nullptr);
  // Red is in the lowest byte: 10, 20, 30 are 0A, 14, 1E read from the right. The mask leaves the
  // top byte out of the comparison.
  EXPECT_EQ(c->seedColor & 0xFFFFFF, 0x1E140Au);
  EXPECT_EQ(c->tolerance, 25);
  EXPECT_FLOAT_EQ(c->fuzziness, 0.7f);
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageCutoffColor"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Adjust");
  EXPECT_STREQ(cls->DisplayName(), "Cut-off Color");
  EXPECT_TRUE(cls->Listed());
  host.Root()->FreeChildren();
}

}  // namespace
}  // namespace cutoff_testing
