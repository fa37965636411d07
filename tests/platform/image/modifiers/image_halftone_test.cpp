// The halftone: the ordered-dither pattern of a grey and the pixels whose
// weight is 0.
#include "engine/platform/image/modifiers/image_halftone.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using testing_support::FilterPass;

// Feeds flat colours through the halftone filter and counts the white pixels in each 4 by 4 block,
// then checks that a mask byte of 0 protects its pixel. The fixture owns the filter and frees it
// after each test.
class ImageHalftoneFilter : public ::testing::Test {
 protected:
  ~ImageHalftoneFilter() override { TreeNode::Free(halftone); }
  ImageHalftone* halftone = new ImageHalftone(0, nullptr, nullptr);
};

TEST_F(ImageHalftoneFilter, GreyBecomesItsShareOfWhitePixels) {
  // The counts fit grey / 16 rounded up: 100 / 16 = 6.25 gives 7, while 128 / 16 gives exactly 8.
  const struct {
    uint8_t grey;
    int whitePerSixteen;
  } cases[] = {{100, 7}, {0, 0}, {1, 1}, {128, 8}, {255, 16}};
  for (const auto& c : cases) {
    // The channels differ, so the way the grey is taken matters: averaging 100, 0 and 50 would
    // give 50 and 4 white pixels, not 7.
    const std::vector<RGBA> out = FilterPass(*halftone, std::vector<RGBA>(64, RGBA{c.grey, 0, uint8_t(c.grey / 2), 90}), 8, 8);
    for (int by = 0; by < 8; by += 4) {
      for (int bx = 0; bx < 8; bx += 4) {
        int white = 0;
        for (int y = by; y < by + 4; ++y)
          for (int x = bx; x < bx + 4; ++x) {
            const RGBA& p = out[size_t(y * 8 + x)];
            EXPECT_TRUE(p == (RGBA{255, 255, 255, 90}) || p == (RGBA{0, 0, 0, 90})) << "black or white, alpha kept";
            white += p.red == 255;
          }
        EXPECT_EQ(white, c.whitePerSixteen) << "grey " << int(c.grey);
      }
    }
  }
}

TEST_F(ImageHalftoneFilter, PixelsOfWeightZeroStay) {
  // Grey 100 is neither black nor white, so a pixel that was set must differ from its source.
  const std::vector<RGBA> grey(4, RGBA{100, 100, 100, 255});
  const std::vector<uint8_t> mask = {0, 0, 1, 0};
  const std::vector<RGBA> out = FilterPass(*halftone, grey, 2, 2, {}, {nullptr, 0, 0, mask.data()});
  EXPECT_EQ(out[0], grey[0]);
  EXPECT_EQ(out[1], grey[1]);
  EXPECT_EQ(out[3], grey[3]);
  EXPECT_NE(out[2], grey[2]) << "any weight sets the pixel in full";
}

}  // namespace
