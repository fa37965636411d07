// The 5 x 5 median: against a sorted window on pictures of random colours
// (whole pictures and areas inside them, where the window reads the
// pixels around the area), the centre's share by weight, a lone pixel
// removed and the limits of the weight.
#include "engine/platform/image/modifiers/median_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/random.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using testing_support::FilterPass;
using testing_support::PassArea;

// The fixed seed makes a failing picture repeat on the next run. levels coarsens the three colours
// to multiples of 256 / levels, so 4 leaves 0, 64, 128 and 192 and 2 leaves only 0 and 128. Few
// levels fill the windows with equal values, where a median is most easily miscounted. Alpha keeps
// its full range.
std::vector<RGBA> RandomColours(int count, uint32_t seed, int levels) {
  EngineRandom random(seed);
  std::vector<RGBA> out(static_cast<size_t>(count));
  for (RGBA& c : out)
    c = RGBA{uint8_t(random.Next() % levels * (256 / levels)), uint8_t(random.Next() % levels * (256 / levels)),
             uint8_t(random.Next() % levels * (256 / levels)), uint8_t(random.Next())};
  return out;
}

// The median of each channel over the 5 x 5 window at memory row y and
// column x, edges repeated.
RGBA SortedMedian(const std::vector<RGBA>& picture, int width, int height, int x, int y) {
  std::array<std::vector<uint8_t>, 3> channels;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      // Clamping repeats the edge pixels, so near a border one pixel can enter the window several
      // times and the count stays at 25 even on the 3 x 2 picture.
      const RGBA& p = picture[size_t(std::clamp(y + dy, 0, height - 1) * width + std::clamp(x + dx, 0, width - 1))];
      channels[0].push_back(p.red);
      channels[1].push_back(p.green);
      channels[2].push_back(p.blue);
    }
  }
  for (auto& c : channels) std::sort(c.begin(), c.end());
  const RGBA& centre = picture[size_t(y * width + x)];
  // Of 25 sorted values, index 12 has twelve on either side. Each channel has its own median, so
  // the colour may occur nowhere in the window; alpha is the centre's own.
  return RGBA{channels[0][12], channels[1][12], channels[2][12], centre.alpha};
}

class MedianFilterWindow : public ::testing::Test {
 protected:
  ~MedianFilterWindow() override { TreeNode::Free(median); }
  MedianFilter* median = new MedianFilter(0, nullptr, nullptr);
};

TEST_F(MedianFilterWindow, MatchesTheSortedWindowEverywhere) {
  const struct {
    int width, height, levels;
    PassArea area;
  } cases[] = {{17, 9, 256, {}}, {7, 13, 4, {}}, {3, 2, 256, {}}, {20, 16, 256, {3, 2, 11, 9}}, {12, 12, 2, {0, 5, 4, 7}}};
  uint32_t seed = 5;
  for (const auto& c : cases) {
    const std::vector<RGBA> picture = RandomColours(c.width * c.height, seed++, c.levels);
    const std::vector<RGBA> out = FilterPass(*median, picture, c.width, c.height, c.area);
    ASSERT_EQ(out.size(), picture.size());
    // A case with area width 0 means the whole picture. FilterPass gets the raw c.area, while the
    // comparison needs the real bounds.
    const PassArea area = c.area.w ? c.area : PassArea{0, 0, c.width, c.height};
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // Area rows count from the top, memory rows from the bottom.
        const int top = c.height - 1 - y;
        // For the area {3, 2, 11, 9} in 16 rows, rows 2 to 10 from the top are memory rows 13 down
        // to 5.
        const bool inside = x >= area.x && x < area.x + area.w && top >= area.y && top < area.y + area.h;
        const RGBA expected = inside ? SortedMedian(picture, c.width, c.height, x, y) : picture[size_t(y * c.width + x)];
        ASSERT_EQ(out[size_t(y * c.width + x)], expected) << c.width << "x" << c.height << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(MedianFilterWindow, LonePixelGoesAndFullWeightKeepsTheCentre) {
  std::vector<RGBA> picture(49, RGBA{0, 0, 0, 255});
  // Index 24 is 3 x 7 + 3, the middle of the 7 x 7 picture. Each window holds it at most once
  // among 25 values, so the median is black.
  picture[24] = RGBA{255, 255, 255, 255};
  EXPECT_EQ(FilterPass(*median, picture, 7, 7), std::vector<RGBA>(49, RGBA{0, 0, 0, 255}));
  median->weightPercent = 100;
  EXPECT_EQ(FilterPass(*median, picture, 7, 7), picture);
  median->weightPercent = 50;
  // Half of 255 is 127.5, cut down to 127.
  EXPECT_EQ(FilterPass(*median, picture, 7, 7)[24], (RGBA{127, 127, 127, 255}));
}

TEST_F(MedianFilterWindow, MaskedPixelsKeepTheirColour) {
  std::vector<RGBA> picture(9, RGBA{0, 0, 0, 255});
  picture[4] = RGBA{255, 255, 255, 255};
  std::vector<uint8_t> mask(9, 0);
  // Full weight here changes nothing to see, because this pixel and its median are both black;
  // only the centre shows the mix.
  mask[3] = 255;
  mask[4] = 102;
  const std::vector<RGBA> out = FilterPass(*median, picture, 3, 3, {}, {nullptr, 0, 0, mask.data()});
  EXPECT_EQ(out[4], (RGBA{153, 153, 153, 255})) << "(102 x 0 + 153 x 255) / 255";
  EXPECT_EQ(out, ([&] {
              std::vector<RGBA> expected = picture;
              expected[4] = RGBA{153, 153, 153, 255};
              return expected;
            }()));
}

TEST_F(MedianFilterWindow, WeightOutsideAPercentIsRefused) {
  const std::vector<RGBA> picture = RandomColours(25, 3, 256);
  for (int weight : {-1, 101}) {
    median->weightPercent = weight;
    EXPECT_EQ(FilterPass(*median, picture, 5, 5), picture) << weight;
  }
}

}  // namespace
