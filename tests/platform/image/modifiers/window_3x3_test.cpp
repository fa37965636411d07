// The 3 x 3 custom window: the box average, the divisor of zero weights,
// the byte that wraps instead of stopping at 255, the row order of the
// window and the weighted mix back towards the centre.
#include "engine/platform/image/modifiers/window_3x3.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/image/modifiers/colour_filter_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using colour_filter_testing::GreyPixel;
using testing_support::FilterPass;

class Window3x3Filter : public ::testing::Test {
 protected:
  ~Window3x3Filter() override { TreeNode::Free(window); }
  void Weights(std::initializer_list<int> nine) {
    int* members[] = {&window->m11, &window->m12, &window->m13, &window->m21, &window->m22,
                      &window->m23, &window->m31, &window->m32, &window->m33};
    int i = 0;
    for (int w : nine) *members[i++] = w;
  }
  Window3x3* window = new Window3x3(0, nullptr, nullptr);
};

TEST_F(Window3x3Filter, DefaultsAverageTheWindowAndZeroWeightsGiveZero) {
  // One row of three (bottom-up, so one memory row): the edges repeat.
  const std::vector<RGBA> row = {GreyPixel(0), GreyPixel(90), GreyPixel(180)};
  EXPECT_EQ(FilterPass(*window, row, 3, 1),
            (std::vector<RGBA>{GreyPixel(30), GreyPixel(90), GreyPixel(150)}));
  Weights({0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(FilterPass(*window, row, 3, 1), (std::vector<RGBA>(3, RGBA{0, 0, 0, 0})))
      << "divisor 1; the alpha byte is a byte of the window too";
}

TEST_F(Window3x3Filter, ValuesBeyondAByteWrapAround) {
  Weights({0, 0, 0, -1, 2, 0, 0, 0, 0});
  const std::vector<RGBA> out = FilterPass(*window, {GreyPixel(0), GreyPixel(200)}, 2, 1);
  EXPECT_EQ(out[1], (RGBA{144, 144, 144, 255})) << "2 x 200 - 0 = 400, kept as a byte";
  EXPECT_EQ(out[0], GreyPixel(0));
}

TEST_F(Window3x3Filter, TheFirstRowOfWeightsTakesThePreviousRowInMemory) {
  Weights({0, 1, 0, 0, 0, 0, 0, 0, 0});
  // Rows bottom-up: memory row 0 is the bottom row on screen.
  const std::vector<RGBA> column = {GreyPixel(10), GreyPixel(20), GreyPixel(30)};
  EXPECT_EQ(FilterPass(*window, column, 1, 3), (std::vector<RGBA>{GreyPixel(10), GreyPixel(10), GreyPixel(20)}))
      << "each pixel takes the one below it on screen; the bottom row repeats";
  Weights({0, 0, 0, 0, 0, 0, 0, 1, 0});
  EXPECT_EQ(FilterPass(*window, column, 1, 3, {0, 1, 1, 1}), (std::vector<RGBA>{GreyPixel(10), GreyPixel(30), GreyPixel(30)}))
      << "an area of the middle row alone reads the picture around it";
}

TEST_F(Window3x3Filter, WeightsBelowFullMixBackTowardsTheCentre) {
  Weights({0, 0, 0, 1, 0, 0, 0, 0, 0});
  const std::vector<uint8_t> mask = {255, 51};
  const std::vector<RGBA> out = FilterPass(*window, {GreyPixel(250), GreyPixel(0)}, 2, 1, {}, {nullptr, 0, 0, mask.data()});
  EXPECT_EQ(out[0], GreyPixel(250));
  EXPECT_EQ(out[1], GreyPixel(50)) << "(204 x 0 + 51 x 250) / 255";
}

}  // namespace
