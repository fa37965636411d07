// The maximum and minimum filters: a lone pixel grown by passes, and the
// passes worked out at once against passes of a 3 x 3 window run one
// after another over the buffer with its ring kept, on whole pictures and
// on areas inside them.
#include "engine/platform/image/modifiers/max_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using testing_support::FilterPass;
using testing_support::PassArea;

// Passes of the 3 x 3 window, one at a time: the buffer is the area
// widened by one pixel (edges repeated), each pass sets the pixels inside
// its ring and the ring stays; the result replaces the area.
std::vector<RGBA> PassByPass(const std::vector<RGBA>& picture, int width, int height, PassArea area, int passes,
                             bool minimum) {
  const int bw = area.w + 2, bh = area.h + 2;
  std::vector<RGBA> buffer(size_t(bw * bh));
  // Buffer rows follow memory rows: the area's bottom row first.
  const int firstMemoryRow = height - area.y - area.h;
  for (int k = 0; k < bh; ++k)
    for (int j = 0; j < bw; ++j)
      buffer[size_t(k * bw + j)] = picture[size_t(std::clamp(firstMemoryRow + k - 1, 0, height - 1) * width +
                                                  std::clamp(area.x + j - 1, 0, width - 1))];
  const auto pick = [&](uint8_t a, uint8_t b) { return minimum ? std::min(a, b) : std::max(a, b); };
  for (int pass = 0; pass < passes; ++pass) {
    std::vector<RGBA> next = buffer;
    for (int k = 1; k < bh - 1; ++k) {
      for (int j = 1; j < bw - 1; ++j) {
        RGBA e = buffer[size_t(k * bw + j)];
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const RGBA& p = buffer[size_t((k + dy) * bw + j + dx)];
            e = RGBA{pick(e.red, p.red), pick(e.green, p.green), pick(e.blue, p.blue), e.alpha};
          }
        }
        next[size_t(k * bw + j)] = e;
      }
    }
    buffer = next;
  }
  std::vector<RGBA> out = picture;
  for (int k = 0; k < area.h; ++k)
    for (int j = 0; j < area.w; ++j) {
      RGBA& target = out[size_t((firstMemoryRow + k) * width + area.x + j)];
      const RGBA& result = buffer[size_t((k + 1) * bw + j + 1)];
      target = RGBA{result.red, result.green, result.blue, target.alpha};
    }
  return out;
}

class ExtremeFilterPasses : public ::testing::Test {
 protected:
  ~ExtremeFilterPasses() override {
    TreeNode::Free(maximum);
    TreeNode::Free(minimum);
  }
  MaxFilter* maximum = new MaxFilter(0, nullptr, nullptr);
  MinFilter* minimum = new MinFilter(0, nullptr, nullptr);
};

TEST_F(ExtremeFilterPasses, LonePixelGrowsByOneEachPass) {
  constexpr int kSide = 11;
  std::vector<RGBA> picture(kSide * kSide, RGBA{0, 0, 0, 255});
  picture[5 * kSide + 5] = RGBA{255, 255, 255, 255};
  for (int passes : {0, 1, 2, 3}) {
    maximum->passes = passes;
    const std::vector<RGBA> out = FilterPass(*maximum, picture, kSide, kSide);
    int white = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const bool inSquare = std::abs(x - 5) <= passes && std::abs(y - 5) <= passes;
        white += out[size_t(y * kSide + x)].red == 255;
        EXPECT_EQ(out[size_t(y * kSide + x)].red, inSquare ? 255 : 0) << passes << " at " << x << "," << y;
      }
    EXPECT_EQ(white, (2 * passes + 1) * (2 * passes + 1));
  }
}

TEST_F(ExtremeFilterPasses, AllPassesAtOnceMatchPassesOneByOne) {
  const struct {
    int width, height;
    PassArea area;
  } cases[] = {{13, 9, {}}, {5, 17, {}}, {1, 1, {}}, {24, 20, {4, 3, 10, 12}}, {16, 16, {0, 9, 7, 7}}};
  EngineRandom random(11);
  for (const auto& c : cases) {
    std::vector<RGBA> picture(size_t(c.width * c.height));
    for (RGBA& p : picture)
      p = RGBA{uint8_t(random.Next()), uint8_t(random.Next()), uint8_t(random.Next()), uint8_t(random.Next())};
    const PassArea area = c.area.w ? c.area : PassArea{0, 0, c.width, c.height};
    for (int passes : {0, 1, 2, 3, 5, 40}) {
      maximum->passes = minimum->passes = passes;
      EXPECT_EQ(FilterPass(*maximum, picture, c.width, c.height, c.area),
                PassByPass(picture, c.width, c.height, area, passes, false))
          << c.width << "x" << c.height << " passes " << passes;
      EXPECT_EQ(FilterPass(*minimum, picture, c.width, c.height, c.area),
                PassByPass(picture, c.width, c.height, area, passes, true))
          << c.width << "x" << c.height << " passes " << passes;
    }
  }
}

TEST_F(ExtremeFilterPasses, WeightsMixTheResultIn) {
  const std::vector<RGBA> picture = {RGBA{0, 0, 0, 255}, RGBA{255, 255, 255, 255}};
  const std::vector<uint8_t> mask = {51, 255};
  maximum->passes = 1;
  const std::vector<RGBA> out = FilterPass(*maximum, picture, 2, 1, {}, {nullptr, 0, 0, mask.data()});
  EXPECT_EQ(out[0].red, 51) << "a fifth of the way to white";
  EXPECT_EQ(out[1].red, 255);
}

}  // namespace
